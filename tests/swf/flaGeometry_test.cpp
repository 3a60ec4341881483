/*
 * Checks how shapes are written as SWF tags, how tag bodies become shapes again, and how styles
 * are shared inside a group. Round trips build a flaGeometry from groups, styles and paths, write
 * it with GeoWrite and decode the bytes with GeoReadBack. Reading tests put a body together byte
 * by byte or bit by bit and wrap it with GeoTag or GeoReadBack4. Expected numbers switch between
 * drawing units and twips: flaDump at scale 1 turns a unit into 20 twips, and the readers turn
 * twips back with kTwip. A further test covers the background shape that the frames of a movie
 * share.
 */
#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace {
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kNoId[2] = {0, 0};
constexpr std::uint8_t kRed[4] = {255, 0, 0, 255};
// The alpha is not 255, so a colour that loses its alpha on the way shows up in the comparisons.
constexpr std::uint8_t kBlue[4] = {0, 0, 255, 128};
constexpr float kTwip = 1.0f / 20.0f;  // drawing units per twip at coordinate scale 1

// The pointers are borrowed from the group that made the styles, and null means no style on that
// side. With straight set to 1 the points form a chain of edges. With 0 they come in threes,
// start, control and end, so a second curve repeats the end of the first as its own start.
std::unique_ptr<flaPathStyles> GeoStyles(int straight, flaStyle* fill0, flaStyle* fill1, flaStyle* line) {
    auto styles = std::make_unique<flaPathStyles>();
    styles->straight = straight;
    styles->fill0 = fill0;
    styles->fill1 = fill1;
    styles->line = line;
    return styles;
}

void GeoAddPath(flaShapeGroup* group, flaPointList points, int straight, flaStyle* fill0, flaStyle* fill1,
                flaStyle* line = nullptr) {
    group->AddPath(std::make_unique<flaPointList>(std::move(points)),
                   GeoStyles(straight, fill0, fill1, line));
}

// The DefineShape3 tag of the shape at coordinate scale 1 (1 unit = 20 twips).
Bytes GeoWrite(flaGeometry& shape) {
    // A new dump for each shape, so the tag starts at byte 0 of the buffer.
    flaDump dump(1, nullptr);
    shape.Write(dump);
    return dump.GetBuffer();
}

// The written tag read back as the import does, then decoded.
std::unique_ptr<flaGeometry> GeoReadBack(const Bytes& tag, int hasAlpha = 1) {
    flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
    std::memcpy(in.GetData(), tag.data(), tag.size());
    // The scale has to be set before the shape is read, or coordinates would stay in another unit.
    // With it, 40 twips become 2 units.
    in.SetCoordinateScale(kTwip);
    (void)in.ReadTagHeader();
    const std::int32_t id = in.ReadU16();
    auto shape = std::make_unique<flaGeometry>(id, in, hasAlpha);
    shape->Decode();
    return shape;
}

// A hand-made shape tag body (after the id) wrapped in a DefineShape tag header and id 7.
Bytes GeoTag(const Bytes& body) {
    // Six bytes for the long header and two for the id, low byte first. The header is filled in
    // below.
    Bytes tag = {0, 0, 0, 0, 0, 0, 7, 0};
    // A length marker of 63 in the low six bits means that the real length follows in 4 bytes: 22
    // × 64 + 63 = 1471 = 0x05BF.
    const std::uint16_t header = 22 * 64 + 63;
    tag[0] = static_cast<std::uint8_t>(header & 0xFF);
    tag[1] = static_cast<std::uint8_t>(header >> 8);
    // The id counts as part of the tag's content, hence the 2 on top of the body. The length is
    // copied in the byte order of the host, which has to be little-endian to match the format.
    const auto length = static_cast<std::uint32_t>(body.size() + 2);
    std::memcpy(&tag[2], &length, 4);
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// No coordinate scale is set here, so the bounds come back in twips, as they are stored.
flaRead::Rect GeoWrittenBounds(const Bytes& tag) {
    flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
    std::memcpy(in.GetData(), tag.data(), tag.size());
    (void)in.ReadTagHeader();
    (void)in.ReadU16();
    return in.ReadRect();
}

std::size_t GeoPathCount(const flaGeometry& shape) {
    std::size_t count = 0;
    for (const auto& group : shape.GetGroups()) count += group->GetPaths().size();
    return count;
}

}  // namespace

TEST(flaGeometryWriteTest, PathsThatDrawNothingOrRepeatTheirStylesWriteNoRecords) {
    // The numbers describe the shape after reading back: how many paths are left, and the point
    // count and straight flag of the first one. Both are left unchecked when no path is expected.
    struct Case {
        const char* name;
        void (*build)(flaShapeGroup*, flaStyle*, flaStyle*);
        std::size_t decodedPaths;
        std::size_t firstPathPoints;
        int firstPathStraight;
    };
    const Case cases[] = {
        {"A path with the same style on both sides and no line is not written",
         [](flaShapeGroup* g, flaStyle* a, flaStyle*) { GeoAddPath(g, {{0, 0}, {5, 0}, {5, 5}}, 1, a, a); }, 0, 0, 1},
        {"a path with no styles at all is not written",
         [](flaShapeGroup* g, flaStyle*, flaStyle*) { GeoAddPath(g, {{0, 0}, {5, 0}}, 1, nullptr, nullptr); }, 0, 0, 1},
        {"a zero-length straight segment writes nothing",
         [](flaShapeGroup* g, flaStyle* a, flaStyle*) { GeoAddPath(g, {{1, 1}, {1, 1}, {4, 1}}, 1, nullptr, a); }, 1, 2, 1},
        {"a curve whose control equals its start is a straight edge",
         [](flaShapeGroup* g, flaStyle* a, flaStyle*) { GeoAddPath(g, {{1, 1}, {1, 1}, {4, 3}}, 0, nullptr, a); }, 1, 2, 1},
        {"consecutive paths of the same style write no style change",
         [](flaShapeGroup* g, flaStyle* a, flaStyle*) {
             // The second path starts where the first one ends and has the same style, so the
             // reader sees one run of edges: a single path with 3 points instead of two with 2
             // each.
             GeoAddPath(g, {{0, 0}, {5, 0}}, 1, nullptr, a);
             GeoAddPath(g, {{5, 0}, {5, 5}}, 1, nullptr, a);
         }, 1, 3, 1},
        {"a change of style starts a new record",
         [](flaShapeGroup* g, flaStyle* a, flaStyle* b) {
             // The same points as above, but the fill changes at (5, 0). That splits the run, and
             // each path keeps its own 2 points.
             GeoAddPath(g, {{0, 0}, {5, 0}}, 1, nullptr, a);
             GeoAddPath(g, {{5, 0}, {5, 5}}, 1, nullptr, b);
         }, 2, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaGeometry shape(3);
        flaShapeGroup* group = shape.AddGroup();
        // Both fills are added for every case, used or not, so red is always number 1 in the
        // written list.
        flaStyle* red = group->FindOrAddSolidFill(kRed, kNoId);
        flaStyle* blue = group->FindOrAddSolidFill(kBlue, kNoId);
        c.build(group, red, blue);
        const auto back = GeoReadBack(GeoWrite(shape));
        ASSERT_EQ(GeoPathCount(*back), c.decodedPaths);
        // With no paths decoded, the first one must not be indexed below.
        if (c.decodedPaths == 0) continue;
        const flaPath& first = back->GetGroups()[0]->GetPaths()[0];
        EXPECT_EQ(first.points.size(), c.firstPathPoints);
        EXPECT_EQ(first.styles.straight, c.firstPathStraight);
        // Style indices in a path count from 1, and 0 means none. Red was added first, so it is 1.
        EXPECT_EQ(first.fill1Index, 1);
    }
}

TEST(flaGeometryWriteTest, SecondGroupIsAnnouncedByAMoveToOriginWithZeroIndices) {
    flaGeometry shape(3);
    // This group has a style but no path, so the first record after its styles is already the one
    // that opens the second group.
    shape.AddGroup()->FindOrAddSolidFill(kRed, kNoId);  // one fill, no lines: index widths 1 and 1
    flaShapeGroup* second = shape.AddGroup();
    // The base is the number of fills in the groups before, here the one red fill.
    EXPECT_EQ(second->GetFillKeyBase(), 1);
    GeoAddPath(second, {{0, 0}, {2, 0}, {2, 2}}, 1, nullptr, second->FindOrAddSolidFill(kBlue, kNoId));
    const Bytes tag = GeoWrite(shape);

    flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
    std::memcpy(in.GetData(), tag.data(), tag.size());
    (void)in.ReadTagHeader();
    (void)in.ReadU16();
    (void)in.ReadRect();
    ASSERT_EQ(in.ReadU8(), 1);  // fills
    (void)in.ReadBytes(Bytes(5).data(), 5);
    ASSERT_EQ(in.ReadU8(), 0);  // lines
    // The upper half is the fill index width and the lower half the line index width. The line
    // width is 1 although there are no lines, so a line index of one bit is part of the record
    // below.
    EXPECT_EQ(in.ReadU8(), 0x11);  // index widths
    // Six bits: a zero for "not an edge", then five flags for new styles, line, fill 1, fill 0 and
    // move.
    EXPECT_EQ(in.ReadBits(6), 0x1Fu);  // a style change with every state flag
    EXPECT_EQ(in.ReadBits(5), 2u);     // MoveBits 2
    EXPECT_EQ(in.ReadBits(4), 0u);     // to (0, 0)
    EXPECT_EQ(in.ReadBits(3), 0u);     // fill 0, fill 1 and line 0
    // The record has taken 6 + 5 + 4 + 3 = 18 bits. The style arrays begin on a byte boundary, so
    // the last 6 bits of the third byte are padding.
    EXPECT_EQ(in.ReadU8(), 1);         // the new group's fill array

    const auto back = GeoReadBack(tag);
    ASSERT_EQ(back->GetGroups().size(), 2u);
    ASSERT_EQ(back->GetGroups()[1]->GetPaths().size(), 1u);
    // The index counts within the second group's own list. Counted over the whole shape, blue
    // would be 2.
    EXPECT_EQ(back->GetGroups()[1]->GetPaths()[0].fill1Index, 1);
    EXPECT_EQ(back->GetGroups()[1]->GetFillStyles()[0]->color[2], 255);
}

TEST(flaGeometryWriteTest, StyleCountsTakeOneByteUpTo254) {
    // 254 is the last count that fits in one byte, because the byte 0xFF announces a 2-byte count.
    // 255 therefore already needs the long form, and 300 does not fit in a byte at all.
    for (const int count : {254, 255, 300}) {
        SCOPED_TRACE(count);
        flaGeometry shape(3);
        flaShapeGroup* group = shape.AddGroup();
        for (int i = 0; i < count; ++i) {
            // Every colour has to differ, as FindOrAddSolidFill returns the existing fill for an
            // equal one and the list would end up short. The second byte separates 256 and above
            // from the colours starting again at 0.
            const std::uint8_t color[4] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0, 255};
            group->FindOrAddSolidFill(color, kNoId);
        }
        // The path uses the last fill, so its index equals the count. That also tests index
        // widths: 254 needs 8 bits and 300 needs 9.
        GeoAddPath(group, {{0, 0}, {1, 0}, {1, 1}}, 1, nullptr, group->GetFillStyles().back().get());
        const Bytes tag = GeoWrite(shape);
        flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
        std::memcpy(in.GetData(), tag.data(), tag.size());
        (void)in.ReadTagHeader();
        (void)in.ReadU16();
        (void)in.ReadRect();
        const std::uint8_t first = in.ReadU8();
        if (count < 255) {
            EXPECT_EQ(first, count);
        } else {
            EXPECT_EQ(first, 0xFF);
            EXPECT_EQ(in.ReadU16(), count);
        }
        const auto back = GeoReadBack(tag);
        ASSERT_EQ(back->GetGroups()[0]->GetFillStyles().size(), static_cast<std::size_t>(count));
        EXPECT_EQ(back->GetGroups()[0]->GetPaths()[0].fill1Index, count);
    }
}

TEST(flaGeometryReadTest, ExtendedCountIsReadInDefineShapeToo) {
    Bytes body = {0x00, 0xFF, 0x2C, 0x01};  // empty RECT, 300 fills
    // Four bytes a fill, the kind and three colour bytes, since the shape is read without alpha.
    for (int i = 0; i < 300; ++i) body.insert(body.end(), {0x00, 1, 2, 3});
    body.insert(body.end(), {0x00, 0x90, 0x00});  // no lines, widths 9 and 0, end record
    const auto shape = GeoReadBack(GeoTag(body), 0);
    // The bytes 0x2C 0x01 after the 0xFF are the count, low byte first: 0x012C = 300.
    ASSERT_EQ(shape->GetGroups()[0]->GetFillStyles().size(), 300u);
    // A colour stored without alpha is opaque. Looking at the last fill also shows that the reader
    // stayed in step over the whole list.
    EXPECT_EQ(shape->GetGroups()[0]->GetFillStyles()[299]->color[3], 255);
}

TEST(flaGeometryReadTest, FillKindsGradientStopsAndBadIndices) {
    // A linear gradient of 10 stops keeps 8.
    Bytes gradient = {0x00, 0x01, 0x10, 0x00, 10};
    // A stop is its ratio and a colour with alpha, 5 bytes. The ratios go up in steps of 20, so a
    // stop can be recognised by its ratio.
    for (std::uint8_t i = 0; i < 10; ++i) gradient.insert(gradient.end(), {static_cast<std::uint8_t>(i * 20), i, 0, 0, 255});
    // No line styles, a fill index width of 1 and a line index width of 0, then the end record.
    gradient.insert(gradient.end(), {0x00, 0x10, 0x00});
    const auto withStops = GeoReadBack(GeoTag(gradient));
    ASSERT_EQ(withStops->GetGroups()[0]->GetFillStyles().size(), 1u);
    const flaStyle& stops = *withStops->GetGroups()[0]->GetFillStyles()[0];
    EXPECT_EQ(stops.kind, flaStyle::kLinear);
    EXPECT_EQ(stops.gradient.count, 8);
    // The first eight stops are the ones kept: the last of them has index 7 and ratio 7 × 20 =
    // 140.
    EXPECT_EQ(stops.gradient.ratios[7], 140);

    // Bitmap kinds: 0x41 and 0x43 are clipped; other kind bytes end the shape.
    struct Kind {
        std::uint8_t code;
        std::size_t fills;
        std::uint8_t repeat;
    };
    // The first fill in the body is a plain solid one and the tested kind comes second. Two fills
    // mean the kind was accepted; one means that reading stopped there with the solid fill kept.
    for (const Kind k : {Kind{0x40, 2, 1}, Kind{0x41, 2, 0}, Kind{0x42, 2, 1}, Kind{0x43, 2, 0}, Kind{0x13, 1, 0},
                         Kind{0x01, 1, 0}}) {
        SCOPED_TRACE(k.code);
        // After the kind come the bitmap id 5 and an identity matrix in one zero byte, then no
        // lines, the index widths and the end record.
        const Bytes body = {0x00, 0x02, 0x00, 9, 9, 9, 255, k.code, 0x05, 0x00, 0x00, 0x00, 0x20, 0x00};
        const auto shape = GeoReadBack(GeoTag(body));
        const auto& fills = shape->GetGroups()[0]->GetFillStyles();
        ASSERT_EQ(fills.size(), k.fills);
        if (k.fills == 2) {
            EXPECT_EQ(fills[1]->kind, flaStyle::kBitmap);
            EXPECT_EQ(fills[1]->bitmapId, 5);
            EXPECT_EQ(fills[1]->repeat, k.repeat);
        }
        EXPECT_EQ(GeoPathCount(*shape), 0u);
    }

    // One fill; a path asks for fill 1 = 3 and line 1 of an empty list, then a straight edge.
    // The body then ends without an end record: the path read so far is kept.
    flaDump records(1, nullptr);
    records.WriteU8(0x00);
    records.WriteU8(0x01);
    records.WriteU8(0x00);
    records.WriteU8(1), records.WriteU8(2), records.WriteU8(3), records.WriteU8(255);
    records.WriteU8(0x00);
    records.WriteU8(0x21);  // fill width 2, line width 1
    // The bits read: not an edge, no new styles, line set, fill 1 set, fill 0 not set, no move.
    // The indices follow in the order fill 1, then line.
    for (int bit : {0, 0, 1, 1, 0, 0}) records.WriteBit(bit);
    // With a width of 2 bits the index 3 can be written, though the list has one fill. Such an
    // index turns into 0 with a null style, and the edge is still read.
    records.WriteUnsignedBits(3, 2);
    records.WriteUnsignedBits(1, 1);
    for (int bit : {1, 1}) records.WriteBit(bit);
    // An edge stores its bit width less 2, so the 4-bit field holds 6 for values of 8 bits.
    records.WriteUnsignedBits(8 - 2, 4);
    // This bit marks an edge with both a horizontal and a vertical part; the two values come next,
    // horizontal first.
    records.WriteBit(1);
    records.WriteSignedBits(40, 8);
    records.WriteSignedBits(-20, 8);
    // The records fill exactly 32 bits. No zero padding is left over that could pass for the
    // beginning of an end record.
    records.Align();
    const auto cut = GeoReadBack(GeoTag(records.GetBuffer()));
    ASSERT_EQ(GeoPathCount(*cut), 1u);
    const flaPath& path = cut->GetGroups()[0]->GetPaths()[0];
    EXPECT_EQ(path.fill1Index, 0);
    EXPECT_EQ(path.styles.fill1, nullptr);
    EXPECT_EQ(path.lineIndex, 0);
    ASSERT_EQ(path.points.size(), 2u);
    // No move was written, so the path starts at the origin: 40 twips are 2 units and -20 twips
    // are -1.
    EXPECT_FLOAT_EQ(path.points[1].first, 2.0f);
    EXPECT_FLOAT_EQ(path.points[1].second, -1.0f);
}

TEST(flaGeometryWriteTest, LineWidthsAndBounds) {
    // Without lines the bounds are exact.
    flaGeometry plain(3);
    flaShapeGroup* group = plain.AddGroup();
    GeoAddPath(group, {{-2, -1}, {3, -1}, {3, 4}}, 1, nullptr, group->FindOrAddSolidFill(kRed, kNoId));
    const flaRead::Rect exact = GeoWrittenBounds(GeoWrite(plain));
    // Units times 20: -2 gives -40, 3 gives 60, -1 gives -20 and 4 gives 80.
    EXPECT_EQ(exact.xMin, -40);
    EXPECT_EQ(exact.xMax, 60);
    EXPECT_EQ(exact.yMin, -20);
    EXPECT_EQ(exact.yMax, 80);

    // Bounds grow by half the widest line; width 0 is written as 1 twip.
    flaGeometry lined(4);
    group = lined.AddGroup();
    flaStyle* hairline = group->FindOrAddLineStyle(0.0f, kRed, kNoId);
    flaStyle* wide = group->FindOrAddLineStyle(0.5f, kBlue, kNoId);
    // The left end of the shape belongs to the hairline only. The left bound still grows by half
    // of the wide line, because the margin comes from the widest line in the shape and not from
    // the path at that edge.
    GeoAddPath(group, {{-2, -1}, {3, -1}}, 1, nullptr, nullptr, hairline);
    GeoAddPath(group, {{3, -1}, {3, 4}}, 1, nullptr, nullptr, wide);
    EXPECT_FLOAT_EQ(lined.MaxLineWidth(), 0.5f);
    const Bytes tag = GeoWrite(lined);
    const flaRead::Rect grown = GeoWrittenBounds(tag);
    // The wide line is 0.5 × 20 = 10 twips, half of it 5, so -40 becomes -45 and the other sides
    // move outwards by 5 as well.
    EXPECT_EQ(grown.xMin, -45);
    EXPECT_EQ(grown.xMax, 65);
    EXPECT_EQ(grown.yMin, -25);
    EXPECT_EQ(grown.yMax, 85);
    const auto back = GeoReadBack(tag);
    const auto& lines = back->GetGroups()[0]->GetLineStyles();
    ASSERT_EQ(lines.size(), 2u);
    // A hairline thus survives the trip: 0 is written as 1 twip and taken as 0 again when read.
    EXPECT_EQ(lines[0]->width, 0.0f);  // 1 twip reads as 0
    EXPECT_FLOAT_EQ(lines[1]->width, 0.5f);

    // Read widths 0 and 1 twip become 0; 2 twips stay.
    const Bytes body = {0x00, 0x00, 0x03, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 2, 0, 1, 1, 1, 0x02, 0x00};
    // The body has no fills and three lines, each a 2-byte width and three colour bytes. 0x02 sets
    // a line index width of 2, and the zero byte ends the shape.
    const auto read = GeoReadBack(GeoTag(body), 0);
    const auto& widths = read->GetGroups()[0]->GetLineStyles();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[0]->width, 0.0f);
    EXPECT_EQ(widths[1]->width, 0.0f);
    EXPECT_FLOAT_EQ(widths[2]->width, 2 * kTwip);
}

TEST(flaGeometryBuildTest, FindOrAddFindsEqualStyles) {
    flaGeometry shape(9);
    flaShapeGroup* group = shape.AddGroup();
    const std::uint32_t otherId[2] = {7, 0};
    flaStyle* red = group->FindOrAddSolidFill(kRed, kNoId);
    EXPECT_EQ(group->FindOrAddSolidFill(kRed, kNoId), red);
    // The id pair is part of what is compared, so an equal colour with another id is a style of
    // its own.
    EXPECT_NE(group->FindOrAddSolidFill(kRed, otherId), red);

    const flaMatrix place(2, 0, 0, 2, 0.5f, 0.25f);
    flaStyle* tiled = group->FindOrAddBitmapFill(1, 4, place, kNoId);
    // A caller asking for a clipped fill can therefore get the repeating one that was added
    // earlier; the first request decides the repeat flag.
    EXPECT_EQ(group->FindOrAddBitmapFill(0, 4, place, kNoId), tiled);  // repeat is not compared
    EXPECT_NE(group->FindOrAddBitmapFill(1, 5, place, kNoId), tiled);
    EXPECT_NE(group->FindOrAddBitmapFill(1, 4, flaMatrix(), kNoId), tiled);

    flaGradient ramp;
    ramp.count = 2;
    ramp.ratios[1] = 255;
    flaStyle* linear = group->FindOrAddGradientFill(flaStyle::kLinear, place, ramp, kNoId);
    EXPECT_EQ(group->FindOrAddGradientFill(flaStyle::kLinear, place, ramp, kNoId), linear);
    // The kind counts too: the same matrix and stops as a radial fill give a new style.
    EXPECT_NE(group->FindOrAddGradientFill(flaStyle::kRadial, place, ramp, kNoId), linear);

    flaStyle* line = group->FindOrAddLineStyle(0.1f, kRed, kNoId);
    EXPECT_EQ(group->FindOrAddLineStyle(0.1f, kRed, kNoId), line);
    EXPECT_NE(group->FindOrAddLineStyle(0.2f, kRed, kNoId), line);
    // Fills and lines count separately, so the first line has index 0 even though several fills
    // were added before it.
    EXPECT_EQ(line->key, flaStyle::MakeKey(0, true, 9));
    EXPECT_EQ(red->key, (0 << 17) + 9);
    // The index is held from bit 17 upwards and the shape id below it. The second fill of shape 9
    // has the key 131072 + 9 = 131081.
    EXPECT_EQ(group->GetFillStyles()[1]->key, (1 << 17) + 9);
}

TEST(flaGeometryRoundTripTest, WrittenShapesDecodeToTheSamePathsAndStyles) {
    struct Case {
        const char* name;
        int kind;
        std::uint8_t repeat;
        int straight;
        flaPointList points;
    };
    // Curved cases list points in threes. The first, for example, is a curve from (0, 0) to (10,
    // 0) with control (5, -3), then one from (10, 0) to (0, 0) with control (12, 6). The long
    // cases exceed what one edge can hold: at most 17 signed bits, up to 65535 twips, while 9000
    // units are 180000 twips.
    const Case cases[] = {
        {"solid, straight", flaStyle::kSolid, 1, 1, {{0.5f, 0.5f}, {10.25f, 0.5f}, {10.25f, 7.0f}, {0.5f, 0.5f}}},
        {"linear, curved", flaStyle::kLinear, 1, 0, {{0, 0}, {5, -3}, {10, 0}, {10, 0}, {12, 6}, {0, 0}}},
        {"radial, curved", flaStyle::kRadial, 1, 0, {{-4, -4}, {0, -8}, {4, -4}, {4, -4}, {0, 2}, {-4, -4}}},
        {"bitmap repeating, straight", flaStyle::kBitmap, 1, 1, {{-3, 2}, {3, 2}, {3, 9}, {-3, 2}}},
        {"bitmap clipped, curved", flaStyle::kBitmap, 0, 0, {{1, 1}, {2, 4}, {6, 1}}},
        {"long edges split", flaStyle::kSolid, 1, 1, {{0, 0}, {9000, 0}, {9000, -7000}, {0, 0}}},
        {"long curve halved", flaStyle::kSolid, 1, 0, {{0, 0}, {6000, 9000}, {12000, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flaGeometry shape(12);
        flaShapeGroup* group = shape.AddGroup();
        // Scale 0.5 and translation (1, -2), for gradient and bitmap fills; a solid fill has no
        // matrix.
        const flaMatrix place(0.5f, 0.0f, 0.0f, 0.5f, 1.0f, -2.0f);
        flaGradient ramp;
        ramp.count = 3;
        ramp.ratios[1] = 128;
        ramp.ratios[2] = 255;
        // Only the last stop gets a colour, one with alpha 128; the others keep their defaults.
        // The ramp is compared as a whole further down.
        std::memcpy(ramp.colors[2], kBlue, 4);
        flaStyle* fill = nullptr;
        if (c.kind == flaStyle::kSolid) fill = group->FindOrAddSolidFill(kBlue, kNoId);
        if (c.kind == flaStyle::kLinear || c.kind == flaStyle::kRadial)
            fill = group->FindOrAddGradientFill(c.kind, place, ramp, kNoId);
        if (c.kind == flaStyle::kBitmap) fill = group->FindOrAddBitmapFill(c.repeat, 3, place, kNoId);
        // Besides the fill, the path gets a line of 0.25 × 20 = 5 twips, so that both kinds of
        // index are checked in one record.
        flaStyle* line = group->FindOrAddLineStyle(0.25f, kRed, kNoId);
        GeoAddPath(group, c.points, c.straight, nullptr, fill, line);

        const auto back = GeoReadBack(GeoWrite(shape));
        ASSERT_EQ(back->GetGroups().size(), 1u);
        const flaShapeGroup& read = *back->GetGroups()[0];
        ASSERT_EQ(read.GetPaths().size(), 1u);
        const flaPath& path = read.GetPaths()[0];
        EXPECT_EQ(path.fill0Index, 0);
        EXPECT_EQ(path.fill1Index, 1);
        EXPECT_EQ(path.lineIndex, 1);
        EXPECT_EQ(path.styles.straight, c.straight);
        // A split edge or curve must still end where the original did, so the end point is
        // compared in every case.
        const auto last = path.points.back();
        EXPECT_NEAR(last.first, c.points.back().first, kTwip);
        EXPECT_NEAR(last.second, c.points.back().second, kTwip);
        // Comparing with a std::string compares the text and not the addresses of two literals.
        if (c.name != std::string("long edges split") && c.name != std::string("long curve halved")) {
            ASSERT_EQ(path.points.size(), c.points.size());
            for (std::size_t i = 0; i < c.points.size(); ++i) {
                // Coordinates are rounded to whole twips when written, which moves a point by at
                // most half a twip.
                EXPECT_NEAR(path.points[i].first, c.points[i].first, kTwip / 2) << i;
                EXPECT_NEAR(path.points[i].second, c.points[i].second, kTwip / 2) << i;
            }
        } else {
            // The split points are not compared one by one; more points than before shows that the
            // long pieces were divided.
            EXPECT_GT(path.points.size(), c.points.size());
        }
        const flaStyle& style = *read.GetFillStyles()[0];
        EXPECT_EQ(style.kind, c.kind);
        if (c.kind == flaStyle::kSolid) {
            EXPECT_EQ(std::memcmp(style.color, kBlue, 4), 0);
        }
        if (c.kind != flaStyle::kSolid) {
            EXPECT_FLOAT_EQ(style.matrix.a, 0.5f);
            EXPECT_NEAR(style.matrix.tx, 1.0f, kTwip);
            EXPECT_NEAR(style.matrix.ty, -2.0f, kTwip);
        }
        if (c.kind == flaStyle::kLinear || c.kind == flaStyle::kRadial) {
            EXPECT_TRUE(style.gradient == ramp);
        }
        if (c.kind == flaStyle::kBitmap) {
            EXPECT_EQ(style.bitmapId, 3);
            EXPECT_EQ(style.repeat, c.repeat);
        }
        EXPECT_FLOAT_EQ(read.GetLineStyles()[0]->width, 0.25f);
        EXPECT_EQ(std::memcmp(read.GetLineStyles()[0]->color, kRed, 4), 0);
    }
}

TEST(flaGeometryBackgroundTest, OnlyFramesOfAnotherColourGetTheSharedBackground) {
    flaMovie movie;
    // The frames must exist before GetFrame can return them. Frames 0 and 1 keep the background
    // they start with.
    movie.AddFrames(4);
    movie.GetFrame(2)->SetBackground(10, 20, 30, 255);
    movie.GetFrame(3)->SetBackground(40, 50, 60, 255);
    movie.SetFrameBackground(0);
    movie.SetFrameBackground(1);
    // The shape is made when the first frame needs it, so up to this point there is none and the
    // frames have no objects.
    EXPECT_EQ(movie.GetBackgroundShape(), nullptr);
    EXPECT_EQ(movie.GetFrame(1)->GetObjectCount(), 0);

    movie.SetFrameBackground(2);
    movie.SetFrameBackground(3);
    ASSERT_NE(movie.GetBackgroundShape(), nullptr);
    // Two frames use the background, but it was added to the movie's characters only once.
    EXPECT_EQ(movie.GetCharacters().size(), 1u);
    for (int index : {2, 3}) {
        const auto& list = movie.GetFrame(index)->GetDisplayList();
        // The background lies at depth 1 of the display list.
        ASSERT_EQ(list.count(1), 1u);
        const flaPlacedObject& object = list.at(1);
        EXPECT_EQ(object.character, movie.GetBackgroundShape());
        EXPECT_TRUE(object.colorTransform.hasAdd);
        EXPECT_EQ(object.colorTransform.mul[0], flaColorTransform::kUnit);
        // The shared shape has no colour of its own for the frame. The colour comes from the added
        // part of the transform: 10 in red and 30 in blue for frame 2, 40 and 60 for frame 3.
        EXPECT_EQ(object.colorTransform.add[0], movie.GetFrame(index)->GetBackground()[0]);
        EXPECT_EQ(object.colorTransform.add[2], movie.GetFrame(index)->GetBackground()[2]);
    }
    const auto* shape = dynamic_cast<const flaGeometry*>(movie.GetBackgroundShape());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetGroups()[0]->GetPaths().size(), 1u);
    EXPECT_EQ(shape->GetGroups()[0]->GetPaths()[0].points.size(), 4u);
    // The fill is fully transparent by itself, so it is the colour transform that makes it
    // visible.
    EXPECT_EQ(shape->GetGroups()[0]->GetFillStyles()[0]->color[3], 0);
}

TEST(flaGeometryReadTest, IndicesOfANewStylesRecordSelectAmongTheNewStyles) {
    flaDump records(1, nullptr);
    // Empty bounds, one solid fill of colour 1, 2, 3, no lines, and a fill index width of 1.
    for (std::uint8_t byte : {0x00, 0x01, 0x00, 1, 2, 3, 255, 0x00, 0x10}) records.WriteU8(byte);
    for (int bit : {0, 1, 0, 1, 0, 0}) records.WriteBit(bit);  // new styles and fill 1
    // The index comes before the new styles in the stream but counts in the new list. This bit is
    // still as wide as the old widths say.
    records.WriteUnsignedBits(1, 1);
    // The record has used 7 bits, and the new arrays start at the next byte. They end with index
    // widths of their own, valid from the next record on.
    for (std::uint8_t byte : {0x01, 0x00, 9, 8, 7, 255, 0x00, 0x10}) records.WriteU8(byte);
    for (int bit : {1, 1}) records.WriteBit(bit);
    records.WriteUnsignedBits(8 - 2, 4);
    records.WriteBit(1);
    records.WriteSignedBits(40, 8);
    records.WriteSignedBits(20, 8);
    // Six zero bits, a record that is not an edge and has no flags, end the shape.
    for (int i = 0; i < 6; ++i) records.WriteBit(0);
    records.Align();
    const auto shape = GeoReadBack(GeoTag(records.GetBuffer()));
    ASSERT_EQ(shape->GetGroups().size(), 2u);
    EXPECT_EQ(shape->GetGroups()[1]->GetFillKeyBase(), 1);
    ASSERT_EQ(shape->GetGroups()[1]->GetPaths().size(), 1u);
    const flaPath& path = shape->GetGroups()[1]->GetPaths()[0];
    EXPECT_EQ(path.fill1Index, 1);
    ASSERT_NE(path.styles.fill1, nullptr);
    // A first component of 9 identifies the new fill; the old one would give 1.
    EXPECT_EQ(path.styles.fill1->color[0], 9);
    // The index in the key runs on across the groups: the fill is the first of its group, but the
    // second of shape 7, so it is 1 and not 0.
    EXPECT_EQ(shape->GetGroups()[1]->GetFillStyles()[0]->key, flaStyle::MakeKey(1, false, 7));
}

namespace {
// A hand-made DefineShape4 tag body (after the id) wrapped in its tag header and id 7, read
// back and decoded as the import does.
std::unique_ptr<flaGeometry> GeoReadBack4(const Bytes& body) {
    // GeoTag already sets the length and the id; only the tag code needs replacing.
    Bytes tag = GeoTag(body);
    // 83 × 64 + 63 = 5375 = 0x14FF.
    const std::uint16_t header = 83 * 64 + 63;
    tag[0] = static_cast<std::uint8_t>(header & 0xFF);
    tag[1] = static_cast<std::uint8_t>(header >> 8);
    flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
    std::memcpy(in.GetData(), tag.data(), tag.size());
    in.SetCoordinateScale(kTwip);
    EXPECT_EQ(in.ReadTagHeader(), 83);
    const std::int32_t id = in.ReadU16();
    // The 0 says no alpha and the last argument says DefineShape4. The format wins, and the
    // colours are read with alpha.
    auto shape = std::make_unique<flaGeometry>(id, in, 0, true);
    shape->Decode();
    return shape;
}

// The bounds, edge bounds and flags of a DefineShape4 tag.
void GeoWriteShape4Head(flaDump& dump, std::uint8_t flags) {
    // The values are twips in the order left, right, top, bottom. A rectangle starts on a byte
    // boundary, so the dump is aligned after each of them.
    dump.WriteRect(-40, 440, -40, 240);
    dump.Align();
    dump.WriteRect(0, 400, 0, 200);
    dump.Align();
    dump.WriteU8(flags);
}
}  // namespace

TEST(flaGeometryReadTest, DefineShape4ReadsEdgeBoundsFlagsAndSecondLineStyles) {
    flaDump body(1, nullptr);
    // The five high bits are set as well, to show that only the known flags are kept.
    GeoWriteShape4Head(body, 0xF8 | flaGeometry::kUsesFillWindingRule | flaGeometry::kUsesScalingStrokes);
    // One focal radial gradient of two stops, its count byte holding spread and interpolation
    // modes; colours have alpha although the tag was made with hasAlpha 0.
    body.WriteU8(0x01);
    body.WriteU8(0x13);
    body.WriteU8(0x00);  // identity matrix: no scale, no rotation, 0-bit translation
    // One byte with three parts: spread mode 1 in the top two bits, interpolation mode 1 in the
    // next two, and the count 2 in the low four. Taken as a plain count it would be 82.
    body.WriteU8(0x40 | 0x10 | 2);
    for (std::uint8_t byte : {0, 10, 20, 30, 40, 255, 50, 60, 70, 80}) body.WriteU8(byte);
    // A fixed-point number with 8 fraction bits: 128 / 256 = 0.5. It has to be consumed, or the
    // line styles after it would be read two bytes too early.
    body.WriteU16(0x0080);  // focal point
    // Three line styles: square start cap, bevel join, no close, no end cap; a miter join of
    // limit 3; a line painted with a solid fill.
    body.WriteU8(0x03);
    body.WriteU16(40);
    // From the top: start cap 2, join 1, no fill, then the two bits against scaling and the one
    // for pixel hinting. The next byte holds the no-close bit and the end cap.
    body.WriteU8(0x80 | 0x10 | 0x04 | 0x02 | 0x01);
    body.WriteU8(0x04 | 0x01);
    for (std::uint8_t byte : {1, 2, 3, 128}) body.WriteU8(byte);
    body.WriteU16(60);
    body.WriteU8(0x20);
    body.WriteU8(0x02);
    // The limit has 8 fraction bits too and is present only for a miter join, which is why the
    // other two lines go straight from their flags to the colour or fill.
    body.WriteU16(3 * 256);
    for (std::uint8_t byte : {4, 5, 6, 255}) body.WriteU8(byte);
    body.WriteU16(80);
    // The bit 0x08 says that a fill style takes the place of the colour, so no colour bytes of the
    // line itself follow.
    body.WriteU8(0x08);
    body.WriteU8(0x00);
    for (std::uint8_t byte : {0x00, 7, 8, 9, 100}) body.WriteU8(byte);
    body.WriteU8(0x12);  // fill width 1, line width 2
    // Fill 1 and line 3, then a straight edge of (40, 20) twips.
    for (int bit : {0, 0, 1, 1, 0, 0}) body.WriteBit(bit);
    body.WriteUnsignedBits(1, 1);
    // The line index 3 needs both bits of the width; it picks the last line style, the one with a
    // fill.
    body.WriteUnsignedBits(3, 2);
    for (int bit : {1, 1}) body.WriteBit(bit);
    body.WriteUnsignedBits(8 - 2, 4);
    body.WriteBit(1);
    body.WriteSignedBits(40, 8);
    body.WriteSignedBits(20, 8);
    // New styles: no fills, one line of a linear gradient fill, then an edge with it.
    for (int bit : {0, 1, 1, 0, 0, 0}) body.WriteBit(bit);
    // Written with 2 bits, the old line width. The width of 1 further down takes effect only after
    // this record.
    body.WriteUnsignedBits(1, 2);
    body.WriteU8(0x00);
    body.WriteU8(0x01);
    body.WriteU16(20);
    body.WriteU8(0x08);
    body.WriteU8(0x00);
    body.WriteU8(0x10);
    body.WriteU8(0x00);
    body.WriteU8(0x01);
    for (std::uint8_t byte : {0, 11, 12, 13, 200}) body.WriteU8(byte);
    body.WriteU8(0x01);  // fill width 0, line width 1
    for (int bit : {1, 1}) body.WriteBit(bit);
    body.WriteUnsignedBits(8 - 2, 4);
    // Not a general edge: the next bit picks a vertical one, and a single value follows.
    body.WriteBit(0);
    body.WriteBit(1);
    body.WriteSignedBits(-20, 8);
    for (int i = 0; i < 6; ++i) body.WriteBit(0);
    body.Align();
    const auto shape = GeoReadBack4(body.GetBuffer());

    EXPECT_TRUE(shape->IsDefineShape4());
    // The shape was created with hasAlpha 0, so the 1 comes from the tag being a DefineShape4.
    EXPECT_EQ(shape->GetHasAlpha(), 1);
    EXPECT_EQ(shape->GetShapeFlags(), flaGeometry::kUsesFillWindingRule | flaGeometry::kUsesScalingStrokes);
    const std::int32_t edges[4] = {0, 400, 0, 200};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shape->GetEdgeBounds()[i], edges[i]) << i;
    ASSERT_EQ(shape->GetGroups().size(), 2u);
    const flaShapeGroup& first = *shape->GetGroups()[0];
    ASSERT_EQ(first.GetFillStyles().size(), 1u);
    const flaStyle& gradient = *first.GetFillStyles()[0];
    EXPECT_EQ(gradient.kind, flaStyle::kRadial);
    ASSERT_EQ(gradient.gradient.count, 2);
    EXPECT_EQ(gradient.gradient.ratios[1], 255);
    EXPECT_EQ(gradient.gradient.colors[1][3], 80);

    struct Line {
        float width;
        std::uint8_t startCap, endCap, join;
        float miterLimit;
        std::uint8_t flags;
        std::uint8_t color[4];
        bool filled;
    };
    // Widths are in units, so 40 twips are 2. The four flags of the first line are three from its
    // first flag byte and the no-close bit from its second.
    const Line lines[3] = {
        {40 * kTwip, flaStyle::kSquareCap, flaStyle::kNoCap, flaStyle::kBevelJoin, 0.0f, 1 | 2 | 4 | 8, {1, 2, 3, 128}, false},
        {60 * kTwip, flaStyle::kRoundCap, flaStyle::kSquareCap, flaStyle::kMiterJoin, 3.0f, 0, {4, 5, 6, 255}, false},
        {80 * kTwip, flaStyle::kRoundCap, flaStyle::kRoundCap, flaStyle::kRoundJoin, 0.0f, 0, {7, 8, 9, 100}, true},
    };
    ASSERT_EQ(first.GetLineStyles().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const flaStyle& line = *first.GetLineStyles()[i];
        const Line& want = lines[i];
        EXPECT_EQ(line.kind, flaStyle::kLine);
        EXPECT_FLOAT_EQ(line.width, want.width);
        EXPECT_EQ(line.startCap, want.startCap);
        EXPECT_EQ(line.endCap, want.endCap);
        EXPECT_EQ(line.join, want.join);
        EXPECT_FLOAT_EQ(line.miterLimit, want.miterLimit);
        EXPECT_EQ(line.lineFlags, want.flags);
        EXPECT_EQ(std::memcmp(line.color, want.color, 4), 0);
        EXPECT_EQ(line.lineFill != nullptr, want.filled);
    }
    ASSERT_EQ(first.GetPaths().size(), 1u);
    // The index 3 counts from 1 and so means the entry at position 2.
    EXPECT_EQ(first.GetPaths()[0].styles.line, first.GetLineStyles()[2].get());
    EXPECT_FLOAT_EQ(first.GetPaths()[0].points[1].first, 2.0f);

    // The second group's line takes its colour from the first stop of its gradient fill.
    const flaShapeGroup& second = *shape->GetGroups()[1];
    ASSERT_EQ(second.GetLineStyles().size(), 1u);
    const flaStyle& painted = *second.GetLineStyles()[0];
    ASSERT_NE(painted.lineFill, nullptr);
    EXPECT_EQ(painted.lineFill->kind, flaStyle::kLinear);
    const std::uint8_t firstStop[4] = {11, 12, 13, 200};
    EXPECT_EQ(std::memcmp(painted.color, firstStop, 4), 0);
    ASSERT_EQ(second.GetPaths().size(), 1u);
    EXPECT_EQ(second.GetPaths()[0].styles.line, &painted);
    // The pen goes on across the change of styles: it stood at 20 twips after the first edge, and
    // the vertical edge of -20 brings it to 0.
    EXPECT_FLOAT_EQ(second.GetPaths()[0].points[1].second, 0.0f);
}

TEST(flaGeometryReadTest, DefineShape4EndsAtAnUnknownFillOfALineAndWhereItsBodyEnds) {
    // A line style whose fill kind is not one of the format's ends the shape before any path.
    flaDump unknown(1, nullptr);
    GeoWriteShape4Head(unknown, 0);
    for (std::uint8_t byte : {0x00, 0x01}) unknown.WriteU8(byte);
    unknown.WriteU16(20);
    // The line announces a fill, and 0x07 takes the place of the fill's kind. The line being read
    // is dropped, so the list stays empty while the group remains.
    for (std::uint8_t byte : {0x08, 0x00, 0x07, 0x11}) unknown.WriteU8(byte);
    const auto refused = GeoReadBack4(unknown.GetBuffer());
    ASSERT_EQ(refused->GetGroups().size(), 1u);
    EXPECT_TRUE(refused->GetGroups()[0]->GetLineStyles().empty());
    EXPECT_EQ(GeoPathCount(*refused), 0u);

    // A body cut inside its edge bounds or inside a miter limit keeps nothing and throws nothing.
    flaDump miter(1, nullptr);
    GeoWriteShape4Head(miter, 0);
    for (std::uint8_t byte : {0x00, 0x01}) miter.WriteU8(byte);
    miter.WriteU16(20);
    // A miter join, a zero second flag byte and then one byte of a limit that takes two, so the
    // full buffer is itself cut short.
    for (std::uint8_t byte : {0x20, 0x00, 0x03}) miter.WriteU8(byte);
    // The bounds need 5 + 4 × 10 = 45 bits, 6 bytes. Keeping 8 therefore leaves only two bytes of
    // the edge bounds.
    for (const std::size_t keep : {std::size_t{8}, miter.GetBuffer().size()}) {
        Bytes cut = miter.GetBuffer();
        cut.resize(keep);
        // The tag's length is computed from the shortened body, so header and data agree and the
        // reader simply runs out of bytes.
        const auto shape = GeoReadBack4(cut);
        EXPECT_EQ(GeoPathCount(*shape), 0u);
        EXPECT_TRUE(shape->GetGroups()[0]->GetLineStyles().empty());
    }
}
