/*
 * Keeps a scene's levels in a list that owns them and in an id map that points into it, with the
 * composition order, cameras and id counter held in step. ConnectLevel hands a level the scene's
 * shared objects and runs again whenever a new order is made. A removed level stays in list and
 * map so that AddLevel can bring its id back; a Store outside copy mode finally drops it. Load
 * reads into locals before replacing the scene's state, and EnsureDefaultCamera completes it
 * later, because the file holds that camera's id but not the camera.
 */
#include "scene/CDopeSheetObj.h"

#include "scene/AS_SceneConfig.h"
#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CommonDrawingLevel.h"
#include "scene/AS_DSCompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

namespace {

// File-format versions that added fields of the scene.
constexpr std::int32_t kIncludedVersion = 29;
constexpr std::int32_t kBackgroundVersion = 38;
constexpr std::int32_t kSingleOrderVersion = 53;
// The compositor draws the last default level behind the others.
constexpr std::int32_t kLastDefaultLevelCompositingMode = 2;
// Old files hold two orders; the second is the scene's.
constexpr std::size_t kOldOrderCount = 2;
// New levels take ids above the counter: a stored counter or id this close to the int32
// limit leaves no room for them and counts as damaged data.
constexpr std::int32_t kLevelIdHeadroom = 1 << 24;
// 2147483647 - 16777216 = 2130706431; Load accepts a counter up to and including this value.
constexpr std::int32_t kMaxLoadedLevelIdCounter = std::numeric_limits<std::int32_t>::max() - kLevelIdHeadroom;
constexpr const char* kStringTable = "AS_Strings";

[[nodiscard]] bool contains(const std::vector<std::int32_t>& ids, std::int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Defined here rather than in the header: the unique_ptr members point to types the header merely
// forward-declares, and destroying them needs the complete types. The destructor has the same
// need.
CDopeSheetObj::CDopeSheetObj() = default;

CDopeSheetObj::~CDopeSheetObj() {
    // Levels first: the order and the cameras they may point at go after them.
    m_levels.clear();
}

// The palette list, number and order are set before the loop because ConnectLevel passes them on
// to levels already in the list.
void CDopeSheetObj::Init(std::int32_t number, const UT_String& name, CM_PaletteList* paletteList) {
    m_number = number;
    m_name = name;
    m_paletteList = paletteList;
    m_compositionOrder = std::make_unique<AS_SPCompositionOrder>(this);
    for (AS_SceneLevelEntry& entry : m_levels) ConnectLevel(*entry.level);
}

AS_CompositionOrder* CDopeSheetObj::GetCompositionOrder() const noexcept { return m_compositionOrder.get(); }

// Bytes {1, 2, 3, 4} give 0x04030201. Widening to unsigned before shifting keeps a last byte of
// 128 or more from being shifted into the sign bit of an int.
std::uint32_t CDopeSheetObj::GetBackgroundColor() const noexcept {
    return static_cast<std::uint32_t>(m_background[0]) | static_cast<std::uint32_t>(m_background[1]) << 8 |
           static_cast<std::uint32_t>(m_background[2]) << 16 | static_cast<std::uint32_t>(m_background[3]) << 24;
}

// Inverse of GetBackgroundColor: the shift brings byte i down and the cast cuts off the higher
// ones, so 0x04030201 gives {1, 2, 3, 4}.
void CDopeSheetObj::SetBackgroundColor(std::uint32_t color) noexcept {
    for (std::size_t i = 0; i < m_background.size(); ++i) m_background[i] = static_cast<std::uint8_t>(color >> (8 * i));
}

// ---- Levels.

AS_DopeSheetLevelObj* CDopeSheetObj::GetLevel(std::int32_t id) const {
    const auto found = m_idMap.find(id);
    return found == m_idMap.end() ? nullptr : found->second;
}

// Scans the list instead of the map because the key is the content's id, not the level's. Several
// levels may share one content; the first in list order wins.
AS_DopeSheetLevelObj* CDopeSheetObj::FindLevelById(std::int32_t contentId) const {
    for (const AS_SceneLevelEntry& entry : m_levels)
        if (!entry.removed && entry.level->GetCommonId() == contentId) return entry.level.get();
    return nullptr;
}

AS_DopeSheetLevelObj* CDopeSheetObj::FindLevelByName(const UT_String& name) const {
    for (const AS_SceneLevelEntry& entry : m_levels)
        if (!entry.removed && UT_CompareNoCaseLocale(entry.level->GetName(), name) == 0) return entry.level.get();
    return nullptr;
}

// A null manager is remembered but not passed on, so media-link levels keep what they were last
// given. ConnectLevel tests for null in the same way when a level arrives later.
void CDopeSheetObj::SetMediaManager(AS_MediaManager* manager) {
    m_mediaManager = manager;
    if (manager == nullptr) return;
    for (AS_SceneLevelEntry& entry : m_levels)
        if (auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(entry.level.get()))
            mediaLevel->SetMediaManager(manager);
}

// Passes on raw pointers to objects the scene holds, so code that creates a new composition order
// has to call this again for the levels in the list. The folder is derived from m_number, which
// must be set by then.
void CDopeSheetObj::ConnectLevel(AS_DopeSheetLevelObj& level) {
    // Peg sides find their children (the pivot that follows a drawing) through the order.
    if (AS_PegLevelBase* peg = AS_GetPegSide(&level)) peg->SetCompositionOrder(m_compositionOrder.get());
    if (auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(&level))
        drawingLevel->SetPaletteContext(m_paletteList, m_number);
    if (auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(&level); mediaLevel != nullptr && m_mediaManager != nullptr)
        mediaLevel->SetMediaManager(m_mediaManager);
    if (m_projectFolder.IsSet()) level.SetFolder(GetSceneFolder());
}

bool CDopeSheetObj::AddLevel(std::unique_ptr<AS_DopeSheetLevelObj> level) {
    if (!level) return true;
    ConnectLevel(*level);
    const std::int32_t id = level->GetId();
    AS_DopeSheetLevelObj* added = level.get();
    // The list is searched by the mapped pointer, not by id, to find the entry that owns the
    // object. An id unknown to the map leads to a new entry at the end.
    const auto mapped = m_idMap.find(id);
    auto holder = mapped == m_idMap.end()
                      ? m_levels.end()
                      : std::find_if(m_levels.begin(), m_levels.end(), [&](const AS_SceneLevelEntry& entry) {
                            return entry.level.get() == mapped->second;
                        });
    if (holder == m_levels.end()) {
        m_levels.push_back({std::move(level), false, false});
    } else {
        // A level coming back (undo): it takes the place of the object the map held, also as
        // the current camera when that object was.
        if (holder->level.get() == added) (void)holder->level.release();
        // When the same object is added again, the release above has left null here and the
        // current camera stays. With a different object, the pointer has to move now, because the
        // assignment below destroys the old level. A replacement that is no camera hands the role
        // to the default camera, which may be null.
        if (holder->level.get() == m_currentCamera && holder->level.get() != nullptr)
            m_currentCamera = dynamic_cast<AS_CameraLevelObj*>(added) != nullptr ? static_cast<AS_CameraLevelObj*>(added)
                                                                                : m_defaultCamera.get();
        holder->level = std::move(level);
        holder->removed = false;
        holder->deleteContent = false;
    }
    // Until this line a replaced id still maps to the destroyed object, so no lookup by id may
    // come between the assignment and here.
    m_idMap[id] = added;
    // A level that still has its composition entry keeps its position and visibility; only a
    // missing entry is added, and a parameter group's new entry starts hidden.
    if (m_compositionOrder && m_compositionOrder->FindLevelIndex(id) == -1) {
        m_compositionOrder->AddEntry(id, true);
        if (added->GetKind() == AS_DopeSheetLevelObj::kParamGroup)
            m_compositionOrder->SetVisibleAt(m_compositionOrder->FindLevelIndex(id), false);
    }
    return true;
}

// The object stays in list and map with its content released, so undo can find it by id.
// m_currentCamera is not changed here; PurgeRemovedLevels moves it when the level is destroyed.
void CDopeSheetObj::RemoveLevel(std::int32_t id, bool deleteContent) {
    AS_DopeSheetLevelObj* level = GetLevel(id);
    if (level == nullptr) return;
    for (AS_SceneLevelEntry& entry : m_levels) {
        // Entries already marked are skipped, so a second removal does not change the
        // deleteContent choice of the first.
        if (entry.removed || entry.level.get() != level) continue;
        entry.removed = true;
        entry.deleteContent = deleteContent;
        level->ReleaseContent();
    }
    if (m_compositionOrder) m_compositionOrder->RemoveLevelEntry(id);
}

// Unlike RemoveLevel, this destroys the level objects, so callers must not keep pointers to them.
// The counter is set even when ids is empty.
void CDopeSheetObj::DiscardAddedLevels(const std::vector<std::int32_t>& ids, std::int32_t counter) {
    for (const std::int32_t id : ids) {
        const auto mapped = m_idMap.find(id);
        if (mapped == m_idMap.end()) continue;
        AS_DopeSheetLevelObj* level = mapped->second;
        // The composition entry goes while the id still resolves through the map, and the camera
        // pointer moves before the level is destroyed. The pointer was copied out earlier because
        // erasing the map entry invalidates the iterator.
        if (m_compositionOrder) m_compositionOrder->RemoveLevelEntry(id);
        if (m_currentCamera == level) m_currentCamera = m_defaultCamera.get();
        m_idMap.erase(mapped);
        std::erase_if(m_levels, [level](const AS_SceneLevelEntry& entry) { return entry.level.get() == level; });
    }
    m_levelIdCounter = counter;
}

// Takes the name as given, without making it unique; an unknown id is ignored.
void CDopeSheetObj::RenameLevel(std::int32_t id, const UT_String& name) {
    if (AS_DopeSheetLevelObj* level = GetLevel(id)) level->SetName(name);
}

std::int32_t CDopeSheetObj::CloneLevel(std::int32_t id, std::int32_t newId, std::int32_t option) {
    return AddDerivedLevel(id, newId, option, false);
}

std::int32_t CDopeSheetObj::DuplicateLevel(std::int32_t id, std::int32_t newId, std::int32_t option) {
    return AddDerivedLevel(id, newId, option, true);
}

std::int32_t CDopeSheetObj::AddDerivedLevel(std::int32_t id, std::int32_t newId, std::int32_t option, bool duplicate) {
    // The id is drawn before the level is checked, so a refused call with newId -1 still advances
    // the counter.
    if (newId == -1) newId = NewLevelId();
    auto* level = dynamic_cast<AS_ClonableLevel*>(GetLevel(id));
    if (level == nullptr) return -1;
    std::unique_ptr<AS_ClonableLevel> derived =
        duplicate ? level->Duplicate(MakeUniqueLevelName(level->GetName()), newId, option)
                  : level->Clone(newId, option);
    if (!derived) return -1;
    // A newId that is already in the map makes AddLevel replace that level instead of adding one.
    AddLevel(std::move(derived));
    return newId;
}

// Null can mean that id names no level, that the level is not clonable, or that no other live
// level shares its content. The exclusion list lets a caller disregard levels it is about to treat
// together with this one.
AS_DopeSheetLevelObj* CDopeSheetObj::FindContentSharer(std::int32_t id,
                                                       const std::vector<std::int32_t>& excludedIds) const {
    auto* level = dynamic_cast<AS_ClonableLevel*>(GetLevel(id));
    if (level == nullptr) return nullptr;
    for (const AS_SceneLevelEntry& entry : m_levels) {
        if (entry.removed || entry.level.get() == level || contains(excludedIds, entry.level->GetId())) continue;
        if (level->SharesContentWith(*entry.level)) return entry.level.get();
    }
    return nullptr;
}

bool CDopeSheetObj::HasLevelsOutside(const std::vector<std::int32_t>& ids) const {
    for (const AS_SceneLevelEntry& entry : m_levels) {
        if (entry.removed) continue;
        const std::int32_t kind = entry.level->GetKind();
        // Other kinds, such as cameras and parameter groups, do not count, so a scene left with
        // nothing but those gives false.
        const bool counted = kind == AS_DopeSheetLevelObj::kVectorDrawing ||
                             kind == AS_DopeSheetLevelObj::kBitmapDrawing || kind == AS_DopeSheetLevelObj::kSound ||
                             kind == AS_DopeSheetLevelObj::kMediaLink;
        if (counted && !contains(ids, entry.level->GetId())) return true;
    }
    return false;
}

// Tries upward from first: with stem "A", first 2 and "A 2" in use, the result is "A 3". The
// search ends because just a finite number of live levels can occupy names.
UT_String CDopeSheetObj::NumberName(const UT_String& stem, std::int32_t first) const {
    for (std::int32_t k = first;; ++k) {
        UT_String candidate = UT_FormatString("%S %d", stem, k);
        if (!IsLevelNameUsed(candidate)) return candidate;
    }
}

// Continues an existing number rather than appending a second one: a used "Layer 4" splits into
// "Layer" and 4, and the search starts at "Layer 5". A used "Layer" has no blank and starts at
// "Layer 2". A tail that converts to 0 counts as part of the name, so the whole base gets a
// number. Names of removed levels are free for use.
UT_String CDopeSheetObj::MakeUniqueLevelName(const UT_String& base) const {
    if (!IsLevelNameUsed(base)) return base;
    const std::size_t blank = base.rfind(u' ');
    if (blank != UT_String::npos) {
        const int number = UT_WStringToInt(base.substr(blank + 1));
        if (number != 0) return NumberName(base.substr(0, blank), number + 1);
    }
    return NumberName(base, 2);
}

// Goes through the removed entries too, as do MarkLevelsSaved, SetCameraSize and SetProjectFolder,
// so a level that returns through undo has not missed the change.
void CDopeSheetObj::ReleaseLevelContents() {
    for (AS_SceneLevelEntry& entry : m_levels) entry.level->ReleaseContent();
}

void CDopeSheetObj::MarkLevelsSaved(int flag) {
    for (AS_SceneLevelEntry& entry : m_levels) entry.level->MarkSaved(flag);
}

// ---- Cameras.

void CDopeSheetObj::EnsureDefaultCamera(double width, double height) {
    if (m_defaultCamera) return;
    // A loaded scene's default camera takes the id chosen at load, unless a level took it since.
    const std::optional<std::int32_t> loadedId = std::exchange(m_loadedCameraId, std::nullopt);
    const std::int32_t id = loadedId && GetLevel(*loadedId) == nullptr ? *loadedId : NewLevelId();
    const UT_String name = UT_GetLocalizedString("IDS_AS_CAMERA_DEF_NAME", kStringTable);
    m_defaultCamera = CreateDefaultCameraLevel(name, id);
    // A width or height of zero or less leaves the camera with the size it was created with.
    if (width > 0.0 && height > 0.0) m_defaultCamera->SetSize(width, height);
    // A current camera already chosen, for example a camera level found by Load, is kept.
    if (m_currentCamera == nullptr) m_currentCamera = m_defaultCamera.get();
}

// The default camera is asked first because it is in neither the list nor the map. An id of a
// level that is no camera gives null through the cast.
AS_CameraLevelObj* CDopeSheetObj::FindCamera(std::int32_t id) const {
    if (m_defaultCamera && m_defaultCamera->GetId() == id) return m_defaultCamera.get();
    return dynamic_cast<AS_CameraLevelObj*>(GetLevel(id));
}

void CDopeSheetObj::SetCameraSize(double width, double height) {
    if (m_defaultCamera) m_defaultCamera->SetSize(width, height);
    for (AS_SceneLevelEntry& entry : m_levels)
        if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(entry.level.get())) camera->SetSize(width, height);
}

// ---- Frame range.

std::int32_t CDopeSheetObj::GetLastFrame() const {
    // Without a composition order there is no range, and -1 stands for no last frame.
    return m_compositionOrder ? m_compositionOrder->GetFrameRange().second : -1;
}

void CDopeSheetObj::InvalidateFrameRange() {
    if (m_compositionOrder) m_compositionOrder->InvalidateFrameRange();
}

// ---- Folders.

void CDopeSheetObj::SetProjectFolder(const PL_FileSpec& folder) {
    m_projectFolder = folder;
    const PL_FileSpec sceneFolder = GetSceneFolder();
    for (AS_SceneLevelEntry& entry : m_levels) entry.level->SetFolder(sceneFolder);
}

PL_FileSpec CDopeSheetObj::GetSceneFolder() const {
    PL_FileSpec folder = m_projectFolder;
    // Number 7 gives "Scene-007" and 1234 gives "Scene-1234", since the width is a minimum. A
    // failed append returns an empty spec rather than the project folder, so callers such as
    // DeleteSceneFiles never act on the project folder itself.
    if (!folder.IsSet() || folder.AppendComponent(UT_FormatString("Scene-%03d", m_number)) != 0) return {};
    return folder;
}

void CDopeSheetObj::CreateSceneFolders() const {
    const PL_FileSpec sceneFolder = GetSceneFolder();
    if (!sceneFolder.IsSet()) return;
    for (const char16_t* name : {u"Bitmap", u"Drawing"}) {
        PL_FileSpec folder = sceneFolder;
        folder.Append(u"/");
        folder.Append(name);
        (void)folder.CreateDirectories();
    }
}

void CDopeSheetObj::DeleteSceneFiles() {
    // The levels delete their own files even when the scene folder cannot be found or accessed
    // below.
    for (AS_SceneLevelEntry& entry : m_levels) entry.level->DeleteContentFiles();
    const PL_FileSpec sceneFolder = GetSceneFolder();
    if (sceneFolder.IsSet() && sceneFolder.IsDirectory() && sceneFolder.CheckAccess() == 0)
        DB_DeleteAtCommitIfPossible(sceneFolder);
}

// ---- Default content.

void CDopeSheetObj::CreateDefaultContent(double width, double height) {
    // Runs first, so in a new scene the default camera takes id 2001 and the configured camera
    // level 2002, ahead of the default levels.
    EnsureDefaultCamera(width, height);
    if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::CameraLevel)) {
        const std::int32_t id = NewLevelId();
        const UT_String name = MakeUniqueLevelName(UT_GetLocalizedString("IDS_AS_CAMERA_BASE_NAME", kStringTable));
        std::unique_ptr<AS_CameraLevelObj> camera =
            CreateCameraLevel(name, id, AS_CameraLevelObj::kDefaultLength, width, height);
        // The pointer is taken before ownership moves into the list. AddLevel does not make a new
        // camera current, so that is done here, replacing the default camera chosen above.
        AS_CameraLevelObj* added = camera.get();
        AddLevel(std::move(camera));
        m_currentCamera = added;
    }
    CreateDefaultLevels(width, height);
}

void CDopeSheetObj::CreateDefaultLevels(double width, double height) {
    EnsureDefaultCamera(width, height);
    if (!m_compositionOrder) {
        m_compositionOrder = std::make_unique<AS_SPCompositionOrder>(this);
        for (AS_SceneLevelEntry& entry : m_levels) ConnectLevel(*entry.level);
    }
    AS_CompositionOrder& order = *m_compositionOrder;
    // Counting goes through the order rather than the list: RemoveLevel drops the composition
    // entry, so removed levels do not count. The number is fixed before any level is added.
    const std::int32_t entryCount = order.GetCount();
    std::int32_t bitmapCount = 0;
    for (std::int32_t i = 0; i < entryCount; ++i)
        if (dynamic_cast<AS_BitmapLevelObj*>(order.GetLevelAt(i)) != nullptr) ++bitmapCount;
    for (; bitmapCount < AS_SceneConfig::GetNumber(AS_SceneConfig::Number::DefaultBitmapLevelCount); ++bitmapCount)
        AddLevel(AS_BitmapLevelObj::Create(u"Image", NewLevelId()));

    // previousId ends as the last drawing level in the order, the one the first new level is
    // positioned against.
    std::int32_t drawingCount = 0;
    std::int32_t previousId = -1;
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        if (dynamic_cast<AS_DrawingLevelObj*>(order.GetLevelAt(i)) == nullptr) continue;
        ++drawingCount;
        previousId = order.GetLevelIdAt(i);
    }
    // j is both index and name number: with one drawing level present and three configured, it
    // runs over 1 and 2 and takes the default names for those positions. With enough levels
    // present nothing is created.
    for (std::int32_t j = drawingCount; j < AS_SceneConfig::GetNumber(AS_SceneConfig::Number::DefaultDrawingLevelCount); ++j) {
        const std::int32_t id = NewLevelId();
        std::unique_ptr<AS_VectorGraphicLevelObj> level =
            AS_VectorGraphicLevelObj::Create(AS_SceneConfig::GetDefaultLevelName(j), id);
        AS_VectorGraphicLevelObj* added = level.get();
        AddLevel(std::move(level));
        // The new entry is moved relative to the preceding drawing level. Indexes are looked up
        // afresh each time because adding an entry can shift them.
        if (j > 0 && previousId != -1)
            (void)order.MoveEntry(order.FindLevelIndex(id), order.FindLevelIndex(previousId), false);
        // Applies to a level created in this loop; when the scene already has the configured
        // number, no existing level's compositing mode is touched.
        if (j + 1 == AS_SceneConfig::GetNumber(AS_SceneConfig::Number::DefaultDrawingLevelCount))
            added->SetCompositingMode(kLastDefaultLevelCompositingMode);
        previousId = id;
    }
}

// ---- Persistence.

void CDopeSheetObj::PurgeRemovedLevels() {
    m_idMap.clear();
    bool currentCameraPurged = false;
    for (auto entry = m_levels.begin(); entry != m_levels.end();) {
        if (!entry->removed) {
            m_idMap[entry->level->GetId()] = entry->level.get();
            ++entry;
            continue;
        }
        auto* clonable = dynamic_cast<AS_ClonableLevel*>(entry->level.get());
        // Has to precede the erase, which destroys the level. Clonable levels whose content is
        // still shared keep their files; other kinds need just the deleteContent flag.
        if (entry->deleteContent && (clonable == nullptr || clonable->IsUnique())) entry->level->DeleteContentFiles();
        // Noted before the erase, while the comparison is still between valid pointers; the switch
        // to the default camera follows the loop.
        if (entry->level.get() == m_currentCamera) currentCameraPurged = true;
        entry = m_levels.erase(entry);
    }
    if (currentCameraPurged) m_currentCamera = m_defaultCamera.get();
}

void CDopeSheetObj::RenameBanksSharingAFileName() {
    std::vector<const AS_CommonDrawingLevel*> earlier;
    for (const AS_SceneLevelEntry& entry : m_levels) {
        const auto* level = dynamic_cast<const AS_ClonableLevel*>(entry.level.get());
        auto* bank = level != nullptr ? dynamic_cast<AS_CommonDrawingLevel*>(level->GetContent()) : nullptr;
        // Clones share one bank object, so a bank met before is skipped by pointer and is not
        // taken for a clash with itself.
        if (entry.removed || bank == nullptr || std::find(earlier.begin(), earlier.end(), bank) != earlier.end())
            continue;
        const bool shared = std::any_of(earlier.begin(), earlier.end(), [bank](const AS_CommonDrawingLevel* other) {
            return other->GetContentFolderName() == bank->GetContentFolderName() &&
                   UT_CompareNoCaseLocale(other->GetName(), bank->GetName()) == 0;
        });
        // The bank that comes first in the list keeps its name; the later one gives way.
        if (shared) bank->TakeNameOfItsOwn(MakeUniqueLevelName(bank->GetName()));
        earlier.push_back(bank);
    }
}

void CDopeSheetObj::Store(DB_Archive& archive) {
    // Both calls change the list or the names and must come before the level count is written.
    if (!archive.IsCopyMode()) {
        PurgeRemovedLevels();
        RenameBanksSharingAFileName();
    }
    for (const AS_SceneLevelEntry& entry : m_levels)
        if (!FindPersistentTypeId(*entry.level)) archive.ThrowUnexpectedData();  // would leave the count wrong
    if (!m_compositionOrder) {
        m_compositionOrder = std::make_unique<AS_SPCompositionOrder>(this);
        for (AS_SceneLevelEntry& entry : m_levels) ConnectLevel(*entry.level);
    }

    // The archive's context carries this scene's number while its objects are written; the
    // previous value is put back on the normal path and on a throw.
    const std::int32_t previousContext = archive.GetContextValue();
    archive.SetContext(archive.GetPaletteList(), m_number);
    try {
        archive.WriteUInt32(static_cast<std::uint32_t>(m_levels.size()));
        for (AS_SceneLevelEntry& entry : m_levels) (void)archive.WriteObject(*entry.level);
        archive.WriteUInt32(static_cast<std::uint32_t>(m_number));
        archive.WriteString(m_name);
        // The middle bytes are swapped in the file: {10, 20, 30, 40} is written as 10, 30, 20, 40.
        // Load uses the same index sequence, which restores the order, so the two lists must stay
        // equal.
        for (const std::size_t byte : {0, 2, 1, 3}) archive.WriteChar(m_background[byte]);
        archive.WriteBool(m_included);
        (void)archive.WriteObject(*m_compositionOrder);
        archive.WriteUInt32(static_cast<std::uint32_t>(m_levelIdCounter));
        // The default camera's id is written although the camera is not; Load recognises it by
        // finding no level with that id.
        archive.WriteInt32(m_currentCamera != nullptr ? m_currentCamera->GetId() : -1);
    } catch (...) {
        archive.SetContext(archive.GetPaletteList(), previousContext);
        throw;
    }
    archive.SetContext(archive.GetPaletteList(), previousContext);
}

std::unique_ptr<AS_CompositionOrder> CDopeSheetObj::ReadCompositionOrder(DB_Archive& archive) {
    // One stored object: the scene's order when it is one and wanted; anything else is
    // dropped, and the shared objects read inside it leave the archive's table with it.
    const auto readOrder = [&archive](bool wanted) -> std::unique_ptr<AS_CompositionOrder> {
        // Taken before the read, so that a dropped order can be forgotten together with whatever
        // was read inside it.
        const std::int32_t readCountBefore = archive.GetObjectTable().GetReadCount();
        std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
        auto* order = dynamic_cast<AS_SPCompositionOrder*>(object.get());
        if (wanted && order != nullptr) {
            (void)object.release();
            return std::unique_ptr<AS_CompositionOrder>(order);
        }
        archive.ForgetObjectsReadSince(readCountBefore);
        return nullptr;
    };
    std::unique_ptr<AS_CompositionOrder> order;
    if (archive.GetVersion() >= kSingleOrderVersion) {
        order = readOrder(true);
    } else {
        const std::size_t count = archive.ReadCount(sizeof(std::uint16_t));
        if (count < kOldOrderCount) archive.ThrowUnexpectedData();
        // Stored orders past the second are read as well, to bring the archive to the field that
        // follows; just index 1 is kept.
        for (std::size_t i = 0; i < count; ++i) {
            std::unique_ptr<AS_CompositionOrder> read = readOrder(i == 1);
            if (read) order = std::move(read);
        }
    }
    // Created without a scene, like a stored order as it is read; Load attaches it with SetScene.
    if (!order) order = std::make_unique<AS_SPCompositionOrder>(nullptr);
    return order;
}

// Apart from the palette list, members are assigned after the last check, so a throw on damaged
// data leaves the existing levels, order and counter in place. The reads must follow the field
// order of Store.
void CDopeSheetObj::Load(DB_Archive& archive) {
    m_paletteList = archive.GetPaletteList();
    const std::int32_t version = archive.GetVersion();
    const std::size_t count = archive.ReadCount(sizeof(std::uint16_t));
    std::vector<AS_SceneLevelEntry> levels;
    levels.reserve(count);
    std::set<std::int32_t> ids;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<AS_DopeSheetLevelObj> level = archive.ReadNewObjectOf<AS_DopeSheetLevelObj>();
        if (!ids.insert(level->GetId()).second) archive.ThrowUnexpectedData();  // two levels with one id
        levels.push_back({std::move(level), false, false});
    }
    const std::int32_t number = archive.ReadInt32();
    UT_String name = archive.ReadString();
    // Scenes older than the background field get 255 in all four bytes.
    std::array<std::uint8_t, 4> background{255, 255, 255, 255};
    if (version >= kBackgroundVersion)
        for (const std::size_t byte : {0, 2, 1, 3}) background[byte] = archive.ReadUChar();
    const bool included = version >= kIncludedVersion ? archive.ReadBool() : true;
    std::unique_ptr<AS_CompositionOrder> order = ReadCompositionOrder(archive);
    std::int32_t counter = archive.ReadInt32();
    const std::int32_t cameraId = archive.ReadInt32();

    // A counter below an id in use would hand that id out again and replace its level.
    if (!ids.empty()) counter = std::max(counter, *ids.rbegin());
    // The default camera is not stored. A current camera id that names no level was its id:
    // it comes back under it, and the counter must not hand that id out again. Otherwise its
    // id was lost; it takes one below the ids the counter hands out to a new scene.
    std::optional<std::int32_t> defaultCameraId;
    // With level ids 2001 and 2002, counter 2002 and camera id 2003, the default camera gets 2003
    // and the counter rises to 2003, so the next level is 2004.
    if (cameraId > 0 && !ids.contains(cameraId)) {
        defaultCameraId = cameraId;
        counter = std::max(counter, cameraId);
    } else {
        // With camera id 2001 naming a level and 2000 also in use, the search steps down to 1999.
        // If nothing above 0 is free, no id is kept and EnsureDefaultCamera draws a new one.
        std::int32_t unused = kFirstLevelIdCounter;
        while (unused > 0 && ids.contains(unused)) --unused;
        if (unused > 0) defaultCameraId = unused;
    }
    if (counter > kMaxLoadedLevelIdCounter) archive.ThrowUnexpectedData();
    m_levels = std::move(levels);
    m_number = number;
    m_name = std::move(name);
    m_background = background;
    m_included = included;
    m_compositionOrder = std::move(order);
    m_levelIdCounter = counter;
    // The old map points at levels destroyed by the assignment above, so it is emptied before
    // refilling. Number and order are already in place because ConnectLevel passes them on.
    m_idMap.clear();
    for (AS_SceneLevelEntry& entry : m_levels) {
        m_idMap[entry.level->GetId()] = entry.level.get();
        ConnectLevel(*entry.level);
    }
    m_compositionOrder->SetScene(this);
    // Null when the id was the default camera's and that camera does not exist yet;
    // EnsureDefaultCamera then makes the new one current.
    m_currentCamera = FindCamera(cameraId);
    // An existing default camera keeps its own id, so the one worked out from the file is not
    // needed.
    m_loadedCameraId = m_defaultCamera ? std::nullopt : defaultCameraId;
}
