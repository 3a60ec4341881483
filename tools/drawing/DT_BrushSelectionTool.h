#pragma once
#include "tools/drawing/DT_BrushTool.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>

class CAnimationSetObj;

// The brush used as an eraser (mode 2): the stroke is drawn live in the colour the drawing
// view shows as its background and, on release, its outlines filled with the special colour
// "EraserColor" go into a new top layer and into every layer they overlap, as one undo step.
// While it is the current tool the eraser's pen is the current pen. In mode 1 it draws the
// brush stroke and changes nothing.
class DT_BrushSelectionTool : public DT_BrushTool {
public:
    static constexpr std::int32_t kFeedbackMode = 1;
    static constexpr std::int32_t kEraserMode = 2;
    static constexpr std::int32_t kEraserCursor = 46;
    static constexpr std::int32_t kFeedbackCursor = 47;

    DT_BrushSelectionTool(std::int32_t mode, DT_ToolContext* context) : DT_BrushTool(context), m_mode(mode) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    void Reset() override;
    void OnActivate() override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override {
        return m_mode == kEraserMode ? kEraserCursor : kFeedbackCursor;
    }

    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }
    // The drawing view's background: "drawingViewBGColor" (opaque) while "useSceneBGColor" is
    // set, otherwise the current scene's background colour (white without a scene).
    [[nodiscard]] static CM_ColorRGBA GetEraserFeedbackColor(const CAnimationSetObj* project);

protected:
    [[nodiscard]] UT_UniqueId GetOutlineColorId() const override;

private:
    // Lays the stroke's outlines into the current drawing as one undo step.
    void Erase();

    std::int32_t m_mode = kEraserMode;
};
