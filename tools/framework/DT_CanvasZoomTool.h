#pragma once
#include "tools/framework/DT_CanvasTool.h"
#include "tools/framework/DT_RectRecorder.h"

#include <memory>

// The zoom tool: a click zooms one step in about the pointer, an Alt-click one step out, and a
// drag zooms to the dragged rectangle. A drag that stays within kClickSlop pixels of the
// press, or whose rectangle is too thin to fill the view, counts as a click.
class DT_CanvasZoomTool : public DT_CanvasTool {
public:
    static constexpr std::int32_t kZoomOutCursor = 43;
    static constexpr std::int32_t kZoomInCursor = 44;
    // The pointer must leave this square around the press before a rubber rectangle shows.
    static constexpr std::int32_t kClickSlop = 10;
    // A rectangle zoom needs a side longer than this, in pixels.
    static constexpr std::int32_t kMinimumRectSide = 3;

    explicit DT_CanvasZoomTool(DT_ToolContext* context);
    ~DT_CanvasZoomTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    // A double click zooms as a press and a release at its point.
    void OnPointerDoubleClick(PL_KeyModifiers modifiers, const UT_Point* points) override;
    void Reset() override;
    void DrawFeedback(GR_GraphicOps& ops) override { DrawViewOverlay(ops); }
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    [[nodiscard]] bool HasMoved() const noexcept { return m_moved; }
    [[nodiscard]] const DT_RectRecorder* GetRecorder() const noexcept { return m_recorder.get(); }

private:
    std::unique_ptr<DT_RectRecorder> m_recorder;  // from a press without Alt to the release
    bool m_moved = false;
};
