#pragma once

class DT_DrawingSelection;
class DT_VectorToolContext;

// The stacking commands on what is selected in the context's current vector drawing. They
// work on the top-level nodes of the layer tree and of the text tree: the selected content of
// a top-level layer is copied into a new layer (with the source's layer code) at the target
// and deleted from the source, a selected text layer is copied to the target and the source
// removed, and a group holding a selected layer moves whole to the front or back (send up and
// send down leave groups in place). Each is one undo step, "Move Text Layer" and "Delete Text"
// records of the text tree included; afterwards the live selection holds the new layers, the
// new text layers and the groups. Nothing happens, and nothing is recorded, on a locked
// drawing, without a vector drawing or for an empty selection. The selection is read from a
// copy, so the live one may be passed.
void DT_SendToFront(DT_VectorToolContext& context, const DT_DrawingSelection& selection);
void DT_SendToBack(DT_VectorToolContext& context, const DT_DrawingSelection& selection);
void DT_SendUpOneLayer(DT_VectorToolContext& context, const DT_DrawingSelection& selection);
void DT_SendDownOneLayer(DT_VectorToolContext& context, const DT_DrawingSelection& selection);
