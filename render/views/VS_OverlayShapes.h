#pragma once
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"
#include "platform/UT_DoubleRect.h"

#include <cstdint>

class GR_BoundingBox;
class GR_GraphicOps;
class VS_CanvasObjBuilder;

// The shapes tools, manipulators and views draw their feedback with: handles of a fixed size
// in screen pixels at a scene point, lines, rectangles and frames, circles, rings and discs
// in a plane, and a cross through the world origin, with the conversions between pixel sizes
// and scene quantities that the same callers use for hit areas and tolerances. They draw
// through a primitive builder (the canvas bound to the rendering context, or a display object
// being recorded). Colours are four bytes, red first.
//
// Plane circles: for a centre c, a radius r and an axis n, the point at angle t is
// c + r (cos t e1 + sin t e2) with e1 = (nz, nx, ny) and e2 = (ny, nz, nx); for the coordinate
// axes this is the circle in the plane perpendicular to the axis, from +x towards +y for the
// z axis. Other axes are used as given, neither normalised nor made perpendicular.
// The ring and disc shapes take an exponent b: 2^b points a quarter turn (none for b < 0),
// from angle 0 in steps of 90 / 2^b degrees.

// ---- Screen-space handles: drawn on the canvas of the context, in pixels around the screen
// position of the scene point (taken through the canvas's model-view), so that they keep
// their size at every zoom. The context's model matrix is the screen-to-world matrix while
// they draw and the canvas's model-view again afterwards. In picking mode both colours are
// the context's draw colour of colour id 0.

// A filled and outlined square of size pixels turned by angle degrees about its centre.
void VS_DrawRotatedHandle(GR_GraphicOps& context, const VS_Vec3& point, double angleDegrees, CM_ColorRGBA outline,
                          CM_ColorRGBA fill, std::int32_t size);
// A round handle: the filled and outlined octagon inscribed in the square of size pixels.
void VS_DrawSquareHandle(GR_GraphicOps& context, const VS_Vec3& point, CM_ColorRGBA outline, CM_ColorRGBA fill,
                         std::int32_t size);
// The rectangle at z 0: with fill, the fill colour and the line width are set and a fan is
// drawn; with outline, a closed line strip in the outline colour (the line width untouched).
// Colours are not transformed, only replaced in picking mode.
void VS_DrawRect(GR_GraphicOps& context, VS_CanvasObjBuilder& builder, const UT_DoubleRect& rect, bool fill,
                 CM_ColorRGBA fillColor, bool outline, CM_ColorRGBA outlineColor, std::int32_t lineWidth);

// ---- Lines and markers in the builder's current coordinates.

// A line strip p0-p1 in the colour passed through the context's colour transform.
void VS_DrawLine(GR_GraphicOps& context, VS_CanvasObjBuilder& builder, const VS_Vec3& p0, const VS_Vec3& p1,
                 CM_ColorRGBA color);
// A horizontal and a vertical line across the context's viewport through the world origin's
// screen position, in the transformed colour, on the context's canvas.
void VS_DrawOriginCross(GR_GraphicOps& context, CM_ColorRGBA color);
// A w x h rectangle centred on c, at c.z, as one triangle strip (no colour set).
void VS_DrawFilledRect(VS_CanvasObjBuilder& builder, const VS_Vec3& center, float width, float height);
// A frame of thickness t centred on the edges of the w x h rectangle around c, one closed
// strip of ten vertices; a frame thicker than the rectangle is wide or high becomes the
// filled outer rectangle of (w + t) x (h + t).
void VS_DrawRectFrame(VS_CanvasObjBuilder& builder, const VS_Vec3& center, float width, float height,
                      float thickness);
// A closed line strip through the plane circle: 2^(detail + 2) points for detail clamped to
// 2 .. 8 (16 up to 1024), taken from one table of 1024 angles.
void VS_DrawCircle(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                   std::int32_t detail);
// A ring of the width centred on the radius: a strip that alternates the outer and inner
// point at each angle, closed at angle 0.
void VS_DrawCircleHandle(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                         std::int32_t exponent, float width);
// A filled disc: a fan of the centre and the circle points, closed at angle 0.
void VS_DrawDisc(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                 std::int32_t exponent);
// The disc in the fill colour, then its closed outline in the outline colour.
void VS_DrawOutlinedDisc(VS_CanvasObjBuilder& builder, const VS_Vec3& center, const VS_Vec3& axis, float radius,
                         std::int32_t exponent, CM_ColorRGBA fill, CM_ColorRGBA outline);

// ---- Conversions.

// The world vector that moves the scene point by (dx, dy) whole pixels on the screen.
[[nodiscard]] VS_Vec3 VS_ScreenOffsetToWorld(const GR_GraphicOps& context, const VS_Vec3& point, std::int32_t dx,
                                             std::int32_t dy);
// The world length of a screen distance: the length of the world offset of (d, d) pixels at
// the origin, d being length / sqrt 2 truncated (so 1 pixel gives 0).
[[nodiscard]] double VS_PixelsToWorldLength(const GR_GraphicOps& context, double length);
// The model rectangle that covers halfSize pixels on each side of the model point along the
// model's own axes as they appear on the screen; modelToWorld and worldToModel map between the
// model and the world (with perspective divide). The result is (x0, y0, x1, y1).
void VS_ScreenSquareToModelRect(const VS_Matrix4& modelToWorld, const VS_Matrix4& worldToModel,
                                const GR_GraphicOps& context, const VS_Vec3& point, double halfSize,
                                UT_DoubleRect& result);
// The bounds of the box's four corners at depth z through the matrix (with perspective
// divide); depth, when asked for, receives the transformed depth of the first corner.
void VS_TransformBoxBounds(GR_BoundingBox& result, const GR_BoundingBox& box, const VS_Matrix4& matrix, float* depth,
                           float z);
void VS_TransformBoxBounds(GR_BoundingBox& result, const GR_BoundingBox& box, const VS_Matrix4& matrix);
