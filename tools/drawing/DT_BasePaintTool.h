#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/render/CCanvasObj.h"

#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>

class CM_BaseColorObj;
class GR_Contour;
class GR_GraphicOps;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// The paint bucket and its reverse: a click fills the region under the pointer with the
// current colour (paint) or takes its fill away (unpaint), or recolours (paint) or hides
// (unpaint) the line under the pointer. The region is what the paint bucket finds around the
// press point, closing gaps as the "DrawingTools" option GapClosing asks. A gradient or
// texture is placed by dragging from the press point: the drag sets its matrix. Every click
// or placement is one undo step.
class DT_BasePaintTool : public CDrawTool {
public:
    enum class Mode : std::int32_t { kPaint = 0, kUnpaint = 1 };

    // Cursor ids of the tool cursor table.
    static constexpr std::int32_t kPaintCursor = 31;
    static constexpr std::int32_t kPaintLevelCursor = 32;
    static constexpr std::int32_t kUnpaintLevelCursor = 33;
    static constexpr std::int32_t kUnpaintCursor = 34;
    // The largest gap the bucket closes, in drawing units, and the screen lengths of the
    // gap sizes small, medium and large.
    static constexpr double kMaxGap = 100.0;
    static constexpr double kGapPixels[3] = {2.0, 4.0, 8.0};
    // Configuration flags: paint the picked region itself without the bucket; paint every
    // drawing of the level with Shift and Alt.
    static constexpr std::int32_t kNoBucketFlag = 1;
    static constexpr std::int32_t kPaintLevelFlag = 6;

    // The placement overlay: a line from the press point to the current point with a square
    // handle at each end, in drawing coordinates.
    class RadiusCanvasObj : public CCanvasObj {
    public:
        RadiusCanvasObj(GR_Point2d from, GR_Point2d to) noexcept : m_from(from), m_to(to) {}
        void Draw(GR_GraphicOps& context) override;

    private:
        GR_Point2d m_from;
        GR_Point2d m_to;
    };

    DT_BasePaintTool(Mode mode, DT_ToolContext* context) : CDrawTool(context), m_mode(mode) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override { m_placing = false; }
    bool OnKeyUp(PL_KeyCode /*key*/) override { return false; }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    [[nodiscard]] Mode GetMode() const noexcept { return m_mode; }
    // Set from a press that starts placing a gradient or texture to the next press or reset.
    [[nodiscard]] bool IsPlacing() const noexcept { return m_placing; }

    // The gap length for a GapClosing value (0 none, 1 small, 2 medium, 3 large): the drawing
    // length of a vertical screen vector of 2, 4 or 8 pixels, at most kMaxGap; 0 for none or
    // an unknown value.
    [[nodiscard]] static double GapLengthFor(const GR_GraphicOps& ops, std::int32_t gapClosing);
    // The texture matrix of a new fill of the colour over a region of the box, placed from the
    // press point s to the point p (a drag when they differ). An unknown colour or none gets
    // the identity.
    [[nodiscard]] static GR_Matrix2d ComputeColorMatrix(const CM_BaseColorObj* color, const UT_UniqueId& version,
                                                        const GR_BoundingBox& box, GR_Point2d s, GR_Point2d p);

    // Paints at the point of the current drawing with the bucket's gap closing off for this
    // call, as a click (both points the same), without an undo bracket of its own.
    void PaintWithoutGapClosing(GR_Point2d point);

protected:
    // One complete action from the press point to the point.
    void PaintAt(PL_KeyModifiers modifiers, UT_Point point);

private:
    void PaintInDrawing(GR_VectorDrawingObj& drawing, UT_Point press, UT_Point point);
    void PaintContour(GR_VectorDrawingObj& drawing, GR_Contour* picked, GR_Point2d press, GR_Point2d point);
    void PaintStrokeLine(GR_VectorDrawingObj& drawing, GR_VectorStroke* stroke);
    // The current colour id: the pen's.
    [[nodiscard]] UT_UniqueId CurrentColorId() const;
    void DrawPlacement(UT_Point to);

    Mode m_mode = Mode::kPaint;
    bool m_placing = false;
    bool m_gapClosingOff = false;
};
