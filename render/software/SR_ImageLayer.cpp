/*
 * Copies one row of a 32-bit picture into the scanline context, pixel by pixel, leaving out pixels
 * that are transparent, already full or stencilled away. The rest are composited as opaque or
 * translucent, depending on their alpha and on antialiasing.
 */
#include "render/software/SR_ImageLayer.h"

#include "render/software/SR_Color.h"
#include "render/software/SR_CoverageCell.h"
#include "render/software/SR_ScanlineContext.h"

#include <algorithm>

namespace {

constexpr float kImageLayerInverse255 = 1.0f / 255.0f;
constexpr std::uint32_t kImageLayerAliasedAlpha = 128;  // an aliased render shows pixels at least half covered

}  // namespace

void SR_ImageLayer::PaintRow(SR_ScanlineContext& context) {
    if (!m_image || m_image->IsBlank()) return;
    const std::int32_t imageRow = context.GetRow() - m_image->GetTop();
    auto [first, last] = m_image->GetRowSpan(imageRow);
    const std::int32_t left = m_image->GetLeft();
    // Clips the span, held in picture columns, to the context: a left of -3 starts it at column 3,
    // and a left of 4 in a width of 10 ends it at 5.
    first = std::max(first, -left);
    last = std::min(last, context.GetWidth() - 1 - left);
    if (first > last) return;
    const auto* row = reinterpret_cast<const std::uint32_t*>(m_image->GetImage().constScanLine(imageRow));
    const bool antialiased = context.IsAntialiased();
    const bool stencils = context.HasStencils();
    SR_CoverageCell cell;
    for (std::int32_t x = first; x <= last; ++x) {
        const std::int32_t i = left + x;
        const std::uint32_t pixel = row[x];
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 0 || context.IsPixelFull(i)) continue;
        const SR_Color color = SR_Color::Opaque(static_cast<float>((pixel >> 16) & 0xFFu),
                                                static_cast<float>((pixel >> 8) & 0xFFu),
                                                static_cast<float>(pixel & 0xFFu));
        cell.SetFull();
        if (stencils) {
            context.ApplyStencils(i, cell);
            if (cell.IsEmpty()) continue;
        }
        // Without antialiasing nothing is blended: alpha 128 paints opaque and 127 paints nothing.
        if (alpha == 0xFFu || (!antialiased && alpha >= kImageLayerAliasedAlpha)) {
            context.CompositeOpaque(i, cell, color);
        } else if (antialiased) {
            // Colour is scaled along with alpha, so a component of 200 at alpha 51 becomes 40 with
            // a = 0.2.
            const float a = static_cast<float>(alpha) * kImageLayerInverse255;
            context.CompositeTranslucent(i, cell, SR_Color{color.blue * a, color.green * a, color.red * a, a});
        }
    }
}
