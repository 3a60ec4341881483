/*
 * Lays out short strings in one known font and compares origins, lines, boxes, carets and outlines
 * with values worked out from that font's own metrics. The fixture puts a one-font source into the
 * shared FontManagerWrap before a test and an empty source after it, so the helpers and the layers
 * under test read the same face 0. Expected positions are sums of advances brought from font units
 * to drawing units by one scale. Layout is reached through the queries of GR_TextLayer or by
 * calling Layout on its cursor with a mode and an output struct, which must hold the pointer that
 * the mode fills.
 */
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Drawing units per point, about 5.787; a spacing of 10 points is therefore about 57.87 units.
constexpr double kPoint = 5000.0 / 864.0;
// Font values are in 26.6 units at 72 points, so an em is 72 * 64 = 4608 of them. At 36 points
// that em becomes 36 * kPoint, about 208.3 drawing units.
constexpr double kScale36 = 36 * kPoint / 4608.0;  // default size
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class GR_TextLayout : public ::testing::Test {
protected:
    void SetUp() override {
        // The source has to be in place before a layer is laid out, because font index 0 in the
        // helpers means the single file given here.
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{kSans}));
    }
    // An empty source is left behind, so a later test cannot depend on this font by accident.
    void TearDown() override { FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>()); }

    // Returns the advance in drawing units at the default size. EXPECT is used because gtest's
    // ASSERT macros need a function returning void; a failed lookup is recorded and the test goes
    // on.
    static double Advance(char16_t c) {
        std::int32_t advance = 0;
        EXPECT_EQ(FontManagerWrap::instance().getAdvance(0, FM_Style::kPlain, c, advance), FontManagerWrap::kOk);
        return advance * kScale36;
    }
    // Gives the metrics in unscaled font units; callers multiply by kScale36 themselves.
    static FM_SizeMetrics Metrics() {
        std::int32_t unitsPerEm = 0;
        FM_SizeMetrics metrics;
        EXPECT_EQ(FontManagerWrap::instance().getFaceMetrics(0, FM_Style::kPlain, unitsPerEm, metrics),
                  FontManagerWrap::kOk);
        return metrics;
    }
    static GR_TextLayer Layer(const std::u16string& text) {
        GR_TextLayer layer;
        EXPECT_TRUE(layer.InsertText(text));
        return layer;
    }
    // Holds one origin per character, line breaks included, so an index into the text is also an
    // index into this vector.
    static std::vector<GR_Point2d> Origins(const GR_TextLayer& layer) {
        std::vector<GR_Point2d> origins;
        EXPECT_TRUE(layer.GetCharOrigins(origins));
        return origins;
    }
    static std::vector<GR_TextLine> Lines(const GR_TextLayer& layer) {
        std::vector<GR_TextLine> lines;
        EXPECT_TRUE(layer.GetLines(lines));
        return lines;
    }
};

TEST_F(GR_TextLayout, EmptyTextBoxAndCaretUseTheDefaultFontMetrics) {
    const GR_TextLayer layer;
    // The descender is a signed height, negative below the baseline. Negating it gives a positive
    // descent, and the expected bottom of box and caret is then -descent.
    const double descent = -Metrics().descender * kScale36;
    const double ascent = Metrics().ascender * kScale36;
    GR_BoundingBox box;
    GR_TextLayoutOutput output;
    output.box = &box;
    ASSERT_TRUE(layer.GetCursor().Layout(GR_TextCursor::kLayoutBox, nullptr, 0, 0, -1, 0, 0, 0, 0, 0, output));
    EXPECT_DOUBLE_EQ(box.GetXMin(), 0.0);
    EXPECT_DOUBLE_EQ(box.GetXMax(), 0.0);
    EXPECT_NEAR(box.GetYMin(), -descent, 1e-6);
    // The top of an empty box is a fixed 100, unlike the caret's top, which follows the font's
    // ascent.
    EXPECT_DOUBLE_EQ(box.GetYMax(), 100.0);
    GR_TextCaret caret;
    ASSERT_TRUE(layer.GetCaret(caret));
    EXPECT_NEAR(caret.bottom.y, -descent, 1e-6);
    EXPECT_NEAR(caret.top.y, ascent, 1e-6);
    EXPECT_DOUBLE_EQ(caret.top.x, 0.0);

    // Without fonts there is no descent.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
    // The output still points at the same box, so this call must overwrite the bottom left by the
    // first one. The top stays 100 with or without a font.
    ASSERT_TRUE(layer.GetCursor().Layout(GR_TextCursor::kLayoutBox, nullptr, 0, 0, -1, 0, 0, 0, 0, 0, output));
    EXPECT_DOUBLE_EQ(box.GetYMin(), 0.0);
    EXPECT_DOUBLE_EQ(box.GetYMax(), 100.0);
    // A mode without its output fails.
    EXPECT_FALSE(layer.GetCursor().Layout(GR_TextCursor::kLayoutLines, nullptr, 0, 0, -1, 0, 0, 0, 0, 0, output));
}

TEST_F(GR_TextLayout, UnitsOfSpacingIndentAndBox) {
    GR_TextLayer layer = Layer(u"HH");
    EXPECT_NEAR(Origins(layer)[1].x, Advance(u'H'), 1e-6);
    layer.SelectAll();
    ASSERT_TRUE(layer.SetSpacing(10));
    // Letter spacing moves each character right before it is placed.
    EXPECT_NEAR(Origins(layer)[0].x, 10 * kPoint, 1e-6);
    // Both characters are shifted before they are placed, so the second carries two spacings, 10 +
    // 10 points, on top of the first one's advance.
    EXPECT_NEAR(Origins(layer)[1].x, 20 * kPoint + Advance(u'H'), 1e-6);
    ASSERT_TRUE(layer.SetSpacing(0));
    layer.SetIndent(3);
    // The indent is cut to a whole drawing unit: 3 points are 17.36 units and the text starts at
    // 17. Letter spacing above keeps its fraction.
    EXPECT_DOUBLE_EQ(Origins(layer)[0].x, static_cast<std::int32_t>(3 * kPoint));

    layer.SetIndent(0);
    const GR_BoundingBox box = layer.GetBoundingBox();
    EXPECT_NEAR(box.GetXMax(), 2 * Advance(u'H'), 1.0);
    EXPECT_GT(box.GetYMax(), 0.0);
    layer.SetFixedWidth(true);
    layer.SetWidth(5000);
    // Two characters are far narrower than 5000 units, so here the fixed width and not the text
    // sets the width of the box.
    EXPECT_GE(layer.GetBoundingBox().GetWidth(), 5000.0);
}

TEST_F(GR_TextLayout, LineTable) {
    const double h = Advance(u'H');
    const double space = Advance(u' ');
    struct Case {
        std::u16string text;
        double width;  // -1: no fixed width, else in H advances
        // Characters per line, counting a line break and trailing spaces. "HH\r" gives 3 and then
        // 0, because a break at the end opens an empty line.
        std::vector<std::int32_t> counts;
        // Width per line in drawing units. A trailing space is left out, except where it belongs
        // to a word that exactly fills the line.
        std::vector<double> widths;
    };
    // In "HH HH" at 3.5 H the second word would end at 4 H plus a space, so it moves down whole
    // and the first line keeps three characters. "HHHHHH" at 2.5 H has no space to break at and is
    // cut before the third H, which would reach 3 H.
    const std::vector<Case> cases = {
        {u"HH\r", -1, {3, 0}, {2 * h, 0}},
        {u"HHHHHH", 2.5, {2, 2, 2}, {2 * h, 2 * h, 2 * h}},
        // The overflowing line drops its trailing space.
        {u"HH HH", 3.5, {3, 2}, {2 * h, 2 * h}},
        {u"HHH HH", 3.01, {4, 2}, {3 * h, 2 * h}},
        // A space typed on a full line joins the word, which then stays on the line it fills.
        {u"HHHH HH", 4.0, {5, 2}, {4 * h + space, 2 * h}},
        {u"HH ", -1, {3}, {2 * h}},
    };
    for (const Case& c : cases) {
        // Narrowing the UTF-16 text by iterators keeps it readable because the cases contain ASCII
        // only.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        GR_TextLayer layer = Layer(c.text);
        if (c.width > 0) {
            layer.SetFixedWidth(true);
            layer.SetWidth(c.width * h);
        }
        const std::vector<GR_TextLine> lines = Lines(layer);
        // Must stop the test on a mismatch, since the loop below indexes both expected vectors by
        // line number.
        ASSERT_EQ(lines.size(), c.counts.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].count, c.counts[i]) << i;
            EXPECT_NEAR(lines[i].width, c.widths[i], 1e-3) << i;
        }
    }
}

TEST_F(GR_TextLayout, CaretAfterALineBreakStandsOnTheNextLine) {
    GR_TextLayer layer = Layer(u"HH\r");
    GR_TextCaret caret;
    ASSERT_TRUE(layer.GetCaret(caret));
    EXPECT_DOUBLE_EQ(caret.bottom.x, 0.0);
    // Y grows upwards and the first baseline is at 0, so a caret on the second line has even its
    // top below zero.
    EXPECT_LT(caret.top.y, 0.0);
    const std::vector<GR_TextLine> lines = Lines(layer);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].endsWithBreak, 1);
    EXPECT_EQ(lines[1].count, 0);
}

TEST_F(GR_TextLayout, Alignment) {
    const double h = Advance(u'H');
    const double space = Advance(u' ');
    GR_TextLayer centred = Layer(u"HH");
    centred.SetAlignment(GR_TextLayer::kCentre);
    // Without a fixed width the line is centred on x = 0: two H of width h run from -h to h.
    EXPECT_NEAR(Origins(centred)[0].x, -h, 1e-3);

    GR_TextLayer right = Layer(u"HH");
    right.SetAlignment(GR_TextLayer::kRight);
    right.SetFixedWidth(true);
    right.SetWidth(1000);
    // With a fixed width the line ends at the right edge, so the text starts at 1000 minus its own
    // width.
    EXPECT_NEAR(Origins(right)[0].x, 1000 - 2 * h, 1e-3);

    // "HH HH " fills the first line; its five gaps but the trailing one grow equally.
    GR_TextLayer justified = Layer(u"HH HH HH\rHH HH HH");
    justified.SetAlignment(GR_TextLayer::kJustify);
    justified.SetFixedWidth(true);
    // Made whole before it is handed over, so the gap expected below is computed from exactly the
    // width the layer was given.
    const auto width = static_cast<std::int32_t>(5.5 * h);
    justified.SetWidth(width);
    const std::vector<GR_Point2d> origins = Origins(justified);
    const std::vector<GR_TextLine> lines = Lines(justified);
    ASSERT_GE(lines.size(), 4u);
    // Five visible characters, "HH HH", have four gaps between them, and these share the space
    // left over. The line width used here already leaves out the trailing space.
    const double gap = (width - lines[0].width) / 4;
    EXPECT_DOUBLE_EQ(origins[0].x, 0.0);
    EXPECT_NEAR(origins[1].x, h + gap, 1e-3);
    // Character 4 is the second H of the second word: three H, one space and four widened gaps
    // stand before it.
    EXPECT_NEAR(origins[4].x, 3 * h + space + 4 * gap, 1e-3);
    // The line ending with a break and the last line are not stretched.
    EXPECT_NEAR(origins[7].x, h, 1e-3);
    // The lines start at characters 0, 6, 9 and 15, so 7 and 16 are the second characters of their
    // lines and must stand one plain advance from the left edge.
    EXPECT_NEAR(origins[16].x, h, 1e-3);
}

TEST_F(GR_TextLayout, HitTestPlacesTheCursor) {
    const double h = Advance(u'H');
    GR_TextLayer layer = Layer(u"HHH");
    // The nearer side of a character decides: the last H runs from 2 h to 3 h with its middle at
    // 2.5 h, so 2.6 h gives position 3, while 1.2 h below lies before 1.5 h and gives 1.
    ASSERT_TRUE(layer.HitTest({2.6 * h, 1}, true));  // right of the middle of the last one
    EXPECT_EQ(layer.GetCursorPosition(), 3);
    ASSERT_TRUE(layer.HitTest({0.4 * h, 1}, true));
    EXPECT_EQ(layer.GetCursorPosition(), 0);
    ASSERT_TRUE(layer.HitTest({1.2 * h, 1}, true));
    EXPECT_EQ(layer.GetCursorPosition(), 1);
    EXPECT_EQ(layer.GetSelectionAnchor(), 1);
    // Extending keeps the cursor and the anchor.
    ASSERT_TRUE(layer.HitTest({2.6 * h, 1}, false));
    // The extent names the last selected character, not the position after it. The point that
    // placed the cursor at 3 therefore gives 2 here, and characters 1 and 2 are selected.
    EXPECT_EQ(layer.GetSelectionExtent(), 2);
    EXPECT_EQ(layer.GetCursorPosition(), 1);
    // A matrix of zeros cannot be inverted, so no point can be taken back into text coordinates
    // and the hit test has to report failure.
    layer.SetPlacement(GR_Matrix2d(0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(layer.HitTest({0, 0}, true));
}

TEST_F(GR_TextLayout, KerningMovesThePenBeforeTheCharacter) {
    std::int32_t kx = 0;
    std::int32_t ky = 0;
    // Asked for at 72 points, so that kx is in the same units as the advances and the same scale
    // applies to it.
    ASSERT_EQ(FontManagerWrap::instance().getKerning(0, FM_Style::kPlain, u'A', u'V', 72, kx, ky),
              FontManagerWrap::kOk);
    GR_TextLayer layer = Layer(u"AV");
    EXPECT_NEAR(Origins(layer)[1].x, Advance(u'A') + kx * kScale36, 1e-6);
    // The whole text is selected first, so that the setting covers the pair.
    layer.SelectAll();
    ASSERT_TRUE(layer.SetKerning(false));
    EXPECT_NEAR(Origins(layer)[1].x, Advance(u'A'), 1e-6);
}

TEST_F(GR_TextLayout, ChooseStyleOfAKnownAndAnUnknownFamily) {
    std::int32_t style = 0;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(GR_TextLayer::ChooseStyle(0, true, false, style));
    // The manager answers every style of a family it has with some face: nothing substituted.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(style, FM_Style::kBold);
    // The source holds one file, so family 7 does not exist and the call must fail instead of
    // falling back to another family.
    EXPECT_FALSE(GR_TextLayer::ChooseStyle(7, false, false, style));
}

}  // namespace

namespace {

TEST_F(GR_TextLayout, OutlinesStandAtTheRunningSumOfTheFontsOwnAdvances) {
    // The advances read with FreeType directly, at 72 points in 26.6 units.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, kSans.c_str(), 0, &face), 0);
    // A width of 0 means the same as the height, and a resolution of 0 means 72 dpi. An em is then
    // 4608 units of 26.6, the size kScale36 is built for.
    ASSERT_EQ(FT_Set_Char_Size(face, 0, 72 * 64, 0, 0), 0);
    const std::u16string text = u"HIH";
    std::vector<double> origins;
    double pen = 0.0;
    for (const char16_t c : text) {
        // The origin is stored before the pen moves, so the first one is 0 and the third is the
        // sum of the advances of H and I.
        origins.push_back(pen);
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_BITMAP), 0);
        pen += static_cast<double>(face->glyph->advance.x) * kScale36;
    }
    // The face goes before the library that owns it; the advances are already copied into origins.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    GR_TextLayer layer = Layer(text);
    layer.SelectAll();
    // The expected origins are bare sums of advances, so kerning must not shift the characters.
    ASSERT_TRUE(layer.SetKerning(false));
    const std::unique_ptr<GR_VectorDrawingObj> drawing = layer.ConvertToDrawing();
    ASSERT_EQ(drawing->GetLayerCount(), 1);
    // Borrowed from drawing, which has to stay alive while the strokes are read.
    const GR_Layer* converted = drawing->GetLayerAt(0);
    // H and I are made of one closed contour each, whose leftmost point is the glyph's left
    // bearing from its origin.
    ASSERT_EQ(converted->GetStrokeCount(), 3);
    std::vector<double> left;
    for (int i = 0; i < 3; ++i) {
        const GR_BezierPath2d& path = converted->GetStroke(i)->GetPath();
        double x = path.GetPoint(0).x;
        for (int p = 0; p < path.GetPointCount(); ++p) x = std::min(x, path.GetPoint(p).x);
        left.push_back(x);
        EXPECT_NE(converted->GetStroke(i)->GetPath().GetPointCount(), 0);
    }
    GR_BoundingBox hBox;
    ASSERT_EQ(FontManagerWrap::instance().getGlyphBox(0, FM_Style::kPlain, u'H', hBox), FontManagerWrap::kOk);
    EXPECT_NEAR(left[0], origins[0] + hBox.GetXMin() * kScale36, 1.0 / 1024);
    EXPECT_NEAR(left[2], origins[2] + hBox.GetXMin() * kScale36, 1.0 / 1024);
    EXPECT_GT(left[1], origins[1]);

    // Empty text still gives a drawing with one layer, just without strokes.
    EXPECT_EQ(GR_TextLayer().ConvertToDrawing()->GetLayerAt(0)->GetStrokeCount(), 0);
}

}  // namespace

namespace {

// Walks the layer from its start cursor until NextSegment returns false and keeps the text of the
// segments. The cursor starts without a layer and is set up by GetStartCursor, which must come
// before the first step.
std::vector<std::u16string> Segments(const GR_TextLayer& layer) {
    std::vector<std::u16string> out;
    GR_TextCursor cursor(nullptr);
    layer.GetStartCursor(cursor);
    UT_String text;
    GR_TextFormat format;
    std::int32_t position = 0;
    while (layer.NextSegment(cursor, text, format, position)) out.push_back(text);
    return out;
}

TEST_F(GR_TextLayout, SelectionModesGiveBoxesPerLineAndOutlinesOfTheSelectedCharacters) {
    GR_TextLayer layer = Layer(u"HI\rIH");
    const std::vector<GR_Point2d> origins = Origins(layer);
    GR_BoundingBox iBox;
    ASSERT_EQ(FontManagerWrap::instance().getGlyphBox(0, FM_Style::kPlain, u'I', iBox), FontManagerWrap::kOk);
    const auto placed = [&](const GR_Point2d& origin) {
        return GR_BoundingBox(origin.x + iBox.GetXMin() * kScale36, origin.y + iBox.GetYMin() * kScale36,
                              origin.x + iBox.GetXMax() * kScale36, origin.y + iBox.GetYMax() * kScale36);
    };
    // "I", the line break and "I": one box on each line, around the selected glyph only.
    layer.SetSelection(1, 3);
    // Starts with one stray box, so a count of 2 afterwards also shows that Layout empties the
    // vector before filling it.
    std::vector<GR_BoundingBox> boxes{GR_BoundingBox(0, 0, 1, 1)};
    GR_TextLayoutOutput output;
    output.boxes = &boxes;
    // SetSelection takes the last character, 3, while the range given to Layout ends one past it,
    // at 4.
    ASSERT_TRUE(layer.GetCursor().Layout(GR_TextCursor::kLayoutSelectionBoxes, nullptr, 1, 4, -1, 0, 0, 0, 0, 0,
                                         output));
    ASSERT_EQ(boxes.size(), 2u);
    for (int line = 0; line < 2; ++line) {
        const GR_BoundingBox expected = placed(origins[line == 0 ? 1 : 3]);
        EXPECT_NEAR(boxes[line].GetXMin(), expected.GetXMin(), 1e-6) << line;
        EXPECT_NEAR(boxes[line].GetYMin(), expected.GetYMin(), 1e-6) << line;
        EXPECT_NEAR(boxes[line].GetXMax(), expected.GetXMax(), 1e-6) << line;
        EXPECT_NEAR(boxes[line].GetYMax(), expected.GetYMax(), 1e-6) << line;
    }
    // Mode 2 makes the outlines of those two characters, each "I" one closed stroke inside
    // its box, and gives the same boxes.
    std::vector<GR_BoundingBox> again;
    const std::unique_ptr<GR_VectorDrawingObj> selected = layer.ConvertSelectionToDrawing(&again, nullptr);
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(again.size(), 2u);
    const GR_Layer* strokes = selected->GetLayerAt(0);
    ASSERT_EQ(strokes->GetStrokeCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const GR_BoundingBox box = strokes->GetStroke(i)->GetPath().GetBoundingBox();
        EXPECT_NEAR(box.GetXMin(), again[i].GetXMin(), 1.0 / 512) << i;
        EXPECT_NEAR(box.GetYMax(), again[i].GetYMax(), 1.0 / 512) << i;
    }

    // Nothing selected, or only a space: no boxes and no drawing.
    for (const auto& [text, anchor, extent] : {std::tuple{u"HI\rIH", 2, 0}, std::tuple{u"H I", 1, 1}}) {
        GR_TextLayer other = Layer(text);
        // An extent of 0 below an anchor of 2 selects nothing, while 1 to 1 in "H I" selects just
        // the space, which has no outline.
        other.SetSelection(anchor, extent);
        std::vector<GR_BoundingBox> none{GR_BoundingBox(0, 0, 1, 1)};
        EXPECT_EQ(other.ConvertSelectionToDrawing(&none, nullptr), nullptr);
        EXPECT_TRUE(none.empty());
    }
    // A selection mode without its output fails.
    EXPECT_FALSE(layer.GetCursor().Layout(GR_TextCursor::kLayoutSelectionStrokes, nullptr, 1, 4, -1, 0, 0, 0, 0, 0,
                                          GR_TextLayoutOutput()));
    EXPECT_FALSE(layer.GetCursor().Layout(GR_TextCursor::kLayoutSelectionBoxes, nullptr, 1, 4, -1, 0, 0, 0, 0, 0,
                                          GR_TextLayoutOutput()));
}

TEST_F(GR_TextLayout, SegmentsFollowRunsAndLines) {
    const double h = Advance(u'H');
    GR_TextLayer layer = Layer(u"HH HH");
    layer.SetFixedWidth(true);
    layer.SetWidth(3.5 * h);
    // The space at which the line wraps stays at the end of the first segment.
    EXPECT_EQ(Segments(layer), (std::vector<std::u16string>{u"HH ", u"HH"}));
    layer.SetAlignment(GR_TextLayer::kJustify);
    // Justified text comes out character by character: five characters give five segments, those
    // of the unstretched last line included.
    EXPECT_EQ(Segments(layer).size(), 5u);
    // A line break ends a segment but is part of none.
    EXPECT_TRUE(Segments(Layer(u"A\rB")) == (std::vector<std::u16string>{u"A", u"B"}));
    EXPECT_TRUE(Segments(GR_TextLayer()).empty());
}

}  // namespace
