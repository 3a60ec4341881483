/*
 * Builds small trees of layers, paints them into a 20 x 20 white picture and checks single pixels
 * to pin down which layer or line shows where. Helpers make the polygons, lines and fill layers,
 * and Paint drives a tree through preparation and one pass per row. The tests cover the order of
 * lines and fills, masks, the skipping of hidden layers, painting without antialiasing and
 * flattened groups. Sample pixels are chosen well inside shapes where an exact colour is expected,
 * and blended colours are compared with a tolerance.
 */
#include "render/software/SR_DrawingLayer.h"
#include "render/software/SR_FlattenLayer.h"
#include "render/software/SR_LayerContainer.h"
#include "render/software/SR_StencilLayer.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_ScanlineContext.h"

#include "tests/render/software/SR_RasterTestHelpers.h"

#include <QtGui/QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using sr_test::MakePolygon;

namespace {

constexpr int kSize = 20;

const SR_Color kRed = SR_Color::Opaque(255, 0, 0);
const SR_Color kBlue = SR_Color::Opaque(0, 0, 255);
const SR_Color kGreen = SR_Color::Opaque(0, 255, 0);

// The tree painted into a white kSize x kSize picture.
QImage Paint(SR_LayerContainer& root, bool antialias = true, bool fragments = true) {
    SR_BitMapCanvasQImage canvas;
    EXPECT_TRUE(canvas.SetSize(kSize, kSize, 32));
    canvas.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    (void)canvas.BeginFrame(true, true, false);
    SR_RenderOptions options;
    // The tree is prepared once, against the canvas and options it will be painted with, before
    // its first row is painted.
    root.Prepare(canvas, options);
    SR_FragmentPool pool(kSize);
    SR_ScanlineContext context(kSize, 0, fragments, antialias, fragments ? &pool : nullptr);
    for (int y = 0; y < kSize; ++y) {
        // One context serves all rows, so each row resets it, lets the tree paint into it and then
        // writes it to the canvas, in that order.
        context.ResetRow(y);
        root.PaintRow(context);
        canvas.WriteRow(options, y, context);
    }
    // The deep copy keeps the returned picture independent of the canvas, which is destroyed on
    // return.
    return canvas.GetImage().copy();
}

std::unique_ptr<SR_Polygon> Rect(float x0, float y0, float x1, float y1, SR_Color color = kRed) {
    return MakePolygon({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, color);
}

std::unique_ptr<SR_DrawingLayer> FillLayer(std::unique_ptr<SR_Polygon> fill) {
    auto layer = std::make_unique<SR_DrawingLayer>();
    layer->AddFill(std::move(fill));
    return layer;
}

// A straight line of the half width from a to b in its own group of the colour.
void AddLine(SR_DrawingLayer& layer, SR_Color color, SR_Polygon::Point a, SR_Polygon::Point b, float halfWidth = 1.5f) {
    // Colour channels run from 0 to 255 but alpha from 0 to 1, hence the scaling at the call.
    // Rounding matters for alpha: 0.5 becomes 127.5 and then 128.
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v)); };
    const std::uint32_t key = SR_DrawingLayer::ColorKey(byte(color.red), byte(color.green), byte(color.blue),
                                                        byte(color.alpha * 255.0f));
    // Lines of an equal key end up in the same group. The key is built from the plain colour,
    // while the group stores the premultiplied one, so callers must pass a colour that is not yet
    // premultiplied.
    SR_DrawingLayer::LineGroup& group = layer.FindOrAddLineGroup(key);
    group.color = color.Premultiplied();
    auto line = std::make_unique<SR_PolyLine>(halfWidth, nullptr);
    line->AddPoint(a);
    line->AddPoint(b);
    group.lines.push_back(std::move(line));
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Compares each channel on its own and leaves alpha out.
bool Near(const QColor& a, const QColor& b, int tolerance = 1) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// A layer that counts the rows it was asked to paint.
class CountingLayer : public SR_Layer {
public:
    void AddCoverage(SR_RowMask& /*mask*/, SR_ScanlineContext& /*context*/) override {}
    // Paints nothing, so the count is the layer's only effect and the picture is unaffected by it.
    void PaintRow(SR_ScanlineContext& /*context*/) override { ++rows; }
    void Prepare(const SR_BitMapCanvas& /*canvas*/, const SR_RenderOptions& /*options*/) override {}
    int rows = 0;
};

}  // namespace

TEST(SR_Layers, OfTwoCrossingOpaqueLinesTheSmallerColourKeyIsInFrontWhicheverComesFirst) {
    for (bool redFirst : {true, false}) {
        SR_LayerContainer root;
        auto layer = std::make_unique<SR_DrawingLayer>();
        if (redFirst) AddLine(*layer, kRed, {2, 10}, {18, 10});
        AddLine(*layer, kBlue, {10, 2}, {10, 18});
        if (!redFirst) AddLine(*layer, kRed, {2, 10}, {18, 10});
        root.AddLayer(std::move(layer));
        const QImage image = Paint(root);
        // With a half width of 1.5 the lines cover 8.5 to 11.5 across their direction, so pixel
        // 10, 9 lies wholly inside both. Pixel 9, 4 lies inside the blue line alone and proves
        // that it was painted.
        EXPECT_EQ(At(image, 10, 9), QColor(255, 0, 0)) << redFirst;
        EXPECT_EQ(At(image, 9, 4), QColor(0, 0, 255)) << redFirst;
    }
}

TEST(SR_Layers, TwoCrossingLinesOfOneTranslucentColourShowOneEvenTone) {
    SR_LayerContainer root;
    auto layer = std::make_unique<SR_DrawingLayer>();
    const SR_Color half{255, 0, 0, 0.5f};  // blue
    AddLine(*layer, half, {2, 10}, {18, 10});
    AddLine(*layer, half, {10, 2}, {10, 18});
    root.AddLayer(std::move(layer));
    const QImage image = Paint(root);
    const QColor single = At(image, 4, 9);
    // Half blue over white leaves about 127 in red and green. Were the two lines blended one after
    // the other, the crossing would drop to about 63, so the equal tones below show that their
    // coverage is joined before blending.
    EXPECT_TRUE(Near(single, QColor(127, 127, 255), 2)) << single.name().toStdString();
    EXPECT_EQ(At(image, 9, 9), single);
    EXPECT_EQ(At(image, 10, 10), single);
}

TEST(SR_Layers, LinesAreInFrontOfTheFillsOfTheirLayer) {
    SR_LayerContainer root;
    auto layer = FillLayer(Rect(0, 0, 20, 20, kGreen));
    AddLine(*layer, kRed, {2, 10}, {18, 10});
    root.AddLayer(std::move(layer));
    const QImage image = Paint(root);
    EXPECT_EQ(At(image, 10, 9), QColor(255, 0, 0));
    EXPECT_EQ(At(image, 10, 3), QColor(0, 255, 0));
}

TEST(SR_Layers, MasksShowTheirContentOnlyInsideEveryDefinition) {
    struct Case {
        const char* name;
        // builds the tree under a green full-picture content
        std::function<void(SR_LayerContainer&)> build;
        std::vector<std::pair<QPoint, bool>> shown;  // where the green content shows
    };
    // A function rather than one layer, since each tree takes ownership of its content and needs
    // its own.
    auto content = [] { return FillLayer(Rect(0, 0, kSize, kSize, kGreen)); };
    const std::vector<Case> cases = {
        {"a definition covering rows 0 to 9 only hides rows 10 on",
         [&](SR_LayerContainer& root) {
             auto mask = std::make_unique<SR_StencilLayer>();
             mask->AddLayer(FillLayer(Rect(0, 0, kSize, 10)));
             // Divides the mask's children: layers added before this call define the visible area,
             // and layers added after it are the content being clipped.
             mask->EndDefinition();
             mask->AddLayer(content());
             root.AddLayer(std::move(mask));
         },
         {{QPoint(5, 4), true}, {QPoint(5, 15), false}}},
        {"a mask nested in another shows the intersection",
         [&](SR_LayerContainer& root) {
             // The inner definition admits columns from 10 on and the outer one rows 0 to 9, so
             // only the upper right quarter may show. The four sample points take one pixel from
             // each quarter.
             auto inner = std::make_unique<SR_StencilLayer>();
             inner->AddLayer(FillLayer(Rect(10, 0, kSize, kSize)));
             inner->EndDefinition();
             inner->AddLayer(content());
             auto outer = std::make_unique<SR_StencilLayer>();
             outer->AddLayer(FillLayer(Rect(0, 0, kSize, 10)));
             outer->EndDefinition();
             outer->AddLayer(std::move(inner));
             root.AddLayer(std::move(outer));
         },
         {{QPoint(15, 4), true}, {QPoint(4, 4), false}, {QPoint(15, 15), false}, {QPoint(4, 15), false}}},
        {"a definition of lines only hides everything",
         [&](SR_LayerContainer& root) {
             auto lines = std::make_unique<SR_DrawingLayer>();
             // The line covers rows 6 to 13, yet the sample at 10, 10 is expected to stay white:
             // lines add nothing to a mask's definition, which is therefore empty.
             AddLine(*lines, kRed, {0, 10}, {20, 10}, 4.0f);
             auto mask = std::make_unique<SR_StencilLayer>();
             mask->AddLayer(std::move(lines));
             mask->EndDefinition();
             mask->AddLayer(content());
             root.AddLayer(std::move(mask));
         },
         {{QPoint(10, 10), false}, {QPoint(3, 3), false}}},
    };
    for (const Case& c : cases) {
        SR_LayerContainer root;
        c.build(root);
        const QImage image = Paint(root);
        for (const auto& [p, shown] : c.shown)
            EXPECT_EQ(At(image, p.x(), p.y()), shown ? QColor(0, 255, 0) : QColor(255, 255, 255))
                << c.name << " at " << p.x() << ", " << p.y();
    }
}

TEST(SR_Layers, AnOpaqueFullPictureFillAddedLastHidesAndSparesEveryEarlierLayer) {
    SR_LayerContainer root;
    auto counting = std::make_unique<CountingLayer>();
    // The plain pointer is taken before ownership moves into the tree and stays usable only while
    // root is alive.
    CountingLayer* behind = counting.get();
    root.AddLayer(std::move(counting));
    root.AddLayer(FillLayer(Rect(0, 0, 5, 5, kBlue)));
    // The fill reaches one unit past every edge, so border pixels are fully covered too.
    root.AddLayer(FillLayer(Rect(-1, -1, kSize + 1, kSize + 1, kRed)));
    const QImage image = Paint(root);
    EXPECT_EQ(At(image, 2, 2), QColor(255, 0, 0));
    // The picture alone could not show this, as a hidden layer that was painted needlessly would
    // look the same. Zero means that none of the 20 rows reached it.
    EXPECT_EQ(behind->rows, 0);
}

TEST(SR_Layers, WithoutAntialiasingAPixelIsPaintedFromHalfCoverageOn) {
    // pixel column 2 is covered 40 %, column 5 50 %
    SR_LayerContainer root;
    root.AddLayer(FillLayer(Rect(2.6f, 0, 3, kSize)));
    root.AddLayer(FillLayer(Rect(5.5f, 0, 6, kSize)));
    const QImage image = Paint(root, false);
    // Coverage of 0.4 is below the threshold and leaves the background, while exactly 0.5 counts
    // as painted in full.
    EXPECT_EQ(At(image, 2, 10), QColor(255, 255, 255));
    EXPECT_EQ(At(image, 5, 10), QColor(255, 0, 0));
    const QImage smooth = Paint(root, true);
    // coverage counts sixteenths of the pixel's width
    EXPECT_TRUE(Near(At(smooth, 2, 10), QColor(255, 153, 153), 255 / 16)) << At(smooth, 2, 10).name().toStdString();
}

TEST(SR_Layers, AFlattenedGroupBlendsWithTheBackgroundOnceTheFrontMemberWinning) {
    SR_LayerContainer root;
    auto group = std::make_unique<SR_FlattenLayer>();
    // The braces list blue first, so this back member is half red and the next one half blue. They
    // share columns 8 to 11.
    group->AddLayer(FillLayer(Rect(0, 0, 12, kSize, SR_Color{0, 0, 255, 0.5f}.Premultiplied())));
    group->AddLayer(FillLayer(Rect(8, 0, kSize, kSize, SR_Color{255, 0, 0, 0.5f}.Premultiplied())));
    root.AddLayer(std::move(group));
    const QImage image = Paint(root);
    const QColor onlyBack = At(image, 3, 5);
    const QColor onlyFront = At(image, 16, 5);
    EXPECT_TRUE(Near(onlyBack, QColor(255, 127, 127), 2)) << onlyBack.name().toStdString();
    EXPECT_TRUE(Near(onlyFront, QColor(127, 127, 255), 2)) << onlyFront.name().toStdString();
    // Within the shared columns the front member replaces the back one. Blending both in turn
    // would give about 127, 63, 191 instead of 127, 127, 255.
    EXPECT_EQ(At(image, 10, 5), onlyFront);
}
