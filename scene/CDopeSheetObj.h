#pragma once
#include "scene/AS_SceneLevelEntry.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AS_CameraLevelObj;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_MediaManager;
class CM_PaletteList;

// One animation of a project: its levels (the exposure-sheet columns and scene elements),
// their element hierarchy (the composition order), its cameras, number, name and background
// colour. Levels are reached by id. The scene hands out level ids, keeps removed levels
// (flagged) until the next save to a file, builds the default content of a new scene and
// stores itself as persistent type 2, "DopeSheet".
//
// Invariants: every live entry's level is in the id map under its id; ids are unique within
// the scene; the id counter is never below an id it handed out (the default camera's
// included). Owns its levels, the default camera and the composition order; the palette
// list and the media manager belong to the project.
class CDopeSheetObj : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 2;
    static constexpr std::int32_t kFirstLevelIdCounter = 2000;  // a new scene's first id is 2001

    CDopeSheetObj();
    CDopeSheetObj(const CDopeSheetObj&) = delete;
    CDopeSheetObj& operator=(const CDopeSheetObj&) = delete;
    ~CDopeSheetObj() override;

    // Sets number, name and palette list and creates an empty composition order.
    void Init(std::int32_t number, const UT_String& name, CM_PaletteList* paletteList);

    // In file mode (not copy mode) the removed levels are purged first: their files are
    // deleted at commit when asked and no other level shares their content.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] std::int32_t GetNumber() const noexcept { return m_number; }
    [[nodiscard]] AS_CompositionOrder* GetCompositionOrder() const noexcept;
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    void SetPaletteList(CM_PaletteList* paletteList) noexcept { m_paletteList = paletteList; }
    // The four colour bytes b0..b3 as one value, b0 in the low byte.
    [[nodiscard]] std::uint32_t GetBackgroundColor() const noexcept;
    void SetBackgroundColor(std::uint32_t color) noexcept;
    [[nodiscard]] bool IsIncluded() const noexcept { return m_included; }
    void SetIncluded(bool included) noexcept { m_included = included; }

    // Increments the level-id counter and returns it.
    std::int32_t NewLevelId() noexcept { return ++m_levelIdCounter; }
    // The last id handed out (or the counter's start).
    [[nodiscard]] std::int32_t GetLevelIdCounter() const noexcept { return m_levelIdCounter; }
    // Puts the counter where a redone operation left it; only commands that take levels back
    // and bring them again call it.
    void RestoreLevelIdCounter(std::int32_t counter) noexcept { m_levelIdCounter = counter; }
    // Entries of the level list, removed ones included.
    [[nodiscard]] std::int32_t GetLevelCount() const noexcept { return static_cast<std::int32_t>(m_levels.size()); }
    [[nodiscard]] const AS_SceneLevelEntry& GetEntry(std::int32_t index) const { return m_levels.at(index); }

    // ---- Levels by id. Removed levels stay in the map until purged.
    // The level stored under id; null when there is none (callers check with HasLevel).
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel(std::int32_t id) const;
    [[nodiscard]] bool HasLevel(std::int32_t id) const { return m_idMap.contains(id); }
    // The first live level whose shared content has the id; null when none.
    [[nodiscard]] AS_DopeSheetLevelObj* FindLevelById(std::int32_t contentId) const;
    // The first live level of that name, case ignored; null when none.
    [[nodiscard]] AS_DopeSheetLevelObj* FindLevelByName(const UT_String& name) const;
    [[nodiscard]] bool IsLevelNameUsed(const UT_String& name) const { return FindLevelByName(name) != nullptr; }
    // Takes the level over (null is ignored) and gives it a composition entry in front. A
    // level whose id is in the map already replaces the old level object in its list entry
    // (a level coming back through undo). Always true.
    bool AddLevel(std::unique_ptr<AS_DopeSheetLevelObj> level);
    // Marks the level's entries removed and drops its composition entry with its subtree;
    // the level stays reachable by id.
    void RemoveLevel(std::int32_t id, bool deleteContent);
    // Takes back levels that an operation being undone or refused added last: their list
    // entries, map entries and composition entries go entirely, and the id counter returns to
    // counter, so that the scene is as it was before they came. Ids naming no level are skipped.
    void DiscardAddedLevels(const std::vector<std::int32_t>& ids, std::int32_t counter);
    void RenameLevel(std::int32_t id, const UT_String& name);
    // New level sharing the content (Clone) or with a copy of it (Duplicate); newId -1 takes
    // a new id. The new id, or -1 when the level cannot be cloned or duplicated.
    std::int32_t CloneLevel(std::int32_t id, std::int32_t newId, std::int32_t option);
    std::int32_t DuplicateLevel(std::int32_t id, std::int32_t newId, std::int32_t option);
    // The first live level other than id's that shares its content and is not excluded.
    [[nodiscard]] AS_DopeSheetLevelObj* FindContentSharer(std::int32_t id,
                                                          const std::vector<std::int32_t>& excludedIds) const;
    // Whether a live drawing, sound or media-link level has an id outside ids.
    [[nodiscard]] bool HasLevelsOutside(const std::vector<std::int32_t>& ids) const;
    // base, or base numbered ("Layer 2", "Layer 3", ...) until the name is free.
    [[nodiscard]] UT_String MakeUniqueLevelName(const UT_String& base) const;
    void ReleaseLevelContents();
    void MarkLevelsSaved(int flag);

    // ---- Cameras.
    [[nodiscard]] AS_CameraLevelObj* GetCurrentCamera() const noexcept { return m_currentCamera; }
    void SetCurrentCamera(AS_CameraLevelObj* camera) noexcept { m_currentCamera = camera; }
    [[nodiscard]] AS_CameraLevelObj* GetDefaultCamera() const noexcept { return m_defaultCamera.get(); }
    // Makes the default camera (never stored, not in the level list) when there is none,
    // with a new id. A loaded scene takes no id from the counter, so that opening and saving
    // a scene stores the same bytes: its default camera comes back under the stored current
    // camera id when that named no level; when it named a camera level (or nothing), the
    // default camera takes the highest id up to kFirstLevelIdCounter that names no level.
    void EnsureDefaultCamera(double width, double height);
    // The default camera for its id, else the camera level stored under id; null otherwise.
    [[nodiscard]] AS_CameraLevelObj* FindCamera(std::int32_t id) const;
    void SetCameraSize(double width, double height);

    // ---- Frame range, kept by the composition order.
    [[nodiscard]] std::int32_t GetLastFrame() const;
    void InvalidateFrameRange();

    // ---- Folders and connections.
    // Gives every level the scene folder.
    void SetProjectFolder(const PL_FileSpec& folder);
    [[nodiscard]] const PL_FileSpec& GetProjectFolder() const noexcept { return m_projectFolder; }
    // The project folder with "Scene-%03d" of the number appended; empty when the project
    // folder is not an existing folder.
    [[nodiscard]] PL_FileSpec GetSceneFolder() const;
    // Creates "Bitmap" and "Drawing" in the scene folder; failures show in the writes that follow.
    void CreateSceneFolders() const;
    // Every level's files and then the scene folder go at commit; the drawings stay in
    // memory, so undo can bring the scene back.
    void DeleteSceneFiles();
    // The project's media manager; the scene's media-link levels use it too.
    void SetMediaManager(AS_MediaManager* manager);
    [[nodiscard]] AS_MediaManager* GetMediaManager() const noexcept { return m_mediaManager; }

    // ---- Default content.
    // The default camera, a camera level when configured (flag 10), then the default levels.
    void CreateDefaultContent(double width, double height);
    // Tops the scene up to the configured numbers of bitmap (number 4) and drawing (number
    // 3) levels.
    void CreateDefaultLevels(double width, double height);

private:
    void ConnectLevel(AS_DopeSheetLevelObj& level);
    void PurgeRemovedLevels();
    // A drawing bank whose name an earlier bank of the same content folder already has
    // (case ignored) takes a unique name, so that the two never write one file.
    void RenameBanksSharingAFileName();
    [[nodiscard]] UT_String NumberName(const UT_String& stem, std::int32_t first) const;
    std::int32_t AddDerivedLevel(std::int32_t id, std::int32_t newId, std::int32_t option, bool duplicate);
    // The scene's order of a stored scene; an empty one when the file holds another kind.
    [[nodiscard]] static std::unique_ptr<AS_CompositionOrder> ReadCompositionOrder(DB_Archive& archive);

    std::vector<AS_SceneLevelEntry> m_levels;
    std::map<std::int32_t, AS_DopeSheetLevelObj*> m_idMap;  // levels owned by m_levels
    std::int32_t m_levelIdCounter = kFirstLevelIdCounter;
    std::int32_t m_number = -1;
    UT_String m_name;
    bool m_included = true;
    std::unique_ptr<AS_CompositionOrder> m_compositionOrder;
    PL_FileSpec m_projectFolder;
    AS_CameraLevelObj* m_currentCamera = nullptr;  // the default camera or a camera level of the list
    std::optional<std::int32_t> m_loadedCameraId;  // the default camera's id in a loaded scene, until used
    std::unique_ptr<AS_CameraLevelObj> m_defaultCamera;
    CM_PaletteList* m_paletteList = nullptr;
    AS_MediaManager* m_mediaManager = nullptr;
    std::array<std::uint8_t, 4> m_background{255, 255, 255, 255};
};
