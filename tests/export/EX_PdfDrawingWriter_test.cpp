/*
 * Drives a PDF drawing writer against a recording library and checks the calls it makes: their
 * names, order and numbers, with page coordinates already truncated to whole points. The fixture
 * builds one palette and one drawing, and its helpers add colours, layers and strokes through
 * which a test describes its input. The writer then turns drawing units into page points, and the
 * test reads the calls back from the recorder's static list. That list keeps growing until it is
 * cleared, so a test that writes twice clears it in between. The last test leaves the recorder
 * aside and loads the real library.
 */
#include "export/EX_PdfDrawingWriter.h"
#include "export/EX_PdfLibrary.h"
#include "tests/export/PdfRecordingLibrary.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "geometry/GR_BezierPath2d.h"
#include "platform/UT_QtString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr CM_ColorRGBA kPdfTestBlue{0, 0, 255, 255};
// An absolute font path, so that the glyph outlines in the text test come from one known file and
// not from whatever fonts the system would offer.
const std::string kPdfTestSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Tests that compare the complete list of calls rely on this constructor leaving nothing recorded:
// setting up the page and handing over the page handle must not show up as calls.
class EX_PdfDrawingWriterTest : public ::testing::Test {
protected:
    // The palette key 1 given to the writer has to match the 1 passed to OnSceneAdded, or the
    // colours added below would not be found. The page and document handles are the recorder's
    // constants, so layers can be written without opening a document first; WriteDocument opens
    // its own.
    EX_PdfDrawingWriterTest() {
        GR_RegisterDrawingTypes();
        palettes.OnSceneAdded(1);
        palette = palettes.CreatePalette(u"P", u"A");
        writer.SetPaletteList(&palettes);
        writer.SetPaletteKey(1);
        (void)writer.SetupPage(12.0);
        writer.SetPage(PdfRecordingLibrary::kDocument, PdfRecordingLibrary::kPage);
    }

    // The stops are stored under the version of the palette's first flavour, so the palette must
    // have at least one. The id is made up front and returned after the colour has moved into the
    // palette, which owns it from then on.
    UT_UniqueId AddColor(std::int32_t type, const std::vector<CM_GradientData>& stops) {
        const UT_UniqueId id = UT_UniqueId::New();
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto color = std::make_unique<CM_Color>(version, u"c", type, id, true);
        for (const CM_GradientData& stop : stops) color->AddGradientStop(version, stop);
        palette->AppendColor(std::move(color));
        return id;
    }
    GR_Layer& NewLayer() {
        auto layer = std::make_unique<GR_Layer>(&drawing, static_cast<std::int16_t>(0));
        // Taken before the layer moves into its node: ownership passes on to the drawing, while
        // the object the tests keep adding strokes to stays the same.
        GR_Layer& result = *layer;
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        // The index equals the number of children, which appends the layer behind the existing
        // ones. A drawing that has no root yet counts as zero children.
        const UT_Node* root = drawing.GetLayerRoot();
        (void)drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(root ? root->GetChildCount() : 0)}, node);
        return result;
    }
    // A counter-clockwise square of line strokes, its inside filled with the colour (none: null).
    static void Square(GR_Layer& layer, double x0, double y0, double x1, double y1, const UT_UniqueId* fill,
                       const GR_Matrix2d* mapping = nullptr) {
        // With y pointing up and x0 < x1, y0 < y1, these corners run counter-clockwise, so the
        // inside lies on the same side of the four strokes, the one coloured through side 0.
        // Swapped bounds would put the colour outside. The modulo joins the last corner to the
        // first, which closes the region.
        const GR_Point2d p[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int i = 0; i < 4; ++i) {
            GR_ColoredBezierPath2d path;
            path.AppendLine(p[i], p[(i + 1) % 4]);
            if (fill != nullptr)
                path.GetSideColorRef(0) =
                    mapping != nullptr ? GR_Color::CreateMapped(*fill, *mapping) : GR_Color::CreateFromId(*fill);
            (void)layer.CreateStroke(path);
        }
    }
    // Unlike the sides made by Square, this stroke has a line style, so it is written as a line
    // and not just used as the border of a fill.
    static void Line(GR_Layer& layer, GR_Point2d a, GR_Point2d b, const GR_LineStyle& style) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(a, b);
        path.SetLineStyle(style);
        (void)layer.CreateStroke(path);
    }
    // Signed area of a recorded sub-path in page points (y down).
    static double PageArea(const std::vector<PdfCall>& calls, std::size_t start) {
        // Shoelace formula over the points from the start call up to the first call that is not a
        // line segment. Number 0 of a call is the page, 1 and 2 are x and y. A last segment that
        // returns to the start repeats that point, which adds nothing to the sum. Only the sign
        // matters to the callers: it tells which way the sub-path turns.
        std::vector<std::pair<double, double>> points;
        points.emplace_back(calls[start].numbers[1], calls[start].numbers[2]);
        for (std::size_t i = start + 1; i < calls.size() && calls[i].name == "addlinesegment"; ++i)
            points.emplace_back(calls[i].numbers[1], calls[i].numbers[2]);
        double area = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            area += a.first * b.second - b.first * a.second;
        }
        return area / 2.0;
    }

    // Declared first, so it exists before the writer is built and is destroyed after it.
    PdfRecordingLibrary recorder;
    CM_PaletteList palettes{true};
    // Borrowed: the palette belongs to the list above, and nothing here deletes it.
    CM_Palette* palette = nullptr;
    GR_VectorDrawingObj drawing;
    EX_PdfDrawingWriter writer;
};

// The mapping is x' = (x + 2500) * s and y' = (1875 - y) * s with s = 0.1728, so y is flipped. The
// cases tell truncation from its neighbours: 12.9 would become 13 if rounded, and -0.7 would
// become -1 if floored. For (-312.5, -1250) the exact results are 2187.5 * s = 378 and 3125 * s =
// 540, where a product a hair too small would lose a whole point.
TEST_F(EX_PdfDrawingWriterTest, PointsMapOntoThePageAsWholePointsTruncatedTowardZero) {
    struct Case {
        GR_Point2d drawing;
        int x;
        int y;
    };
    const double s = 864.0 / 5000.0;
    const Case cases[] = {
        {{-2500.0, 1875.0}, 0, 0},           // top left corner of the field
        {{2500.0, -1875.0}, 864, 648},       // bottom right
        {{0.0, 0.0}, 432, 324},              // centre
        {{12.9 / s - 2500.0, 1875.0}, 12, 0},  // 12.9 written as 12
        {{-0.7 / s - 2500.0, 1875.0 + 0.7 / s}, 0, 0},  // -0.7 written as 0
        {{-312.5, -1250.0}, 378, 540},  // whole points stay whole through the binary arithmetic
    };
    for (const Case& c : cases) {
        // Without this the start calls of the earlier cases would still be in the list and the
        // count of one would fail from the second case on.
        PdfRecordingLibrary::Calls().clear();
        GR_BezierPath2d path;
        path.AppendLine(c.drawing, {0.0, 0.0});
        writer.WritePath(path);
        const std::vector<PdfCall> start = PdfRecordingLibrary::Only("setlinestart");
        ASSERT_EQ(start.size(), 1U);
        EXPECT_EQ(start[0].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, double(c.x), double(c.y)}))
            << c.drawing.x << ", " << c.drawing.y;
    }
    EXPECT_DOUBLE_EQ(writer.GetLineScale(), s);
}

// A recorded curve holds the page, the end point and then the two control points. The first
// segment runs on the page from (0, 0) by way of (0, 324) to (432, 324). Two thirds of the way
// from each end to that control gives (0, 216) and (144, 324).
TEST_F(EX_PdfDrawingWriterTest, CurvedSegmentsAreWrittenAsCubicsWithTheirControlPoints) {
    GR_BezierPath2d path;
    (void)path.AddPoint({-2500.0, 1875.0}, true);
    (void)path.AddPoint({-2500.0, 0.0}, false);  // quadratic control point
    (void)path.AddPoint({0.0, 0.0}, true);
    (void)path.AddPoint({500.0, 0.0}, false);
    (void)path.AddPoint({1000.0, 0.0}, false);
    (void)path.AddPoint({2500.0, -1875.0}, true);
    writer.WritePath(path);
    const std::vector<PdfCall> curves = PdfRecordingLibrary::Only("addcubiccurvesegment");
    ASSERT_EQ(curves.size(), 2U);
    // raised from degree 2: controls two thirds of the way to the quadratic's control point
    EXPECT_EQ(curves[0].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 432, 324, 0, 216, 144, 324}));
    // This segment is cubic already, so its controls are only mapped and truncated: 3000 * s =
    // 518.4 becomes 518 and 3500 * s = 604.8 becomes 604.
    EXPECT_EQ(curves[1].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 864, 648, 518, 324, 604, 324}));
}

// A thick line's width is its thickness times s, truncated: 5 gives 0.864 and so 0, 12 gives
// 2.0736 and so 2. A thin line gets width 1 whatever its thickness, here 40. In PDF, cap 1 and
// join 1 are the round ones.
TEST_F(EX_PdfDrawingWriterTest, LineWidthsFollowTheKindAndTheThicknessScaledToThePage) {
    const UT_UniqueId blue = AddColor(CM_Color::kSolid, {{0.0, kPdfTestBlue}});
    GR_Layer& layer = NewLayer();
    Line(layer, {-100, 0}, {100, 0}, GR_LineStyle(GR_LineStyle::kThickLine, blue, 5.0F));
    Line(layer, {-100, 50}, {100, 50}, GR_LineStyle(GR_LineStyle::kThickLine, blue, 12.0F));
    Line(layer, {-100, 100}, {100, 100}, GR_LineStyle(GR_LineStyle::kThinLine, blue, 40.0F));
    Line(layer, {-100, 150}, {100, 150}, GR_LineStyle(0, blue, 40.0F));  // no line: not written
    writer.WriteLayer(layer, nullptr);
    std::vector<double> widths;
    for (const PdfCall& call : PdfRecordingLibrary::Only("setlinewidth")) widths.push_back(call.numbers[1]);
    EXPECT_EQ(widths, (std::vector<double>{0.0, 2.0, 1.0}));
    EXPECT_EQ(PdfRecordingLibrary::Only("strokeline").size(), 3U);
    for (const PdfCall& call : PdfRecordingLibrary::Only("setlinecap")) EXPECT_EQ(call.numbers[1], 1.0);
    for (const PdfCall& call : PdfRecordingLibrary::Only("setlinejoin")) EXPECT_EQ(call.numbers[1], 1.0);
    for (const PdfCall& call : PdfRecordingLibrary::Only("setlinecolor"))
        EXPECT_EQ(call.numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 0, 0, 255, 255}));
}

// The holes are squares without a colour lying inside the filled one. They must go into the same
// path as the outline before the single fill, because a hole filled or painted by itself could not
// leave the page beneath it visible.
TEST_F(EX_PdfDrawingWriterTest, AContourWithTwoHolesIsOnePathOfThreeClosedSubPathsThenOneFill) {
    const UT_UniqueId blue = AddColor(CM_Color::kSolid, {{0.0, kPdfTestBlue}});
    GR_Layer& layer = NewLayer();
    Square(layer, -1000, -1000, 1000, 1000, &blue);
    Square(layer, -800, -200, -200, 200, nullptr);
    Square(layer, 200, -200, 800, 200, nullptr);
    writer.WriteLayer(layer, nullptr);
    const std::vector<std::string> names = PdfRecordingLibrary::Names();
    const std::vector<std::string> side = {"setlinestart", "addlinesegment", "addlinesegment", "addlinesegment",
                                           "addlinesegment", "closeline"};
    // These two calls come first, so the sub-paths of six calls each begin at indices 2, 8 and 14,
    // the positions used for the areas below. No strokeline follows, since the sides have no line
    // style.
    std::vector<std::string> expected = {"setlinewidth", "setfillcolor"};
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), side.begin(), side.end());
    expected.insert(expected.end(), {"fillline", "endline"});
    EXPECT_EQ(names, expected);
    // the outline and its holes turn opposite ways, so the winding rule leaves the holes empty
    const std::vector<PdfCall>& calls = PdfRecordingLibrary::Calls();
    const double outer = PageArea(calls, 2);
    EXPECT_GT(std::abs(outer), 0.0);
    // A negative product means opposite signs, which holds whichever way the writer chooses to
    // turn the outline. The three squares were drawn in the same direction, so the reversal has to
    // come from the export.
    EXPECT_LT(outer * PageArea(calls, 8), 0.0);
    EXPECT_LT(outer * PageArea(calls, 14), 0.0);
    EXPECT_EQ(PdfRecordingLibrary::Only("setfillcolor")[0].numbers,
              (std::vector<double>{PdfRecordingLibrary::kPage, 0, 0, 255, 255}));
}

// Two regions share one gradient colour: the definition is made once, and each region then refers
// to it by name. The name is the colour's id as a string, 16 characters long.
TEST_F(EX_PdfDrawingWriterTest, AGradientIsDefinedOncePerDocumentAndFilledByNameWithItsPlacement) {
    const UT_UniqueId linear = AddColor(CM_Color::kLinear, {{0.0, {255, 0, 0, 255}}, {1.0, kPdfTestBlue}});
    GR_Layer& layer = NewLayer();
    const GR_Matrix2d mapping = GR_Matrix2d::Scaling(200.0, 200.0);
    Square(layer, -1000, -1000, -500, -500, &linear, &mapping);
    Square(layer, 500, 500, 1000, 1000, &linear, &mapping);
    writer.WriteLayer(layer, nullptr);
    const std::vector<PdfCall> defined = PdfRecordingLibrary::Only("definegradientfill");
    ASSERT_EQ(defined.size(), 1U);
    const std::string name = UT_QStringFromWString(linear.ToString()).toStdString();
    EXPECT_EQ(defined[0].text, name);
    EXPECT_EQ(name.size(), 16U);
    // The last two numbers are the kind of gradient, 0 for linear, and the count of stops.
    EXPECT_EQ(defined[0].numbers, (std::vector<double>{PdfRecordingLibrary::kDocument, PdfRecordingLibrary::kPage, 0, 2}));
    ASSERT_EQ(defined[0].stops.size(), 2U);
    EXPECT_EQ(defined[0].stops[1].blue, 255);
    const std::vector<PdfCall> fills = PdfRecordingLibrary::Only("fillwithgradient");
    ASSERT_EQ(fills.size(), 2U);
    const double s = 864.0 / 5000.0;
    // The six numbers after the page are the matrix from the gradient's unit space to the page.
    // The scale is 200 * 0.1728 = 34.56, negative for y because the page's y runs down, and the
    // drawing's origin lands at the page centre (432, 324).
    for (const PdfCall& fill : fills) {
        EXPECT_EQ(fill.text, name);
        // unit space -> drawing (x 200) -> page
        EXPECT_NEAR(fill.numbers[1], 200.0 * s, 1e-4);
        EXPECT_NEAR(fill.numbers[2], 0.0, 1e-6);
        EXPECT_NEAR(fill.numbers[3], 0.0, 1e-6);
        EXPECT_NEAR(fill.numbers[4], -200.0 * s, 1e-4);
        EXPECT_NEAR(fill.numbers[5], 432.0, 1e-3);
        EXPECT_NEAR(fill.numbers[6], 324.0, 1e-3);
    }
    // A gradient takes the place of the plain fill, so neither a fill colour nor an ordinary fill
    // may be recorded.
    EXPECT_TRUE(PdfRecordingLibrary::Only("fillline").empty());
    EXPECT_TRUE(PdfRecordingLibrary::Only("setfillcolor").empty());
}

// Ten stops with red 0, 20 up to 180 go in and eight come out: stops 0 to 6 and stop 9, leaving
// out 7 and 8. Keeping the last one makes the gradient still end at position 1 in its final
// colour. Slot 6 therefore has red 120 and slot 7 has red 180.
TEST_F(EX_PdfDrawingWriterTest, AGradientOfMoreStopsThanTheTableHoldsPassesItsFirstSevenAndItsLast) {
    std::vector<CM_GradientData> stops;
    for (int i = 0; i < 10; ++i)
        stops.push_back({i / 9.0, {static_cast<std::uint8_t>(i * 20), 0, 0, 255}});
    const UT_UniqueId radial = AddColor(CM_Color::kRadial, stops);
    EXPECT_FALSE(writer.SetColor(radial, true).isEmpty());
    const std::vector<PdfCall> defined = PdfRecordingLibrary::Only("definegradientfill");
    ASSERT_EQ(defined.size(), 1U);
    EXPECT_EQ(defined[0].numbers[2], 1.0);  // radial
    EXPECT_EQ(defined[0].numbers[3], 8.0);
    ASSERT_EQ(defined[0].stops.size(), 8U);
    EXPECT_EQ(defined[0].stops[6].red, 120);
    EXPECT_EQ(defined[0].stops[7].red, 180);
    EXPECT_FLOAT_EQ(defined[0].stops[7].position, 1.0F);
}

// SetColor returns a name only for a gradient. An empty result means that a plain colour has been
// set, for fills when the second argument is true and for lines when it is false.
TEST_F(EX_PdfDrawingWriterTest, UnresolvedColoursAreRedAndTexturesYellowWithANote) {
    const UT_UniqueId version = palette->GetFlavours()[0].version;
    auto texture = std::make_unique<CM_Texture>(version, u"t", nullptr, false);
    // Read before the texture moves into the palette.
    const UT_UniqueId textureId = texture->GetId();
    palette->AppendColor(std::move(texture));

    EXPECT_TRUE(writer.SetColor(UT_UniqueId::New(), true).isEmpty());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(writer.SetColor(textureId, false).isEmpty());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Textures and gradients are not supported yet\n");
    // With no palette list even an id that exists cannot be looked up, so the texture that was
    // yellow a moment ago now gives red.
    writer.SetPaletteList(nullptr);
    EXPECT_TRUE(writer.SetColor(textureId, true).isEmpty());

    const std::vector<PdfCall> calls = PdfRecordingLibrary::Calls();
    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].name, "setfillcolor");
    EXPECT_EQ(calls[0].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 255, 0, 0, 255}));
    EXPECT_EQ(calls[1].name, "setlinecolor");
    EXPECT_EQ(calls[1].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 255, 255, 0, 255}));
    EXPECT_EQ(calls[2].numbers, (std::vector<double>{PdfRecordingLibrary::kPage, 255, 0, 0, 255}));
}

// The extra matrix applies in drawing units before the page mapping. The line start (-2500, 1875)
// moves to (-1500, 1375), which is (172.8, 86.4) on the page and is written as (172, 86).
TEST_F(EX_PdfDrawingWriterTest, AnExtraMatrixPlacesFillsGradientsAndLines) {
    const UT_UniqueId blue = AddColor(CM_Color::kSolid, {{0.0, kPdfTestBlue}});
    const UT_UniqueId linear = AddColor(CM_Color::kLinear, {{0.0, {255, 0, 0, 255}}, {1.0, kPdfTestBlue}});
    GR_Layer& layer = NewLayer();
    Square(layer, -100, -100, 100, 100, &linear);
    Line(layer, {-2500, 1875}, {0, 0}, GR_LineStyle(GR_LineStyle::kThinLine, blue, 1.0F));
    Line(layer, {-2500, 1875}, {0, 0}, GR_LineStyle(GR_LineStyle::kThickLine, blue, 12.0F));
    const GR_Matrix2d shift = GR_Matrix2d::Translation({1000.0, -500.0});
    writer.WriteLayer(layer, &shift);
    const double s = 864.0 / 5000.0;
    const std::vector<PdfCall> starts = PdfRecordingLibrary::Only("setlinestart");
    // One start for the filled square and one for each of the two lines. The thin and the thick
    // line share their end points and must start at the same place.
    ASSERT_EQ(starts.size(), 3U);
    // the square's corners and the lines' start moved by (1000, -500) before the page matrix
    EXPECT_EQ(starts[1].numbers[1], static_cast<int>(1000 * s));
    EXPECT_EQ(starts[1].numbers[2], static_cast<int>(500 * s));
    EXPECT_EQ(starts[2].numbers, starts[1].numbers);
    const std::vector<PdfCall> fills = PdfRecordingLibrary::Only("fillwithgradient");
    ASSERT_EQ(fills.size(), 1U);
    // The gradient's origin moves to (1000, -500) and lands at (604.8, 410.4). Unlike path points,
    // the placement keeps its fraction.
    EXPECT_NEAR(fills[0].numbers[5], (2500.0 + 1000.0) * s, 1e-3);
    EXPECT_NEAR(fills[0].numbers[6], (1875.0 + 500.0) * s, 1e-3);
}

TEST_F(EX_PdfDrawingWriterTest, TextLayersAreWrittenAsTheirOutlinesPlacedByTheirMatrix) {
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{kPdfTestSans}));
    auto text = std::make_unique<GR_TextLayer>();
    ASSERT_TRUE(text->InsertText(u"I"));
    // Stays usable after the layer has moved into the node, which the drawing then owns.
    GR_TextLayer& placed = *text;
    std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(text));
    ASSERT_TRUE(drawing.InsertTextNode(UT_NodePath{0, 0}, node));

    const std::unique_ptr<GR_VectorDrawingObj> outlines = placed.ConvertToDrawing();
    ASSERT_NE(outlines->GetLayerAt(0), nullptr);
    // Writes the outlines directly, as the reference against which the placed text is compared.
    writer.WriteLayer(*outlines->GetLayerAt(0), nullptr);
    const std::vector<PdfCall> unplaced = PdfRecordingLibrary::Only("setlinestart");
    ASSERT_FALSE(unplaced.empty());

    PdfRecordingLibrary::Calls().clear();
    placed.SetPlacement(GR_Matrix2d::Translation({1000.0, 0.0}));
    writer.WriteDrawing(drawing);
    const std::vector<PdfCall> moved = PdfRecordingLibrary::Only("setlinestart");
    ASSERT_EQ(moved.size(), unplaced.size());
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // The shift is 172.8 points, but both positions are truncated, so a single difference
        // comes out as 172 or 173. The vertical positions have no shift and must agree exactly.
        EXPECT_NEAR(moved[i].numbers[1] - unplaced[i].numbers[1], 1000.0 * 864.0 / 5000.0, 1.0);
        EXPECT_EQ(moved[i].numbers[2], unplaced[i].numbers[2]);
    }
    EXPECT_EQ(PdfRecordingLibrary::Only("fillline").size(), 1U);
    // Puts back a font source without files, so the font chosen here does not reach later tests
    // through the shared manager.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
}

// A width of 12 gives a box of 12 * 72 = 864 points, and the height is three quarters of that,
// 648. Opening, adding the page and closing must frame the drawing's calls in this order.
TEST_F(EX_PdfDrawingWriterTest, ADocumentIsOnePageOfTheMediaBoxClosedAfterTheDrawing) {
    const UT_UniqueId blue = AddColor(CM_Color::kSolid, {{0.0, kPdfTestBlue}});
    Square(NewLayer(), -100, -100, 100, 100, &blue);
    PdfRecordingLibrary::Calls().clear();
    EXPECT_TRUE(writer.WriteDocument(&drawing, QStringLiteral("/tmp/x.pdf"), 12.0));
    // A reference to the live list, so it has to be checked before the next clear empties it.
    const std::vector<PdfCall>& calls = PdfRecordingLibrary::Calls();
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(calls[0].name, "open");
    EXPECT_EQ(calls[0].text, "/tmp/x.pdf|w");
    EXPECT_EQ(calls[1].name, "newpage");
    EXPECT_EQ(calls[1].text, "[0 0 864 648]");
    EXPECT_EQ(calls.back().name, "close");
    EXPECT_EQ(PdfRecordingLibrary::Only("fillline").size(), 1U);

    // a file that cannot be opened: nothing more is called, and the writer says so
    PdfRecordingLibrary::Calls().clear();
    // The first answer is what open returns and the second what close returns; zero means failure
    // for both.
    PdfRecordingLibrary::SetAnswers(0, 1);
    EXPECT_FALSE(writer.WriteDocument(&drawing, QStringLiteral("/tmp/x.pdf"), 12.0));
    EXPECT_EQ(PdfRecordingLibrary::Names(), (std::vector<std::string>{"open"}));
    // a file the library could not complete
    PdfRecordingLibrary::SetAnswers(PdfRecordingLibrary::kDocument, 0);
    EXPECT_FALSE(writer.WriteDocument(&drawing, QStringLiteral("/tmp/x.pdf"), 12.0));
    EXPECT_FALSE(writer.WriteDocument(nullptr, QStringLiteral("/tmp/x.pdf"), 12.0));
}

// Uses no fixture, so no recorder exists and the real library is loaded. Checking the first name,
// the last and the one at index 18 catches an entry added, dropped or moved across those
// positions.
TEST(EX_PdfLibrary, TheProgramsOwnLibraryLoadsWithAllThirtySevenEntries) {
    EXPECT_EQ(EX_PdfLibrary::kEntryNames.front(), std::string("panda_setfillcolor"));
    EXPECT_EQ(EX_PdfLibrary::kEntryNames[18], std::string("panda_open"));
    EXPECT_EQ(EX_PdfLibrary::kEntryNames.back(), std::string("panda_imageboxrawmemoryfile"));
    ASSERT_TRUE(EX_InitPdfLibrary());
    EXPECT_TRUE(EX_PdfLibraryIsLoaded());
    EXPECT_TRUE(EX_GetPdfLibrary().IsComplete());
    // A copy, so clearing one entry leaves the shared table whole. IsComplete must then fail and
    // report the name of the empty entry.
    EX_PdfLibrary partial = EX_GetPdfLibrary();
    partial.setleading = nullptr;
    const char* missing = nullptr;
    EXPECT_FALSE(partial.IsComplete(&missing));
    EXPECT_EQ(missing, std::string("panda_setleading"));
}

}  // namespace
