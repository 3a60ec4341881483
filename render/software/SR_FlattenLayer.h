#pragma once
#include "render/software/SR_Layer.h"
#include "render/software/SR_LayerContainer.h"

// A flattened group of a software render: each pixel sample of the group is painted once, by
// the front-most member that covers it, so a translucent group does not show its own overlaps.
class SR_FlattenLayer : public SR_Layer, public SR_LayerContainer {
public:
    SR_FlattenLayer() = default;

    // A group adds nothing to a mask definition that holds it.
    void AddCoverage(SR_RowMask& /*mask*/, SR_ScanlineContext& /*context*/) override {}
    void PaintRow(SR_ScanlineContext& context) override;
    void Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) override {
        SR_LayerContainer::Prepare(canvas, options);
    }
};
