#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_Archive.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetNotifProxy;
class AS_MediaManager;
class AS_SoundBank;
class CDopeSheetObj;
class CM_PaletteList;
class CPenStyleList;
class PR_UserColorSettings;
class TB_Node;
class UT_CommandHistory;
class UT_UniqueId;

// The root object of a project and the persistent type "AnimationSet" (id 1), whose Load
// and Store read and write the whole scene file. It owns the scenes, keeps them by scene
// number and in the user's order, knows which scene is current, and owns the services of one
// project: palette list, pen styles, element colours, undo history, scene-change broadcaster,
// media manager and sound-data cache.
//
// Scenes pass through live (in the map and in the order), removed (flagged in the map, out
// of the order, alive so that undo can bring them back) and purged (deleted by the next
// Store to a file). Invariant: every scene of the order is a live scene of the map, each
// once; the current scene is a scene of the map or the scene of a media object (kind 0).
class CAnimationSetObj : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 1;
    static constexpr std::int32_t kDefaultFrameRate = 12;
    static constexpr std::int32_t kDefaultCameraWidth = 500;
    static constexpr std::int32_t kDefaultCameraHeight = 375;
    // Kinds of the current scene.
    static constexpr std::int32_t kMediaSceneKind = 0;
    static constexpr std::int32_t kProjectSceneKind = 1;
    // The first file-format version with the font table.
    static constexpr std::int32_t kFontTableVersion = 52;
    // The style given to a font of a file that the application does not know.
    static constexpr std::int32_t kAddedFontStyle = 15;

    CAnimationSetObj();
    CAnimationSetObj(const CAnimationSetObj&) = delete;
    CAnimationSetObj& operator=(const CAnimationSetObj&) = delete;
    ~CAnimationSetObj() override;

    // ---- Persistence. Store writes the fields of the scene file; written to a file (not in
    // copy mode) it first purges removed scenes and creates the scene folders, and writes
    // the sounds. Load reads into an empty project; a file without scenes, or whose scene
    // order does not list each scene exactly once, throws DB_Exception ("Animation Set
    // corrupted (invalid map)", "Animation Set Corrupted (invalid sequence)").
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    // ---- Properties.
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }
    void SetName(const UT_String& name) { m_name = name; }
    [[nodiscard]] PL_FileSpec GetPath() const { return m_path; }
    // Gives the folder to every scene of the map and to the sound-data cache.
    void SetPath(const PL_FileSpec& folder);
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList.get(); }
    [[nodiscard]] CPenStyleList* GetPenStyles() const noexcept { return m_penStyles.get(); }
    [[nodiscard]] PR_UserColorSettings* GetUserColorSettings() const noexcept { return m_colorSettings.get(); }
    [[nodiscard]] UT_CommandHistory* GetCommandHistory() const noexcept { return m_history.get(); }
    [[nodiscard]] AS_DopeSheetNotifProxy* GetNotifProxy() const noexcept { return m_notifProxy.get(); }
    [[nodiscard]] AS_MediaManager* GetMediaManager() const noexcept { return m_mediaManager.get(); }
    [[nodiscard]] AS_SoundBank* GetSoundBank() const noexcept { return m_soundBank.get(); }
    [[nodiscard]] std::int32_t GetFrameRate() const noexcept { return m_frameRate; }
    [[nodiscard]] std::int32_t GetCameraWidth() const noexcept { return m_cameraWidth; }
    [[nodiscard]] std::int32_t GetCameraHeight() const noexcept { return m_cameraHeight; }
    // The version of the file the project was read from; the current version after every write.
    [[nodiscard]] std::int32_t GetFileVersion() const noexcept { return m_fileVersion; }
    [[nodiscard]] bool IsNewProject() const noexcept { return m_newProject; }
    void SetNewProject(bool value) noexcept { m_newProject = value; }
    // The current scene's palette list; null without a current scene.
    [[nodiscard]] CM_PaletteList* GetCurrentPaletteList() const;

    // ---- Defaults of a new project.
    void CreateDefaultPalette();
    void CreateDefaultPenStyles();
    // The first scene: number 1 of a new project, named `name` (the localised
    // "IDS_AS_BASE_SCENE" when empty), with the "Animation" preferences' frame rate and
    // camera size; it becomes current and the project is named "IDS_AS_UNTITLED_AS".
    CDopeSheetObj* CreateBaseScene(const UT_String& name);

    // ---- Modified state.
    // True when the history moved from its saved mark, the modified flag is set or the
    // element colours changed.
    [[nodiscard]] bool IsModified() const;
    void SetModified(bool modified) noexcept { m_modified = modified; }
    // After a successful write: saved mark, flag cleared, levels told, unused sounds dropped.
    void MarkSaved();

    // ---- Scenes.
    [[nodiscard]] CDopeSheetObj* GetCurrentScene() const noexcept { return m_currentScene; }
    [[nodiscard]] std::int32_t GetCurrentSceneKind() const noexcept { return m_currentSceneKind; }
    [[nodiscard]] bool IsMediaSceneCurrent() const noexcept { return m_currentSceneKind == kMediaSceneKind; }
    [[nodiscard]] bool IsProjectSceneCurrent() const noexcept { return m_currentSceneKind == kProjectSceneKind; }
    // Makes the scene current: gives it its default camera and resets the current cell and
    // the scene-planning selection to it. Sends no notification; the caller broadcasts.
    void SetCurrentScene(CDopeSheetObj* scene, std::int32_t kind);
    // The live scene of that number; null for a removed scene or an unknown number (media
    // objects carry no scene of their own yet).
    [[nodiscard]] CDopeSheetObj* GetScene(std::int32_t number) const;
    // Makes the scene of that number current (kind 1), even a removed one; nothing for an
    // unknown number.
    void SelectScene(std::int32_t number);
    // Takes the scene into the map (replacing, and deleting, a removed scene of the same
    // number) and into the order at position (-1 or beyond the end: appended).
    void AddScene(std::unique_ptr<CDopeSheetObj> scene, int position = -1);
    // Brings a removed scene of the map back into the order at position; false when the
    // number names no removed scene.
    bool RestoreScene(std::int32_t number, int position = -1);
    // Marks the scene removed (its files deleted at the next save when deleteFiles) and takes
    // it out of the order; a removed current scene hands over to the scene now at its
    // position (its predecessor when it was last). False, with nothing changed, when the
    // number names no live scene or the scene is the only one of the order.
    bool RemoveScene(std::int32_t number, bool deleteFiles);
    // Moves the scene at from to stand before the scene at to (to = the order's length: to
    // the end); nothing when to is from or from + 1, or either is out of range.
    void MoveScene(int from, int to);
    // False for a name that is not a valid file name or that a scene of the order has.
    [[nodiscard]] bool IsSceneNameAvailable(const UT_String& name) const;
    // Creates every ordered scene's folder with its "Bitmap" and "Drawing" sub-folders;
    // failures are not reported here (the writes that follow fail instead).
    void CreateAllSceneFolders();
    void SetFrameRateAndCameraSize(std::int32_t frameRate, std::int32_t width, std::int32_t height);
    void SetAnimationProperties(std::int32_t frameRate, std::int32_t width, std::int32_t height) {
        SetFrameRateAndCameraSize(frameRate, width, height);
    }
    // The library node registered with the media manager under the key; null when none.
    [[nodiscard]] TB_Node* FindTemplateNode(const UT_UniqueId& key) const;
    [[nodiscard]] TB_Node* FindMedia(const UT_UniqueId& key) const { return FindTemplateNode(key); }
    // Points the iterator at the current scene, keeping its frame (lowered to the scene's last
    // frame) and, when it worked on another scene, finding its column again there (column 0
    // when `drawingsOnly` and the level is not a drawing, sound or media-link level).
    void RetargetCellIterator(AS_CellIterator& iterator, bool drawingsOnly) const;

    [[nodiscard]] const std::vector<CDopeSheetObj*>& GetSceneOrder() const noexcept { return m_order; }
    [[nodiscard]] std::int32_t GetNextSceneNumber() const noexcept { return m_nextSceneNumber; }
    // The number for a new scene; the next scene number then increases by 1.
    std::int32_t NewSceneNumber() noexcept { return m_nextSceneNumber++; }
    // Scenes of the map, removed ones included.
    [[nodiscard]] std::size_t GetSceneMapSize() const noexcept { return m_scenes.size(); }
    [[nodiscard]] bool IsSceneRemoved(std::int32_t number) const;

private:
    struct SceneEntry {
        std::unique_ptr<CDopeSheetObj> scene;
        bool removed = false;
        bool deleteFiles = false;
    };
    using SceneMap = std::map<std::int32_t, SceneEntry>;

    void PurgeRemovedScenes();
    void StoreFontTable(DB_Archive& archive, const std::set<std::int32_t>& usedFonts);
    void LoadFontTable(DB_Archive& archive);
    [[nodiscard]] std::set<std::int32_t> CollectUsedFonts() const;
    [[nodiscard]] static SceneMap LoadSceneMap(DB_Archive& archive, CM_PaletteList& paletteList,
                                               AS_MediaManager* mediaManager);
    [[nodiscard]] static std::vector<CDopeSheetObj*> LoadSceneOrder(DB_Archive& archive, const SceneMap& scenes);

    std::int32_t m_nextSceneNumber = 1;
    SceneMap m_scenes;
    std::vector<CDopeSheetObj*> m_order;       // live scenes of m_scenes, in the user's order
    CDopeSheetObj* m_currentScene = nullptr;   // a scene of m_scenes or of a media object
    std::int32_t m_currentSceneKind = kProjectSceneKind;
    UT_String m_name;
    PL_FileSpec m_path;
    std::unique_ptr<CM_PaletteList> m_paletteList;
    std::unique_ptr<CPenStyleList> m_penStyles;
    std::unique_ptr<PR_UserColorSettings> m_colorSettings;
    std::unique_ptr<UT_CommandHistory> m_history;
    std::unique_ptr<AS_MediaManager> m_mediaManager;
    std::unique_ptr<AS_SoundBank> m_soundBank;
    std::unique_ptr<AS_DopeSheetNotifProxy> m_notifProxy;  // last: it refers to the project
    bool m_modified = false;
    std::int32_t m_frameRate = kDefaultFrameRate;
    std::int32_t m_cameraHeight = kDefaultCameraHeight;
    std::int32_t m_cameraWidth = kDefaultCameraWidth;
    std::int32_t m_fileVersion = DB_Archive::kCurrentVersion;
    bool m_newProject = true;
};

// The current project: the one the document holds; null when none. Setting it also makes
// object files use its current scene's number as their context value.
[[nodiscard]] CAnimationSetObj* GetCurrentAnimationSet() noexcept;
void SetCurrentAnimationSet(CAnimationSetObj* project) noexcept;
// The current project's services; null without a current project.
[[nodiscard]] AS_MediaManager* GetCurrentMediaManager() noexcept;
[[nodiscard]] AS_SoundBank* GetCurrentSoundBank() noexcept;
[[nodiscard]] AS_DopeSheetNotifProxy* GetCurrentNotifProxy() noexcept;
// The current project's frame rate; 12 without a current project.
[[nodiscard]] std::int32_t AS_GetFrameRate() noexcept;
// The localised "IDS_KWY_CELL_OBJ" of "AS_Strings".
[[nodiscard]] UT_String AS_GetCellObjectTypeName();
