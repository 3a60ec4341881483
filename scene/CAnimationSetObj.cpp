/*
 * Holds a project: its scenes, the palettes, pens, sounds and undo history they share, and the
 * process-wide pointer to the current project. A map by scene number owns the scenes, while a
 * separate list of plain pointers gives their order. Removing a scene flags it in the map and
 * drops it from the list, so it can be restored later; loops over the map therefore reach removed
 * scenes and loops over the list do not. Making a project current also installs the callbacks
 * through which colour, archive and command code reach it.
 */
#include "scene/CAnimationSetObj.h"

#include "scene/DS_BkgAutoExtention.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_SoundBank.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_BkgAutoExtention.h"
#include "drawing/CPenStyle.h"
#include "scene/PR_UserColorSettings.h"
#include "scene/SP_SelectionManager.h"

#include "color/CM_PaletteList.h"
#include "color/CM_SceneLink.h"
#include "color/CM_WorkingFolderSource.h"

#include "persistence/DB_FileHeader.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>

namespace {

constexpr char kStringTable[] = "AS_Strings";

// Not owned, and null while no project is current; the functions that read it have an answer for
// that case.
CAnimationSetObj* g_currentProject = nullptr;

// The current project's folder, for the texture files of the colour model.
class CurrentProjectFolder final : public CM_WorkingFolderSource {
public:
    [[nodiscard]] UT_String GetWorkingFolder() const override {
        return g_currentProject != nullptr ? g_currentProject->GetPath().GetString() : UT_String();
    }
};
const CurrentProjectFolder s_currentProjectFolder;

// A palette list's registration with the current project's scene-change broadcaster: it
// passes the update code and the scene's number on to the list. It leaves the broadcaster
// when it goes while that broadcaster's project is still current (a project that goes
// stops being current first, and its broadcaster goes before its list).
class PaletteListLink final : public CM_SceneLink, public AS_DopeSheetObserverInterface {
public:
    PaletteListLink(CM_PaletteList& list, AS_DopeSheetNotifProxy& broadcaster) : m_list(list), m_broadcaster(&broadcaster) {
        broadcaster.AddObserver(this);
    }
    ~PaletteListLink() override {
        if (GetCurrentNotifProxy() == m_broadcaster) m_broadcaster->RemoveObserver(this);
    }
    void Update(const AS_DopeSheetUpdateData& data) override {
        // An update that names no scene is dropped, since there is no number to pass on.
        if (data.scene != nullptr) m_list.OnSceneUpdate(data.code, data.scene->GetNumber());
    }

private:
    CM_PaletteList& m_list;
    AS_DopeSheetNotifProxy* m_broadcaster;
};

std::unique_ptr<CM_SceneLink> linkToCurrentProject(CM_PaletteList& list) {
    AS_DopeSheetNotifProxy* broadcaster = GetCurrentNotifProxy();
    if (broadcaster == nullptr) return nullptr;
    return std::make_unique<PaletteListLink>(list, *broadcaster);
}

// The result is -1 when there is no project or no current scene.
std::int32_t currentSceneNumber() {
    const CDopeSheetObj* scene = g_currentProject != nullptr ? g_currentProject->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : -1;
}

// The scene activation of the commands: the scene of that number becomes current, and the
// broadcaster says so (code 6, then 5). A number that names no live scene changes nothing;
// the command then fails when it looks its scene up.
void activateCommandScene(std::int32_t number) {
    CAnimationSetObj* project = g_currentProject;
    if (project == nullptr || currentSceneNumber() == number) return;
    // GetScene gives null for a removed scene, but SelectScene does not look at that flag, so this
    // lookup is what keeps a removed scene from becoming current.
    CDopeSheetObj* scene = project->GetScene(number);
    if (scene == nullptr) return;
    project->SelectScene(number);
    if (AS_DopeSheetNotifProxy* broadcaster = project->GetNotifProxy())
        broadcaster->NotifySceneChange(nullptr, AS_DopeSheetUpdateData::kCodeSceneMadeCurrent, scene);
}

}  // namespace

// The function handed to the broadcaster reads m_currentScene at each call, so it follows scene
// changes. It captures this, which ties it to the object's address.
CAnimationSetObj::CAnimationSetObj()
    : m_paletteList(std::make_unique<CM_PaletteList>(true)),
      m_penStyles(std::make_unique<CPenStyleList>()),
      m_colorSettings(std::make_unique<PR_UserColorSettings>()),
      m_history(std::make_unique<UT_CommandHistory>()),
      m_mediaManager(std::make_unique<AS_MediaManager>()),
      m_soundBank(std::make_unique<AS_SoundBank>()),
      m_notifProxy(std::make_unique<AS_DopeSheetNotifProxy>(this, [this] { return m_currentScene; })) {
    m_colorSettings->SetProject(this);
    // Colours recovered while the project's drawings are read are undone through its history.
    m_paletteList->SetCommandHistory(m_history.get());
}

CAnimationSetObj::~CAnimationSetObj() {
    // This comes first, so that GetCurrentNotifProxy no longer returns this project's broadcaster
    // while the rest is taken down.
    if (g_currentProject == this) SetCurrentAnimationSet(nullptr);
    // The process-wide current cell and scene-planning selection must not keep pointing here.
    if (AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal(); cell != nullptr) {
        const CDopeSheetObj* scene = cell->GetScene();
        // The search runs over the map, so a current cell on a removed scene is reset too.
        const bool ours = scene != nullptr && (scene == m_currentScene ||
                                               std::any_of(m_scenes.begin(), m_scenes.end(), [&](const auto& item) {
                                                   return item.second.scene.get() == scene;
                                               }));
        if (ours) cell->Reset(nullptr, nullptr);
    }
    if (SP_SelectionManager::GetGlobal().GetAnimationSet() == this) SP_SelectionManager::GetGlobal().SetAnimationSet(nullptr);
    // The order and the current scene point at objects the map owns, so they are emptied first.
    // Clearing the map here, and not leaving it to member destruction, means that the palette
    // list, media manager and sound bank still exist while the scenes are destroyed.
    m_order.clear();
    m_currentScene = nullptr;
    m_scenes.clear();
}

// ---- Properties.

void CAnimationSetObj::SetPath(const PL_FileSpec& folder) {
    m_path = folder;
    // Removed scenes get the folder as well, so one that is restored later has the right path.
    for (auto& [number, entry] : m_scenes) entry.scene->SetProjectFolder(folder);
    m_soundBank->SetFolder(folder);
}

CM_PaletteList* CAnimationSetObj::GetCurrentPaletteList() const {
    return m_currentScene != nullptr ? m_currentScene->GetPaletteList() : nullptr;
}

void CAnimationSetObj::CreateDefaultPalette() { (void)m_paletteList->CreateDefaultPalette(); }

void CAnimationSetObj::CreateDefaultPenStyles() { m_penStyles->AddDefaultPens(); }

CDopeSheetObj* CAnimationSetObj::CreateBaseScene(const UT_String& name) {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    // The preferences are read before the scene is made, because its default content and its
    // camera take these sizes.
    m_frameRate = preferences.GetFrameRate();
    m_cameraHeight = preferences.GetCameraHeight();
    m_cameraWidth = preferences.GetCameraWidth();

    const std::int32_t number = m_nextSceneNumber++;
    auto scene = std::make_unique<CDopeSheetObj>();
    scene->Init(number, name.empty() ? UT_GetLocalizedString("IDS_AS_BASE_SCENE", kStringTable) : name,
                m_paletteList.get());
    CDopeSheetObj* created = scene.get();
    // The scene becomes current before its content is created, so a query for the current scene
    // during that step already finds it. The pointer is set directly, without the cell and
    // selection reset of SetCurrentScene.
    m_currentScene = created;
    scene->CreateDefaultContent(m_cameraWidth, m_cameraHeight);
    scene->SetCameraSize(m_cameraWidth, m_cameraHeight);
    // The move empties the local pointer; created stays valid because the map now owns the object.
    AddScene(std::move(scene), -1);
    m_paletteList->OnSceneAdded(number);
    m_name = UT_GetLocalizedString("IDS_AS_UNTITLED_AS", kStringTable);
    return created;
}

// ---- Modified state.

bool CAnimationSetObj::IsModified() const {
    return m_history->IsModified(false) || m_modified || m_colorSettings->IsChanged();
}

void CAnimationSetObj::MarkSaved() {
    m_history->SetSavedMark();
    m_modified = false;
    // The loop runs over the map, so the levels of removed scenes are marked as well.
    for (auto& [number, entry] : m_scenes) entry.scene->MarkLevelsSaved(1);
    m_soundBank->PurgeUnused();
}

// ---- Scenes.

void CAnimationSetObj::SetCurrentScene(CDopeSheetObj* scene, std::int32_t kind) {
    m_currentSceneKind = kind;
    m_currentScene = scene;
    if (scene != nullptr) scene->EnsureDefaultCamera(m_cameraWidth, m_cameraHeight);
    // A null scene is allowed and leaves the global cell without a scene or an order.
    AS_CellIteratorObservable::GetGlobal().Reset(scene, scene != nullptr ? scene->GetCompositionOrder() : nullptr);
    SP_SelectionManager& selection = SP_SelectionManager::GetGlobal();
    selection.Clear();
    selection.SetAnimationSet(this);
}

CDopeSheetObj* CAnimationSetObj::GetScene(std::int32_t number) const {
    const auto found = m_scenes.find(number);
    if (found == m_scenes.end() || found->second.removed) return nullptr;
    return found->second.scene.get();
}

void CAnimationSetObj::SelectScene(std::int32_t number) {
    const auto found = m_scenes.find(number);
    // An unknown number changes nothing. The removed flag is not checked here, so a caller that
    // must not select a removed scene has to test for it first.
    if (found != m_scenes.end()) SetCurrentScene(found->second.scene.get(), kProjectSceneKind);
}

void CAnimationSetObj::AddScene(std::unique_ptr<CDopeSheetObj> scene, int position) {
    if (!scene) return;
    CDopeSheetObj* added = scene.get();
    // Indexing creates an empty entry for a new number, which is why the next test looks at the
    // pointer and not at whether the entry exists.
    SceneEntry& entry = m_scenes[added->GetNumber()];
    if (entry.scene) {
        // A removed scene coming back under its number: the old object goes, with its place
        // in the order when it still had one.
        std::erase(m_order, entry.scene.get());
        // This has to run before the assignment below, which destroys the old object and would
        // leave m_currentScene dangling.
        if (m_currentScene == entry.scene.get()) m_currentScene = added;
    }
    entry.scene = std::move(scene);
    entry.removed = false;
    entry.deleteFiles = false;
    // The position counts places after a replaced scene has left the order. With three scenes, 1
    // inserts before the second, while -1 or 3 appends.
    if (position < 0 || static_cast<std::size_t>(position) >= m_order.size()) m_order.push_back(added);
    else m_order.insert(m_order.begin() + position, added);
    added->SetMediaManager(m_mediaManager.get());
}

bool CAnimationSetObj::RestoreScene(std::int32_t number, int position) {
    const auto found = m_scenes.find(number);
    // Only a scene flagged as removed can come back; a live one would otherwise stand in the order
    // twice.
    if (found == m_scenes.end() || !found->second.removed) return false;
    found->second.removed = false;
    found->second.deleteFiles = false;
    CDopeSheetObj* scene = found->second.scene.get();
    if (position < 0 || static_cast<std::size_t>(position) >= m_order.size()) m_order.push_back(scene);
    else m_order.insert(m_order.begin() + position, scene);
    scene->SetMediaManager(m_mediaManager.get());
    return true;
}

bool CAnimationSetObj::RemoveScene(std::int32_t number, bool deleteFiles) {
    const auto found = m_scenes.find(number);
    if (found == m_scenes.end() || found->second.removed) return false;
    CDopeSheetObj* scene = found->second.scene.get();
    const auto place = std::find(m_order.begin(), m_order.end(), scene);
    // The only scene left in the order cannot be removed, so there is a successor to select below.
    if (place == m_order.end() || m_order.size() < 2) return false;

    found->second.removed = true;
    found->second.deleteFiles = deleteFiles;
    scene->ReleaseLevelContents();
    // The index is kept because the erase invalidates the iterator.
    const std::size_t index = static_cast<std::size_t>(place - m_order.begin());
    m_order.erase(place);
    // The scene that moved into the gap becomes current, or the new last one. With A, B, C,
    // removing A selects B at index 0, and removing C gives min(2, 1) = 1, again B.
    if (m_currentScene == scene) SetCurrentScene(m_order[std::min(index, m_order.size() - 1)], kProjectSceneKind);
    return true;
}

void CAnimationSetObj::MoveScene(int from, int to) {
    const int count = static_cast<int>(m_order.size());
    // The target names a gap in the order as it is before the move, from 0 to count. The gaps
    // directly before and after the scene would leave it in place, so they are ignored.
    if (from < 0 || from >= count || to < 0 || to > count || to == from || to == from + 1) return;
    CDopeSheetObj* scene = m_order[static_cast<std::size_t>(from)];
    m_order.erase(m_order.begin() + from);
    // The erase has moved the later gaps down by one. With A, B, C, D, moving 0 to 3 leaves B, C,
    // D, the target becomes 2, and the result is B, C, A, D.
    if (to > from) --to;
    m_order.insert(m_order.begin() + to, scene);
}

bool CAnimationSetObj::IsSceneNameAvailable(const UT_String& name) const {
    if (!IsValidFileName(name)) return false;
    // Removed scenes are not in the order, so their names count as available. The comparison is
    // exact.
    return std::none_of(m_order.begin(), m_order.end(),
                        [&](const CDopeSheetObj* scene) { return scene->GetName() == name; });
}

bool CAnimationSetObj::IsSceneRemoved(std::int32_t number) const {
    const auto found = m_scenes.find(number);
    return found != m_scenes.end() && found->second.removed;
}

void CAnimationSetObj::CreateAllSceneFolders() {
    for (CDopeSheetObj* scene : m_order) {
        const PL_FileSpec folder = scene->GetSceneFolder();
        if (folder.IsSet()) (void)folder.CreateDirectories();
        scene->CreateSceneFolders();
    }
}

void CAnimationSetObj::SetFrameRateAndCameraSize(std::int32_t frameRate, std::int32_t width, std::int32_t height) {
    m_frameRate = frameRate;
    m_cameraWidth = width;
    m_cameraHeight = height;
    for (auto& [number, entry] : m_scenes) entry.scene->SetCameraSize(width, height);
}

TB_Node* CAnimationSetObj::FindTemplateNode(const UT_UniqueId& key) const {
    return m_mediaManager != nullptr ? m_mediaManager->FindTemplateNode(key) : nullptr;
}

void CAnimationSetObj::RetargetCellIterator(AS_CellIterator& iterator, bool drawingsOnly) const {
    CDopeSheetObj* scene = m_currentScene;
    if (scene == nullptr) return;
    AS_CellRef cell = iterator.GetCurrentCell();
    const std::int32_t lastFrame = scene->GetLastFrame();
    // A frame past the end moves to the last one: 30 becomes 23 when the last frame is 23. If the
    // last frame is negative, 0 is used.
    if (cell.frame > lastFrame) cell.frame = std::max(lastFrame, 0);
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    // The iterator is already on the current scene, so only its frame is corrected and its level
    // is kept.
    if (iterator.GetCompositionOrder() == order && iterator.GetScene() == scene) {
        if (cell.frame != iterator.GetCurrentFrame()) iterator.SetCurrentFrame(cell.frame);
        return;
    }
    const AS_DopeSheetLevelObj* level = iterator.GetCurrentLevel();
    std::int32_t column = 0;
    const bool cellLevel = level != nullptr && (level->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing ||
                                                level->GetKind() == AS_DopeSheetLevelObj::kBitmapDrawing ||
                                                level->GetKind() == AS_DopeSheetLevelObj::kSound ||
                                                level->GetKind() == AS_DopeSheetLevelObj::kMediaLink);
    // Column 0 is the fallback when there is no level, when drawingsOnly is set and the level is
    // of another kind, or when its id is not found in the new order or not shown there.
    if (level != nullptr && order != nullptr && (!drawingsOnly || cellLevel)) {
        const std::int32_t index = order->FindLevelIndex(level->GetId());
        // An index of -1 means that the entry is not in the view; max turns it into column 0.
        if (index >= 0 && order->IsShownAt(index))
            column = std::max(order->ToViewPosition(AS_CellIterator::kGlobalViewKind, index).index, 0);
    }
    const AS_CellRef target{cell.frame, AS_CellIterator::kGlobalViewKind, column};
    iterator.ResetTo(scene, order, target, target, target);
}

// ---- The current project.

CAnimationSetObj* GetCurrentAnimationSet() noexcept { return g_currentProject; }

void SetCurrentAnimationSet(CAnimationSetObj* project) noexcept {
    // Level ids start again in every project: the background list belongs to the project
    // that goes.
    const bool changed = project != g_currentProject;
    // ForgetProject runs while the old project is still the current one, and Attach runs once the
    // new one has taken its place.
    if (changed) DS_BkgAutoExtention::GetInstance().ForgetProject();
    g_currentProject = project;
    if (changed) DS_BkgAutoExtention::GetInstance().Attach();
    // These are installed on every call, even for a null project. The folder source and the two
    // functions look up the current project when they are used, so they hold no pointer to a
    // particular one. The scene number source alone is withdrawn when no project is current.
    CM_WorkingFolderSource::Install(&s_currentProjectFolder);
    CM_SceneLink::InstallMaker(&linkToCurrentProject);
    DB_SetCurrentSceneNumberSource(project != nullptr ? &currentSceneNumber : nullptr);
    UT_Command::InstallSceneActivator(&activateCommandScene);
}

AS_MediaManager* GetCurrentMediaManager() noexcept {
    return g_currentProject != nullptr ? g_currentProject->GetMediaManager() : nullptr;
}

AS_SoundBank* GetCurrentSoundBank() noexcept {
    return g_currentProject != nullptr ? g_currentProject->GetSoundBank() : nullptr;
}

AS_DopeSheetNotifProxy* GetCurrentNotifProxy() noexcept {
    return g_currentProject != nullptr ? g_currentProject->GetNotifProxy() : nullptr;
}

std::int32_t AS_GetFrameRate() noexcept {
    // The default also serves code that divides by the rate without checking for a project, as
    // CopyCells of the sound level does.
    return g_currentProject != nullptr ? g_currentProject->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
}

UT_String AS_GetCellObjectTypeName() { return UT_GetLocalizedString("IDS_KWY_CELL_OBJ", kStringTable); }
