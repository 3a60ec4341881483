/*
 * Draws small shapes on a 64 by 32 picking canvas and reads pixels back to pin down coverage,
 * masks, byte order and vertex arrays. Most tests take a fresh canvas from one helper whose
 * projection lets vertices be written in pixels. They draw, then compare single pixels or the set
 * of rows that hold a colour. Mask tests depend on call order: begin the mask, draw its shapes,
 * end the definition, draw content, pop. The last test goes through the frameworks instead and has
 * to install a maker first.
 */
#include "canvas/picking/VS_PickingCanvas.h"

#include "canvas/VS_Framework.h"
#include "canvas/VS_Framework3D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace {

// Powers of two, so that pixel coordinates go through the projection exactly.
constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 32;
// The two fill colours stay different even if red and blue are exchanged, and both have alpha 255,
// so neither can be taken for kEmpty.
constexpr CM_ColorRGBA kRed{200, 10, 20, 255};
constexpr CM_ColorRGBA kBlue{5, 6, 210, 255};
constexpr CM_ColorRGBA kEmpty{0, 0, 0, 0};

struct Pixel {
    std::int32_t x;
    std::int32_t y;
};

// A picking canvas whose vertices are given in pixels: (x, y) lands on column x, row y.
std::unique_ptr<VS_PickingCanvas> makeCanvas(bool blueFirst = false) {
    auto canvas = std::make_unique<VS_PickingCanvas>(kWidth, kHeight, blueFirst);
    VS_Matrix4 projection;
    // Maps columns 0 to 64 onto -1 to 1 and rows 0 to 32 onto 1 down to -1. Column 16 becomes 16 *
    // 2 / 64 - 1 = -0.5. The y scale is negative because rows count downwards.
    projection.SetScale(2.0f / kWidth, -2.0f / kHeight, 1.0f);
    projection.Translate3(-1.0f, 1.0f, 0.0f);
    canvas->LoadProjectionMatrix(projection);
    return canvas;
}

void fillTriangle(VS_PickingCanvas& canvas, CM_ColorRGBA color, Pixel a, Pixel b, Pixel c) {
    canvas.BeginTriangles();
    // The colour goes in before the vertices and applies to all three of them.
    canvas.AddColor(color);
    for (const Pixel p : {a, b, c}) canvas.AddVertex(VS_Vec3{static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
    canvas.EndPrimitive();
}

// Splits the rectangle along the diagonal from low to high. Row high.y stays empty under the
// triangle rules, so {10, 4} to {20, 12} fills rows 4 to 11.
void fillRect(VS_PickingCanvas& canvas, CM_ColorRGBA color, Pixel low, Pixel high) {
    fillTriangle(canvas, color, low, {high.x, low.y}, high);
    fillTriangle(canvas, color, low, high, {low.x, high.y});
}

// Hands the coordinates on unchecked, so tests can also use it to see what a read outside the
// canvas gives.
CM_ColorRGBA at(const VS_PickingCanvas& canvas, std::int32_t x, std::int32_t y) {
    CM_ColorRGBA out;
    canvas.ReadPixel(out, x, y);
    return out;
}

// A row counts as soon as one pixel matches the colour exactly, so the result says nothing about
// columns. The scan uses kWidth and kHeight and therefore suits only canvases of the size
// makeCanvas gives.
std::set<std::int32_t> rowsWith(const VS_PickingCanvas& canvas, CM_ColorRGBA color) {
    std::set<std::int32_t> rows;
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
            if (at(canvas, x, y) == color) rows.insert(y);
    return rows;
}

// Both ends are included: range(10, 19) holds ten rows. If first is greater than last, the set is
// empty.
std::set<std::int32_t> range(std::int32_t first, std::int32_t last) {
    std::set<std::int32_t> rows;
    for (std::int32_t y = first; y <= last; ++y) rows.insert(y);
    return rows;
}

}  // namespace

TEST(VS_PickingCanvas, TrianglesFillFromTheirTopRowUpToTheirBottomRow) {
    struct Case {
        const char* name;
        Pixel a, b, c;
        std::set<std::int32_t> rows;
    };
    // With top and bottom as the smallest and largest vertex rows, rows top to bottom - 1 are
    // filled, cut to 0 to 31. Vertices at rows 20 and 40 give 20 to 31; -10 and 10 give 0 to 9.
    // When top equals bottom no row is left.
    const Case cases[] = {
        {"rows 10 to 20", {10, 10}, {30, 20}, {5, 20}, range(10, 19)},
        {"apex at the bottom", {5, 4}, {40, 4}, {20, 12}, range(4, 11)},
        {"all on one row", {5, 10}, {20, 10}, {40, 10}, {}},
        {"past the last row", {10, 20}, {30, 40}, {5, 40}, range(20, kHeight - 1)},
        {"above row 0", {10, -10}, {30, 10}, {5, 10}, range(0, 9)},
        {"wholly above", {10, -20}, {30, -5}, {5, -5}, {}},
        {"wholly below", {10, kHeight}, {30, kHeight + 9}, {5, kHeight + 9}, {}},
        {"wholly to the right", {kWidth + 1, 3}, {kWidth + 9, 9}, {kWidth + 2, 9}, {}},
    };
    for (const Case& c : cases) {
        // A new canvas for each case keeps the rows of one triangle out of the next result.
        auto canvas = makeCanvas();
        fillTriangle(*canvas, kRed, c.a, c.b, c.c);
        EXPECT_EQ(rowsWith(*canvas, kRed), c.rows) << c.name;
    }
}

// The left edge moves one column per row, so dropping the ten rows above the canvas must also
// advance it ten columns. Clamping the top vertex to row 0 while keeping its x would start the row
// at column 0.
TEST(VS_PickingCanvas, TriangleCutAtRowZeroKeepsItsEdgePositions) {
    auto canvas = makeCanvas();
    // The left edge runs from (0, -10) to (20, 10): cut at row 0 it starts at x 10.
    fillTriangle(*canvas, kRed, {0, -10}, {40, 10}, {20, 10});
    // -1 means that no red pixel has been found yet. It also ends the loop at the first hit, and
    // it fails the comparison if row 0 holds no red at all.
    std::int32_t first = -1;
    for (std::int32_t x = 0; x < kWidth && first < 0; ++x)
        if (at(*canvas, x, 0) == kRed) first = x;
    EXPECT_EQ(first, 10);
}

TEST(VS_PickingCanvas, PointsAreSquaresFromSizeTwo) {
    {
        auto canvas = makeCanvas();
        // A size below two leaves the canvas untouched, even at the centre of the point.
        canvas->SetPointSize(1.5f);
        const VS_Vec3 point{20.0f, 10.0f, 0.0f};
        canvas->DrawPoints(1, 1, &point, &kRed);
        EXPECT_TRUE(rowsWith(*canvas, kRed).empty());
    }
    auto canvas = makeCanvas();
    canvas->SetPointSize(2.0f);
    const VS_Vec3 point{20.0f, 10.0f, 0.0f};
    canvas->DrawPoints(1, 1, &point, &kRed);
    // (19, 9) to (21, 11) under the triangle rules: the bottom row 11 stays empty.
    EXPECT_EQ(rowsWith(*canvas, kRed), range(9, 10));
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
            if (at(*canvas, x, y) == kRed) {
                // The columns are only bounded to 19 to 21, not each required. The centre is
                // checked separately below, so an empty square would still fail.
                EXPECT_TRUE(x >= 19 && x <= 21) << x << ", " << y;
            }
    EXPECT_EQ(at(*canvas, 20, 10), kRed);
}

TEST(VS_PickingCanvas, LinesIncludeBothEnds) {
    auto canvas = makeCanvas();
    // Vertices are taken in pairs, so these four give two separate lines and nothing joins (12, 7)
    // to (30, 2).
    canvas->BeginLines();
    canvas->AddColor(kRed);
    canvas->AddVertex({5.0f, 7.0f, 0.0f});
    canvas->AddVertex({12.0f, 7.0f, 0.0f});
    canvas->AddVertex({30.0f, 2.0f, 0.0f});
    canvas->AddVertex({30.0f, 40.0f, 0.0f});  // runs off the bottom
    canvas->EndPrimitive();
    // Unlike the bottom row of a triangle, the last pixel of a line is drawn: columns 5 and 12 are
    // both red, their outer neighbours empty.
    for (std::int32_t x = 5; x <= 12; ++x) EXPECT_EQ(at(*canvas, x, 7), kRed) << x;
    EXPECT_EQ(at(*canvas, 4, 7), kEmpty);
    EXPECT_EQ(at(*canvas, 13, 7), kEmpty);
    EXPECT_EQ(rowsWith(*canvas, kRed), range(2, kHeight - 1));
}

TEST(VS_PickingCanvas, ReadsOutsideGiveOpaqueBlack) {
    auto canvas = makeCanvas();
    // With every pixel red, a black result can only come from the handling of outside coordinates.
    // That result has alpha 255, while an empty pixel has alpha 0.
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    for (const Pixel p : {Pixel{-1, 0}, Pixel{0, -1}, Pixel{kWidth, 0}, Pixel{0, kHeight}})
        EXPECT_EQ(at(*canvas, p.x, p.y), CM_ColorRGBA(0, 0, 0, 255)) << p.x << ", " << p.y;
    EXPECT_EQ(at(*canvas, kWidth - 1, kHeight - 1), kRed);

    // A clearing frame empties the target; a new size gives a new empty one.
    EXPECT_TRUE(canvas->BeginFrame(true, true, false));
    EXPECT_EQ(at(*canvas, 5, 5), kEmpty);
    // Filled again so that an empty pixel after SetSize proves a new target and not one left empty
    // by the frame before.
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    EXPECT_TRUE(canvas->SetSize(16, 8, 32));
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    canvas->GetViewport(x, y, w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(at(*canvas, 0, 0), kEmpty);
    // Column 16 was inside the old width of 64 and is the first one outside the new width of 16.
    EXPECT_EQ(at(*canvas, 16, 0), CM_ColorRGBA(0, 0, 0, 255));
}

TEST(VS_PickingCanvas, AMaskOnlyDefinitionMarksTheStoreAndThenLimitsColour) {
    auto canvas = makeCanvas();
    // With true as first argument, shapes drawn up to EndMaskDefinition mark the mask store and
    // leave colour alone. AShownDefinitionColoursAndMarks passes false and gets both.
    canvas->BeginMask(true, nullptr, {}, {});
    EXPECT_EQ(canvas->GetMaskMode(), VS_PickingCanvas::kDefiningMask);
    fillRect(*canvas, kBlue, {10, 4}, {20, 12});
    EXPECT_TRUE(rowsWith(*canvas, kBlue).empty());  // only the mask store changed
    EXPECT_EQ(canvas->GetMaskByte(15, 8), 1);
    EXPECT_EQ(canvas->GetMaskByte(25, 8), 0);

    canvas->EndMaskDefinition();
    // Filling the whole canvas makes the mask itself visible: red appears just where the
    // definition marked a pixel.
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    EXPECT_EQ(at(*canvas, 15, 8), kRed);
    EXPECT_EQ(at(*canvas, 25, 8), kEmpty);
    EXPECT_EQ(at(*canvas, 15, 2), kEmpty);
    EXPECT_EQ(rowsWith(*canvas, kRed), range(4, 11));

    canvas->PopMask();
    EXPECT_EQ(canvas->GetMaskMode(), VS_PickingCanvas::kNoMask);
    EXPECT_EQ(canvas->GetMaskLevels(), 0);
    fillRect(*canvas, kBlue, {0, 0}, {kWidth, kHeight});
    // This pixel lies outside the popped mask, so blue here shows that the limit is gone.
    EXPECT_EQ(at(*canvas, 25, 8), kBlue);
}

TEST(VS_PickingCanvas, AShownDefinitionColoursAndMarks) {
    auto canvas = makeCanvas();
    canvas->BeginMask(false, nullptr, {}, {});
    fillRect(*canvas, kBlue, {10, 4}, {20, 12});
    EXPECT_EQ(at(*canvas, 15, 8), kBlue);
    EXPECT_EQ(canvas->GetMaskByte(15, 8), 1);
    // A second shape over the first marks nothing twice and colours only new pixels.
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    EXPECT_EQ(at(*canvas, 15, 8), kBlue);
    EXPECT_EQ(at(*canvas, 30, 8), kRed);
    canvas->PopMask();
}

TEST(VS_PickingCanvas, SiblingMasksReuseOneBit) {
    auto canvas = makeCanvas();
    canvas->BeginMask(true, nullptr, {}, {});
    fillRect(*canvas, kBlue, {0, 0}, {10, 10});
    canvas->EndMaskDefinition();
    canvas->PopMask();

    // The level count is back at zero, so this mask uses the same bit as the first. Were the old
    // mark kept, (5, 5) would pass the new mask and turn red in the full fill.
    canvas->BeginMask(true, nullptr, {}, {});
    EXPECT_EQ(canvas->GetMaskByte(5, 5), 0);  // the first sibling's bit is cleared first
    fillRect(*canvas, kBlue, {20, 0}, {30, 10});
    EXPECT_EQ(canvas->GetMaskByte(25, 5), 1);
    canvas->EndMaskDefinition();
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    EXPECT_EQ(at(*canvas, 5, 5), kEmpty);
    EXPECT_EQ(at(*canvas, 25, 5), kRed);
    canvas->PopMask();
}

TEST(VS_PickingCanvas, NestedMasksPassOnlyInsideBoth) {
    auto canvas = makeCanvas();
    canvas->BeginMask(true, nullptr, {}, {});
    fillRect(*canvas, kBlue, {0, 0}, {20, 20});
    canvas->EndMaskDefinition();
    canvas->BeginMask(true, nullptr, {}, {});
    EXPECT_EQ(canvas->GetMaskLevels(), 2);
    // Defined only inside the outer mask.
    fillRect(*canvas, kBlue, {10, 10}, {30, 30});
    // Each level has its own bit: 1 for the outer mask, 2 for the inner, together 3. Pixel (25,
    // 15) is in the inner rectangle but not in the outer one, so it gets no bit at all.
    EXPECT_EQ(canvas->GetMaskByte(15, 15), 0b11);
    EXPECT_EQ(canvas->GetMaskByte(25, 15), 0);
    canvas->EndMaskDefinition();
    fillRect(*canvas, kRed, {0, 0}, {kWidth, kHeight});
    EXPECT_EQ(at(*canvas, 15, 15), kRed);
    EXPECT_EQ(at(*canvas, 5, 5), kEmpty);
    EXPECT_EQ(at(*canvas, 25, 15), kEmpty);

    // Popping the inner level restores the outer test.
    canvas->PopMask();
    EXPECT_EQ(canvas->GetMaskMode(), VS_PickingCanvas::kMasksActive);
    // (5, 5) is only in the outer mask and now takes colour; (25, 15) is outside it and stays
    // empty.
    fillRect(*canvas, kBlue, {0, 0}, {kWidth, kHeight});
    EXPECT_EQ(at(*canvas, 5, 5), kBlue);
    EXPECT_EQ(at(*canvas, 25, 15), kEmpty);
    canvas->PopMask();
    EXPECT_EQ(canvas->GetMaskMode(), VS_PickingCanvas::kNoMask);
}

TEST(VS_PickingCanvas, ABlueFirstCanvasReadsBackRedFirst) {
    // Four different channel values make any exchange of bytes visible.
    const CM_ColorRGBA color{11, 22, 33, 44};
    for (const bool blueFirst : {false, true}) {
        auto canvas = makeCanvas(blueFirst);
        fillRect(*canvas, color, {0, 0}, {8, 8});
        EXPECT_EQ(at(*canvas, 4, 4), color) << blueFirst;
    }
    // Bytes handed in directly are stored as they come, so they read back exchanged.
    auto canvas = makeCanvas(true);
    const VS_Vec3 square[] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}};
    // This call skips the exchange that AddColor makes for a blue-first canvas, but ReadPixel
    // still exchanges, so 11, 22, 33 comes back as 33, 22, 11.
    canvas->SetVertexArrayColor(square, 3, color);
    canvas->DrawArrays(VS_CanvasObjBuilder::kTriangles, 3, 0, nullptr, nullptr);
    EXPECT_EQ(at(*canvas, 6, 2), CM_ColorRGBA(33, 22, 11, 44));
}

TEST(VS_PickingCanvas, ColourArraysGiveThePrimitiveItsFirstColour) {
    auto canvas = makeCanvas();
    // Two halves of one square: the first three vertices cover the upper right with (15, 5), the
    // last three the lower left with (5, 15).
    const VS_Vec3 vertices[] = {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 0, 0}, {20, 20, 0}, {0, 20, 0}};
    const CM_ColorRGBA colors[] = {kRed, kBlue, kBlue, kBlue, kRed, kRed};
    canvas->SetVertexColorArrays(vertices, colors);
    canvas->DrawArrays(VS_CanvasObjBuilder::kTriangles, 3, 0, nullptr, nullptr);
    // Starting at vertex 3, the first colour is colors[3], which is blue, although the other two
    // are red.
    canvas->DrawArrays(VS_CanvasObjBuilder::kTriangles, 3, 3, nullptr, nullptr);
    EXPECT_EQ(at(*canvas, 15, 5), kRed);
    EXPECT_EQ(at(*canvas, 5, 15), kBlue);
    // Vertex 3 has the same position as vertex 0 but a blue colour. The upper right half is drawn
    // again and changes from red to blue, so the colour follows the first index.
    const std::int32_t indices[] = {3, 1, 2};
    canvas->DrawElements(VS_CanvasObjBuilder::kIndexedTriangles, 3, indices);
    EXPECT_EQ(at(*canvas, 15, 5), kBlue);
    // Codes outside the tables draw nothing.
    canvas->BeginFrame(true, true, false);
    canvas->DrawArrays(VS_CanvasObjBuilder::kPoints, 3, 0, nullptr, nullptr);
    canvas->DrawElements(VS_CanvasObjBuilder::kLines, 3, indices);
    EXPECT_TRUE(rowsWith(*canvas, kRed).empty());
    EXPECT_TRUE(rowsWith(*canvas, kBlue).empty());
}

TEST(VS_PickingCanvas, VerticesFarOutsideOrNotANumberStayOutside) {
    auto canvas = makeCanvas();
    const float huge = std::numeric_limits<float>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting such floats, or a NaN, to a 32-bit integer is undefined in C++, so they must be
    // bounded before they become pixel positions. Which pixels get filled is left open; only empty
    // and red may appear.
    const VS_Vec3 vertices[] = {{-huge, -huge, 0}, {huge, 5, 0}, {nan, nan, 0}, {3, huge, 0}};
    canvas->SetVertexArrayColor(vertices, 4, kRed);
    canvas->DrawArrays(VS_CanvasObjBuilder::kTriangleStrip, 4, 0, nullptr, nullptr);
    canvas->DrawArrays(VS_CanvasObjBuilder::kLineStrip, 4, 0, nullptr, nullptr);
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x) {
            const CM_ColorRGBA c = at(*canvas, x, y);
            EXPECT_TRUE(c == kEmpty || c == kRed);
        }
}

TEST(VS_PickingCanvas, FrameworksMakePickingCanvasesOfTheirByteOrder) {
    // CreatePickingCanvas relies on the installed maker, so this comes before either framework is
    // asked.
    VS_PickingCanvas::InstallMaker();
    VS_Canvas* redFirst = VS_Framework::GetCurrent().CreatePickingCanvas(8, 4);
    ASSERT_NE(redFirst, nullptr);
    EXPECT_FALSE(redFirst->IsBlueFirst());
    EXPECT_TRUE(redFirst->IsPickingCanvas());
    VS_Framework::GetCurrent().DestroyCanvas(redFirst);

    VS_Framework3D* framework = VS_Framework3D::Instance();
    ASSERT_NE(framework, nullptr);
    VS_Canvas* blueFirst = framework->CreatePickingCanvas(8, 4);
    ASSERT_NE(blueFirst, nullptr);
    EXPECT_TRUE(blueFirst->IsBlueFirst());
    // Each canvas goes back to the framework that created it.
    framework->DestroyCanvas(blueFirst);
    // The maker is set through a static call and would outlast this test, so it is taken out
    // again.
    VS_Framework::SetPickingCanvasMaker(nullptr);
}
