/*
 * Checks what a palette list writes to an archive and how it reads the record back, including an
 * old layout and damaged input. Records go through an in-memory file, which is rewound between
 * writing and reading. Load restores what the record says, and a following SyncWithScenes matches
 * the result with the scenes that exist, filling in flavour choices the record lacks; tests of
 * missing choices therefore need both calls in that order.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"

#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::uint8_t> bytesOf(DB_MemFile& file) {
    file.Rewind();
    std::vector<std::uint8_t> bytes(file.GetSize());
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Stores the list's fields (no type id) at the current version.
void storeInto(CM_PaletteList& list, DB_MemFile& file) {
    DB_Archive archive(&file, false);
    list.Store(archive);
    file.Rewind();
}

void loadFrom(CM_PaletteList& list, DB_MemFile& file, std::int32_t version = DB_Archive::kCurrentVersion) {
    CM_RegisterColorTypes();
    DB_Archive archive(&file, false);
    archive.SetVersion(version);
    list.Load(archive);
}

// An old palette inline: name, id, current index, flavours (no version ids), no flag, no entries.
void oldPalette(RecordBytes& bytes, const char16_t* name, std::uint32_t id, std::int32_t current) {
    // The first 2 is the flavour count, each flavour is a number and a name, and the last 0 is the
    // entry count.
    bytes.String(name).Id(0, id).Int32(current).Int32(2).Int32(0).String(u"One").Int32(1).String(u"Two").Int32(0);
}

}  // namespace

TEST(CM_PaletteListStorage, AnEmptyListStoresAZeroCountAndItsScenes) {
    CM_PaletteList list(true);
    list.OnSceneAdded(4);
    DB_MemFile file;
    storeInto(list, file);
    // Four little-endian 32-bit numbers: 0 palettes, 1 scene, scene id 4, and 0 flavour choices
    // for that scene.
    EXPECT_EQ(bytesOf(file), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
    file.Rewind();
    CM_PaletteList read(true);
    loadFrom(read, file);
    EXPECT_EQ(read.GetPaletteCount(), 0u);
    EXPECT_TRUE(read.GetSceneFlavours().contains(4));
}

TEST(CM_PaletteListStorage, AListReadsBackInOrderWithEveryChoiceAndStoresTheSameBytesAgain) {
    CM_RegisterColorTypes();
    CM_PaletteList list(true);
    for (const std::int32_t scene : {3, 1}) list.OnSceneAdded(scene);
    CM_Palette* a = list.CreatePalette(u"A", u"x");
    auto b = std::make_unique<CM_Palette>(u"B", u"y");
    b->SetId(UT_UniqueId(-5));  // a negative id sorts first
    ASSERT_TRUE(list.InsertPalette(b, 1));
    a->DuplicateFlavour(u"x2");
    a->AddBaseColors();
    list.SetSceneFlavour(3, a->GetId(), a->GetCurrentFlavourVersion());
    // Scene 1 goes and returns, so the choices stored for it are ones the list remembered across
    // the removal.
    list.OnSceneRemoved(1);
    list.OnSceneAdded(1);
    DB_MemFile file;
    storeInto(list, file);
    const std::vector<std::uint8_t> first = bytesOf(file);
    file.Rewind();
    CM_PaletteList read(true);
    loadFrom(read, file);
    ASSERT_EQ(read.GetPaletteCount(), 2u);
    EXPECT_EQ(read.GetPalette(0)->GetName(), u"A");
    EXPECT_EQ(read.GetPalette(1)->GetId(), UT_UniqueId(-5));
    EXPECT_EQ(read.GetSceneFlavours(), list.GetSceneFlavours());
    EXPECT_EQ(read.GetSceneFlavours().at(1).begin()->first, UT_UniqueId(-5));
    DB_MemFile again;
    storeInto(read, again);
    EXPECT_EQ(bytesOf(again), first);
}

TEST(CM_PaletteListStorage, AnOldListShowsThePalettesCurrentFlavoursInEveryScene) {
    RecordBytes bytes;
    bytes.Int32(2);
    oldPalette(bytes, u"P", 10, 1);
    oldPalette(bytes, u"Q", 11, 1);
    DB_MemFile file;
    bytes.FillInto(file);
    CM_PaletteList list(true);
    loadFrom(list, file, 54);
    // The old record ends after its palettes and names no scenes, so both scenes take each
    // palette's current flavour, index 1, and not the first one as a new scene would.
    list.SyncWithScenes({1, 2});
    for (const std::int32_t scene : {1, 2})
        for (std::size_t p = 0; p < 2; ++p)
            EXPECT_EQ(list.GetSceneFlavours().at(scene).at(list.GetPalette(p)->GetId()),
                      list.GetPalette(p)->GetFlavours()[1].version);
}

TEST(CM_PaletteListStorage, ReconcilingGivesUnmentionedScenesFirstFlavoursAndMissingChoicesTheCurrentOne) {
    CM_PaletteList list(true);
    list.OnSceneAdded(1);
    CM_Palette* a = list.CreatePalette(u"A", u"x");
    a->DuplicateFlavour(u"y");  // current: y
    CM_Palette* b = list.CreatePalette(u"B", u"x");
    b->DuplicateFlavour(u"y");
    list.SetSceneFlavour(1, a->GetId(), a->GetCurrentFlavourVersion());
    DB_MemFile file;
    storeInto(list, file);
    CM_PaletteList read(true);
    loadFrom(read, file);
    // Scene 1 is in the record and keeps its stored choice y. Scene 2 is not and gets the first
    // flavour x, although y is current.
    read.SyncWithScenes({1, 2});
    const CM_Palette& readA = *read.GetPalette(0);
    EXPECT_EQ(read.GetSceneFlavours().at(2).at(readA.GetId()), readA.GetFlavours()[0].version);
    EXPECT_EQ(read.GetSceneFlavours().at(1).at(readA.GetId()), readA.GetFlavours()[1].version);

    // A stored choice list that lacks a palette: every scene takes its current flavour.
    b->SetId(UT_UniqueId::New());  // the stored choices name the old id
    DB_MemFile lacking;
    storeInto(list, lacking);
    CM_PaletteList partial(true);
    loadFrom(partial, lacking);
    partial.SyncWithScenes({1});
    EXPECT_EQ(partial.GetSceneFlavours().at(1).at(b->GetId()), b->GetCurrentFlavourVersion());
    // Had the current flavour been the first one, the check before this could not tell the two
    // rules apart.
    EXPECT_NE(b->GetCurrentFlavourVersion(), b->GetFlavours()[0].version);
}

TEST(CM_PaletteListStorage, ARepeatedPaletteIdGetsANewIdAndLosesNothing) {
    CM_PaletteList list(true);
    list.OnSceneAdded(1);
    CM_Palette* a = list.CreatePalette(u"A", u"x");
    CM_Palette* b = list.CreatePalette(u"B", u"x");
    b->DuplicateFlavour(u"y");
    b->AddBaseColors();
    // Setting the id directly bypasses the refusal InsertPalette gives for a taken id, which is
    // how the record comes to hold the same id twice.
    b->SetId(a->GetId());
    DB_MemFile file;
    storeInto(list, file);
    CM_PaletteList read(true);
    loadFrom(read, file);
    read.SyncWithScenes({1});
    ASSERT_EQ(read.GetPaletteCount(), 2u);
    const CM_Palette& readB = *read.GetPalette(1);
    EXPECT_NE(readB.GetId(), a->GetId());
    EXPECT_EQ(read.GetPalette(0)->GetId(), a->GetId());
    EXPECT_EQ(readB.GetColorCount(), 120u);
    EXPECT_EQ(readB.GetFlavours().size(), 2u);
    EXPECT_EQ(read.FindPalette(readB.GetId()), &readB);
    // No stored choice names the new id, so the renumbered palette takes its current flavour.
    EXPECT_EQ(read.GetSceneFlavours().at(1).at(readB.GetId()), readB.GetCurrentFlavourVersion());
    read.RemovePalette(readB.GetId());
    EXPECT_EQ(read.GetPaletteCount(), 1u);
}

TEST(CM_PaletteListStorage, CountsBeyondTheRemainingBytesAreRefusedLeavingTheListAsItWas) {
    // The bad counts go one level deeper in turn: palettes (too many, then negative), scenes,
    // choices of scene 1. The last record has fitting counts but ends after the palette id of its
    // one choice, before the flavour version.
    const std::vector<RecordBytes> cases = {
        RecordBytes().Int32(1 << 26),
        RecordBytes().Int32(-1),
        RecordBytes().Int32(0).Int32(1 << 26),
        RecordBytes().Int32(0).Int32(1).Int32(1).Int32(1 << 26),
        RecordBytes().Int32(0).Int32(1).Int32(1).Int32(1).Id(0, 1),
    };
    for (const RecordBytes& bytes : cases) {
        CM_PaletteList list(true);
        list.CreatePalette(u"Kept", u"x");
        list.OnSceneAdded(9);
        const auto scenes = list.GetSceneFlavours();
        DB_MemFile file;
        bytes.FillInto(file);
        EXPECT_THROW(loadFrom(list, file), DB_Exception);
        // In the last three records the palette count 0 is valid, so a Load that replaced the
        // palettes before it had read the scenes would lose "Kept".
        EXPECT_EQ(list.GetPaletteCount(), 1u);
        EXPECT_EQ(list.GetSceneFlavours(), scenes);
    }
}
