/*
 * Turns the coverage of the definition's layers into a stencil for one row at a time, in force
 * only while the content paints that row.
 */
#include "render/software/SR_StencilLayer.h"

#include "render/software/SR_RowMask.h"
#include "render/software/SR_ScanlineContext.h"
#include "render/software/detail/aliasedCoverage.h"

#include <algorithm>

void SR_StencilLayer::AddLayer(std::unique_ptr<SR_Layer> layer) {
    if (m_defining) m_definition.AddLayer(std::move(layer));
    else SR_LayerContainer::AddLayer(std::move(layer));
}

void SR_StencilLayer::PaintRow(SR_ScanlineContext& context) {
    const std::int32_t row = context.GetRow();
    SR_RowMask mask(context.GetWidth(), row);
    m_definition.AddCoverage(mask, context);
    // Without coverage in this row no content can show, so its painting is skipped.
    if (mask.IsEmpty()) return;
    // The stencil holds the area outside the mask (and outside any enclosing mask).
    const std::int32_t lo = std::max(mask.GetLow(), 0);
    const std::int32_t hi = std::min(mask.GetHigh(), context.GetWidth() - 1);
    for (std::int32_t i = lo; i <= hi; ++i) {
        SR_CoverageCell& cell = mask.Cell(i);
        // Enclosing stencils must act before the inversion, while the cell still holds the inside
        // of this mask.
        if (context.HasStencils()) context.ApplyStencils(i, cell);
        cell.Invert();
    }
    if (!context.IsAntialiased()) mask.Threshold(srDetail::kAliasedCoverage);
    // The context is handed the address of a local, so the pop must come before this method
    // returns.
    context.PushStencil(&mask);
    SR_LayerContainer::PaintRow(context);
    context.PopStencil();
}

void SR_StencilLayer::Prepare(const SR_BitMapCanvas& canvas, const SR_RenderOptions& options) {
    m_definition.Prepare(canvas, options);
    SR_LayerContainer::Prepare(canvas, options);
}
