#pragma once
#include <cstdint>

class CDopeSheetObj;

// The extent of a scene's content, as the exposure sheet reckons it.
class DS_BkgAutoExtention {
public:
    // The last frame holding content in the levels of the scene's global view (0 when it has
    // none). Without a scene, that of the current cell's scene; -1 when there is none either.
    [[nodiscard]] static std::int32_t GetSceneLastFrame(CDopeSheetObj* scene = nullptr);
};
