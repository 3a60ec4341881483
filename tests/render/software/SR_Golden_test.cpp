// Fixture drawings rendered at 256 x 256 and compared with the committed pictures in
// data/golden. Setting PV_UPDATE_GOLDEN=1 writes the pictures anew instead.
#include "tests/render/software/SR_RendererFixture.h"

#include "render/software/SR_CoverageCell.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace sr_test;

namespace {

constexpr int kSize = 256;
constexpr int kTolerance = 1;  // levels per channel, for floating-point differences between builds

std::string GoldenPath(const char* name) { return std::string(PV_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

// Solid fills with a hole, translucent fills, hairlines and thick lines of several colours.
void DrawSolids(RendererFixture& f) {
    const UT_UniqueId red = f.AddSolid(kRed);
    const UT_UniqueId blue = f.AddSolid(kBlue);
    const UT_UniqueId green = f.AddSolid(CM_ColorRGBA(40, 160, 60, 255));
    const UT_UniqueId half = f.AddSolid(CM_ColorRGBA(250, 200, 0, 128));
    const UT_UniqueId black = f.AddSolid(CM_ColorRGBA(0, 0, 0, 255));
    GR_Layer& back = f.Track(f.NewLayer());
    f.Rect(back, -110, -110, 10, 10, &blue);
    f.Rect(back, -80, -80, -20, -20, nullptr);  // a hole
    f.Polygon(back, {{-20, 100}, {-100, 40}, {-60, 20}, {-10, 60}}, &green, GR_LineStyle(3, black, 0.0f));
    GR_Layer& front = f.Track(f.NewLayer());
    f.Polygon(front, {{0, -100}, {110, -30}, {30, 90}, {-40, 30}}, &half, GR_LineStyle(4, red, 3.0f));
    f.Line(front, {-120, 115}, {120, -125}, GR_LineStyle(4, black, 1.5f));
    f.Line(front, {-120, -120}, {120, 120}, GR_LineStyle(3, red, 0.0f));
}

// Linear and radial gradients, each at least 256 pixels long.
void DrawGradients(RendererFixture& f) {
    const UT_UniqueId linear = f.AddGradient(CM_Color::kLinear, {{0.0, kRed}, {1.0, kBlue}});
    const UT_UniqueId multiple = f.AddGradient(
        CM_Color::kLinear, {{0.0, kWhite}, {0.3, CM_ColorRGBA(255, 200, 0, 255)}, {0.6, kGreen}, {1.0, CM_ColorRGBA(0, 0, 0, 255)}});
    const UT_UniqueId radial = f.AddGradient(CM_Color::kRadial, {{0.0, CM_ColorRGBA(255, 255, 0, 255)}, {1.0, CM_ColorRGBA(120, 0, 160, 255)}});
    GR_Layer& layer = f.Track(f.NewLayer());
    const GR_Matrix2d across(256, 0, 0, 256, -128, 0);
    f.Rect(layer, -128, 64, 128, 128, &linear, {}, &across);
    const GR_Matrix2d diagonal(200, 200, -200, 200, -128, -50);
    f.Rect(layer, -128, -10, 128, 60, &multiple, {}, &diagonal);
    const GR_Matrix2d circle(300, 0, 0, 300, 0, -128);
    f.Rect(layer, -128, -128, 128, -14, &radial, {}, &circle);
}

// A mask over translucent content, and a flattened translucent group.
void DrawMasksAndGroups(RendererFixture& f) {
    const UT_UniqueId red = f.AddSolid(CM_ColorRGBA(220, 30, 30, 160));
    const UT_UniqueId blue = f.AddSolid(CM_ColorRGBA(30, 60, 220, 160));
    const UT_UniqueId grey = f.AddSolid(CM_ColorRGBA(90, 90, 90, 255));
    GR_Layer& backdrop = f.NewLayer();
    f.Rect(backdrop, -128, -128, 128, -60, &grey);
    GR_Layer& mask = f.NewLayer();
    f.Polygon(mask, {{0, -110}, {100, 0}, {0, 110}, {-100, 0}}, &grey);
    GR_Layer& masked = f.NewLayer();
    f.Rect(masked, -128, -30, 128, 30, &red);
    f.Rect(masked, -30, -128, 30, 128, &blue);
    GR_Layer& group1 = f.NewLayer();
    f.Rect(group1, -120, -120, -20, -20, &red);
    GR_Layer& group2 = f.NewLayer();
    f.Rect(group2, -70, -90, 30, 10, &blue);
    f.renderer.RenderLayer(f.ops, &backdrop);
    f.renderer.BeginMask(false);
    f.renderer.RenderLayer(f.ops, &mask);
    f.renderer.EndMaskDefinition();
    f.renderer.RenderLayer(f.ops, &masked);
    f.renderer.PopMask();
    f.renderer.BeginObjectMask(f.ops);
    f.renderer.RenderLayer(f.ops, &group1);
    f.renderer.RenderLayer(f.ops, &group2);
    f.renderer.EndObjectMask(f.ops);
}

// The largest difference of any channel between the pictures, 256 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

}  // namespace

TEST(SR_Golden, FixtureDrawingsMatchTheirPictures) {
    struct Case {
        const char* name;
        bool renderAll;  // every tracked layer, or the drawing function renders itself
        std::function<void(RendererFixture&)> draw;
    };
    const Case cases[] = {
        {"solids", true, DrawSolids},
        {"gradients", true, DrawGradients},
        {"masks_and_groups", false, DrawMasksAndGroups},
    };
    const bool update = std::getenv("PV_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        RendererFixture f(kSize, kSize);
        QImage image;
        if (c.renderAll) {
            c.draw(f);
            image = f.RenderAll();
        } else {
            f.Begin();
            c.draw(f);
            image = f.Finish();
        }
        image = image.convertToFormat(QImage::Format_RGB32);
        const QString path = QString::fromStdString(GoldenPath(c.name));
        if (update) {
            EXPECT_TRUE(image.save(path, "PNG")) << c.name;
            continue;
        }
        const QImage golden(path);
        ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
        EXPECT_LE(LargestDifference(image, golden.convertToFormat(QImage::Format_RGB32)), kTolerance) << c.name;
    }
}
