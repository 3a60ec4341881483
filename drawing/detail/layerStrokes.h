#pragma once
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorStroke.h"

#include <cstddef>
#include <vector>

namespace drawing_detail {

// The layer's strokes in order, taken before a loop moves or removes them from the layer.
inline std::vector<GR_VectorStroke*> strokesOf(const GR_Layer& layer) {
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(static_cast<std::size_t>(layer.GetStrokeCount()));
    for (int i = 0; i < layer.GetStrokeCount(); ++i) strokes.push_back(layer.GetStroke(i));
    return strokes;
}

}  // namespace drawing_detail
