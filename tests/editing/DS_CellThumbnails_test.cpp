/*
 * Renders drawing thumbnails and media cells to small images and checks them pixel by pixel. The
 * drawing tests share a canvas that still holds the larger intermediate render after the call, so
 * the reduction can be recomputed from it and compared. The media tests link a level to a second
 * scene through the project's media manager, then ask for frames with and without something to
 * show. The base fixture also makes its project the current animation set while a test runs.
 */
#include "editing/DS_CellThumbnails.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/TB_Node.h"

#include "tests/scene/SquareLevelSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The highest byte is blue, so this is (0, 0, 255) when read back through Qt, and 0x0000ff in the
// tests below is red.
constexpr std::uint32_t kThumbBlue = 0xff0000u;  // 0xBBGGRR

// The truncated mean of each 3 x 3 block of a 32-bit image, channel by channel.
QImage ThreeByThreeMeans(const QImage& big) {
    // Whole-number division leaves out up to two columns or rows that do not fill a block.
    QImage small(big.width() / 3, big.height() / 3, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y) {
        std::uint8_t* out = small.scanLine(y);
        for (int x = 0; x < small.width(); ++x)
            for (int channel = 0; channel < 4; ++channel) {
                // Nine bytes add up to at most 2295, so the sum is kept in an int. Dividing
                // truncates: eight values of 255 and one 0 give 2040 / 9 = 226, not 227.
                int sum = 0;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx) sum += big.constScanLine(3 * y + dy)[4 * (3 * x + dx) + channel];
                out[4 * x + channel] = static_cast<std::uint8_t>(sum / 9);
            }
    }
    return small;
}

class CellThumbnailsTest : public ProjectTest {
protected:
    CellThumbnailsTest() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
    }
    // Clears the global pointer in the destructor body, which runs before the member project is
    // destroyed, so it never points at a dead object.
    ~CellThumbnailsTest() override { SetCurrentAnimationSet(nullptr); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    UT_UniqueId red;
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
};

TEST_F(CellThumbnailsTest, ADrawingThumbnailIsTheBoxReductionOfARenderThreeTimesAsLarge) {
    const AS_CameraLevelObj* camera = scene->GetCurrentCamera();
    // A quarter of the camera's width makes the square large enough to cover the middle of the
    // frame and small enough to leave the corners to the background. Without a usable camera 1000
    // is taken.
    const double half = camera != nullptr && camera->GetWidth() > 0.0 ? camera->GetWidth() / 4.0 : 1000.0;
    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, half);
    const QImage thumbnail = DS_RenderDrawingThumbnailImage(canvas, renderer, level->GetContentAtFrame(0), kThumbBlue,
                                                            64, 61, scene);
    ASSERT_EQ(thumbnail.size(), QSize(64, 61));
    const QImage& big = canvas.GetImage();
    // The canvas keeps the render made before the reduction: 64 * 3 by 61 * 3 pixels.
    ASSERT_EQ(big.size(), QSize(192, 183));
    // The middle of the 192 x 183 render, where the red square must lie.
    EXPECT_EQ(QColor(big.pixel(96, 91)).rgb(), QColor(255, 0, 0).rgb());  // the drawing shows
    EXPECT_EQ(QColor(big.pixel(1, 1)).rgb(), QColor(0, 0, 255).rgb());    // on the background
    const QImage expected = ThreeByThreeMeans(big);
    // Compared row by row over 64 pixels of 4 bytes, so padding at the end of a scan line plays no
    // part. The match must be exact, rounding included.
    for (int y = 0; y < 61; ++y)
        ASSERT_EQ(std::memcmp(thumbnail.constScanLine(y), expected.constScanLine(y), 64 * 4), 0) << "row " << y;
}

TEST_F(CellThumbnailsTest, WithoutAnyDrawingTheThumbnailIsTheBackground) {
    const QImage thumbnail = DS_RenderDrawingThumbnailImage(canvas, renderer, nullptr, 0x00ff00u, 50, 50, scene);
    ASSERT_EQ(thumbnail.size(), QSize(50, 50));
    EXPECT_EQ(thumbnail.pixel(0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(thumbnail.pixel(49, 49), qRgba(0, 255, 0, 255));
    // A width of zero gives a null image instead of an empty picture.
    EXPECT_TRUE(DS_RenderDrawingThumbnailImage(canvas, renderer, nullptr, 0, 0, 5, scene).isNull());
}

// A media-link level showing a scene medium from frame 0, and that scene.
class MediaCellPictureTest : public CellThumbnailsTest {
protected:
    // The node is registered before its medium is requested, and the medium gets its scene before
    // the level's cells refer to it.
    MediaCellPictureTest() {
        level->SetMediaManager(project.GetMediaManager());
        project.GetMediaManager()->RegisterTemplateNode(&node);
        media = project.GetMediaManager()->GetOrCreateForTemplate(node);
        auto owned = std::make_unique<CDopeSheetObj>();
        owned->Init(1, u"Template", nullptr);
        // Kept because the unique_ptr is moved into the medium below; the scene itself stays at
        // the same address.
        mediaScene = owned.get();
        AddSquareLevel(*mediaScene, red, 10.0, 4);
        media->SetScene(std::move(owned));
        // The cells cover four frames from frame 0, so frames 1 and 2 have a medium and frame 9
        // has none.
        level->SetMediaCells(media, 0, 0, 4);
    }
    // The level is released while the project, whose media manager it was given, still exists.
    ~MediaCellPictureTest() override { level.reset(); }

    // A wrong size counts as a failure too, so a true result means exactly 50 x 50 pixels of one
    // colour.
    static bool IsPlainSquare(const QImage& image, QRgb color) {
        if (image.size() != QSize(50, 50)) return false;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (image.pixel(x, y) != color) return false;
        return true;
    }

    TB_Node node{UT_UniqueId(0x10u, 0x1u), u"Walk", u"Global/Walk", true};
    std::unique_ptr<AS_MediaLinkLevelObj> level = AS_MediaLinkLevelObj::CreateWithNewContent(u"Crowd", 2001);
    AS_MediaObj* media = nullptr;
    CDopeSheetObj* mediaScene = nullptr;
};

TEST_F(MediaCellPictureTest, WithoutACameraOrASegmentTheCellIsAPlainSquareOfTheBackground) {
    // The first check below relies on this: frame 1 has a medium, and the missing camera alone
    // must lead to the plain square.
    ASSERT_EQ(mediaScene->GetDefaultCamera(), nullptr);
    EXPECT_TRUE(IsPlainSquare(DS_RenderMediaCellImage(level.get(), 1, kThumbBlue), qRgba(0, 0, 255, 255)));
    EXPECT_TRUE(IsPlainSquare(DS_RenderMediaCellImage(level.get(), 9, 0x0000ffu), qRgba(255, 0, 0, 255)));
    EXPECT_TRUE(IsPlainSquare(DS_RenderMediaCellImage(nullptr, 0, 0x0000ffu), qRgba(255, 0, 0, 255)));
}

TEST_F(MediaCellPictureTest, TheMediumsCameraSizeAndCurrentCameraAreRestored) {
    mediaScene->EnsureDefaultCamera(640.0, 480.0);
    // Starts with a default camera but no current one. Rendering may switch both for a while, and
    // afterwards null must be back, not the default camera.
    mediaScene->SetCurrentCamera(nullptr);
    const QImage picture = DS_RenderMediaCellImage(level.get(), 2, kThumbBlue);
    EXPECT_EQ(picture.size(), QSize(50, 50));
    EXPECT_FALSE(IsPlainSquare(picture, qRgba(0, 0, 255, 255)));  // the medium's frame shows
    EXPECT_EQ(mediaScene->GetCurrentCamera(), nullptr);
    // Compared exactly: the old size must be put back as it was, not scaled back from the 50 x 50
    // picture.
    EXPECT_EQ(mediaScene->GetDefaultCamera()->GetWidth(), 640.0);
    EXPECT_EQ(mediaScene->GetDefaultCamera()->GetHeight(), 480.0);
}

}  // namespace
