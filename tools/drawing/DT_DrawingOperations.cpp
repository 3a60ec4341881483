#include "tools/drawing/DT_DrawingOperations.h"

#include "tools/drawing/DT_BreakTextApart.h"
#include "tools/drawing/DT_TransformSelection.h"

void DT_DrawingOperations::TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                                              const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) {
    DT_TransformSelection(context, selection, matrix, deleteSource, label);
}

void DT_DrawingOperations::BreakTextApart(DT_VectorToolContext& context) { DT_BreakTextApart(context); }
