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

    // The levels the background image import made, by scene number, whichever user level
    // made them: what saves leave out and what the next import replaces. The ids may name
    // levels removed since; callers look for the live ones. Emptied when the project goes.
    void AddImportedLevel(std::int32_t sceneNumber, std::int32_t levelId);
    void RemoveImportedLevel(std::int32_t sceneNumber, std::int32_t levelId);
    [[nodiscard]] std::vector<std::int32_t> GetImportedLevelIds(std::int32_t sceneNumber) const;
    // The scene numbers that have imported levels, ascending.
    [[nodiscard]] std::vector<std::int32_t> GetImportedSceneNumbers() const;
    void ClearImportedLevels() noexcept { m_importedLevels.clear(); }

private:
    DS_BkgAutoExtention() = default;

    std::vector<std::int32_t> m_backgroundLevelIds;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_importedLevels;  // (scene number, level id)
};
