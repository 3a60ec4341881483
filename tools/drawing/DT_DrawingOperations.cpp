/*
 * Forwards each operation of the vector tool context to a free function that does the work, adding
 * no lock check or undo step of its own. Two of them choose between functions by an argument: the
 * arrange value and the merge flag. Nothing is kept between calls, so one object can serve every
 * context.
 */
#include "tools/drawing/DT_DrawingOperations.h"

#include "tools/drawing/DT_ArrangeSelection.h"
#include "tools/drawing/DT_BreakTextApart.h"
#include "tools/drawing/DT_ConvertPencilToBrush.h"
#include "tools/drawing/DT_ExtractCenterLine.h"
#include "tools/drawing/DT_GroupSelection.h"
#include "tools/drawing/DT_TransformSelection.h"

// The result telling whether a group was made is dropped, because this interface method returns
// nothing.
void DT_DrawingOperations::Group(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    (void)DT_GroupSelection(context, selection);
}

void DT_DrawingOperations::UnGroup(DT_VectorToolContext& context, const DT_DrawingSelection& selection) {
    DT_UnGroupSelection(context, selection);
}

void DT_DrawingOperations::ArrangeLayers(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                                         Arrange arrange) {
    // There is no default, so a value outside these four leaves the drawing as it is.
    switch (arrange) {
    case Arrange::kToFront: DT_SendToFront(context, selection); break;
    case Arrange::kToBack: DT_SendToBack(context, selection); break;
    case Arrange::kUpOneLayer: DT_SendUpOneLayer(context, selection); break;
    case Arrange::kDownOneLayer: DT_SendDownOneLayer(context, selection); break;
    }
}

void DT_DrawingOperations::MergeLayers(DT_VectorToolContext& context, const DT_DrawingSelection& selection, bool toN) {
    if (toN) DT_MergeXLayersToN(context, selection);
    else DT_MergeXLayersTo1(context, selection);
}

void DT_DrawingOperations::TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                                              const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label) {
    DT_TransformSelection(context, selection, matrix, deleteSource, label);
}

void DT_DrawingOperations::ExtractCenterline(DT_VectorToolContext& context) { DT_ExtractCenterLine(context); }

// The pen is ignored here: the answer depends on the context alone, while the conversion itself
// does take the pen.
bool DT_DrawingOperations::CanConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& /*pen*/) {
    return DT_CanConvertPencilToBrush(context);
}

void DT_DrawingOperations::ConvertPencilToBrush(DT_VectorToolContext& context, const CPenStyle& pen) {
    DT_ConvertPencilToBrush(context, pen);
}

void DT_DrawingOperations::BreakTextApart(DT_VectorToolContext& context) { DT_BreakTextApart(context); }
