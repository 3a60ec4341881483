#pragma once
#include "platform/UT_Node.h"

#include <memory>

class GR_TextLayer;

// Node of a vector drawing's text tree that holds one text layer (or none). Owns it.
class GR_TextNode : public UT_Node {
public:
    explicit GR_TextNode(std::unique_ptr<GR_TextLayer> layer = nullptr);
    ~GR_TextNode() override;

    [[nodiscard]] GR_TextLayer* GetTextLayer() const noexcept { return m_layer.get(); }
    // The next text node in text order (leaves, left to right); null past the end.
    [[nodiscard]] GR_TextNode* GetNextTextNode() const;

private:
    std::unique_ptr<GR_TextLayer> m_layer;
};
