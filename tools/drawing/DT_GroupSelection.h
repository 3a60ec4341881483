#pragma once

class DT_DrawingSelection;
class DT_VectorToolContext;
class GR_DrawingAccess;
class UT_Node;

// Gathers what is selected in the context's current vector drawing under one new group, placed
// directly above the highest selected top-level item: the selected content of each top-level
// layer is copied into a new layer in the group (and deleted from its source), each top-level
// group holding a selected layer moves in whole; the items keep their order. One undo step;
// the live selection becomes the whole new group. True when a group was made. Nothing happens
// on a locked drawing or for fewer than two selected items (a group counting once).
bool DT_GroupSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection);

// The building of the group inside one change of the access; the group comes back through
// `group`. False, nothing changed, for fewer than two selected items.
bool DT_GroupSelectedNodes(GR_DrawingAccess& access, const DT_DrawingSelection& selection, UT_Node*& group);

// Dissolves each top-level group holding a selected layer (the highest first): its children
// take its place in their order. One undo step; the live selection becomes the kept top-level
// layers and the former children with their subtrees. Nothing happens on a locked drawing or
// when no selected layer lies in a group.
void DT_UnGroupSelection(DT_VectorToolContext& context, const DT_DrawingSelection& selection);

// Copies the selected content of every selected layer into one new layer directly above the
// highest selected top-level item, the layers' content in their order, with the layer code
// they share (0 when they differ), and deletes it from the sources. One undo step; the live
// selection becomes the merged layer. Nothing on a locked drawing or without selected layers.
void DT_MergeXLayersTo1(DT_VectorToolContext& context, const DT_DrawingSelection& selection);

// Merges the selected content of the selected layers by the stroke merge on a scratch drawing
// and adds the resulting layers on top of the whole drawing, deleting the content from its
// sources. One undo step; the live selection becomes the new layers. Nothing on a locked
// drawing or without selected layers.
void DT_MergeXLayersToN(DT_VectorToolContext& context, const DT_DrawingSelection& selection);
