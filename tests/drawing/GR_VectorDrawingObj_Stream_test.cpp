/*
 * Checks the bytes of a stored drawing, and what loading makes of current, older and malformed
 * streams. Expected bytes are spelled out with ByteWriter and compared with what StoreBytes gives,
 * or handed to LoadBytes with a version and an optional palette list. At version 58 the order is
 * mark, layer tree, text tree, colour table, and OneLayerStream supplies that frame around stroke
 * records. Paths and colours are numbered as they enter the stream, so a repeated path is named by
 * its index, even across two drawings written through one archive. Streams that cannot be read in
 * full must end in DB_Exception.
 */
#include "DrawingTestSupport.h"

#include "drawing/text/GR_TextLayer.h"
#include "drawing/GR_TextNode.h"

#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

namespace {

class DrawingStreamTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so the registration runs again before each one and
    // has to tolerate being repeated.
    DrawingStreamTest() { RegisterDrawingTestTypes(); }
};

// The stream of a drawing whose one layer holds the given stroke records, with its tree
// (root, one layer node) and an empty colour table, at version 58.
Bytes OneLayerStream(std::int32_t strokes, const Bytes& records) {
    // The stroke count is written as given, not derived from the records, so a caller can announce
    // more strokes than follow: the count test passes 1000000 with no records at all.
    return ByteWriter()
        .U8(0)
        .U8(1).I32(1).I32(1)                                  // layer tree: plain root, one child
        .I32(2).U8(1).I16(0).I32(strokes).Append(records).I32(0)  // the layer node and its layer
        .U8(0)                                                // no text tree
        .I32(0)                                               // colour table
        .Get();
}

TEST_F(DrawingStreamTest, ANewDrawingStoresAsMarkNoTreesAndAnEmptyColourTable) {
    // Seven bytes: the mark, one zero byte for each absent tree, and a four-byte colour count of
    // 0. Any field added to the format changes this total and the archive size checked below.
    const Bytes expected = ByteWriter().U8(0).U8(0).U8(0).I32(0).Get();
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(StoreBytes(drawing), expected);
    FakePaletteList palettes;
    // The table lists colours the drawing uses, not what the palettes offer, so a list holding 7
    // still gives a count of 0.
    palettes.Add(7);
    EXPECT_EQ(StoreBytes(drawing, &palettes), expected);

    // With the type id in front, as the archive writes it.
    DB_MemFile file;
    DB_Archive writer(&file, true);
    ASSERT_TRUE(writer.WriteObject(drawing));
    // WriteObject puts a two-byte type id before the seven bytes that StoreBytes gives.
    EXPECT_EQ(file.GetSize(), 2 + 7);
}

// Sharing has to hold in three places: in the store when equal paths are created, in the stream as
// an index, and in the loaded drawing, where both strokes must end at the same entry again.
TEST_F(DrawingStreamTest, TwoStrokesSharingAPathWriteThePointsOnceAndThenTheirIndex) {
    GR_VectorDrawingObj drawing;
    GR_Layer& layer = AddLayer(drawing);
    ASSERT_NE(layer.CreateStroke(LinePath({0, 0}, {1, 0})), nullptr);
    ASSERT_NE(layer.CreateStroke(LinePath({0, 0}, {1, 0})), nullptr);
    EXPECT_EQ(drawing.GetStoredPathCount(), 1U);

    // Index 0 stands for the null entry, so the first object in the stream is number 1. Plain
    // attributes put no object in the table, which leaves number 1 to the first stroke's path.
    const Bytes records = ByteWriter()
                              .PlainAttributes().U8(0).Polyline({{0, 0}, {1, 0}})  // first: the points
                              .PlainAttributes().U8(1).I32(1)                     // second: shared, index 1
                              .Get();
    EXPECT_EQ(StoreBytes(drawing), OneLayerStream(2, records));

    GR_VectorDrawingObj loaded;
    EXPECT_EQ(LoadBytes(loaded, StoreBytes(drawing)), 0U);
    ASSERT_EQ(loaded.GetLayerCount(), 1);
    const GR_Layer* read = loaded.GetLayerAt(0);
    ASSERT_EQ(read->GetStrokeCount(), 2);
    EXPECT_EQ(read->GetStroke(0)->GetPathEntry(), read->GetStroke(1)->GetPathEntry());
    EXPECT_EQ(loaded.GetStoredPathCount(), 1U);
}

TEST_F(DrawingStreamTest, APathSharedAcrossLayersAndDrawingsIsWrittenOncePerStream) {
    GR_VectorDrawingObj first;
    GR_VectorStroke* original = AddLayer(first).CreateStroke(LinePath({0, 0}, {3, 4}));
    (void)AddLayer(first).CreateStroke(LinePath({0, 0}, {3, 4}));
    EXPECT_EQ(first.GetStoredPathCount(), 1U);
    // A stroke copied into another drawing keeps the path object.
    GR_VectorDrawingObj second;
    GR_Layer& into = AddLayer(second);
    auto copy = std::make_unique<GR_VectorStroke>(*original);
    // Adoption enters the copied stroke's path in the second drawing's store before the layer
    // takes ownership of the stroke. The path object stays the one the first drawing uses, and the
    // archive can recognise it only by that.
    second.AdoptStroke(*copy);
    copy->SetDestinationLayer(&into);
    into.AddStroke(std::move(copy));
    DB_MemFile file;
    // The numbering belongs to the archive, so both drawings have to go through this one writer
    // for the second to refer back to a path of the first.
    DB_Archive writer(&file, true);
    ASSERT_TRUE(writer.WriteObject(first));
    const std::int32_t firstSize = file.GetSize();
    ASSERT_TRUE(writer.WriteObject(second));
    EXPECT_LT(file.GetSize() - firstSize, firstSize);  // the second one names the path by index

    // One reader takes both drawings, in the order they were written. The second holds only an
    // index, which means something only after the first has put its path in the reader's table.
    DB_Archive reader(&file, true);
    auto a = reader.ReadNewObjectOf<GR_VectorDrawingObj>();
    auto b = reader.ReadNewObjectOf<GR_VectorDrawingObj>();
    ASSERT_EQ(b->GetLayerAt(0)->GetStrokeCount(), 1);
    EXPECT_EQ(b->GetLayerAt(0)->GetStroke(0)->GetPath(), a->GetLayerAt(0)->GetStroke(0)->GetPath());
    a.reset();  // the second drawing keeps its path
    EXPECT_EQ(b->GetLayerAt(0)->GetStroke(0)->GetPath().GetPointCount(), 2);
}

TEST_F(DrawingStreamTest, VersionGatesDecideWhichFieldsAreRead) {
    // Records of the old versions go straight from the attributes to the points; the byte that
    // tells a shared path from a written one is missing here.
    const Bytes oneStroke = ByteWriter().PlainAttributes().Polyline({{0, 0}, {1, 0}}).Get();
    const Bytes twoStrokes = ByteWriter().Append(oneStroke).PlainAttributes().Polyline({{0, 0}, {2, 0}}).Get();
    const Bytes threeStrokes = ByteWriter().Append(twoStrokes).PlainAttributes().Polyline({{0, 0}, {3, 0}}).Get();
    // Three flat layers of one, two and three strokes; an old colour table.
    const Bytes flat = ByteWriter()
                           .I32(3)
                           .U32(99).I32(1).Append(oneStroke)
                           .U32(99).I32(2).Append(twoStrokes)
                           .U32(99).I32(3).Append(threeStrokes)
                           .I32(0)
                           .Get();
    // Six bytes. Version 51 reads the mark, an absent layer tree and a colour count of 0. Version
    // 52 takes the first byte of that count as the text tree flag, which leaves three bytes for a
    // four-byte count, so loading throws.
    const Bytes noTextTree = ByteWriter().U8(0).U8(0).I32(0).Get();
    struct Case {
        std::int32_t version;
        Bytes bytes;
        bool throws;
        int layers;
        std::uint8_t mark;
    };
    const Case cases[] = {
        {30, flat, false, 3, 1},
        {31, flat, false, 3, 1},
        {51, noTextTree, false, 0, 0},  // no text tree at 51 ...
        {52, noTextTree, true, 0, 0},   // ... so at 52 the same bytes run short
    };
    for (const Case& c : cases) {
        // The palette list must not influence which fields are consumed, so each version is read
        // both with and without one.
        for (const bool withPalettes : {false, true}) {
            SCOPED_TRACE(testing::Message() << "version " << c.version << (withPalettes ? " with" : " without")
                                            << " palette list");
            FakePaletteList palettes;
            GR_VectorDrawingObj drawing;
            if (c.throws) {
                EXPECT_THROW(LoadBytes(drawing, c.bytes, c.version, withPalettes ? &palettes : nullptr), DB_Exception);
                continue;
            }
            EXPECT_EQ(LoadBytes(drawing, c.bytes, c.version, withPalettes ? &palettes : nullptr), 0U);
            EXPECT_EQ(drawing.GetLayerCount(), c.layers);
            // The flat streams hold no mark, yet their drawings come out with mark 1, while the
            // later ones take the 0 from their first byte.
            EXPECT_EQ(drawing.GetNormalizationMark(), c.mark);
            for (int i = 0; i < c.layers; ++i) {
                // The layers were written with one, two and three strokes, so the counts also show
                // that their order is kept.
                EXPECT_EQ(drawing.GetLayerAt(i)->GetStrokeCount(), i + 1);
                // The 99 in front of each flat layer is read past and must not turn up as the
                // layer's attribute.
                EXPECT_EQ(drawing.GetLayerAt(i)->GetAttribute(), 0);
            }
            if (c.layers > 0) {
                // Loading builds a tree for flat layers too, with each layer as a direct child of
                // a root.
                EXPECT_EQ(drawing.GetLayerRoot()->GetChildCount(), c.layers);
            }
        }
    }
}

TEST_F(DrawingStreamTest, AStoredTreeKeepsItsShapeWithPlainLeavesAndTextNodes) {
    GR_VectorDrawingObj drawing;
    std::unique_ptr<UT_Node> group = std::make_unique<UT_Node>();
    // A path starts with 0 for the root and then gives child positions, so {0, 0} is the root's
    // first child. The group has to be in place before {0, 0, 0} and {0, 0, 1} can be inserted
    // under it.
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0}, group));
    std::unique_ptr<UT_Node> leaf = std::make_unique<UT_Node>();
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0, 0}, leaf));
    // The attribute 5 is there to differ from the 0 other layers carry, so that losing it on the
    // way through the stream would show.
    auto layer = std::make_unique<GR_Layer>(&drawing, 5);
    (void)layer->CreateStroke(LinePath({0, 0}, {1, 1}));
    std::unique_ptr<UT_Node> layerNode = std::make_unique<GR_LayerNode>(std::move(layer));
    ASSERT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, 0, 1}, layerNode));
    std::unique_ptr<UT_Node> text = std::make_unique<GR_TextNode>(std::make_unique<GR_TextLayer>());
    ASSERT_TRUE(drawing.InsertTextNode(UT_NodePath{0, 0}, text));
    drawing.SetNormalizationMark(2);

    GR_VectorDrawingObj loaded;
    EXPECT_EQ(LoadBytes(loaded, StoreBytes(drawing)), 0U);
    // Equal bytes after a second store cover the whole tree; the checks below name single
    // properties, so that a fault common to storing and loading cannot hide.
    EXPECT_EQ(StoreBytes(loaded), StoreBytes(drawing));
    EXPECT_EQ(loaded.GetNormalizationMark(), 2);
    EXPECT_EQ(loaded.GetLayerCount(), 1);
    EXPECT_EQ(loaded.GetLayerAtPath(UT_NodePath{0, 0, 1})->GetAttribute(), 5);
    // The plain leaf must come back as a node of its own. Were it dropped, the layer node would
    // move from {0, 0, 1} to {0, 0, 0}.
    EXPECT_EQ(loaded.GetLayerNodeAtPath(UT_NodePath{0, 0, 0})->GetFirstChild(), nullptr);
    EXPECT_NE(loaded.GetFirstTextNode(), nullptr);
}

TEST_F(DrawingStreamTest, AnUnknownNodeKindGivesNoNodeAndTheRestIsRead) {
    // Two children are announced. For kind 9 only the four bytes of the kind are consumed, so the
    // next four must already be the kind of the second child; reading anything more would shift
    // all that follows.
    const Bytes bytes = ByteWriter()
                            .U8(0)
                            .U8(1).I32(1).I32(2)
                            .I32(9)                          // unknown: nothing more is read for it
                            .I32(2).U8(0).I32(0)             // a layer node without a layer
                            .U8(0).I32(0)
                            .Get();
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(LoadBytes(drawing, bytes), 0U);
    ASSERT_NE(drawing.GetLayerRoot(), nullptr);
    EXPECT_EQ(drawing.GetLayerRoot()->GetChildCount(), 1);
    // The count goes by layer nodes, not layers, so a null from GetLayerAt can also mean a node
    // without a layer and not just a position past the end.
    EXPECT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_EQ(drawing.GetLayerAt(0), nullptr);
}

TEST_F(DrawingStreamTest, ASharedPathIndexMustNameAPathReadEarlierInTheStream) {
    // These attributes carry a colour object, which enters the table before the stroke's path
    // does. Index 1 therefore exists but names a colour, so checking the range alone is not
    // enough: the type of the entry counts too.
    const Bytes colouredAttributes = ByteWriter()
                                         .U8(0).F32(1.0F).Id(0, 0)
                                         .U16(1).U16(GR_Color::kTypeId).U8(0).F64(1).F64(0).F64(0).F64(1).F64(0).F64(0).Id(5, 0)
                                         .U16(0).I32(0).U8(0).U8(0)
                                         .Get();
    struct Case {
        const char* what;
        Bytes records;
        std::int32_t strokes;
    };
    const Case cases[] = {
        {"no path read yet", ByteWriter().PlainAttributes().U8(1).I32(1).Get(), 1},
        {"past the table", ByteWriter().PlainAttributes().U8(0).Polyline({{0, 0}, {1, 0}}).PlainAttributes().U8(1).I32(2).Get(), 2},
        {"negative", ByteWriter().PlainAttributes().U8(0).Polyline({{0, 0}, {1, 0}}).PlainAttributes().U8(1).I32(-1).Get(), 2},
        {"the null entry", ByteWriter().PlainAttributes().U8(1).I32(0).Get(), 1},
        {"a colour", ByteWriter().Append(colouredAttributes).U8(1).I32(1).Get(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_VectorDrawingObj drawing;
        EXPECT_THROW(LoadBytes(drawing, OneLayerStream(c.strokes, c.records)), DB_Exception);
    }
}

TEST_F(DrawingStreamTest, CountsBeyondTheRemainingBytesAndDeepNestingAreRefused) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::int32_t version;
    };
    ByteWriter deep;
    deep.U8(0).U8(1);
    for (int i = 0; i < 200; ++i) deep.I32(1).I32(1);
    deep.I32(1).I32(0);
    // A chain of 100 nodes with one child each, ended by a leaf and closed with an absent text
    // tree and an empty colour table. It must load, so a limit on nesting may not fall below these
    // 101 levels.
    ByteWriter shallow;
    shallow.U8(0).U8(1);
    for (int i = 0; i < 100; ++i) shallow.I32(1).I32(1);
    shallow.I32(1).I32(0).U8(0).I32(0);
    // Each count of a million stands at the very end of its tree, table or layer list, or is
    // followed by just the few closing bytes of the frame. Both colour table formats and the flat
    // layer list have cases of their own, as they are read at different versions.
    const Case cases[] = {
        {"children", ByteWriter().U8(0).U8(1).I32(1).I32(1000000).Get(), 58},
        {"strokes", OneLayerStream(1000000, {}), 58},
        {"colours", ByteWriter().U8(0).U8(0).U8(0).I32(1000000).Get(), 58},
        {"old colours", ByteWriter().U8(0).U8(0).U8(0).I32(1000000).Get(), 53},
        {"flat layers", ByteWriter().I32(1000000).Get(), 30},
        {"negative children", ByteWriter().U8(0).U8(1).I32(1).I32(-1).Get(), 58},
        {"nesting", deep.Get(), 58},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GR_VectorDrawingObj drawing;
        EXPECT_THROW(LoadBytes(drawing, c.bytes, c.version), DB_Exception);
    }
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(LoadBytes(drawing, shallow.Get()), 0U);
}

TEST_F(DrawingStreamTest, EveryTruncationOfAStreamIsRefusedCleanly) {
    FakePaletteList palettes;
    palettes.Add(7);
    GR_VectorDrawingObj drawing;
    GR_Layer& layer = AddLayer(drawing);
    // The drawing is chosen to make the stream varied: a side colour, a path written once and then
    // named by index, a second layer, and a colour table row for 7. Cuts then fall inside each of
    // these.
    GR_ColoredBezierPath2d path = LinePath({0, 0}, {5, 5});
    path.SetSideColor(0, GR_Color::CreateFromId(UT_UniqueId(7)).Get());
    (void)layer.CreateStroke(path);
    (void)layer.CreateStroke(path);
    (void)AddLayer(drawing).CreateStroke(LinePath({1, 0}, {1, 9}));
    const Bytes bytes = StoreBytes(drawing, &palettes);
    // The full length is left out because it is the valid stream. Each shorter prefix has to
    // throw, so the format cannot gain an optional trailing field without breaking this test.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        GR_VectorDrawingObj truncated;
        EXPECT_THROW(LoadBytes(truncated, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), 58,
                               &palettes),
                     DB_Exception)
            << length;
    }
}

TEST_F(DrawingStreamTest, TheColourTableListsFillAndLineColoursAndFeedsRecovery) {
    FakePaletteList palettes;
    palettes.Add(7);
    palettes.Add(-5);
    GR_VectorDrawingObj drawing;
    GR_ColoredBezierPath2d path = LinePath({0, 0}, {5, 5});
    // One colour is used as a fill and the other by a line style, so both sources have to be
    // searched when the table is built.
    path.SetSideColor(1, GR_Color::CreateFromId(UT_UniqueId(7)).Get());
    path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, UT_UniqueId(-5), 0.0F));
    (void)AddLayer(drawing).CreateStroke(path);
    GR_ColoredBezierPath2d unknown = LinePath({0, 0}, {1, 5});
    unknown.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(9), 2.0F));  // no palette holds 9
    (void)AddLayer(drawing).CreateStroke(unknown);

    const Bytes stored = StoreBytes(drawing, &palettes);
    // The row for colour 7: its id, the palette name P with its length in front, and the colour
    // object with its type id, followed by a second id and the name F.
    const Bytes reference7 = ByteWriter().Id(7, 0).I32(1).U16(u'P').U8(1).U16(FakeColorObj::kTypeId).I32(7).I32(0).U8(0)
                                 .Id(77, 0).I32(1).U16(u'F').Get();
    ASSERT_GE(stored.size(), reference7.size());
    // Rows are sorted by id, so 7 comes after -5 and its row closes the stream. That allows
    // comparing just the tail, without spelling out the strokes before it.
    EXPECT_EQ(Bytes(stored.end() - static_cast<std::ptrdiff_t>(reference7.size()), stored.end()), reference7);

    FakePaletteList target;
    GR_VectorDrawingObj loaded;
    EXPECT_EQ(LoadBytes(loaded, stored, 58, &target), 0U);
    // Colour 9 is used by a stroke but held by no palette, so it gets no row: two colours are
    // recovered, not three.
    ASSERT_EQ(target.recovered.size(), 2U);
    EXPECT_EQ(target.recovered[0].id, UT_UniqueId(-5));  // signed order: -5 before 7
    EXPECT_EQ(target.recovered[1].id, UT_UniqueId(7));
    EXPECT_EQ(target.recovered[1].objectId, 7);
    EXPECT_EQ(target.recovered[1].paletteName, u"P");

    GR_VectorDrawingObj withoutPalettes;  // the colours read are deleted (the leak checker watches)
    EXPECT_EQ(LoadBytes(withoutPalettes, stored), 0U);
    // Whether a palette list was given on loading must leave no trace in the drawing itself, so
    // both results store to the same bytes.
    EXPECT_EQ(StoreBytes(withoutPalettes), StoreBytes(loaded));
}

TEST_F(DrawingStreamTest, AnOldColourTableKeepsOnlyPaletteEntriesAndTheLastOfAnId) {
    // Old rows hold an id directly followed by the object, without palette names. The object in
    // the middle row is a plain GR_Color, which is not kept, but its bytes must still be consumed
    // to reach the third row.
    const Bytes bytes = ByteWriter()
                            .U8(0).U8(0).U8(0)
                            .I32(3)
                            .Id(7, 0).U16(FakeColorObj::kTypeId).I32(1).I32(0).U8(0)
                            .Id(8, 0).U16(GR_Color::kTypeId).U8(0).F64(1).F64(0).F64(0).F64(1).F64(0).F64(0).Id(8, 0)
                            .Id(7, 0).U16(FakeColorObj::kTypeId).I32(2).I32(0).U8(0)
                            .Get();
    FakePaletteList palettes;
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(LoadBytes(drawing, bytes, 53, &palettes), 0U);
    ASSERT_EQ(palettes.recovered.size(), 1U);
    EXPECT_EQ(palettes.recovered[0].id, UT_UniqueId(7));
    // Id 7 occurs twice, with objects 1 and 2. The later row replaces the earlier, so one colour
    // is recovered and its object is 2.
    EXPECT_EQ(palettes.recovered[0].objectId, 2);
    EXPECT_EQ(palettes.recovered[0].paletteName, u"");
}

TEST_F(DrawingStreamTest, Version31StrokesCarryTheirPointsWithoutASharedByte) {
    const Bytes stroke = ByteWriter().PlainAttributes().Polyline({{0, 0}, {1, 0}}).Get();
    // The same points are written out twice, with no index between them. The single stored path
    // expected below can thus come only from the store merging equal paths while loading.
    const Bytes bytes = ByteWriter().I32(1).U32(0).I32(2).Append(stroke).Append(stroke).I32(0).Get();
    GR_VectorDrawingObj drawing;
    EXPECT_EQ(LoadBytes(drawing, bytes, 31), 0U);
    ASSERT_EQ(drawing.GetLayerAt(0)->GetStrokeCount(), 2);
    EXPECT_EQ(drawing.GetStoredPathCount(), 1U);
}

}  // namespace
