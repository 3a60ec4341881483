/*
 * Ties a layer to its place in the node tree: the node owns the layer, the layer points back, and
 * neighbours are found leaf by leaf.
 */
#include "drawing/GR_LayerNode.h"

#include "drawing/GR_Layer.h"

GR_LayerNode::GR_LayerNode(std::unique_ptr<GR_Layer> layer) : m_layer(std::move(layer)) {
    if (m_layer) m_layer->SetNode(this);
}

GR_LayerNode::~GR_LayerNode() {
    // A layer that names another node by now keeps that link.
    if (m_layer && m_layer->GetNode() == this) m_layer->SetNode(nullptr);
    m_layer.reset();
}

GR_LayerNode* GR_LayerNode::GetNextLayerNode() const {
    // Leaves of other node types are stepped over; null after the last leaf.
    for (UT_Node* leaf = const_cast<GR_LayerNode*>(this)->NextLeaf(); leaf != nullptr; leaf = leaf->NextLeaf())
        if (auto* node = dynamic_cast<GR_LayerNode*>(leaf)) return node;
    return nullptr;
}

GR_LayerNode* GR_LayerNode::GetPreviousLayerNode() const {
    for (UT_Node* leaf = const_cast<GR_LayerNode*>(this)->PrevLeaf(); leaf != nullptr; leaf = leaf->PrevLeaf())
        if (auto* node = dynamic_cast<GR_LayerNode*>(leaf)) return node;
    return nullptr;
}
