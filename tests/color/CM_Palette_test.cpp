/*
 * Checks how a palette keeps its colours and its flavours in step. A flavour is one set of values,
 * named by a version id, and a colour holds one value per flavour under that id. Most tests build
 * the two-flavour helper, change the palette through one call, and read values back by entry index
 * and version. The later tests send palettes through an archive, at the current format version and
 * at older ones, or feed it records written by hand byte for byte. The order of fields in those
 * records is the stored format itself.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

namespace {

// Builds a colour with a single value: one gradient stop at position 0.0, stored under the given
// version.
std::unique_ptr<CM_Color> solid(const UT_UniqueId& version, CM_ColorRGBA value, const char16_t* name = u"c") {
    auto color = std::make_unique<CM_Color>(version, name, CM_Color::kSolid, UT_UniqueId(), false);
    color->AddGradientStop(version, {0.0, value});
    return color;
}

// The cast is unchecked, so the index must name a CM_Color and not a texture.
CM_ColorRGBA valueOf(const CM_Palette& palette, std::size_t index, const UT_UniqueId& version) {
    return static_cast<const CM_Color*>(palette.GetColor(index))->GetColorValue(version);
}

// A palette of two flavours A and B with n grey colours (i, i, i).
struct TwoFlavours {
    // The palette must stay declared before a, because a is initialised from it and members are
    // built in order of declaration.
    CM_Palette palette{u"P", u"A"};
    UT_UniqueId a = palette.GetCurrentFlavourVersion();
    UT_UniqueId b;

    explicit TwoFlavours(int n = 0) {
        // Duplicating makes the new flavour current, which is why b can be read straight
        // afterwards. The index then goes back to 0, so that a test starts in flavour A.
        palette.DuplicateFlavour(u"B");
        b = palette.GetCurrentFlavourVersion();
        palette.SetCurrentFlavourIndex(0);
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            // The colour arrives with a value under a alone. Appending gives it the same value
            // under b, so colour 2 is (2, 2, 2) in both flavours until a test changes one of them.
            palette.AppendColor(solid(a, {v, v, v, 255}));
        }
    }
};

}  // namespace

TEST(CM_Palette, AnInsertedEntryTakesItsValueIntoEveryFlavourAndDropsTheRest) {
    TwoFlavours p;
    // A version that belongs to neither flavour, as a colour taken from another palette would
    // have.
    const UT_UniqueId x = UT_UniqueId::New();
    auto color = solid(x, kRed);
    // The id is read before the move, since the pointer is null afterwards.
    const UT_UniqueId id = color->GetId();
    p.palette.InsertColor(std::move(color), 0);
    const auto* inserted = static_cast<const CM_Color*>(p.palette.FindColor(id));
    ASSERT_NE(inserted, nullptr);
    // Two versions, one for each flavour: the foreign one was replaced and not kept as a third.
    EXPECT_EQ(inserted->GetVersionCount(), 2u);
    EXPECT_EQ(inserted->GetColorValue(p.a), kRed);
    EXPECT_EQ(inserted->GetColorValue(p.b), kRed);
    EXPECT_FALSE(inserted->HasVersion(x));
}

TEST(CM_Palette, MovingAColourCountsTheTargetBeforeTheMove) {
    // The target is a gap between entries, counted while the moved entry is still in place.
    struct Case {
        std::size_t from, to, landsAt;
    };
    // From 1 to 4, entries 2 and 3 slide down once entry 1 is out, so it lands at 3. From 4 to 1
    // nothing before the target shifts, so it lands at 1. A target of 6, the entry count, means
    // the end, which is position 5 after the move.
    for (const Case c : {Case{1, 4, 3}, Case{4, 1, 1}, Case{0, 6, 5}, Case{2, 2, 2}}) {
        // A fresh palette per case keeps one move from changing the start of the next.
        TwoFlavours p(6);
        const UT_UniqueId moved = p.palette.GetColor(c.from)->GetId();
        p.palette.MoveColor(c.from, c.to);
        EXPECT_EQ(p.palette.FindColorPosition(moved), c.landsAt) << c.from << " -> " << c.to;
        EXPECT_EQ(p.palette.GetColorCount(), 6u);
    }
}

TEST(CM_Palette, ADuplicatedFlavourCopiesTheCurrentValuesAndBecomesCurrent) {
    TwoFlavours p(3);
    // Colour 1 becomes red in B and stays (1, 1, 1) in A, so the copy below shows which flavour it
    // was taken from.
    static_cast<CM_Color*>(p.palette.GetColor(1))->SetVersion(p.b, {{0.0, kRed}});
    p.palette.SetCurrentFlavourIndex(1);
    p.palette.DuplicateFlavour(u"C");
    ASSERT_EQ(p.palette.GetFlavours().size(), 3u);
    const CM_Flavour& added = p.palette.GetFlavours()[2];
    EXPECT_EQ(added.ordinal, 2);
    EXPECT_EQ(added.name, u"C");
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 2);
    EXPECT_EQ(valueOf(p.palette, 1, added.version), kRed);
    // Colour 2 has the same value in A and B; it shows that untouched values are copied too.
    EXPECT_EQ(valueOf(p.palette, 2, added.version), (CM_ColorRGBA{2, 2, 2, 255}));
}

TEST(CM_Palette, RemovingFlavoursRenumbersThemAndKeepsACurrentOne) {
    TwoFlavours p(2);
    p.palette.DuplicateFlavour(u"C");  // current: C, the last
    const UT_UniqueId c = p.palette.GetCurrentFlavourVersion();
    p.palette.RemoveFlavour(c);
    ASSERT_EQ(p.palette.GetFlavours().size(), 2u);
    // Index 2 no longer exists, so the current index falls back to 1, the new last flavour.
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 1);
    // The colours must lose their value for the flavour as well, or they would carry values that
    // no flavour reaches.
    EXPECT_FALSE(static_cast<const CM_Color*>(p.palette.GetColor(0))->HasVersion(c));
    p.palette.SetCurrentFlavourIndex(0);
    // Index 0 was made current first, so A is the one removed. B then moves from ordinal 1 to 0,
    // and the index stays valid.
    p.palette.RemoveFlavour(UT_UniqueId::New());  // unknown: the current one goes
    ASSERT_EQ(p.palette.GetFlavours().size(), 1u);
    EXPECT_EQ(p.palette.GetFlavours()[0].name, u"B");
    EXPECT_EQ(p.palette.GetFlavours()[0].ordinal, 0);
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 0);
}

TEST(CM_Palette, SelectingAFlavourByAnUnknownVersionChangesNothing) {
    TwoFlavours p;
    p.palette.DuplicateFlavour(u"C");
    const UT_UniqueId c = p.palette.GetCurrentFlavourVersion();
    p.palette.SelectFlavourByVersion(p.b);
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 1);
    // Unlike RemoveFlavour, which falls back to the current flavour for an unknown version,
    // selecting ignores it.
    p.palette.SelectFlavourByVersion(UT_UniqueId::New());
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 1);
    p.palette.SelectFlavourByVersion(c);
    EXPECT_EQ(p.palette.GetCurrentFlavourIndex(), 2);
}

TEST(CM_Palette, TheBaseColoursRunFromBlackToDarkBrown) {
    CM_Palette palette(u"P", u"A");
    palette.AddBaseColors();
    // Asserted, since entry 119 is read below.
    ASSERT_EQ(palette.GetColorCount(), 120u);
    const UT_UniqueId version = palette.GetCurrentFlavourVersion();
    EXPECT_EQ(valueOf(palette, 0, version), (CM_ColorRGBA{0, 0, 0, 255}));
    EXPECT_EQ(valueOf(palette, 119, version), (CM_ColorRGBA{96, 57, 19, 255}));
    EXPECT_EQ(static_cast<const CM_Color*>(palette.GetColor(5))->GetGradientType(), CM_Color::kSolid);
    EXPECT_NE(palette.GetColor(0)->GetName(), palette.GetColor(1)->GetName());
}

TEST(CM_Palette, ASavedPaletteReadsBackWhole) {
    TwoFlavours p(3);
    // The texture has a value for flavour A alone when it is appended, and it stands last so that
    // the cast in valueOf is not used on it.
    p.palette.AppendColor(std::make_unique<CM_Texture>(p.a, u"tex", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2), true));
    p.palette.SetCurrentFlavourIndex(1);
    const std::unique_ptr<CM_Palette> read = RoundTrip(p.palette);
    EXPECT_EQ(read->GetId(), p.palette.GetId());
    EXPECT_EQ(read->GetName(), u"P");
    // This compares the version ids too, so p.b can be used further down to read values from the
    // palette that was read.
    EXPECT_EQ(read->GetFlavours(), p.palette.GetFlavours());
    EXPECT_EQ(read->GetCurrentFlavourIndex(), 1);
    EXPECT_EQ(read->GetFlag(), 0);
    ASSERT_EQ(read->GetColorCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read->GetColor(i)->GetId(), p.palette.GetColor(i)->GetId());
        // Finding by id must lead to the very object at that index, so the lookup has to work
        // after a read as well.
        EXPECT_EQ(read->FindColor(p.palette.GetColor(i)->GetId()), read->GetColor(i));
    }
    EXPECT_EQ(valueOf(*read, 2, p.b), (CM_ColorRGBA{2, 2, 2, 255}));
    EXPECT_TRUE(read->GetColor(3)->IsTexture());
}

TEST(CM_Palette, APaletteOlderThan55GetsNewVersionsWithItsValuesInFlavourOrder) {
    CM_RegisterColorTypes();
    RecordBytes bytes;
    // The record holds the type id, the name, the palette id and the index of the current flavour,
    // here 1.
    bytes.Int16(CM_Palette::kTypeId).String(u"Old").Id(0, 77).Int32(1);
    // Each flavour is an ordinal and a name with no version id, which is what sets this older
    // layout apart.
    bytes.Int32(2).Int32(0).String(u"Day").Int32(1).String(u"Night");
    bytes.Int32(1);  // one colour with two values, current index 0
    bytes.Int16(CM_Color::kTypeId).Int32(CM_Color::kSolid).Int32(0).Int32(2);
    // A value is a stop count, then the stop's position and its four channel bytes. The first
    // value belongs to Day and the second to Night by order alone.
    bytes.Int32(1).Double(0.0).Byte(10).Byte(10).Byte(10).Byte(255).Int32(1);
    bytes.Int32(1).Double(0.0).Byte(20).Byte(20).Byte(20).Byte(255).Int32(1);
    bytes.String(u"c").Id(0, 5);
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    // The version must be set before reading, because it decides which layout the archive expects.
    archive.SetVersion(54);
    const auto palette = archive.ReadNewObjectOf<CM_Palette>();
    ASSERT_EQ(palette->GetFlavours().size(), 2u);
    const UT_UniqueId day = palette->GetFlavours()[0].version;
    const UT_UniqueId night = palette->GetFlavours()[1].version;
    // The flavours need real ids. Day must not end up with (0, 0), the number that a texture of
    // that age gives its first value.
    EXPECT_NE(day, UT_UniqueId(0, 0));
    EXPECT_EQ(palette->GetCurrentFlavourIndex(), 1);
    EXPECT_EQ(valueOf(*palette, 0, day), (CM_ColorRGBA{10, 10, 10, 255}));
    EXPECT_EQ(valueOf(*palette, 0, night), (CM_ColorRGBA{20, 20, 20, 255}));
    EXPECT_EQ(palette->GetColor(0)->GetId(), UT_UniqueId(0, 5));
}

TEST(CM_Palette, DamagedPalettesAreRefusedAndChangeNothing) {
    CM_RegisterColorTypes();
    TwoFlavours p(2);
    const UT_UniqueId id = p.palette.GetId();
    // Load is called on an existing palette here, so these records begin with the name and not
    // with a type id.
    struct Case {
        const char* what;
        RecordBytes bytes;
    };
    std::vector<Case> cases;
    // The flavour count of 0 is the fault in this record: a palette needs at least one flavour.
    cases.push_back({"no flavour", RecordBytes().String(u"X").Id(0, 1).Int32(0).Int32(0).Byte(0).Int32(0)});
    // The count claims 268435456 flavours, and no bytes follow it.
    cases.push_back({"huge flavour count", RecordBytes().String(u"X").Id(0, 1).Int32(0).Int32(1 << 28)});
    cases.push_back({"huge entry count", RecordBytes().String(u"X").Id(0, 1).Int32(0).Int32(1).Int32(0).String(u"A").Id(0, 2).Byte(0).Int32(1 << 28)});
    // The entry is a complete palette record in itself, so it has to be refused for its type and
    // not because the bytes run out.
    cases.push_back({"a palette as an entry", RecordBytes().String(u"X").Id(0, 1).Int32(0).Int32(1).Int32(0).String(u"A").Id(0, 2).Byte(0).Int32(1).Int16(CM_Palette::kTypeId).String(u"Y").Id(0, 3).Int32(0).Int32(1).Int32(0).String(u"A").Id(0, 2).Byte(0).Int32(0)});
    for (const Case& c : cases) {
        DB_MemFile file;
        c.bytes.FillInto(file);
        DB_Archive archive(&file, false);
        EXPECT_ANY_THROW(p.palette.Load(archive)) << c.what;
        // The same palette serves for each case, so a load that fails halfway and leaves traces
        // would show here.
        EXPECT_EQ(p.palette.GetId(), id) << c.what;
        EXPECT_EQ(p.palette.GetColorCount(), 2u) << c.what;
        EXPECT_EQ(p.palette.GetFlavours().size(), 2u) << c.what;
    }
}

TEST(CM_Palette, ACopyDuplicatesEveryEntryUnderANewId) {
    TwoFlavours p(2);
    p.palette.AppendColor(std::make_unique<CM_Texture>(p.a, u"tex", std::make_unique<BM_PixelMap<BM_PixelRgba32>>(2, 2), true));
    CM_Palette copy;
    copy.CopyFrom(p.palette);
    // The flavours keep their version ids in the copy, so p.b names the same flavour in both
    // palettes.
    EXPECT_EQ(copy.GetFlavours(), p.palette.GetFlavours());
    ASSERT_EQ(copy.GetColorCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy.GetColor(i)->GetId(), p.palette.GetColor(i)->GetId());
        EXPECT_EQ(copy.GetColor(i)->GetName(), p.palette.GetColor(i)->GetName());
    }
    EXPECT_EQ(valueOf(copy, 1, p.b), (CM_ColorRGBA{1, 1, 1, 255}));
    // The pointers are compared: the textures are separate objects, but they share one image.
    EXPECT_EQ(static_cast<const CM_Texture*>(copy.GetColor(2))->GetBitmap(p.b),
              static_cast<const CM_Texture*>(p.palette.GetColor(2))->GetBitmap(p.b));
}

TEST(CM_Palette, ATextureWithoutValuesGetsEmptyOnesThatStoreAndReadBack) {
    CM_Palette palette(u"P", u"A");
    // A default texture has no version. The palette must add an empty value for its flavour, since
    // the checks below look for one.
    palette.AppendColor(std::make_unique<CM_Texture>());
    const UT_UniqueId version = palette.GetCurrentFlavourVersion();
    const std::unique_ptr<CM_Palette> read = RoundTrip(palette);
    ASSERT_EQ(read->GetColorCount(), 1u);
    const auto* texture = static_cast<const CM_Texture*>(read->GetColor(0));
    // A value is present but it holds no image, which is not the same as having no value.
    EXPECT_TRUE(texture->HasVersion(version));
    EXPECT_EQ(texture->GetBitmap(version), nullptr);
    EXPECT_FALSE(texture->GetSwatch32(version).IsSet());
}

TEST(CM_Palette, APaletteWrittenAtAnOlderVersionReadsBackAtThatVersion) {
    CM_RegisterColorTypes();
    for (const std::int32_t version : {54, 55, 56, 57, DB_Archive::kCurrentVersion}) {
        SCOPED_TRACE(version);
        TwoFlavours p(2);
        // One value that differs between the flavours shows up any swap of their order.
        static_cast<CM_Color*>(p.palette.GetColor(1))->SetVersion(p.b, {{0.0, kRed}});
        p.palette.SetCurrentFlavourIndex(1);
        const std::unique_ptr<CM_Palette> read = RoundTrip(p.palette, false, version);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetName(), u"P");
        EXPECT_EQ(read->GetId(), p.palette.GetId());
        EXPECT_EQ(read->GetCurrentFlavourIndex(), 1);
        EXPECT_EQ(read->GetFlag(), 0);
        ASSERT_EQ(read->GetFlavours().size(), 2u);
        EXPECT_EQ(read->GetFlavours()[0].name, u"A");
        EXPECT_EQ(read->GetFlavours()[1].name, u"B");
        // Before version ids were stored, the flavours get new ones.
        if (version >= CM_Palette::kVersionIdsVersion) {
            EXPECT_EQ(read->GetFlavours(), p.palette.GetFlavours());
        }
        // Taken from the palette that was read, because at version 54 these ids are new and differ
        // from p.a and p.b.
        const UT_UniqueId a = read->GetFlavours()[0].version;
        const UT_UniqueId b = read->GetFlavours()[1].version;
        ASSERT_EQ(read->GetColorCount(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(read->GetColor(i)->GetId(), p.palette.GetColor(i)->GetId());
            EXPECT_EQ(read->GetColor(i)->GetName(), u"c");
            // Two and not four: the numbers from an old file are replaced by the new ids and not
            // kept beside them.
            EXPECT_EQ(static_cast<const CM_Color*>(read->GetColor(i))->GetVersionCount(), 2u);
        }
        EXPECT_EQ(valueOf(*read, 0, a), (CM_ColorRGBA{0, 0, 0, 255}));
        EXPECT_EQ(valueOf(*read, 0, b), (CM_ColorRGBA{0, 0, 0, 255}));
        EXPECT_EQ(valueOf(*read, 1, a), (CM_ColorRGBA{1, 1, 1, 255}));
        EXPECT_EQ(valueOf(*read, 1, b), kRed);
    }
}
