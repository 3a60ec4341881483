#pragma once
#include "tools/framework/CDrawTool.h"

#include "drawing/GR_LineStyle.h"
#include "drawing/render/CCanvasObj.h"

#include <cstdint>

class GR_GraphicOps;

// The line tool: one straight stroke from the press point to the release point in the pen
// style, shown during the drag as an overlay over the saved picture of the view. Shift turns
// it to the nearest multiple of 15 degrees on screen; Alt at press continues from the end of
// the line committed last, until a reset. The release adds it as a new top layer, one undo
// step. Points are canvas-widget pixels.
class CLineTool : public CDrawTool {
public:
    // The layer code of a line layer.
    static constexpr std::int16_t kLineLayerKind = 10;
    // The line cursor of the tool cursor table.
    static constexpr std::int32_t kLineCursor = 14;

    // The drag feedback: the line between two screen points in a line style; nothing when
    // the points are equal.
    class LineCanvasObj : public CCanvasObj {
    public:
        LineCanvasObj(UT_Point start, UT_Point end, const GR_LineStyle& style)
            : m_start(start), m_end(end), m_style(style) {}
        void Draw(GR_GraphicOps& context) override;

    private:
        UT_Point m_start;
        UT_Point m_end;
        GR_LineStyle m_style;
    };

    explicit CLineTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~CLineTool() override { Reset(); }

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    // Moves the end to the batch's last point and draws the feedback.
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    // Commits the line unless it ends on its start point.
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // Drops the gesture and forgets the previous line.
    void Reset() override;
    // A modifier key during a drag redraws the line at once, free or constrained: handled
    // when Shift is down now (press) or up now (release).
    bool OnKeyDown(PL_KeyCode key, bool autoRepeat) override;
    bool OnKeyUp(PL_KeyCode key) override;
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kLineCursor; }

    [[nodiscard]] UT_Point GetStartPoint() const noexcept { return m_start; }
    [[nodiscard]] UT_Point GetEndPoint() const noexcept { return m_end; }
    [[nodiscard]] bool IsDragging() const noexcept { return m_dragging; }

private:
    // The drag step at the point; the end point is constrained with Shift in the modifiers.
    void DragTo(PL_KeyModifiers modifiers, UT_Point point);
    // Redraws the line after a modifier key when the keyboard's Shift state is the one asked.
    bool RedrawForKey(PL_KeyCode key, bool shiftDown);
    void Commit();
    // Clears the gesture and drops the saved picture; the previous line is kept.
    void EndGesture();

    GR_LineStyle m_lineStyle;
    UT_Point m_start;
    UT_Point m_end;
    // Where the pointer is, before any constraint: a modifier key redraws from it.
    UT_Point m_pointer;
    bool m_firstLine = true;
    bool m_dragging = false;
};
