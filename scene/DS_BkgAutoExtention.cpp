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

void DS_BkgAutoExtention::AddImportedLevel(std::int32_t sceneNumber, std::int32_t levelId) {
    const std::pair<std::int32_t, std::int32_t> key{sceneNumber, levelId};
    if (std::find(m_importedLevels.begin(), m_importedLevels.end(), key) == m_importedLevels.end())
        m_importedLevels.push_back(key);
}

void DS_BkgAutoExtention::RemoveImportedLevel(std::int32_t sceneNumber, std::int32_t levelId) {
    std::erase(m_importedLevels, std::pair<std::int32_t, std::int32_t>{sceneNumber, levelId});
}

std::vector<std::int32_t> DS_BkgAutoExtention::GetImportedLevelIds(std::int32_t sceneNumber) const {
    std::vector<std::int32_t> ids;
    for (const auto& [scene, id] : m_importedLevels)
        if (scene == sceneNumber) ids.push_back(id);
    return ids;
}

std::vector<std::int32_t> DS_BkgAutoExtention::GetImportedSceneNumbers() const {
    std::vector<std::int32_t> numbers;
    for (const auto& entry : m_importedLevels) numbers.push_back(entry.first);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
