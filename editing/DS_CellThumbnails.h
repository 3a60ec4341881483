#pragma once
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <cstdint>

class AS_MediaLinkLevelObj;
class CDopeSheetObj;
class GR_DrawingObj;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// The small pictures of the exposure sheet, rendered off-screen by the software renderer.
// Colours are given as 0xBBGGRR and used opaque.

// A width x height picture of the drawing in the scene (its palettes): rendered three times
// as large on the canvas, then box-reduced. A null image when the canvas cannot be sized.
[[nodiscard]] QImage DS_RenderDrawingThumbnailImage(SR_BitMapCanvasQImage& canvas, SR_BitMapRenderer& renderer,
                                                    const GR_DrawingObj* drawing, std::uint32_t background,
                                                    std::int32_t width, std::int32_t height,
                                                    const CDopeSheetObj* scene);
// The same into target (needs the GUI application).
void DS_RenderDrawingThumbnail(QPixmap& target, SR_BitMapCanvasQImage& canvas, SR_BitMapRenderer& renderer,
                               const GR_DrawingObj* drawing, std::uint32_t background, std::int32_t width,
                               std::int32_t height, const CDopeSheetObj* scene);

// The 50 x 50 picture of a media-link cell: the frame of the medium's scene that the cell
// shows, through that scene's camera at a 50 x 50 field. A plain square of the background
// colour without a segment at the frame, without a loadable scene or without a camera. The
// camera's size and the scene's current camera are left as they were.
[[nodiscard]] QImage DS_RenderMediaCellImage(AS_MediaLinkLevelObj* level, std::int32_t frame,
                                             std::uint32_t background);
[[nodiscard]] QPixmap DS_RenderMediaCellPicture(AS_MediaLinkLevelObj* level, std::int32_t frame,
                                                std::uint32_t background);
