#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_Config.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_SceneLevelEntry.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

DS_BkgAutoExtention& DS_BkgAutoExtention::GetInstance() {
    static DS_BkgAutoExtention instance;
    return instance;
}

std::int32_t DS_BkgAutoExtention::GetContentEnd(const CDopeSheetObj* scene) const {
    constexpr std::int32_t kFixedContentEndFlag = 46;
    constexpr std::int32_t kFixedContentEndNumber = 2;
    const UT_Config* config = UT_Config::Instance();
    if (config != nullptr && config->GetFlag(kFixedContentEndFlag)) return config->GetInt(kFixedContentEndNumber);
    std::int32_t end = -1;
    if (scene == nullptr) return end;
    for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene->GetEntry(i);
        if (entry.removed || !entry.level) continue;
        const std::int32_t id = entry.level->GetId();
        if (std::find(m_backgroundLevelIds.begin(), m_backgroundLevelIds.end(), id) != m_backgroundLevelIds.end())
            continue;
        end = std::max(end, entry.level->GetLastFrame());
    }
    return end;
}
