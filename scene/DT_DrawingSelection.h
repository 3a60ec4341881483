#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

// The selected layers of a drawing, by layer index, in the order they were added. The merge
// paste copies these layers of its source.
class DT_DrawingSelection {
public:
    void AddLayer(std::int32_t layer) {
        if (!Contains(layer)) m_layers.push_back(layer);
    }
    void Clear() noexcept { m_layers.clear(); }
    [[nodiscard]] bool Contains(std::int32_t layer) const {
        return std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end();
    }
    [[nodiscard]] const std::vector<std::int32_t>& GetLayers() const noexcept { return m_layers; }

private:
    std::vector<std::int32_t> m_layers;
};
