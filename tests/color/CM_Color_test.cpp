/*
 * Exercises colours that hold gradient stops per version: sampling, editing stops, copying and
 * erasing versions, storing and loading. Stops stay sorted by position and are addressed by keys
 * drawn from a counter, and several tests check that new keys do not meet old ones. Load tests
 * build records by hand to fix the layout of older archives and the refusal of broken ones. The
 * last test covers the registry entry that ties a live colour to its gradient shader.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_SingleVersionColor.h"

#include "canvas/VS_GradientShader.h"
#include "canvas/VS_TextureRegistry.h"

#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

namespace {

constexpr CM_ColorRGBA kBlack{0, 0, 0, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};

// A linear gradient with the stops as given, under one version.
struct Gradient {
    // Must stay above color: members are initialised in the order they are declared, and color's
    // initialiser uses this id.
    UT_UniqueId version = UT_UniqueId::New();
    CM_Color color{version, u"g", CM_Color::kLinear, UT_UniqueId(), false};

    Gradient(std::initializer_list<CM_GradientData> stops) {
        // Keys are handed out in this order starting from 1, and stops at equal positions keep the
        // order in which they were given.
        for (const CM_GradientData& stop : stops) color.AddGradientStop(version, stop);
    }
};

}  // namespace

TEST(CM_Color, SamplingFollowsTheStopsAroundThePosition) {
    const CM_ColorRGBA a{10, 200, 31, 255};
    const CM_ColorRGBA b{100, 20, 0, 55};
    const CM_ColorRGBA mid{55, 110, 15, 155};  // per channel (a + b) / 2, truncated
    struct Case {
        std::vector<CM_GradientData> stops;
        double t;
        CM_ColorRGBA expected;
    };
    // Outside the stops the nearest end colour applies, and a single stop applies everywhere.
    // Halfway from 0 to 255 is 127.5, cut to 127. Where two stops share 0.5, the later one counts
    // from that position on, so 0.75 mixes a and b and ignores black.
    const std::vector<Case> cases = {
        {{{0.0, kBlack}, {1.0, kWhite}}, 0.5, {127, 127, 127, 255}},
        {{{0.0, kBlack}, {1.0, kWhite}}, 1.0, kWhite},
        {{{0.0, kBlack}, {1.0, kWhite}}, 1.2, kWhite},
        {{{0.0, kBlack}, {1.0, kWhite}}, -0.1, kBlack},
        {{{0.25, a}, {0.75, b}}, 0.1, a},
        {{{0.25, a}, {0.75, b}}, 0.9, b},
        {{{0.25, a}, {0.75, b}}, 0.5, mid},
        {{{0.5, a}, {0.5 + 1e-7, b}}, 0.50000005, b},     // too close to interpolate: the second
        {{{0.5, kBlack}, {0.5, a}, {1.0, b}}, 0.5, a},     // from the second stop at p
        {{{0.5, kBlack}, {0.5, a}, {1.0, b}}, 0.75, mid},
        {{{0.3, a}}, 0.0, a},
        {{{0.3, a}}, 0.7, a},
    };
    for (const Case& c : cases) {
        // The empty braces reach the constructor as an empty list, so the gradient starts without
        // stops.
        Gradient gradient{};
        for (const CM_GradientData& stop : c.stops) gradient.color.AddGradientStop(gradient.version, stop);
        EXPECT_EQ(gradient.color.GetColorAt(gradient.version, c.t), c.expected) << "t = " << c.t;
    }
}

TEST(CM_Color, OneStopBelowFullAlphaMakesTheVersionTranslucent) {
    Gradient gradient{{0.0, kBlack}, {1.0, kWhite}};
    EXPECT_TRUE(gradient.color.IsOpaque(gradient.version));
    // Alpha 254 is one short of full, and a single such stop among opaque ones is enough.
    gradient.color.AddGradientStop(gradient.version, {0.5, {1, 2, 3, 254}});
    EXPECT_FALSE(gradient.color.IsOpaque(gradient.version));
}

TEST(CM_Color, ASolidStopIsCopiedToTheEndUnderASecondKey) {
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"solid", CM_Color::kSolid, UT_UniqueId(), false);
    // One call creates two stops: the given one with key 1 at 0.0 and its copy with key 2 at 1.0.
    // The key returned is that of the copy.
    EXPECT_EQ(color.AddGradientStop(version, {0.0, {9, 8, 7, 255}}), 2);
    const auto stops = color.GetGradientStops(version);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].position, 0.0);
    EXPECT_EQ(stops[0].key, 1);
    EXPECT_EQ(stops[1].position, 1.0);
    EXPECT_EQ(stops[1].key, 2);
    EXPECT_EQ(stops[1].color, (CM_ColorRGBA{9, 8, 7, 255}));
}

TEST(CM_Color, AStopAtAnOccupiedPositionGoesAfterTheStopThere) {
    Gradient gradient{{0.0, kBlack}, {0.5, kBlack}, {1.0, kBlack}};
    // The new stop lands at index 2, behind the old one at index 1. The order matters because
    // sampling at a shared position uses the later stop.
    const std::int32_t key = gradient.color.AddGradientStop(gradient.version, {0.5, kWhite});
    const auto stops = gradient.color.GetGradientStops(gradient.version);
    ASSERT_EQ(stops.size(), 4u);
    EXPECT_EQ(stops[2].key, key);
    EXPECT_EQ(stops[2].color, kWhite);
}

TEST(CM_Color, ReplacingAStopsPositionSortsTheStopsAgain) {
    Gradient gradient{{0.0, kBlack}, {0.5, kWhite}, {1.0, kBlack}};
    // Key 2 is the white stop at 0.5. This is a local copy, so the colour changes only when
    // ReplaceGradientStop takes it back.
    CM_GradientData moved = gradient.color.GetStopByKey(gradient.version, 2);
    moved.position = 0.9;
    gradient.color.ReplaceGradientStop(gradient.version, moved);
    const auto stops = gradient.color.GetGradientStops(gradient.version);
    EXPECT_EQ(stops[1].key, 2);
    EXPECT_EQ(stops[2].key, 3);
    gradient.color.RemoveGradientStop(gradient.version, 2);
    EXPECT_EQ(gradient.color.GetGradientStops(gradient.version).size(), 2u);
}

TEST(CM_Color, LoadingRaisesTheKeyCounterAboveEveryStoredKey) {
    struct Case {
        std::vector<std::int32_t> keys;
        std::int32_t counter;
    };
    for (const Case& c : std::vector<Case>{{{1, 2, 3}, 4}, {{1, 2}, 2}}) {
        const UT_UniqueId version = UT_UniqueId::New();
        CM_Color color(version, u"c", CM_Color::kLinear, UT_UniqueId(), false);
        std::vector<CM_GradientData> stops;
        for (const std::int32_t key : c.keys) {
            CM_GradientData stop(0.1 * key, kBlack);
            stop.key = key;
            stops.push_back(stop);
        }
        // SetVersion takes the stops with the keys set by hand, where AddGradientStop would number
        // them itself.
        color.SetVersion(version, stops);
        const std::unique_ptr<CM_Color> read = RoundTrip(color);
        EXPECT_EQ(read->GetKeyCounter(), c.counter);
        // A new stop gets the counter plus one. Keys 1 to 3 load with counter 4, so the next key
        // is 5; keys 1 and 2 load with counter 2, so the next is 3. Either way the key is unused.
        EXPECT_EQ(read->AddGradientStop(version, {0.5, kWhite}), c.counter + 1);
    }
}

TEST(CM_Color, AStoredColourReadsBackWhole) {
    const UT_UniqueId first = UT_UniqueId::New();
    const UT_UniqueId second = UT_UniqueId::New();
    CM_Color color(first, u"Sky", CM_Color::kRadial, UT_UniqueId(), false);
    color.AddGradientStop(first, {0.0, {1, 2, 3, 4}});
    color.AddGradientStop(first, {1.0, {5, 6, 7, 8}});
    color.AddGradientStop(second, {0.3, {9, 9, 9, 9}});
    const std::unique_ptr<CM_Color> read = RoundTrip(color, false);
    EXPECT_EQ(read->GetGradientType(), CM_Color::kRadial);
    EXPECT_EQ(read->GetName(), u"Sky");
    EXPECT_EQ(read->GetId(), color.GetId());
    EXPECT_EQ(read->GetVersions(), color.GetVersions());
    // The render key belongs to the live object and is not restored from the record; two colours
    // alive together must not share one.
    EXPECT_NE(read->GetRenderKey(), color.GetRenderKey());
}

TEST(CM_Color, AColourOlderThan55NumbersItsVersionsFromZero) {
    CM_RegisterColorTypes();
    RecordBytes bytes;
    bytes.Int16(CM_Color::kTypeId).Int32(CM_Color::kSolid).Int32(1).Int32(3);
    for (int i = 0; i < 3; ++i)
        bytes.Int32(1).Double(0.0).Byte(static_cast<std::uint8_t>(i)).Byte(0).Byte(0).Byte(255).Int32(7);
    bytes.String(u"Old").Id(0x12, 0x34);
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    archive.SetVersion(54);
    const std::unique_ptr<CM_Color> color = archive.ReadNewObjectOf<CM_Color>();
    ASSERT_EQ(color->GetVersionCount(), 3u);
    std::uint32_t low = 0;
    for (const auto& [version, stops] : color->GetVersions()) {
        EXPECT_EQ(version, UT_UniqueId(0, low));
        EXPECT_EQ(stops.front().color.r, low);
        ++low;
    }
    // The number 1 stored ahead of the version count is the index of the current version.
    EXPECT_EQ(color->GetLegacyCurrentVersion(), UT_UniqueId(0, 1));
    EXPECT_EQ(color->GetId(), UT_UniqueId(0x12, 0x34));
    // The stored key 7 raises the counter to 8.
    EXPECT_EQ(color->GetKeyCounter(), 8);
}

TEST(CM_Color, TheTrailingListIsReadAndDroppedAndWrittenEmpty) {
    CM_RegisterColorTypes();
    RecordBytes bytes;
    bytes.Int16(CM_Color::kTypeId).Int32(CM_Color::kSolid).Int32(1).Id(0, 5).Int32(0).String(u"T").Id(0, 9);
    // The trailing list holds two entries, each a number and an id. Both must be consumed, or the
    // marker behind them would not be read correctly.
    bytes.Int32(2).Int32(1).Id(1, 1).Int32(2).Id(2, 2);
    bytes.Int32(0x7777);  // what follows the colour stays unread
    DB_MemFile file;
    bytes.FillInto(file);
    DB_Archive archive(&file, false);
    archive.SetVersion(57);
    const std::unique_ptr<CM_Color> color = archive.ReadNewObjectOf<CM_Color>();
    EXPECT_EQ(archive.ReadInt32(), 0x7777);
    EXPECT_TRUE(color->HasVersion(UT_UniqueId(0, 5)));

    DB_MemFile out;
    DB_Archive writer(&out, false);
    // Store leaves out the type id that ReadNewObjectOf takes from the front of a record, so the
    // first number read back is the gradient type.
    color->Store(writer);
    out.Rewind();
    DB_Archive reader(&out, false);
    (void)reader.ReadInt32();                     // type
    EXPECT_EQ(reader.ReadInt32(), 1);             // one version
    (void)reader.ReadUniqueId();
    EXPECT_EQ(reader.ReadInt32(), 0);             // no stops
    EXPECT_EQ(reader.ReadString(), u"T");
    (void)reader.ReadUniqueId();
    EXPECT_EQ(reader.ReadInt32(), 0);             // the trailing list
}

TEST(CM_Color, ATruncatedOrOverlongRecordIsRefusedLeavingTheColourAsItWas) {
    CM_RegisterColorTypes();
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"kept", CM_Color::kSolid, UT_UniqueId(), false);
    color.AddGradientStop(version, {0.0, kBlack});
    const auto before = color.GetVersions();
    // With a count of 1 the record ends after the stop's position, before its channels. With a
    // million the count runs far past the end of the data. Both must throw and leave versions and
    // name untouched.
    for (const std::int32_t stopCount : {1, 1000000}) {
        RecordBytes bytes;
        bytes.Int32(CM_Color::kLinear).Int32(1).Id(0, 1).Int32(stopCount).Double(0.5);
        DB_MemFile file;
        bytes.FillInto(file);
        DB_Archive archive(&file, false);
        EXPECT_THROW(color.Load(archive), DB_Exception);
        EXPECT_EQ(color.GetVersions(), before);
        EXPECT_EQ(color.GetName(), u"kept");
    }
}

TEST(CM_Color, VersionOperationsNeverDropTheLastVersion) {
    const UT_UniqueId a = UT_UniqueId::New();
    const UT_UniqueId b = UT_UniqueId::New();
    CM_Color color(a, u"c", CM_Color::kSolid, UT_UniqueId(), false);
    color.AddGradientStop(a, {0.0, kWhite});
    // a is the only version, so this erase has no effect. The same call works further down, once b
    // exists.
    color.EraseVersion(a);
    EXPECT_TRUE(color.HasVersion(a));
    color.CopyVersion(a, b);
    // Two stops, because a solid colour also holds the copy of its stop at 1.0.
    EXPECT_EQ(color.GetGradientStops(b).size(), 2u);
    color.EraseVersion(a);
    EXPECT_FALSE(color.HasVersion(a));
    // A move takes the stops along and removes the old id, so a is back and b is free to be added
    // again.
    color.MoveVersion(b, a);
    EXPECT_TRUE(color.HasVersion(a));
    EXPECT_FALSE(color.HasVersion(b));
    // b is new and gets an empty list of stops; the same call for a changes nothing.
    color.AddVersionIfAbsent(b, {});
    color.AddVersionIfAbsent(a, {});  // a holds a value: unchanged
    EXPECT_EQ(color.GetGradientStops(a).size(), 2u);
    const UT_UniqueId keep[] = {b};
    color.RetainVersions(keep);
    EXPECT_EQ(color.GetVersionCount(), 1u);
    EXPECT_TRUE(color.HasVersion(b));
}

TEST(CM_Color, CopyingAVersionTakesTypeStopsAndACounterAboveTheSources) {
    Gradient source{{0.0, kBlack}, {0.4, kWhite}, {1.0, kBlack}};
    CM_SingleVersionColor single(u"picker", CM_Color::kSolid, UT_UniqueId(), false);
    // The type is taken over along with the stops: single starts out solid and becomes linear. Its
    // counter ends one above the source's, so stops added later do not reuse a copied key.
    single.CopyVersionFrom(source.version, source.color);
    EXPECT_EQ(single.GetGradientType(), CM_Color::kLinear);
    EXPECT_EQ(single.GetGradientStops().size(), 3u);
    EXPECT_EQ(single.GetColor().GetKeyCounter(), source.color.GetKeyCounter() + 1);
}

TEST(CM_Color, EachColourRegistersItsGradientShaderUntilItGoes) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    std::int32_t key = 0;
    {
        // The inner scope ends both colours before the registry is counted again.
        const CM_Color first;
        const CM_Color second;
        key = first.GetRenderKey();
        // Render keys are consecutive, which lets the check after the scope name the second
        // colour's entry as key + 1.
        EXPECT_EQ(second.GetRenderKey(), key + 1);
        const auto* shader = dynamic_cast<VS_GradientShader*>(registry.FindMatch(key, 0.0f, 2.0f).Get());
        ASSERT_NE(shader, nullptr);
        // The shader points back at the colour itself, so its entry must not outlive that colour.
        EXPECT_EQ(shader->GetColor(), &first);
    }
    EXPECT_EQ(registry.CountEntries(key), 0u);
    EXPECT_EQ(registry.CountEntries(key + 1), 0u);
}
