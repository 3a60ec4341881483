/*
 * Implements the operations interface that the vector tool context calls through, so the framework
 * can run these edits without naming the functions behind them. The class has no data members; the
 * context, and the selection where one is needed, come in with each call.
 */
#pragma once
#include "tools/framework/DT_ToolContext.h"

// The vector tool context's operations that the drawing tools provide.
class DT_DrawingOperations : public DT_VectorToolOperations {
public:
    void Group(DT_VectorToolContext& context, const DT_DrawingSelection& selection) override;
    void UnGroup(DT_VectorToolContext& context, const DT_DrawingSelection& selection) override;
    void ArrangeLayers(DT_VectorToolContext& context, const DT_DrawingSelection& selection, Arrange arrange) override;
    // False merges the selection into a single layer; true may leave several.
    void MergeLayers(DT_VectorToolContext& context, const DT_DrawingSelection& selection, bool toN) override;
    void TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                            const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) override;
    void ExtractCenterline(DT_VectorToolContext& context) override;
    [[nodiscard]] bool CanConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen) override;
    void ConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen) override;
    void BreakTextApart(DT_VectorToolContext& context) override;
};
