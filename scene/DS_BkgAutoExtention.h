#pragma once
#include "scene/AS_DopeSheetObserverInterface.h"

#include <cstdint>
#include <utility>
#include <vector>

class CDopeSheetObj;

// The background auto-extension: the process-wide list of background levels, which it keeps
// exposed one frame past the last exposed frame of the other visible levels and which the
// timeline's view of the composition order leaves out, and the end of the animation that
// playback and the exposure sheet show. Level ids start again in every scene, so the list
// names a level by (scene number, level id); it is emptied whenever the current project
// changes. The re-exposure changes the model directly: it is no undo step and sends no
// broadcast. GUI thread only.
class DS_BkgAutoExtention final : public AS_DopeSheetObserverInterface {
public:
    using LevelKey = std::pair<std::int32_t, std::int32_t>;  // (scene number, level id)

    // Made on first use and attached to the current project's broadcaster.
    [[nodiscard]] static DS_BkgAutoExtention& GetInstance();

    DS_BkgAutoExtention(const DS_BkgAutoExtention&) = delete;
    DS_BkgAutoExtention& operator=(const DS_BkgAutoExtention&) = delete;

    // Registers with the current project's broadcaster exactly once; Detach leaves it.
    void Attach();
    void Detach();
    // The current project is about to change: leaves its broadcaster and empties both lists;
    // the new project's broadcaster is joined with Attach.
    void ForgetProject();

    // The whole list, for the background import's snapshots.
    [[nodiscard]] const std::vector<LevelKey>& GetBackgroundLevels() const noexcept { return m_backgroundLevels; }
    void SetBackgroundLevels(std::vector<LevelKey> levels) { m_backgroundLevels = std::move(levels); }
    // The background level ids of one scene, in the order added.
    [[nodiscard]] std::vector<std::int32_t> GetBackgroundLevelIds(std::int32_t sceneNumber) const;
    [[nodiscard]] bool IsBackgroundLevel(std::int32_t sceneNumber, std::int32_t levelId) const;
    // Appends a level of the scene (the current project's current scene for null).
    void AddBackgroundLevel(std::int32_t levelId, CDopeSheetObj* scene = nullptr);

    // First and last frame of the scene's frame range (all visible levels), 0 while nothing
    // is exposed; -1 when there is neither a scene nor a current project.
    [[nodiscard]] std::int32_t GetFirstFrame(CDopeSheetObj* scene = nullptr);
    [[nodiscard]] std::int32_t GetLastFrame(CDopeSheetObj* scene = nullptr);
    // The last exposed frame over the visible levels that are not backgrounds, 0 for none;
    // configuration number 2 when configuration flag 46 is set.
    [[nodiscard]] std::int32_t GetAnimationEnd(CDopeSheetObj* scene = nullptr);
    // Re-exposes every background level of the scene so that it ends at frame M + 1, M being
    // GetAnimationEnd: the run holding its last exposed frame is lengthened or shortened (to
    // one frame at least).
    void Extend(CDopeSheetObj* scene = nullptr);
    // For a newly opened project: empties the list and makes frame 0 of the scene's first
    // drawing level the current cell.
    void Rebuild(CDopeSheetObj* scene = nullptr);

    // Levels added or created and cells changed extend the backgrounds; removed levels leave
    // the list.
    void Update(const AS_DopeSheetUpdateData& data) override;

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
    ~DS_BkgAutoExtention() override = default;

    // Sets the scene last worked on from the argument or the current project.
    CDopeSheetObj* UseScene(CDopeSheetObj* scene);
    // Gives one background level the length that ends it at frame end.
    static void ExtendLevel(CDopeSheetObj& scene, std::int32_t levelId, std::int32_t end);

    std::vector<LevelKey> m_backgroundLevels;
    std::vector<LevelKey> m_importedLevels;  // (scene number, level id)
    CDopeSheetObj* m_scene = nullptr;  // the scene last worked on
};
