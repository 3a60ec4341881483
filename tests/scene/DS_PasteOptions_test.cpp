/*
 * Checks how paste options are written to an archive, merged into a record that has values of its
 * own, and converted for a drop. The stream tests write a wholly non-default record to a memory
 * file and read it into options made for cell editing, so a field shows whether it was taken or
 * kept. Whole records are compared with ==, which also catches fields that should not have moved.
 * The timeline test swaps the shared configuration and has to put it back. The last test covers
 * the flags of the cell copy options.
 */
#include "scene/DS_CellCopyOptions.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "tests/support/TestConfig.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

// The inner block ends the archive's life before the rewind, so whatever it still does to the file
// on destruction comes first and the reader starts at byte 0.
void StreamOfPasteOptions(const DS_PasteOptions& options, DB_MemFile& file) {
    {
        DB_Archive archive(&file, true);
        options.Write(archive);
    }
    file.Rewind();
}

// A received record that differs from the defaults in every field.
DS_PasteOptions ReceivedPasteOptions() {
    DS_PasteOptions received(4);
    received.selectionFlags = {false, false, true};
    received.subMode = 3;
    received.drawingMode = 1;
    received.SetTemplateSource(UT_UniqueId(5u, 6u), UT_UniqueId(7u, 8u));
    received.velocity = received.motion = received.scaling = false;
    received.rotation = received.skew = received.pivotPath = false;
    received.createKeyframe = received.autoExtendExposure = true;
    received.drawingTiming = false;
    received.keyframeMode = received.updateColors = true;
    return received;
}

// With false as its second argument ReadMerged takes the flags and the drawing mode, while the
// target, modes and ids stay the reader's own: the stream has paste mode 4 and sub-mode 3, yet own
// keeps 2 and 1.
TEST(DS_PasteOptionsMerge, TheMergingReaderKeepsItsTargetsAndModes) {
    const DS_PasteOptions received = ReceivedPasteOptions();
    DS_PasteOptions own = DS_PasteOptions::InitForCellEdit();
    DB_MemFile file;
    StreamOfPasteOptions(received, file);
    DB_Archive archive(&file, true);
    own.ReadMerged(archive, false);
    DS_PasteOptions expected = received;  // the flags and drawing mode come from the stream
    expected.selectionFlags = {true, false, false};
    expected.pasteMode = 2;
    expected.subMode = 1;
    expected.idMode = 0;
    expected.firstId = expected.secondId = UT_UniqueId();
    EXPECT_EQ(own, expected);
    // The record is consumed in full although some of its fields are dropped, so data that follows
    // it in the same stream would still be read from the right place.
    EXPECT_EQ(file.GetReadPosition(), DS_PasteOptions::kStreamSize);
}

TEST(DS_PasteOptionsMerge, KeepingItsFlagsItTakesOnlyTheDrawingModeAndOnlyWhenItsOwnIs2) {
    const DS_PasteOptions received = ReceivedPasteOptions();
    // The stream holds drawing mode 1. An own mode of 2 gives way to it, while 3 stays 3.
    for (const auto& [ownMode, expectedMode] : {std::pair(2, 1), std::pair(1, 1), std::pair(3, 3)}) {
        DS_PasteOptions own = DS_PasteOptions::InitForCellEdit();
        own.drawingMode = ownMode;
        DS_PasteOptions expected = own;
        expected.drawingMode = expectedMode;
        DB_MemFile file;
        StreamOfPasteOptions(received, file);
        DB_Archive archive(&file, true);
        own.ReadMerged(archive, true);
        EXPECT_EQ(own, expected) << ownMode;
        EXPECT_EQ(file.GetReadPosition(), DS_PasteOptions::kStreamSize);
    }
}

TEST(DS_PasteOptionsMerge, AShortStreamRaisesTheArchivesExceptionAndChangesNothing) {
    DB_MemFile full;
    StreamOfPasteOptions(ReceivedPasteOptions(), full);
    std::vector<std::uint8_t> bytes(DS_PasteOptions::kStreamSize);
    full.Read(bytes.data(), bytes.size());
    for (const bool merged : {false, true}) {
        DB_MemFile file;
        // One byte is missing, so nearly the whole record is there to be read. The comparison with
        // a fresh record shows that neither reader leaves a partial result behind.
        file.Write(bytes.data(), DS_PasteOptions::kStreamSize - 1);
        DB_Archive archive(&file, false);
        archive.Rewind();
        DS_PasteOptions options = DS_PasteOptions::InitForCellEdit();
        EXPECT_THROW(merged ? options.ReadMerged(archive, false) : options.Read(archive), DB_Exception);
        EXPECT_EQ(options, DS_PasteOptions::InitForCellEdit());
    }
}

// Paste mode 1 depends on the two flags: it becomes 2 with both set and 3 otherwise. Modes 2, 3
// and 4 give fixed pairs whatever sub-mode comes in, and modes outside that range, here 0 and 7,
// pass through with their sub-mode.
TEST(DS_PasteOptions, ConvertDropModesFollowsTheTable) {
    // (paste mode, sub-mode, extend and keyframe both set) -> (paste mode, sub-mode)
    const std::tuple<int, int, bool, int, int> cases[] = {
        {1, 1, false, 3, 0}, {1, 3, false, 3, 0}, {1, 2, true, 2, 0}, {2, 0, false, 2, 1}, {2, 3, true, 2, 1},
        {3, 0, false, 1, 2}, {3, 3, true, 1, 2},  {4, 1, false, 4, 3}, {0, 2, false, 0, 2}, {7, 1, true, 7, 1},
    };
    for (const auto& [mode, sub, extend, newMode, newSub] : cases) {
        DS_PasteOptions options(mode);
        options.subMode = sub;
        options.autoExtendExposure = extend;
        options.keyframeMode = extend;
        options.updateColors = true;
        DS_PasteOptions out;
        options.ConvertDropModes(out);
        // Starting from the input rather than from the defaults demands that the fields other than
        // the two modes are copied to out.
        DS_PasteOptions expected = options;
        expected.pasteMode = newMode;
        expected.subMode = newSub;
        EXPECT_EQ(out, expected) << mode << ", " << sub << ", " << extend;
    }
    DS_PasteOptions onlyExtend;  // extension without keyframe mode is a plain drop
    onlyExtend.autoExtendExposure = true;
    DS_PasteOptions out;
    onlyExtend.ConvertDropModes(out);
    EXPECT_EQ(std::pair(out.pasteMode, out.subMode), std::pair(3, 0));
}

class PasteOptionsExtendConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(4, true);
        return true;
    }
};

TEST(DS_PasteOptions, TimelineOptionsOverwriteAndExtendAsConfigurationFlag4Says) {
    DS_PasteOptions expected;
    expected.pasteMode = 2;
    EXPECT_EQ(DS_PasteOptions::InitForTimeline(), expected);
    UT_Config::SetInstance(new PasteOptionsExtendConfig());
    expected.autoExtendExposure = expected.keyframeMode = true;
    EXPECT_EQ(DS_PasteOptions::InitForTimeline(), expected);
    // The configuration is shared by the whole process, so it is taken out again before a later
    // test can run with flag 4 set.
    UT_Config::SetInstance(nullptr);
    EXPECT_FALSE(DS_PasteOptions().IsTargetSet());
    EXPECT_FALSE(DS_PasteOptions::InitForTimeline().IsTargetSet());
    EXPECT_EQ(DS_PasteOptions(3), [] {
        DS_PasteOptions options;
        options.pasteMode = 3;
        return options;
    }());
}

TEST(DS_PasteOptions, AnyOfTheThreeTargetsSetsTheTarget) {
    for (std::size_t i = 0; i < 3; ++i) {
        DS_PasteOptions options;
        options.selectionFlags[i] = true;
        EXPECT_TRUE(options.IsTargetSet()) << i;
    }
}

TEST(DS_PasteOptions, TheTransformFlagGroups) {
    // Motion, scaling, rotation and skew are on by default, so the answer stays true with these
    // two off.
    DS_PasteOptions options;
    options.pivotPath = options.velocity = false;
    EXPECT_TRUE(options.HasAllTransformFlags());  // pivot path and velocity are not looked at
    for (bool DS_PasteOptions::*flag :
         {&DS_PasteOptions::motion, &DS_PasteOptions::scaling, &DS_PasteOptions::rotation, &DS_PasteOptions::skew}) {
        DS_PasteOptions missing;
        missing.*flag = false;
        EXPECT_FALSE(missing.HasAllTransformFlags());
    }
    const std::vector<bool DS_PasteOptions::*> motionFlags = {
        &DS_PasteOptions::velocity, &DS_PasteOptions::motion, &DS_PasteOptions::scaling,
        &DS_PasteOptions::rotation, &DS_PasteOptions::skew,   &DS_PasteOptions::pivotPath};
    DS_PasteOptions none;
    for (bool DS_PasteOptions::*flag : motionFlags) none.*flag = false;
    none.createKeyframe = none.drawingTiming = none.updateColors = true;  // not motion flags
    EXPECT_FALSE(none.HasAnyMotionFlag());
    for (bool DS_PasteOptions::*flag : motionFlags) {
        DS_PasteOptions one = none;
        one.*flag = true;
        EXPECT_TRUE(one.HasAnyMotionFlag());
    }
}

TEST(DS_CellCopyOptions, TheCommandFlagComesFromTheConstructorAndClearDropsBoth) {
    DS_CellCopyOptions options(true);
    EXPECT_TRUE(options.fromCommand);
    EXPECT_FALSE(options.wholeElement);
    options.SetWholeElement(true);
    EXPECT_TRUE(options.wholeElement);
    // Clear resets fromCommand too, although the constructor set it, so the result equals a
    // default object and not the one first built.
    options.Clear();
    EXPECT_EQ(options, DS_CellCopyOptions());
}

}  // namespace
