#pragma once
#include "tools/drawing/DT_BrushStroke.h"
#include "tools/framework/CDrawTool.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_ColoredBezierPath2d;

// The capture of pressure brush strokes, for the brush and the eraser: a press starts a
// stroke whose half-widths come from the pen style, each drag adds its samples and draws
// their capsules at once over the picture on screen, a release finishes it. The stroke stays
// until the next press or a reset; BuildOutlinePaths turns it into filled outlines. Owns the
// stroke and the vectoriser's work bitmap.
class DT_BrushTool : public CDrawTool {
public:
    explicit DT_BrushTool(DT_ToolContext* context) : CDrawTool(context) {}
    ~DT_BrushTool() override;

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerDrag(PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                       std::int32_t count) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // Drops the stroke and the work bitmap; a stroke under way is not committed.
    void Reset() override;
    void DrawFeedback(GR_GraphicOps& /*ops*/) override {}

    // The colour of the live stroke; subclasses set it before the base press.
    void SetFeedbackColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha) noexcept {
        m_feedbackColor = CM_ColorRGBA(red, green, blue, alpha);
    }
    [[nodiscard]] CM_ColorRGBA GetFeedbackColor() const noexcept { return m_feedbackColor; }

    // Traces the recorded stroke into closed outline paths in drawing coordinates, filled on
    // their painted side with the colour of GetOutlineColorId, and appends them to outlines (the caller owns
    // them). smoothing > 0 refits the centre line first and, with smoothPressure, averages
    // the pressures once. False without a vector tool context, a stroke with points, or a
    // rasterised bitmap; nothing is appended then.
    [[nodiscard]] bool BuildOutlinePaths(std::vector<GR_ColoredBezierPath2d*>& outlines, double smoothing,
                                         bool smoothPressure);

    // True from a press to its release.
    [[nodiscard]] bool IsDrawing() const noexcept { return m_drawing; }
    [[nodiscard]] const DT_BrushStroke* GetStroke() const noexcept { return m_stroke.get(); }
    [[nodiscard]] PL_KeyModifiers GetPressModifiers() const noexcept { return m_pressModifiers; }
    [[nodiscard]] bool HasWorkBitmap() const noexcept { return m_workBitmap != nullptr; }

protected:
    // The colour id the outlines are filled with: the pen's.
    [[nodiscard]] virtual UT_UniqueId GetOutlineColorId() const { return GetPenStyle().GetLineColorId(); }

private:
    // Adds the samples to the stroke and draws each one's capsule over the picture on screen.
    void AddSamples(const UT_Point* points, const float* pressures, std::int32_t count);

    std::unique_ptr<DT_BrushStroke> m_stroke;
    bool m_drawing = false;
    CM_ColorRGBA m_feedbackColor{0, 0, 0, 255};
    std::unique_ptr<BM_PixelMap<BM_Pixel2>> m_workBitmap;
    PL_KeyModifiers m_pressModifiers;
    UT_Point m_pendingPoint;
    float m_pendingPressure = 0.0F;
    bool m_pending = false;
};
