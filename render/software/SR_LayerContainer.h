#pragma once
#include "render/software/SR_Layer.h"

#include <cstdint>
#include <memory>
#include <vector>

// The layers of one level of a software render's tree, in the order they were added: the
// renderers add them back to front, so the last added is the front-most and is painted first.
// Owns its layers.
class SR_LayerContainer {
public:
    SR_LayerContainer() = default;
    SR_LayerContainer(const SR_LayerContainer&) = delete;
    SR_LayerContainer& operator=(const SR_LayerContainer&) = delete;
    virtual ~SR_LayerContainer() = default;

    virtual void AddLayer(std::unique_ptr<SR_Layer> layer);
    // Every layer, front-most first.
    virtual void AddCoverage(SR_RowMask& mask, SR_ScanlineContext& context);
    // Every layer, front-most first, until the context's row is fully covered.
    virtual void PaintRow(SR_ScanlineContext& context);
    // The last row from `row` on through which every layer paints each row as it painted row - 1
    // (SR_Layer::GetLastRowSameAsAbove); row - 1 when row is not alike.
    [[nodiscard]] virtual std::int32_t GetLastRowSameAsAbove(std::int32_t row);
    // Every layer, in the order added.
    virtual void Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options);
    [[nodiscard]] virtual bool IsDefiningMask() const { return false; }

    [[nodiscard]] const std::vector<std::unique_ptr<SR_Layer>>& GetLayers() const noexcept { return m_layers; }

private:
    std::vector<std::unique_ptr<SR_Layer>> m_layers;
};
