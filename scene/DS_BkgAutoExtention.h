#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// The background auto-extension: the process-wide list of background level ids, whose
// levels the exposure sheet extends to the length of the animation and the timeline's
// drawing view leaves out. Only the list so far; GUI thread only.
class DS_BkgAutoExtention {
public:
    [[nodiscard]] static DS_BkgAutoExtention& GetInstance();

    [[nodiscard]] std::vector<std::int32_t> GetBackgroundLevelIds() const { return m_backgroundLevelIds; }
    void SetBackgroundLevelIds(std::vector<std::int32_t> ids) { m_backgroundLevelIds = std::move(ids); }

private:
    DS_BkgAutoExtention() = default;

    std::vector<std::int32_t> m_backgroundLevelIds;
};
