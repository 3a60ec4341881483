#pragma once
#include "drawing/render/CCanvasObj.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"

#include <array>
#include <cstdint>

class CAnimationSetObj;
class CToolManagerInterface;
class GR_GraphicOps;

// The canvas object of the drawing being edited: the drawing the level of the global current
// cell exposes at the current frame, drawn with the current scene's palettes, washed out
// while the drawing tools show strokes, and left to the current tool when the tool draws it
// itself. The project and the tool manager are not owned; either may be null.
class GlobalCellIteratorCanvasAdapter : public CCanvasObj {
public:
    static constexpr float kShowStrokesWash = 0.85f;

    GlobalCellIteratorCanvasAdapter(CAnimationSetObj* project, CToolManagerInterface* manager);

    void Draw(GR_GraphicOps& context) override;

    // Forgets the cached picture (a palette colour was edited).
    void InvalidateCache() noexcept { m_cacheKey = {-1, -1, -1}; }
    [[nodiscard]] const std::array<std::int32_t, 3>& GetCacheKey() const noexcept { return m_cacheKey; }
    [[nodiscard]] std::int32_t GetTextureKey() const noexcept { return m_textureKey; }
    [[nodiscard]] bool GetQuality() const noexcept { return m_quality; }
    [[nodiscard]] CToolManagerInterface* GetToolManager() const noexcept { return m_manager; }

private:
    bool m_quality = false;
    std::array<std::int32_t, 3> m_cacheKey{-1, -1, -1};
    std::int32_t m_textureKey = 0;
    CAnimationSetObj* m_project = nullptr;
    CToolManagerInterface* m_manager = nullptr;
    GR_GraphicOpsWashColorTransform m_wash{kShowStrokesWash};
};
