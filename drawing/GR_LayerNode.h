#pragma once
#include "platform/UT_Node.h"

#include <memory>

class GR_Layer;

// Node of a vector drawing's layer tree that holds one layer (or none, as read from a file
// that stored none). Owns its layer and keeps the layer's back-pointer to itself.
class GR_LayerNode : public UT_Node {
public:
    explicit GR_LayerNode(std::unique_ptr<GR_Layer> layer = nullptr);
    // Clears the layer's back-pointer, deletes the layer, then the children.
    ~GR_LayerNode() override;

    [[nodiscard]] GR_Layer* GetLayer() const noexcept { return m_layer.get(); }

    // The next / previous layer node in layer order (leaves of the tree, left to right, that
    // are layer nodes); null past the end.
    [[nodiscard]] GR_LayerNode* GetNextLayerNode() const;
    [[nodiscard]] GR_LayerNode* GetPreviousLayerNode() const;

private:
    std::unique_ptr<GR_Layer> m_layer;
};
