/*
 * Checks the three shared fonts (stroke, outline and filled) from their glyph tables up to the
 * calls they leave on a canvas. The table test reads the raw rows and the metrics derived from
 * them; later tests measure text, draw it and set its height. Drawing is judged from recorded
 * calls, either by comparing two logs or by following the model-view matrix to the drawn points.
 * The fonts are shared objects with a public scale, so each test that changes a scale holds a
 * guard that puts it back.
 */
#include "render/views/VS_Font.h"

#include "render/views/VS_FontData.h"

#include "drawing/render/GR_GraphicOps.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The codes of a table, in order.
std::vector<int> codesOf(const std::int32_t (*table)[769]) {
    std::vector<int> codes;
    // A table has no stored length; a row whose first value is kEndCode ends it and must be
    // present.
    for (; (*table)[0] != VS_FontData::kEndCode; ++table) codes.push_back((*table)[0]);
    return codes;
}

// Both ends are included.
std::vector<int> range(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    return out;
}

// The calls a text leaves on a recording canvas that logs its draws.
std::vector<RecordingCanvas::Call> drawn(VS_Font& font, const char* text, double angle) {
    RecordingCanvas canvas;
    canvas.logDraws = true;
    font.DrawText(canvas, VS_Vec3{10, 20, 0}, text, angle);
    return canvas.GetCalls();
}

// Operations and argument counts must match exactly, while values may differ by 1e-4, since angles
// a full turn apart need not round alike.
bool sameCalls(const std::vector<RecordingCanvas::Call>& a, const std::vector<RecordingCanvas::Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].op != b[i].op || a[i].args.size() != b[i].args.size()) return false;
        for (std::size_t k = 0; k < a[i].args.size(); ++k)
            if (std::fabs(a[i].args[k] - b[i].args[k]) > 1e-4) return false;
    }
    return true;
}

// Restores the shared scale of a font after a test.
struct ScaleGuard {
    // Being a destructor's work, the restore also happens when a failed ASSERT leaves the test
    // early.
    explicit ScaleGuard(VS_Font& font) : font(font), saved(font.scale) {}
    ~ScaleGuard() { font.scale = saved; }
    VS_Font& font;
    float saved;
};

}  // namespace

TEST(VS_Font, TablesCoverTheirCodesInsideTheirDesignSpaces) {
    // Codes 9 and 13 have no stroke glyph: 8 + 3 + 113 codes make 124.
    std::vector<int> strokeCodes = range(1, 8);
    for (int c : range(10, 12)) strokeCodes.push_back(c);
    for (int c : range(14, 126)) strokeCodes.push_back(c);
    EXPECT_EQ(strokeCodes.size(), 124U);
    struct Case {
        std::int32_t kind;
        const std::int32_t (*table)[769];
        std::vector<int> codes;
        float factor;
        int minX, maxX, minY, maxY;
    };
    const Case cases[] = {
        {VS_Font::kStroke, VS_FontData::kStrokeTable, strokeCodes, 14.25f, 0, 5, 0, 9},
        {VS_Font::kOutline, VS_FontData::kOutlineTable, range(32, 126), 0.19166666f, -70, 932, -218, 727},
        {VS_Font::kFilled, VS_FontData::kFilledTable, range(32, 126), 0.19166666f, -70, 932, -218, 727},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codesOf(c.table), c.codes) << c.kind;
        const VS_Font& font = VS_Font::Get(c.kind);
        EXPECT_EQ(font.GetKind(), c.kind);
        EXPECT_FLOAT_EQ(font.GetUnitFactor(), c.factor);
        for (const int code : c.codes) {
            const std::int32_t* glyph = font.GetGlyph(code);
            ASSERT_NE(glyph, nullptr) << c.kind << " " << code;
            int triples = 0;
            int open = 0;  // points of the open primitive
            // A row is its code followed by 256 triples of a tag and two values, 1 + 3 * 256 = 769
            // numbers. Tag 1 starts a primitive, 2 continues it, 3 ends it, and 4 carries the
            // advance and ends the glyph.
            for (; triples < 256; ++triples) {
                const std::int32_t* t = glyph + 1 + 3 * triples;
                if (t[0] == 4 || t[0] == 0) break;
                EXPECT_GE(t[1], c.minX) << c.kind << " " << code;
                EXPECT_LE(t[1], c.maxX) << c.kind << " " << code;
                EXPECT_GE(t[2], c.minY) << c.kind << " " << code;
                EXPECT_LE(t[2], c.maxY) << c.kind << " " << code;
                // A start tag sets the count back to 1, so in the filled font the end tag has to
                // fall on the third point.
                open = t[0] == 1 ? 1 : open + 1;
                if (t[0] == 3 && c.kind == VS_Font::kFilled) {
                    EXPECT_EQ(open, 3) << code;  // triangles
                }
            }
            EXPECT_LT(triples, 256) << c.kind << " " << code;
            EXPECT_EQ(glyph[1 + 3 * triples], 4) << c.kind << " " << code;  // ends with its advance
            EXPECT_GT(font.advances[static_cast<std::size_t>(code)], 0.0f) << c.kind << " " << code;
        }
        EXPECT_EQ(font.GetGlyph(0), nullptr);
        EXPECT_EQ(font.GetGlyph(127), nullptr);
        // The advance table can be indexed beyond the last glyph code and holds 0 there.
        EXPECT_EQ(font.advances[200], 0.0f);
        EXPECT_GT(font.maxY, 0.0f);
        EXPECT_LE(font.minY, 0.0f);
    }
    // Any other kind is the outline font.
    EXPECT_EQ(&VS_Font::Get(7), &VS_Font::Get(VS_Font::kOutline));

    // The stroke "A": an arch and a bar, advance 6.
    const std::int32_t a[] = {'A', 1, 0, 2, 2, 0, 7, 2, 1, 8, 2, 3, 8, 2, 4, 7, 3, 4, 2, 1, 0, 5, 3, 4, 5, 4, 6, 0};
    // Six points for the arch and two for the bar, then the triple 4, 6, 0 with the advance.
    const std::int32_t* stroke = VS_Font::Get(VS_Font::kStroke).GetGlyph('A');
    for (std::size_t i = 0; i < std::size(a); ++i) EXPECT_EQ(stroke[i], a[i]) << i;
    const VS_Font& strokeFont = VS_Font::Get(VS_Font::kStroke);
    // Metrics are stored in font units, design units times the factor: 6 * 14.25 = 85.5 for the
    // advance.
    EXPECT_FLOAT_EQ(strokeFont.advances['A'], 6 * 14.25f);
    EXPECT_FLOAT_EQ(strokeFont.maxAdvance, 6 * 14.25f);
    EXPECT_FLOAT_EQ(strokeFont.maxY, 9 * 14.25f);
    EXPECT_FLOAT_EQ(strokeFont.minY, 0.0f);
}

TEST(VS_Font, MeasureAddsTheAdvancesTimesTheScale) {
    VS_Font& font = VS_Font::Get(VS_Font::kOutline);
    ScaleGuard guard(font);
    font.scale = 2.5f;
    VS_Vec3 size;
    font.Measure("AB", size);
    EXPECT_FLOAT_EQ(size.x, (font.advances['A'] + font.advances['B']) * 2.5f);
    // The height is the part above the baseline; minY does not enter it.
    EXPECT_FLOAT_EQ(size.y, font.maxY * 2.5f);
    EXPECT_EQ(size.z, 0.0f);
    // Bytes of 128 or more and codes without a glyph add nothing.
    VS_Vec3 skipped;
    // The literal is split because a hex escape takes as many hex digits as follow, and B is one.
    font.Measure("A\x80\xff\x01" "B", skipped);
    EXPECT_EQ(skipped, size);
    // size still holds the result for "AB", so a zero here means empty text overwrites it.
    font.Measure("", size);
    EXPECT_EQ(size, (VS_Vec3{}));
    font.Measure(nullptr, size);
    EXPECT_EQ(size, (VS_Vec3{}));
}

TEST(VS_Font, DrawTextTurnsByTheAngleModuloAFullTurnAndSkipsWhatHasNoGlyph) {
    for (const std::int32_t kind : {VS_Font::kStroke, VS_Font::kOutline, VS_Font::kFilled}) {
        VS_Font& font = VS_Font::Get(kind);
        ScaleGuard guard(font);
        font.scale = 0.5f;
        const auto at90 = drawn(font, "Ag", 90.0);
        EXPECT_TRUE(sameCalls(drawn(font, "Ag", 450.0), at90)) << kind;
        // Shows that the angle reaches the calls at all; without it the full-turn comparison could
        // pass trivially.
        EXPECT_FALSE(sameCalls(drawn(font, "Ag", 0.0), at90)) << kind;
        EXPECT_TRUE(sameCalls(drawn(font, "A\x80g\xc3", 90.0), at90)) << kind;
        EXPECT_TRUE(sameCalls(drawn(font, "", 0.0), drawn(font, "\x90", 0.0))) << kind;
    }
    // Codes below 32 have no outline glyph: no primitive, no advance.
    VS_Font& outline = VS_Font::Get(VS_Font::kOutline);
    // The guard in the loop has already restored this font, so the original scale is what gets
    // saved here.
    ScaleGuard guard(outline);
    outline.scale = 1.0f;
    EXPECT_TRUE(sameCalls(drawn(outline, "\x01\x05", 0.0), drawn(outline, "", 0.0)));
}

TEST(VS_Font, GlyphsBecomeLineStripsClosedOutlinesOrTrianglesAndAdvance) {
    VS_Font& stroke = VS_Font::Get(VS_Font::kStroke);
    ScaleGuard guard(stroke);
    stroke.scale = 2.0f;
    RecordingCanvas canvas;
    VS_Matrix4 before;
    canvas.GetModelViewMatrix(before);
    stroke.DrawText(canvas, VS_Vec3{100, 50, 0}, "AA", 0.0);
    // Two strips a glyph, points in font units.
    EXPECT_EQ(canvas.Count("BeginLineStrip"), 4U);
    // Each "A" has 6 + 2 points, so two of them give 16.
    EXPECT_EQ(canvas.Count("AddVertex"), 16U);
    const auto& calls = canvas.GetCalls();
    ASSERT_EQ(calls[1].op, "AddVertex");
    // The first point is (0, 2) in the design, 28.5 in font units. Neither the scale of 2 nor the
    // position of (100, 50) shows in the vertex: both are applied through the model-view matrix.
    EXPECT_EQ(calls[1].args, (std::vector<double>{0, 2 * 14.25, 0}));
    // The model-view is back where it was.
    VS_Matrix4 after;
    canvas.GetModelViewMatrix(after);
    EXPECT_EQ(after, before);

    // Drawn points: the first glyph at the position, the second one advance further right.
    RecordingCanvas devices;
    devices.logDraws = true;
    stroke.DrawText(devices, VS_Vec3{100, 50, 0}, "II", 0.0);
    std::vector<double> firstX;
    VS_Matrix4 modelView = VS_Matrix4::MakeIdentity();
    for (const auto& call : devices.GetCalls()) {
        // Follows the matrix as it changes, because each draw has to be read with the one loaded
        // last before it.
        if (call.op == "LoadModelViewMatrix") std::copy(call.args.begin(), call.args.end(), modelView.Data());
        // Passing 0 for y is enough: at angle 0 the resulting x does not depend on it.
        if (call.op == "DrawArrays") firstX.push_back(modelView.TransformPoint({float(call.args[4]), 0, 0}).x);
    }
    // Three strips for each "I", so entry 3 is the first strip of the second glyph.
    ASSERT_EQ(firstX.size(), 6U);
    EXPECT_FLOAT_EQ(static_cast<float>(firstX[0]), 100 + 1 * 14.25f * 2);
    // Design x of 1 plus the advance of 6 makes 7, so the point lies at 100 + 7 * 28.5 = 299.5.
    EXPECT_FLOAT_EQ(static_cast<float>(firstX[3]), 100 + 7 * 14.25f * 2);

    // An outline repeats its first point; the filled font draws strips of three points.
    VS_Font& outline = VS_Font::Get(VS_Font::kOutline);
    RecordingCanvas outlined;
    outline.DrawText(outlined, VS_Vec3{}, "I", 0.0);
    std::vector<std::vector<double>> points;
    for (const auto& call : outlined.GetCalls())
        if (call.op == "AddVertex") points.push_back(call.args);
    ASSERT_GE(points.size(), 4U);
    // The list is not split by outline, so this comparison needs a glyph that is drawn as one.
    EXPECT_EQ(points.front(), points.back());
    VS_Font& filled = VS_Font::Get(VS_Font::kFilled);
    RecordingCanvas triangles;
    filled.DrawText(triangles, VS_Vec3{}, "I", 0.0);
    EXPECT_GE(triangles.Count("BeginTriangleStrip"), 2U);
    EXPECT_EQ(triangles.Count("AddVertex"), 3 * triangles.Count("BeginTriangleStrip"));
}

TEST(VS_Font, SetHeightMakesTextThatManyPixelsTallAtAnyZoom) {
    VS_Font& font = VS_Font::Get(VS_Font::kOutline);
    ScaleGuard guard(font);
    for (const float pixelsPerUnit : {1.0f, 4.0f}) {
        GR_GraphicOps ops;
        ops.SetViewport(0, 0, 200, 200);
        VS_Matrix4 projection;
        // The viewport has 100 pixels for each device unit, so this scale makes one world unit
        // pixelsPerUnit pixels.
        projection.SetScale(pixelsPerUnit / 100.0f, pixelsPerUnit / 100.0f, 1.0f);
        ops.SetProjectionMatrix(projection);
        font.SetHeight(ops, VS_Vec3{3, 4, 0}, 24.0, 0.0);
        // Here the height runs from minY to maxY. At 4 pixels a unit the scale must be a quarter
        // of the one at 1.
        EXPECT_NEAR((font.maxY - font.minY) * font.scale * pixelsPerUnit, 24.0, 1e-3) << pixelsPerUnit;
        // The offset turns with the text; its whole pixels are truncated (here 23.99... to 23).
        font.SetHeight(ops, VS_Vec3{3, 4, 0}, 24.0, 90.0);
        EXPECT_NEAR((font.maxY - font.minY) * font.scale * pixelsPerUnit, 23.5, 0.5) << pixelsPerUnit;
    }
}
