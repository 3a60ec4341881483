/*
 * Gives a layer its back link to the owning node and finds following text nodes among the tree's
 * leaves.
 */
#include "drawing/GR_TextNode.h"

#include "drawing/text/GR_TextLayer.h"

GR_TextNode::GR_TextNode(std::unique_ptr<GR_TextLayer> layer) : m_layer(std::move(layer)) {
    if (m_layer) m_layer->SetNode(this);
}

// Defined here because deleting the layer needs its complete type.
GR_TextNode::~GR_TextNode() = default;

GR_TextNode* GR_TextNode::GetNextTextNode() const {
    for (UT_Node* leaf = const_cast<GR_TextNode*>(this)->NextLeaf(); leaf != nullptr; leaf = leaf->NextLeaf())
        if (auto* node = dynamic_cast<GR_TextNode*>(leaf)) return node;
    return nullptr;
}
