#include "render/software/SR_PolygonPool.h"

std::unique_ptr<SR_Polygon> SR_PolygonPool::Take(bool reversed, std::unique_ptr<SR_Shader> shader) {
    if (m_spare.empty()) return std::make_unique<SR_Polygon>(reversed, std::move(shader));
    std::unique_ptr<SR_Polygon> polygon = std::move(m_spare.front());
    m_spare.pop_front();
    polygon->Reset(reversed, std::move(shader));
    return polygon;
}

void SR_PolygonPool::Give(std::unique_ptr<SR_Polygon> polygon) {
    if (!polygon || m_spare.size() >= kMaxSpare) return;
    // the shader may hold textures of the renderer's cache: it goes with the render
    polygon->Reset(false, nullptr);
    m_spare.push_back(std::move(polygon));
}
