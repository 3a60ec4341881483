/*
 * Turns lists of points into a polygon and its painted rows into plain floats a test can compare.
 * MakePolygon gives the polygon a constant shader; Rasterise prepares it for the target size,
 * paints it row by row into one scanline context that is reset before each row, and copies out the
 * alpha each pixel gathered.
 */
#pragma once
#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_Polygon.h"
#include "render/software/SR_ScanlineContext.h"

#include <memory>
#include <utility>
#include <vector>

namespace sr_test {

using Contour = std::vector<std::pair<float, float>>;

inline std::unique_ptr<SR_Polygon> MakePolygon(const std::vector<Contour>& contours, SR_Color color = SR_Color::Opaque(255, 255, 255),
                                               bool reversed = false) {
    auto polygon = std::make_unique<SR_Polygon>(reversed, std::make_unique<SR_ConstantShader>(color));
    for (const auto& c : contours) {
        polygon->BeginContour();
        for (auto [x, y] : c) polygon->AddPoint(x, y);
        polygon->EndContour();
    }
    return polygon;
}

// Coverage 0..1 of every pixel (row-major) of one opaque polygon on a width x height target.
inline std::vector<float> Rasterise(SR_Polygon& polygon, int width, int height, bool antialias = true) {
    std::vector<float> out(static_cast<std::size_t>(width * height), 0.0f);
    SR_RenderOptions options;
    // A polygon that Prepare turns down answers as a picture of zeros.
    if (!polygon.Prepare(height, width, options)) return out;
    SR_ScanlineContext context(width, 0, false, antialias, nullptr);
    // The polygon's rows are clamped to the target because r also indexes out.
    for (int r = std::max(polygon.GetMinRow(), 0); r <= std::min(polygon.GetMaxRow(), height - 1); ++r) {
        context.ResetRow(r);
        polygon.RenderRow(context);
        for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(r * width + x)] = context.GetAccumulator(x).color.alpha;
    }
    return out;
}

}  // namespace sr_test
