#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_LassoRecorder.h"

#include <cstdint>
#include <memory>

class GR_ColoredBezierPath2d;

// A free-hand open curve, fitted with cubic segments, that draws no line of its own. Mode 0
// (the stroke tool) adds it as the only stroke of a new top layer, a boundary for painting
// that shows only while strokes are shown; mode 1 (the cutting line) lays it into a new top
// layer and into every layer whose box it meets, dividing their regions along it. Each
// committed curve is one undo step. The lasso recorder lives from the press to the release or
// reset. Screen points are canvas-widget pixels.
class DT_StrokeTool : public CDrawTool {
public:
    static constexpr std::int32_t kStrokeMode = 0;
    static constexpr std::int32_t kCuttingLineMode = 1;
    static constexpr std::int16_t kStrokeLayerCode = 7;
    static constexpr std::uint8_t kInvisibleLineKind = 2;
    static constexpr std::uint8_t kCuttingLineKind = 1;
    static constexpr std::int32_t kStrokeCursor = 18;
    static constexpr std::int32_t kCuttingLineCursor = 17;

    DT_StrokeTool(std::int32_t mode, DT_ToolContext* context) : CDrawTool(context), m_mode(mode) {}
    ~DT_StrokeTool() override = default;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override { m_recorder.reset(); }
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override {
        return m_mode == kCuttingLineMode ? kCuttingLineCursor : kStrokeCursor;
    }

    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }
    [[nodiscard]] bool IsRecording() const noexcept { return m_recorder != nullptr; }

private:
    void CommitStroke(std::unique_ptr<GR_ColoredBezierPath2d> curve);
    void CommitCuttingLine(std::unique_ptr<GR_ColoredBezierPath2d> curve);

    std::int32_t m_mode = kStrokeMode;
    std::unique_ptr<DT_LassoRecorder> m_recorder;
};
