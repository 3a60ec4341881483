// Fixture drawings rendered at 256 x 256 and compared with the committed pictures in
// data/golden. Setting PV_UPDATE_GOLDEN=1 writes the pictures anew instead.
#include "tests/render/software/SR_GoldenDrawings.h"
#include "tests/render/software/SR_RendererFixture.h"

#include "render/software/SR_CoverageCell.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

using namespace sr_test;

namespace {

constexpr int kGoldenSize = 256;
constexpr int kTolerance = 1;  // levels per channel, for floating-point differences between builds

std::string GoldenPath(const char* name) { return std::string(PV_TEST_DATA_DIR) + "/golden/" + name + ".png"; }

// A mask over translucent content, and a flattened translucent group.
void DrawMasksAndGroups(RendererFixture& f) {
    const UT_UniqueId red = f.AddSolid(CM_ColorRGBA(220, 30, 30, 160));
    const UT_UniqueId blue = f.AddSolid(CM_ColorRGBA(30, 60, 220, 160));
    const UT_UniqueId grey = f.AddSolid(CM_ColorRGBA(90, 90, 90, 255));
    // These layers are not passed to Track, because their order relative to the mask and group
    // calls matters. The function renders each one itself, which is why its case below has
    // renderAll set to false.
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
    // Layers rendered before EndMaskDefinition form the mask, and those after it, up to PopMask,
    // are its content. The backdrop is rendered before BeginMask and so stays unclipped.
    f.renderer.BeginMask(false);
    f.renderer.RenderLayer(f.ops, &mask);
    f.renderer.EndMaskDefinition();
    f.renderer.RenderLayer(f.ops, &masked);
    f.renderer.PopMask();
    // The two members overlap from -70 to -20 across and from -90 to -20 down, so the picture
    // shows how the group treats translucent colours on top of each other.
    f.renderer.BeginObjectMask(f.ops);
    f.renderer.RenderLayer(f.ops, &group1);
    f.renderer.RenderLayer(f.ops, &group2);
    f.renderer.EndObjectMask(f.ops);
}

// The largest difference of any channel between the pictures, 256 when their sizes differ.
int LargestDifference(const QImage& a, const QImage& b) {
    // A channel can differ by 255 at most, so 256 fails whatever the tolerance. The early return
    // also keeps the loops from reading outside the smaller picture.
    if (a.size() != b.size()) return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The maximum is taken, not a sum: a pixel off by one in all three channels still
            // counts as 1 and passes. Alpha is not compared.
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
    // Only the presence of the variable counts, so a value of 0 also switches to writing.
    const bool update = std::getenv("PV_UPDATE_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        // A fresh fixture for each case keeps layers and colours from carrying over.
        RendererFixture f(kGoldenSize, kGoldenSize);
        QImage image;
        if (c.renderAll) {
            c.draw(f);
            image = f.RenderAll();
        } else {
            f.Begin();
            c.draw(f);
            image = f.Finish();
        }
        // Converted before both saving and comparing, so that the two modes work on the same
        // opaque pixel format.
        image = image.convertToFormat(QImage::Format_RGB32);
        const QString path = QString::fromStdString(GoldenPath(c.name));
        if (update) {
            EXPECT_TRUE(image.save(path, "PNG")) << c.name;
            continue;
        }
        const QImage golden(path);
        // A missing picture ends the whole test here, leaving later cases unchecked, whereas a
        // mismatch or a failed save lets the loop go on.
        ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
        EXPECT_LE(LargestDifference(image, golden.convertToFormat(QImage::Format_RGB32)), kTolerance) << c.name;
    }
}
