#pragma once
#include "tools/drawing/DT_BrushTool.h"

#include <cstdint>

// The brush: strokes drawn live in the pen colour and, on release, traced into filled outlines
// that go into a new top layer of the current drawing (made in an empty cell) as one undo step.
class CFreehandTool : public DT_BrushTool {
public:
    // The layer code of a brush layer.
    static constexpr std::int16_t kBrushLayerKind = 2;

    explicit CFreehandTool(DT_ToolContext* context) : DT_BrushTool(context) {}

    // Takes the pen colour, as the rendering context draws it, for the live stroke.
    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    // Finishes the stroke and commits it; a release without its press commits nothing.
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    // The cross.
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

private:
    // Traces the stroke and adds its outlines as the new top layer, in one undo step.
    void Commit();
};
