#pragma once
#include "drawing/access/GR_DrawingAccess.h"

// Keeps the canvas display objects of an edited drawing's layers in step with their strokes:
// every report about a layer's node (its content changing, the node inserted, moved or
// removed) removes the texture-registry entries under that layer's key, so that the next
// render rebuilds the layer. Registered with a drawing access by the drawing tools.
class DT_DrawingChangeListener : public GR_DrawingAccess::GR_Listener {
public:
    void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;
    // Removes the entries of the layer's key now (the cutter tool calls it for the layer it cuts).
    static void ForgetLayer(GR_Layer* layer);
};
