#pragma once
#include "render/software/SR_Layer.h"
#include "render/software/SR_LayerContainer.h"

#include <cstdint>

// A mask of a software render: the content (the inherited container) shows only inside the
// area that the fills of the mask definition cover; lines never define a mask. Layers added
// while the defining flag is set go to the definition, afterwards to the content. A mask
// nested in another shows the intersection of both definitions.
class SR_StencilLayer : public SR_Layer, public SR_LayerContainer {
public:
    SR_StencilLayer() = default;

    void AddLayer(std::unique_ptr<SR_Layer> layer) override;
    [[nodiscard]] bool IsDefiningMask() const override { return m_defining; }
    // Ends the definition: what is added next is masked content.
    void EndDefinition() noexcept { m_defining = false; }

    // A mask adds nothing to a mask definition that holds it.
    void AddCoverage(SR_RowMask& /*mask*/, SR_ScanlineContext& /*context*/) override {}
    void PaintRow(SR_ScanlineContext& context) override;
    void Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) override;

    [[nodiscard]] const SR_LayerContainer& GetDefinition() const noexcept { return m_definition; }

private:
    SR_LayerContainer m_definition;
    bool m_defining = true;
};
