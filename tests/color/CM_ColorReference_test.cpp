/*
 * Checks how a colour reference is stored and loaded at archive versions from 54 up to the current
 * one. Older layouts are built byte by byte and loaded, while the other tests store a reference
 * and load it again at the same version. Colour types are registered first in each test, as the
 * reference carries a whole colour object. A marker number after the record shows whether Load
 * stopped exactly at its end.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_ColorReference.h"

#include <gtest/gtest.h>

namespace {

// The colour's stored form at the archive version: one version without stops (from 55 on),
// or three numbered versions with the middle one current (before 55).
void AppendColor(RecordBytes& bytes, std::int32_t version) {
    bytes.Int16(CM_Color::kTypeId).Int32(CM_Color::kSolid);
    if (version >= 55) {
        bytes.Int32(1).Id(0, 5).Int32(0);
    } else {
        // The first number is the index of the current version and the second is the count. Index
        // 1 of three is the middle one, which is why version 54 is expected to give id (0, 1).
        bytes.Int32(1).Int32(3);
        // Each version has one stop: its position, four channel bytes and the key 7.
        for (int i = 0; i < 3; ++i) bytes.Int32(1).Double(0.0).Byte(0).Byte(0).Byte(0).Byte(255).Int32(7);
    }
    bytes.String(u"C").Id(0, 9);
    // From 57 on a colour ends with a list; a count of 0 makes it empty.
    if (version >= 57) bytes.Int32(0);
}

}  // namespace

TEST(CM_ColorReference, OlderFilesLeaveOutTheFlagTheVersionAndTheFlavourName) {
    CM_RegisterColorTypes();
    struct Case {
        std::int32_t version;
        UT_UniqueId expectedVersion;
        std::u16string expectedFlavour;
    };
    for (const Case& c : {Case{57, UT_UniqueId(7, 7), u"F"}, Case{56, UT_UniqueId(7, 7), u"F"},
                          Case{55, UT_UniqueId(7, 7), u""}, Case{54, UT_UniqueId(0, 1), u""}}) {
        SCOPED_TRACE(c.version);
        RecordBytes bytes;
        bytes.String(u"P");
        AppendColor(bytes, c.version);
        // The order is palette name, colour, version id, flavour name. At 54 the last two are
        // missing, so the version comes from the colour itself and the flavour name is empty.
        if (c.version >= 55) bytes.Id(7, 7);
        if (c.version >= 56) bytes.String(u"F");
        bytes.Int32(0x5151);
        DB_MemFile file;
        bytes.FillInto(file);
        DB_Archive archive(&file, false);
        archive.SetVersion(c.version);
        CM_ColorReference reference;
        reference.Load(archive);
        // GetColor gives a raw pointer, and the loaded colour is freed here by the test.
        std::unique_ptr<CPersistentObjBase> owned(reference.GetColor());
        EXPECT_EQ(archive.ReadInt32(), 0x5151);
        EXPECT_EQ(reference.GetPaletteName(), u"P");
        // None of these four versions stores the flag, so it reads as 0.
        EXPECT_EQ(reference.GetPaletteFlag(), 0);
        EXPECT_EQ(reference.GetVersion(), c.expectedVersion);
        EXPECT_EQ(reference.GetFlavourName(), UT_String(c.expectedFlavour));
        ASSERT_NE(dynamic_cast<CM_Color*>(owned.get()), nullptr);
    }
}

TEST(CM_ColorReference, ARecordReadsBackEqualAtTheCurrentVersion) {
    CM_RegisterColorTypes();
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"C", CM_Color::kSolid, UT_UniqueId::New(), false);
    color.AddGradientStop(version, {0.0, {1, 2, 3, 255}});
    const CM_ColorReference written(u"P", &color, version, u"F", 3);
    DB_MemFile file;
    DB_Archive writer(&file, false);
    written.Store(writer);
    // Writing leaves the position at the end of the record, so reading has to start over from the
    // front.
    file.Rewind();
    DB_Archive reader(&file, false);
    CM_ColorReference read;
    read.Load(reader);
    const std::unique_ptr<CPersistentObjBase> owned(read.GetColor());
    EXPECT_EQ(read.GetPaletteName(), u"P");
    EXPECT_EQ(read.GetPaletteFlag(), 3);
    EXPECT_EQ(read.GetVersion(), version);
    EXPECT_EQ(read.GetFlavourName(), u"F");
    const auto* copy = dynamic_cast<const CM_Color*>(owned.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetId(), color.GetId());
    EXPECT_EQ(copy->GetColorValue(version), color.GetColorValue(version));
}

TEST(CM_ColorReference, ARecordWrittenAtAnOlderVersionReadsBackAtThatVersion) {
    CM_RegisterColorTypes();
    for (const std::int32_t version : {54, 55, 56, 57, DB_Archive::kCurrentVersion}) {
        SCOPED_TRACE(version);
        const UT_UniqueId first(0x10, 1);
        const UT_UniqueId used(0x10, 2);
        CM_Color color(first, u"C", CM_Color::kSolid, UT_UniqueId::New(), false);
        // Two versions with different colours make it visible which one the reference finds. The
        // one in use is the second, and mixing them up would give {1, 2, 3, 255}.
        color.SetVersion(first, {{0.0, {1, 2, 3, 255}}});
        color.SetVersion(used, {{0.0, {4, 5, 6, 255}}});
        const CM_ColorReference written(u"P", &color, used, u"F", 3);
        DB_MemFile file;
        DB_Archive writer(&file, false);
        writer.SetVersion(version);
        written.Store(writer);
        writer.WriteInt32(0x5151);
        file.Rewind();
        DB_Archive reader(&file, false);
        // The layout depends on the archive version, so the reader must be set to the version the
        // writer used.
        reader.SetVersion(version);
        CM_ColorReference read;
        read.Load(reader);
        const std::unique_ptr<CPersistentObjBase> owned(read.GetColor());
        EXPECT_EQ(reader.ReadInt32(), 0x5151);
        EXPECT_EQ(read.GetPaletteName(), u"P");
        // The flag 3 survives only where the format has room for it; otherwise it falls back to 0.
        EXPECT_EQ(read.GetPaletteFlag(), version >= CM_ColorReference::kPaletteFlagVersion ? 3 : 0);
        EXPECT_EQ(read.GetFlavourName(), version >= CM_ColorReference::kFlavourNameVersion ? u"F" : u"");
        const auto* copy = dynamic_cast<const CM_Color*>(owned.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetId(), color.GetId());
        // Whatever id the version gets, it names the colour value the record was made for.
        if (version >= CM_ColorReference::kVersionIdVersion) {
            EXPECT_EQ(read.GetVersion(), used);
        }
        EXPECT_EQ(copy->GetColorValue(read.GetVersion()), (CM_ColorRGBA{4, 5, 6, 255}));
        EXPECT_EQ(copy->GetVersionCount(), 2u);
    }
}
