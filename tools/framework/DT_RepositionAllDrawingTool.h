#pragma once
#include "tools/framework/DT_BaseSelectionTool.h"

#include <set>

class GR_VectorDrawingObj;

// Moves, scales or rotates the whole current drawing with the handle box, and at the release
// applies the same matrix to every unlocked vector drawing exposed in the current column,
// each once, texts included, as one undo step. Its "selection" is the whole current drawing;
// the preview shows the current drawing only.
class DT_RepositionAllDrawingTool : public DT_BaseSelectionTool {
public:
    explicit DT_RepositionAllDrawingTool(DT_ToolContext* context) : DT_BaseSelectionTool(context) {}

    void OnPointerPress(PL_KeyModifiers modifiers, UT_Point point, float pressure) override;
    void OnPointerRelease(PL_KeyModifiers modifiers, UT_Point point) override;
    [[nodiscard]] std::int32_t GetCursorId(UT_Point point) override;

    [[nodiscard]] bool IsSelectionEmpty() override;
    [[nodiscard]] GR_BoundingBox GetSelectionBox() override;
    void DrawSelection(GR_GraphicOps& ops) override;
    void ApplyTransform(const GR_Matrix2d& matrix, bool move) override;

    // The unlocked vector drawings exposed in the current column (the current drawing alone
    // without a scene to walk).
    [[nodiscard]] std::set<GR_VectorDrawingObj*> CollectDrawings() const;

private:
    void TransformLayers(GR_VectorDrawingObj& drawing, const GR_Matrix2d& matrix, bool move);
    void TransformTexts(GR_VectorDrawingObj& drawing, const GR_Matrix2d& matrix);
};
