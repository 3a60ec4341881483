#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/GR_LineStyle.h"
#include "drawing/render/CCanvasObj.h"
#include "geometry/GR_BezierPath2d.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class GR_GraphicOps;

// The rectangle tool, and the base of the ellipse tool: a closed shape spanned by the press
// point and the pointer in screen pixels, so upright on the screen whatever the view's
// rotation; Shift makes it a square, Alt centres it on the press point. The drag shows it as
// an overlay over the saved picture of the view; the release adds it as a new top layer, one
// undo step. The shape path exists from press to reset and is owned by the tool.
class DT_RectTool : public CDrawTool {
public:
    // The layer code of a rectangle layer.
    static constexpr std::int16_t kRectangleLayerKind = 4;
    // The rectangle cursor of the tool cursor table.
    static constexpr std::int32_t kRectangleCursor = 13;
    // Half the distance, in radii, from a quarter circle's end to its cubic control point.
    static constexpr double kQuarterCircleHalfHandle = 0.2761423749154;
    // Configuration flag that turns the outline into a filled band of the line's width.
    static constexpr std::int32_t kOutlineBandFlag = 0;

    // The drag feedback: the tool's shape path (borrowed, may be null) in a line style.
    class RectangleCanvasObj : public CCanvasObj {
    public:
        RectangleCanvasObj(const GR_BezierPath2d* path, const GR_LineStyle& style) : m_path(path), m_style(style) {}
        void Draw(GR_GraphicOps& context) override;

    private:
        const GR_BezierPath2d* m_path = nullptr;
        GR_LineStyle m_style;
    };

    explicit DT_RectTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~DT_RectTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    // Rebuilds the shape to the batch's last point and draws it over the saved picture.
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    // Commits a shape that is not empty; a release on the press point commits nothing.
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // Deletes the shape path without committing it.
    void Reset() override;
    // A modifier key pressed or released during a drag rebuilds the shape at once.
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    bool OnKeyUp(PL_KeyCode key) override;
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kRectangleCursor; }

    // Rebuilds the shape path from two opposite screen corners, the first holding the larger
    // coordinates; the outline moves outward by offset drawing units (inward when negative).
    // Nothing without a shape path.
    virtual void BuildShapePath(UT_Point a, UT_Point b, float offset);
    // The localised undo label of a committed shape.
    [[nodiscard]] virtual UT_String GetUndoLabel() const;
    [[nodiscard]] virtual std::int16_t GetLayerCode() const { return kRectangleLayerKind; }

    // Shift makes the span square (a zero difference counts as negative), then Alt centres it
    // on start; last, the corners are ordered so that start holds the larger x and y.
    static void ConstrainCorners(UT_Point& start, UT_Point& current, PL_KeyModifiers modifiers);

    [[nodiscard]] const GR_BezierPath2d* GetShapePath() const noexcept { return m_path.get(); }
    [[nodiscard]] const GR_LineStyle& GetLineStyle() const noexcept { return m_lineStyle; }

protected:
    // The vector rescaled to the length (reversed when negative); a null vector stays null.
    [[nodiscard]] static GR_Point2d ScaledTo(GR_Point2d v, double length) noexcept;
    // The screen point in drawing coordinates.
    [[nodiscard]] GR_Point2d ToModel(UT_Point point) const;
    // The shape path that BuildShapePath fills; null between gestures.
    [[nodiscard]] GR_BezierPath2d* GetShapePathToBuild() const noexcept { return m_path.get(); }

private:
    // The rectangle grown by radius on every side, with quarter-circle corners.
    void BuildRoundedRectPath(GR_Point2d p1, GR_Point2d p2, GR_Point2d p3, GR_Point2d p4, double radius);
    void DragTo(UT_Point point);
    bool RedrawForKey(PL_KeyCode key);
    // Adds the shape built up to the release point as the new layer; whether a selection was
    // cleared for it.
    bool Commit(UT_Point release);

    std::unique_ptr<GR_BezierPath2d> m_path;
    GR_LineStyle m_lineStyle;
    UT_Point m_start;
    UT_Point m_current;
};
