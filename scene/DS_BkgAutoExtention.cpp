/*
 * Listens for dope sheet changes and adjusts the listed background levels to the length of the
 * animation. Update is the entry point: additions and cell edits go to Extend, which takes the end
 * from GetAnimationEnd and hands each level to ExtendLevel. The separate list of imported levels
 * drives KeepImportedBehind, which reorders the composition and leaves exposure alone. Most scene
 * parameters may be null and are resolved by UseScene. On a project change, ForgetProject must run
 * before the switch and Attach after it.
 */
#include "scene/DS_BkgAutoExtention.h"

#include "platform/UT_Config.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

constexpr std::int32_t kBkgFixedEndFlag = 46;
constexpr std::int32_t kBkgFixedEndNumber = 2;

}  // namespace

DS_BkgAutoExtention& DS_BkgAutoExtention::GetInstance() {
    static DS_BkgAutoExtention instance;
    // The comma expression attaches once, while this static is initialized. Later calls do not
    // attach again, so joining another project's broadcaster takes an explicit Attach.
    static const bool attached = (instance.Attach(), true);
    static_cast<void>(attached);
    return instance;
}

void DS_BkgAutoExtention::Attach() {
    AS_DopeSheetNotifProxy* broadcaster = GetCurrentNotifProxy();
    if (broadcaster == nullptr) return;
    // Removing first means a repeated Attach does not leave the observer registered twice.
    broadcaster->RemoveObserver(this);
    broadcaster->AddObserver(this);
}

void DS_BkgAutoExtention::Detach() {
    if (AS_DopeSheetNotifProxy* broadcaster = GetCurrentNotifProxy()) broadcaster->RemoveObserver(this);
}

void DS_BkgAutoExtention::ForgetProject() {
    // Detach looks up the broadcaster of the current project, so this has to happen while the old
    // project is still current.
    Detach();
    m_backgroundLevels.clear();
    m_importedLevels.clear();
    m_scene = nullptr;
}

std::vector<std::int32_t> DS_BkgAutoExtention::GetBackgroundLevelIds(std::int32_t sceneNumber) const {
    std::vector<std::int32_t> ids;
    for (const auto& [scene, id] : m_backgroundLevels)
        if (scene == sceneNumber) ids.push_back(id);
    return ids;
}

bool DS_BkgAutoExtention::IsBackgroundLevel(std::int32_t sceneNumber, std::int32_t levelId) const {
    return std::find(m_backgroundLevels.begin(), m_backgroundLevels.end(), LevelKey{sceneNumber, levelId}) !=
           m_backgroundLevels.end();
}

void DS_BkgAutoExtention::AddBackgroundLevel(std::int32_t levelId, CDopeSheetObj* scene) {
    // Unlike AddImportedLevel, this does not check for duplicates: a level added twice is listed
    // twice.
    if (const CDopeSheetObj* target = UseScene(scene)) m_backgroundLevels.emplace_back(target->GetNumber(), levelId);
}

CDopeSheetObj* DS_BkgAutoExtention::UseScene(CDopeSheetObj* scene) {
    if (scene == nullptr) {
        const CAnimationSetObj* project = GetCurrentAnimationSet();
        scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    }
    // Stored even when null, so m_scene does not keep pointing at an earlier scene after a failed
    // lookup.
    m_scene = scene;
    return scene;
}

std::int32_t DS_BkgAutoExtention::GetFirstFrame(CDopeSheetObj* scene) {
    const CDopeSheetObj* target = UseScene(scene);
    const AS_CompositionOrder* order = target != nullptr ? target->GetCompositionOrder() : nullptr;
    // Negative bounds are raised to 0, which leaves -1 to mean that there is no composition order.
    return order != nullptr ? std::max(order->GetFrameRange().first, 0) : -1;
}

std::int32_t DS_BkgAutoExtention::GetLastFrame(CDopeSheetObj* scene) {
    const CDopeSheetObj* target = UseScene(scene);
    const AS_CompositionOrder* order = target != nullptr ? target->GetCompositionOrder() : nullptr;
    return order != nullptr ? std::max(order->GetFrameRange().second, 0) : -1;
}

std::int32_t DS_BkgAutoExtention::GetAnimationEnd(CDopeSheetObj* scene) {
    // The configured end wins before any scene is looked up, so it also applies without one.
    // Extend uses it too: a configured 40 makes the backgrounds end at 41.
    if (UT_Config::FlagOr(kBkgFixedEndFlag, false)) return UT_Config::IntOr(kBkgFixedEndNumber, 0);
    const CDopeSheetObj* target = UseScene(scene);
    const AS_CompositionOrder* order = target != nullptr ? target->GetCompositionOrder() : nullptr;
    std::int32_t end = 0;
    if (order == nullptr) return end;
    for (std::int32_t i = 0; i < order->GetCount(); ++i) {
        const AS_DopeSheetLevelObj* level = order->IsVisibleAt(i) ? order->GetLevelAt(i) : nullptr;
        // Backgrounds must not count towards the end, or they would chase themselves: with
        // animation to frame 10 and a background to 11, the next pass would find 11 and extend to
        // 12, and so on.
        if (level == nullptr || IsBackgroundLevel(target->GetNumber(), order->GetLevelIdAt(i))) continue;
        if (level->GetExposedLength() <= 0 || level->GetLastFrame() == -1) continue;
        end = std::max(end, level->GetLastExposedFrame());
    }
    return end;
}

void DS_BkgAutoExtention::Extend(CDopeSheetObj* scene) {
    CDopeSheetObj* target = UseScene(scene);
    if (target == nullptr) return;
    const std::int32_t end = GetAnimationEnd(target) + 1;
    // The ids are a copy for this scene only; equal level ids listed for other scenes are not
    // touched.
    for (const std::int32_t id : GetBackgroundLevelIds(target->GetNumber())) ExtendLevel(*target, id, end);
}

void DS_BkgAutoExtention::ExtendLevel(CDopeSheetObj& scene, std::int32_t levelId, std::int32_t end) {
    AS_DopeSheetLevelObj* level = scene.HasLevel(levelId) ? scene.GetLevel(levelId) : nullptr;
    // A listed level that is gone, or one without the named-cell interface, yields null here and
    // is skipped.
    auto* named = dynamic_cast<AS_NamedCellLevelInterface*>(level);
    if (named == nullptr) return;
    const std::int32_t last = level->GetLastExposedFrame();
    // Nothing to do when no frame is exposed or the level already ends in the right place.
    if (last < 0 || last == end) return;
    // The run that holds the last exposed frame ends at frame end; a run that starts after it
    // keeps one frame, since shortening earlier runs would drop drawings.
    std::int32_t runStart = last;
    if (named->GetRunAt(runStart) <= 0) return;
    // Both ends are inclusive, hence the + 1: with end 24, a run starting at 20 gets length 5
    // (frames 20 to 24), while one starting at 30 computes -5 and is held at 1.
    const std::int32_t length = std::max(1, end - runStart + 1);
    std::int32_t first = -1;
    std::int32_t after = -1;
    named->SetExposureLength(runStart, 1, length, first, after);
    // The new exposure can change the scene's overall range, so the range held by the composition
    // order is invalidated.
    if (AS_CompositionOrder* order = scene.GetCompositionOrder()) order->InvalidateFrameRange();
}

void DS_BkgAutoExtention::Rebuild(CDopeSheetObj* scene) {
    // Cleared before the scene is resolved, so the list is emptied even when there is no scene to
    // work on.
    m_backgroundLevels.clear();
    CDopeSheetObj* target = UseScene(scene);
    AS_CompositionOrder* order = target != nullptr ? target->GetCompositionOrder() : nullptr;
    if (order == nullptr) return;
    for (std::int32_t i = 0; i < target->GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = target->GetEntry(i);
        if (entry.removed || dynamic_cast<const AS_DrawingLevelObj*>(entry.level.get()) == nullptr) continue;
        const AS_ViewPosition position = order->GetViewPosition(3, entry.level->GetId());
        // Only the first live drawing level is considered. If it has no view position, the current
        // cell stays as it is and later levels are not tried.
        if (position.index < 0) return;
        AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
        // The iterator must be on this scene before a cell is set in it. Observers are notified
        // last, when scene, cell and selection agree.
        if (global.GetScene() != target) global.SetScene(target, order);
        global.SetCurrentCell(0, position.kind, position.index);
        global.SetSelection(position.kind, 0, position.index, 0, position.index);
        global.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        return;
    }
}

void DS_BkgAutoExtention::KeepImportedBehind(CDopeSheetObj& scene) const {
    AS_CompositionOrder* order = scene.GetCompositionOrder();
    if (order == nullptr) return;
    // The application's current cell names its element by column: it stays on its element
    // while the picture moves behind the others.
    AS_CellIteratorObservable* global = AS_CellIteratorObservable::FindGlobal();
    // An iterator that shows another scene is left alone; its columns do not refer to this order.
    if (global != nullptr && global->GetScene() != &scene) global = nullptr;
    // Remembered before any move, because the same column may show a different level afterwards.
    const std::int32_t currentLevelId = global != nullptr ? global->GetCurrentLevelId() : -1;
    bool moved = false;
    for (const std::int32_t id : GetImportedLevelIds(scene.GetNumber())) {
        // Looked up afresh for each id, since every move shifts other entries. With imported A and
        // B in front of C, the order A B C becomes B C A, then C A B.
        const std::int32_t index = order->FindLevelIndex(id);
        const std::int32_t last = order->GetCount() - 1;
        // Only a top-level picture moves: one under a peg stays with its peg.
        if (index < 0 || index == last || order->GetDepth(index) != 1) continue;
        // MoveEntry stands first so that it is called for each picture; with moved in front, the
        // short circuit would skip it after the first success.
        moved = order->MoveEntry(index, last, false) || moved;
    }
    // A currentLevelId of 0 or more implies that global is not null, which makes the dereference
    // after it valid.
    if (!moved || currentLevelId < 0 || global->GetCurrentLevelId() == currentLevelId) return;
    // Columns are tried on a copy, so the shared iterator changes only once a match is found.
    // Without a match it keeps its column.
    AS_CellIterator probe = *global;
    for (std::int32_t column = 0; column < order->GetCount(); ++column) {
        probe.SetCurrentCell(global->GetCurrentFrame(), global->GetCurrentViewKind(), column);
        if (probe.GetCurrentLevelId() != currentLevelId) continue;
        global->SetCurrentCell(global->GetCurrentFrame(), global->GetCurrentViewKind(), column);
        return;
    }
}

void DS_BkgAutoExtention::Update(const AS_DopeSheetUpdateData& data) {
    // Handled ahead of the early return below, because imported levels need reordering even when
    // no background level is listed.
    if ((data.code == AS_DopeSheetUpdateData::kCodeLevelsAdded ||
         data.code == AS_DopeSheetUpdateData::kCodeLevelCreated) &&
        !m_importedLevels.empty()) {
        if (CDopeSheetObj* scene = data.scene != nullptr ? data.scene : data.cells.GetScene()) KeepImportedBehind(*scene);
    }
    if (m_backgroundLevels.empty()) return;
    switch (data.code) {
    case AS_DopeSheetUpdateData::kCodeLevelsAdded:
    case AS_DopeSheetUpdateData::kCodeLevelCreated:
    case AS_DopeSheetUpdateData::kCodeCellsChanged:
    case AS_DopeSheetUpdateData::kCodeCellsRemoved:
        Extend(data.scene != nullptr ? data.scene : data.cells.GetScene());
        break;
    case AS_DopeSheetUpdateData::kCodeLevelsRemoved: {
        // A null scene falls back to the current one, whose number then selects the entries to
        // erase. The imported list is not pruned here.
        const CDopeSheetObj* scene = UseScene(data.scene);
        if (scene == nullptr) break;
        for (const std::int32_t id : data.levelIds)
            std::erase(m_backgroundLevels, LevelKey{scene->GetNumber(), id});
        break;
    }
    default:
        break;
    }
}

void DS_BkgAutoExtention::AddImportedLevel(std::int32_t sceneNumber, std::int32_t levelId) {
    const LevelKey key{sceneNumber, levelId};
    // Keeping entries unique means KeepImportedBehind moves each picture once per pass.
    if (std::find(m_importedLevels.begin(), m_importedLevels.end(), key) == m_importedLevels.end())
        m_importedLevels.push_back(key);
}

void DS_BkgAutoExtention::RemoveImportedLevel(std::int32_t sceneNumber, std::int32_t levelId) {
    std::erase(m_importedLevels, LevelKey{sceneNumber, levelId});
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
    // unique drops only neighbouring duplicates, so the sort is required: scenes 3, 1, 3 become 1,
    // 3, 3 and then 1, 3.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
