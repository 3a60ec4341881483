#pragma once
#include "tools/drawing/DT_RectTool.h"

// The ellipse tool: the rectangle tool's gesture, with the ellipse inscribed in the spanned
// rectangle as four cubic quarter arcs.
class CEllipseTool : public DT_RectTool {
public:
    // The layer code of an ellipse layer.
    static constexpr std::int16_t kEllipseLayerKind = 5;
    // The ellipse cursor of the tool cursor table.
    static constexpr std::int32_t kEllipseCursor = 16;

    explicit CEllipseTool(DT_ToolContext* context) : DT_RectTool(context) {}

    [[nodiscard]] std::int32_t GetCursorId(UT_Point /*point*/) override { return kEllipseCursor; }
    // Thirteen points, anchors at 0, 3, 6, 9 and 12, starting and ending at the middle of the
    // side at the second corner's y; the centre is taken in integer pixels, truncated.
    void BuildShapePath(UT_Point a, UT_Point b, float offset) override;
    [[nodiscard]] UT_String GetUndoLabel() const override;
    [[nodiscard]] std::int16_t GetLayerCode() const override { return kEllipseLayerKind; }
};
