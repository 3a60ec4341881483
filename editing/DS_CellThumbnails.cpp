/*
 * Renders small pictures for exposure sheet cells off-screen, by two separate paths. A drawing is
 * rendered enlarged on a canvas and renderer lent by the caller, then reduced into a new image. A
 * media-link cell is followed from level to segment, medium, scene and camera, and that scene's
 * frame is rendered at final size on a canvas local to the call. The pixmap functions only convert
 * the result of the image functions.
 */
#include "editing/DS_CellThumbnails.h"

#include "render/views/MMX_RenderDrawingToCanvas.h"
#include "render/views/MMX_RenderMediaFrame.h"
#include "render/views/MMX_SceneFrameRenderer.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_MediaSegment.h"
#include "scene/CDopeSheetObj.h"

#include "bitmap/BM_BoxScaling.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

namespace {

// Used both to enlarge the canvas and to reduce it; the two have to agree for the result to come
// out at width by height.
constexpr std::int32_t kThumbnailSupersampling = 3;
constexpr std::int32_t kMediaCellSize = 50;

// Red is the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33. Bits above the lowest
// 24 are ignored.
CM_ColorRGBA opaqueColorOf(std::uint32_t bgr) {
    return CM_ColorRGBA(static_cast<std::uint8_t>(bgr), static_cast<std::uint8_t>(bgr >> 8),
                        static_cast<std::uint8_t>(bgr >> 16), 255);
}

QImage plainSquareOf(std::uint32_t bgr) {
    QImage image(kMediaCellSize, kMediaCellSize, QImage::Format_ARGB32);
    const CM_ColorRGBA color = opaqueColorOf(bgr);
    image.fill(QColor(color.r, color.g, color.b, 255));
    return image;
}

}  // namespace

// An 80 x 60 request renders at 240 x 180, and each 3 x 3 block becomes one pixel. The caller's
// canvas keeps the enlarged size and picture afterwards, so one canvas can serve many thumbnails
// in turn.
QImage DS_RenderDrawingThumbnailImage(SR_BitMapCanvasQImage& canvas, SR_BitMapRenderer& renderer,
                                      const GR_DrawingObj* drawing, std::uint32_t background, std::int32_t width,
                                      std::int32_t height, const CDopeSheetObj* scene) {
    if (width <= 0 || height <= 0) return {};
    const std::int32_t bigWidth = width * kThumbnailSupersampling;
    const std::int32_t bigHeight = height * kThumbnailSupersampling;
    if (!canvas.SetSize(bigWidth, bigHeight, 32)) return {};
    canvas.SetViewport(0, 0, bigWidth, bigHeight);
    (void)MMX_RenderDrawingToCanvas(drawing, scene, canvas, opaqueColorOf(background), &renderer, true, true);
    const QImage& big = canvas.GetImage();
    // A view of the canvas's own pixels, not a copy, so the canvas must not be resized or redrawn
    // before the reduction. The cast is needed for the map's writable pointer; the map serves only
    // as the source.
    const BM_PixelMap<BM_PixelBgra32> source(const_cast<std::uint8_t*>(big.constBits()), bigWidth, bigHeight,
                                             static_cast<std::int32_t>(big.bytesPerLine()), false);
    QImage small(width, height, QImage::Format_ARGB32);
    BM_PixelMap<BM_PixelBgra32> reduced(small.bits(), width, height, static_cast<std::int32_t>(small.bytesPerLine()),
                                        false);
    // The new QImage starts with uninitialised pixels, so on failure a null image is returned
    // instead of it.
    if (!BM_BoxReduce(source, kThumbnailSupersampling, kThumbnailSupersampling, reduced, width, height)) return {};
    return small;
}

void DS_RenderDrawingThumbnail(QPixmap& target, SR_BitMapCanvasQImage& canvas, SR_BitMapRenderer& renderer,
                               const GR_DrawingObj* drawing, std::uint32_t background, std::int32_t width,
                               std::int32_t height, const CDopeSheetObj* scene) {
    // A failed rendering replaces the earlier picture in target with a null pixmap.
    target = QPixmap::fromImage(
        DS_RenderDrawingThumbnailImage(canvas, renderer, drawing, background, width, height, scene));
}

QImage DS_RenderMediaCellImage(AS_MediaLinkLevelObj* level, std::int32_t frame, std::uint32_t background) {
    // Each step passes null on, so the one test of scene covers them all, and segment is known to
    // be non-null further down.
    const AS_MediaSegment* segment = level != nullptr ? level->FindSegmentAt(frame) : nullptr;
    AS_MediaObj* media = segment != nullptr ? segment->GetMedia() : nullptr;
    CDopeSheetObj* scene = media != nullptr ? media->EnsureLoaded() : nullptr;
    if (scene == nullptr) return plainSquareOf(background);
    AS_CameraLevelObj* camera = scene->GetCurrentCamera() != nullptr ? scene->GetCurrentCamera()
                                                                     : scene->GetDefaultCamera();
    if (camera == nullptr) return plainSquareOf(background);

    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    MMX_SceneFrameRenderer frames;
    // Has to be a named object that lives past RenderFrame: an unnamed temporary would end before
    // anything is rendered.
    const MMX_CameraSizeScope cameraScope(*scene, *camera, kMediaCellSize, kMediaCellSize);
    if (!frames.Setup(true, kMediaCellSize, kMediaCellSize, &canvas, nullptr, &renderer, 32))
        return plainSquareOf(background);
    frames.SetScene(scene);
    canvas.SetBackgroundColor(opaqueColorOf(background));
    // Converts the sheet's frame to the medium's own frame, which is what the renderer needs.
    frames.RenderFrame(segment->MediaFrameOf(frame));
    // The deep copy gives the result its own pixels, as the local canvas is destroyed on return.
    return canvas.GetImage().copy();
}

QPixmap DS_RenderMediaCellPicture(AS_MediaLinkLevelObj* level, std::int32_t frame, std::uint32_t background) {
    return QPixmap::fromImage(DS_RenderMediaCellImage(level, frame, background));
}
