/*
 * Passes each render step on to a list of layers, walking it backwards wherever front-to-back
 * order matters.
 */
#include "render/software/SR_LayerContainer.h"

#include "render/software/SR_ScanlineContext.h"

#include <algorithm>
#include <limits>

void SR_LayerContainer::AddLayer(std::unique_ptr<SR_Layer> layer) {
    if (layer) m_layers.push_back(std::move(layer));
}

void SR_LayerContainer::AddCoverage(SR_RowMask& mask, SR_ScanlineContext& context) {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) (*it)->AddCoverage(mask, context);
}

void SR_LayerContainer::PaintRow(SR_ScanlineContext& context) {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->PaintRow(context);
        // Layers further back could no longer show, so they are not asked to paint.
        if (context.IsRowFull()) return;
    }
}

void SR_LayerContainer::Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) {
    for (const auto& layer : m_layers) layer->Prepare(canvas, options);
}

std::int32_t SR_LayerContainer::GetLastRowSameAsAbove(std::int32_t row) {
    // Starts unbounded so that the smallest answer wins; without layers every row is alike and
    // this maximum is returned. The loop stops once a layer answers below row.
    std::int32_t last = std::numeric_limits<std::int32_t>::max();
    for (auto it = m_layers.rbegin(); it != m_layers.rend() && last >= row; ++it)
        last = std::min(last, (*it)->GetLastRowSameAsAbove(row));
    return std::max(last, row - 1);
}
