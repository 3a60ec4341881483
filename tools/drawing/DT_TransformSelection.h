#pragma once
#include "geometry/GR_Matrix2d.h"
#include "platform/UT_String.h"

class DT_DrawingSelection;
class DT_VectorToolContext;

// Applies the matrix to what the selection holds in the context's current drawing. Selected
// text layers are transformed in place, one "Move Text" step each. The selected content of
// each layer is copied, transformed, into a new layer directly above its source (inside the
// same group), as one drawing step under the label; with deleteSource the selected content of
// the sources is deleted in that step, otherwise the sources stay. The context's live selection
// then holds the new layers (each whole, or its top-level group) and the transformed text
// layers. The selection is read from a copy, so the live one may be passed. Nothing happens,
// and nothing is recorded, on a locked drawing, without a vector drawing, or for an empty
// selection. Callers wanting one undo step open a history group around the call.
void DT_TransformSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection,
                           const GR_Matrix2d& matrix, bool deleteSource, const UT_String& label);
