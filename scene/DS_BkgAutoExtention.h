#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// The background auto-extension: the process-wide list of background level ids, whose
// levels the exposure sheet extends to the length of the animation and the timeline's
// drawing view leaves out, and the end of the content that playback shows. GUI thread only.
class CDopeSheetObj;

class DS_BkgAutoExtention {
public:
    [[nodiscard]] static DS_BkgAutoExtention& GetInstance();

    [[nodiscard]] std::vector<std::int32_t> GetBackgroundLevelIds() const { return m_backgroundLevelIds; }
    void SetBackgroundLevelIds(std::vector<std::int32_t> ids) { m_backgroundLevelIds = std::move(ids); }
    // The last frame holding content among the scene's levels other than the background
    // ones (-1 for none or without a scene); configuration number 2 when configuration flag 46
    // is set.
    [[nodiscard]] std::int32_t GetContentEnd(const CDopeSheetObj* scene) const;

private:
    DS_BkgAutoExtention() = default;

    std::vector<std::int32_t> m_backgroundLevelIds;
};
