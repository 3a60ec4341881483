// Reading and writing the scene file's project fields, in this order:
//   uint32 next scene number, the palette list (object with type id), the media manager's
//   record, int32 scene count and each scene of the map (object with type id) in ascending
//   number, int32 order count and each ordered scene's uint32 number, the pen styles and the
//   element colours (objects with type id), uint32 frame rate, camera height and camera
//   width, bool new project, then (version 52 on) the font table: int32 count and per font
//   int32 index and wide-string name.
// Loading builds the scene map and order aside and takes them over only once every count
// and reference has been checked, so a refused file changes no scene of the project.
#include "scene/CAnimationSetObj.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_SoundBank.h"
#include "scene/CDopeSheetObj.h"
#include "drawing/CPenStyle.h"
#include "drawing/text/FontManagerWrap.h"
#include "scene/PR_UserColorSettings.h"

#include "color/CM_PaletteList.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

constexpr char kInvalidMap[] = "IDS_DB_ANIMATION_SET_INVALID_MAP";
constexpr char kInvalidSequence[] = "IDS_DB_ANIMATION_SET_INVALID_SEQUENCE";
// The smallest stored scene: its type id alone.
constexpr std::size_t kMinStoredSceneSize = sizeof(std::uint16_t);
// The smallest font entry: index and an empty name's count.
constexpr std::size_t kMinFontEntrySize = 2 * sizeof(std::int32_t);
// New scenes take numbers from the next scene number on: a stored number this close to the
// int32 limit leaves no room for them and counts as damaged data.
constexpr std::int32_t kSceneNumberHeadroom = 1 << 24;
constexpr std::int32_t kMaxLoadedSceneNumber = std::numeric_limits<std::int32_t>::max() - kSceneNumberHeadroom;

}  // namespace

// ---- Store.

void CAnimationSetObj::Store(DB_Archive& archive) {
    const bool toFile = !archive.IsCopyMode();
    if (m_fileVersion < DB_Archive::kCurrentVersion) archive.SetHeaderFlag(true);
    for (auto& [number, entry] : m_scenes) entry.scene->SetProjectFolder(m_path);
    if (toFile) {
        PurgeRemovedScenes();
        CreateAllSceneFolders();
    }

    archive.WriteUInt32(static_cast<std::uint32_t>(m_nextSceneNumber));
    if (!m_paletteList->Write(archive)) archive.ThrowUnexpectedData();
    m_mediaManager->Store(archive);
    archive.WriteInt32(static_cast<std::int32_t>(m_scenes.size()));
    for (auto& [number, entry] : m_scenes)
        if (!entry.scene->Write(archive)) archive.ThrowUnexpectedData();
    const std::set<std::int32_t> usedFonts = CollectUsedFonts();
    archive.WriteInt32(static_cast<std::int32_t>(m_order.size()));
    for (const CDopeSheetObj* scene : m_order) archive.WriteUInt32(static_cast<std::uint32_t>(scene->GetNumber()));
    if (!m_penStyles->Write(archive) || !m_colorSettings->Write(archive)) archive.ThrowUnexpectedData();
    archive.WriteUInt32(static_cast<std::uint32_t>(m_frameRate));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cameraHeight));
    archive.WriteUInt32(static_cast<std::uint32_t>(m_cameraWidth));
    archive.WriteBool(m_newProject);
    if (toFile) m_soundBank->SaveSounds(m_newProject);
    StoreFontTable(archive, usedFonts);
    if (toFile) m_fileVersion = DB_Archive::kCurrentVersion;
}

void CAnimationSetObj::PurgeRemovedScenes() {
    bool currentPurged = false;
    for (auto it = m_scenes.begin(); it != m_scenes.end();) {
        if (!it->second.removed) {
            ++it;
            continue;
        }
        if (it->second.deleteFiles) it->second.scene->DeleteSceneFiles();
        currentPurged = currentPurged || m_currentScene == it->second.scene.get();
        std::erase(m_order, it->second.scene.get());
        it = m_scenes.erase(it);
    }
    // A removed scene made current again (SelectScene) must not outlive its object here.
    if (currentPurged) SetCurrentScene(m_order.empty() ? nullptr : m_order.front(), kProjectSceneKind);
}

std::set<std::int32_t> CAnimationSetObj::CollectUsedFonts() const {
    // Vector drawings do not model their text yet: no drawing of the project uses a font.
    return {};
}

void CAnimationSetObj::StoreFontTable(DB_Archive& archive, const std::set<std::int32_t>& usedFonts) {
    const std::vector<FM_FamilyEntry>& fonts = FontManagerWrap::instance().getFamilyList();
    std::vector<std::int32_t> named;
    for (const std::int32_t index : usedFonts)
        if (index >= 0 && static_cast<std::size_t>(index) < fonts.size()) named.push_back(index);
    archive.WriteInt32(static_cast<std::int32_t>(named.size()));
    for (const std::int32_t index : named) {
        archive.WriteInt32(index);
        archive.WriteString(fonts[static_cast<std::size_t>(index)].name);
    }
}

// ---- Load.

CAnimationSetObj::SceneMap CAnimationSetObj::LoadSceneMap(DB_Archive& archive, CM_PaletteList& paletteList,
                                                          AS_MediaManager* mediaManager) {
    SceneMap scenes;
    const std::size_t count = archive.ReadCount(kMinStoredSceneSize);
    for (std::size_t i = 0; i < count; ++i) {
        archive.SetContext(&paletteList, archive.GetContextValue());
        const std::int32_t readCountBefore = archive.GetObjectTable().GetReadCount();
        std::unique_ptr<CPersistentObjBase> object = archive.ReadNewObject();
        auto* scene = dynamic_cast<CDopeSheetObj*>(object.get());
        if (scene == nullptr || scenes.contains(scene->GetNumber())) {
            // The first scene of a number stays; what a dropped object brought dies with it.
            archive.ForgetObjectsReadSince(readCountBefore);
            continue;
        }
        object.release();
        scene->SetMediaManager(mediaManager);
        scenes[scene->GetNumber()].scene.reset(scene);
    }
    if (scenes.empty()) throw DB_Exception::FromKey(kInvalidMap);
    return scenes;
}

std::vector<CDopeSheetObj*> CAnimationSetObj::LoadSceneOrder(DB_Archive& archive, const SceneMap& scenes) {
    const std::size_t count = archive.ReadCount(sizeof(std::int32_t));
    std::vector<CDopeSheetObj*> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = scenes.find(archive.ReadInt32());
        // An order entry naming no scene, or a scene twice, would leave a scene outside the
        // order or a dangling entry once the scene is purged.
        if (found == scenes.end() || std::find(order.begin(), order.end(), found->second.scene.get()) != order.end())
            throw DB_Exception::FromKey(kInvalidSequence);
        order.push_back(found->second.scene.get());
    }
    if (order.size() != scenes.size()) throw DB_Exception::FromKey(kInvalidSequence);
    return order;
}

void CAnimationSetObj::Load(DB_Archive& archive) {
    m_fileVersion = archive.GetVersion();
    std::int32_t nextSceneNumber = archive.ReadInt32();
    auto paletteList = std::make_unique<CM_PaletteList>();
    paletteList->Read(archive);
    m_mediaManager->Load(archive);
    SceneMap scenes = LoadSceneMap(archive, *paletteList, m_mediaManager.get());
    // A next number at or below one in use would hand that number out again, and the new
    // scene would replace the old one; one at the int32 limit would leave no room.
    const std::int32_t highestNumber = scenes.rbegin()->first;
    if (highestNumber >= kMaxLoadedSceneNumber || nextSceneNumber > kMaxLoadedSceneNumber)
        archive.ThrowUnexpectedData();
    nextSceneNumber = std::max(nextSceneNumber, highestNumber + 1);
    std::vector<CDopeSheetObj*> order = LoadSceneOrder(archive, scenes);
    auto penStyles = std::make_unique<CPenStyleList>();
    penStyles->Read(archive);
    auto colorSettings = std::make_unique<PR_UserColorSettings>();
    colorSettings->Read(archive);
    const std::int32_t frameRate = archive.ReadInt32();
    const std::int32_t cameraHeight = archive.ReadInt32();
    const std::int32_t cameraWidth = archive.ReadInt32();
    const bool newProject = archive.ReadBool();
    if (archive.GetVersion() >= kFontTableVersion) LoadFontTable(archive);

    // Everything is read: the project takes the new state over.
    if (GetCurrentAnimationSet() == this || m_currentScene != nullptr) SetCurrentScene(nullptr, kProjectSceneKind);
    m_order.clear();
    m_scenes = std::move(scenes);
    m_order = std::move(order);
    m_nextSceneNumber = nextSceneNumber;
    m_paletteList = std::move(paletteList);
    m_paletteList->SetCommandHistory(m_history.get());
    m_penStyles = std::move(penStyles);
    m_colorSettings = std::move(colorSettings);
    m_colorSettings->SetProject(this);
    m_currentScene = m_order.front();
    m_currentSceneKind = kProjectSceneKind;
    m_newProject = newProject;

    std::vector<std::int32_t> numbers;
    for (auto& [number, entry] : m_scenes) {
        entry.scene->SetPaletteList(m_paletteList.get());
        entry.scene->SetProjectFolder(m_path);
        numbers.push_back(number);
    }
    m_paletteList->SyncWithScenes(numbers);
    for (CDopeSheetObj* scene : m_order) scene->CreateDefaultLevels(cameraWidth, cameraHeight);
    SetFrameRateAndCameraSize(frameRate, cameraWidth, cameraHeight);
    if (m_fileVersion < DB_Archive::kCurrentVersion) m_modified = true;
}

void CAnimationSetObj::LoadFontTable(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kMinFontEntrySize);
    std::map<std::int32_t, std::int32_t> remap;  // stored index -> index in the application's list
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t stored = archive.ReadInt32();
        const UT_String name = archive.ReadString();
        FontManagerWrap& fontManager = FontManagerWrap::instance();
        std::int32_t current = 0;
        if (fontManager.findFamily(name, current) != FontManagerWrap::kOk) {
            (void)fontManager.addFamily(name, kAddedFontStyle);
            current = static_cast<std::int32_t>(fontManager.getFamilyList().size()) - 1;
        }
        remap[stored] = current;
    }
    // Vector drawings do not model their text yet, so no text node needs its fonts remapped.
    (void)remap;
}
