/*
 * Removes a layer's texture key from the shared registry whenever a change names that layer's
 * node, whatever the change was; a null node or one of another type fails the cast and is ignored.
 */
#include "drawing/render/DT_DrawingChangeListener.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"

#include "canvas/VS_TextureRegistry.h"

void DT_DrawingChangeListener::OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) {
    static_cast<void>(drawing);
    static_cast<void>(change);
    if (const auto* layerNode = dynamic_cast<const GR_LayerNode*>(node)) ForgetLayer(layerNode->GetLayer());
}

void DT_DrawingChangeListener::ForgetLayer(GR_Layer* layer) {
    if (layer == nullptr) return;
    VS_TextureRegistry::Instance().RemoveKey(static_cast<std::int32_t>(layer->GetTextureKey()));
}
