/*
 * Restores removed levels from an in-memory archive written while they were still in the scene.
 * The constructor calls TakeSnapshot, which writes one entry per id and then the composition
 * order; Execute reads the same fields in the same sequence, so a change to one side needs the
 * matching change to the other. Levels go back first, full ones ahead of those that borrow content
 * from a live level, then the order, then the peg settings kept outside the archive.
 */
#include "commands/DC_AddLevelCommand.h"

#include "commands/DC_RemoveLevelCommand.h"
#include "commands/detail/sceneLevels.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

#include <new>

namespace {

// The archive context of the level entries: the scene's palette list and number, put back
// when the entries are done (also when they throw).
class ContextGuard {
public:
    // The old number is read in the initializer list because SetContext in the body replaces it.
    ContextGuard(DB_Archive& archive, const CDopeSheetObj& scene)
        : m_archive(archive), m_previousValue(archive.GetContextValue()) {
        m_previousList = archive.SetContext(scene.GetPaletteList(), scene.GetNumber());
    }
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;
    ~ContextGuard() { (void)m_archive.SetContext(m_previousList, m_previousValue); }

private:
    DB_Archive& m_archive;
    std::int32_t m_previousValue;
    CM_PaletteList* m_previousList = nullptr;
};

// A level read without its content, waiting for the content of the live level it shared.
struct SharedEntry {
    std::unique_ptr<AS_ClonableLevel> level;
    std::int32_t sharingId = -1;
};

// Reads what TakeSnapshot wrote after kSharedLevelMarker, up to but not including the sharer's id,
// which Execute reads next.
[[nodiscard]] std::unique_ptr<AS_ClonableLevel> readLevelWithoutContent(DB_Archive& archive) {
    const CPersistentTypeBase* type = FindPersistentType(archive.ReadTypeId());
    if (type == nullptr) archive.ThrowUnexpectedData();
    std::unique_ptr<CPersistentObjBase> object = type->Create();
    // The object keeps its first owner until the cast has succeeded, so a throw on the next line
    // still deletes it.
    auto* level = dynamic_cast<AS_ClonableLevel*>(object.get());
    if (level == nullptr) archive.ThrowUnexpectedData();
    (void)object.release();
    std::unique_ptr<AS_ClonableLevel> owned(level);
    owned->LoadWithoutContent(archive);
    return owned;
}

// Levels set aside by earlier removals that still hold a former copy of the restored level's
// content take the restored one, so that all levels of one content share one object again
// (their own undo would attach them to it anyway).
void reshareWithRemovedLevels(const CDopeSheetObj& scene, const AS_ClonableLevel& restored) {
    AS_CommonLevel* content = restored.GetContent();
    if (content == nullptr) return;
    for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene.GetEntry(i);
        auto* other = dynamic_cast<AS_ClonableLevel*>(entry.level.get());
        // Only levels set aside by a removal and matching by common id are moved over; live
        // levels, the restored one itself and levels already on this content are passed by.
        if (!entry.removed || other == nullptr || other == &restored || other->GetContent() == nullptr ||
            other->GetContent() == content || other->GetCommonId() != content->GetContentId())
            continue;
        (void)other->AttachContent(content);
    }
}

}  // namespace

DC_AddLevelCommand::DC_AddLevelCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                       std::vector<std::int32_t> ids)
    : DC_Command(project, notify, sceneNumber), m_ids(std::move(ids)) {
    // Entries written before a failure are thrown away too, so a command has either a whole
    // snapshot or none.
    if (!TakeSnapshot()) m_snapshot.reset();
}

DC_AddLevelCommand::~DC_AddLevelCommand() = default;

bool DC_AddLevelCommand::TakeSnapshot() {
    CDopeSheetObj* scene = FindScene();
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return false;
    // One unknown id refuses the whole list before anything is written.
    for (const std::int32_t id : m_ids)
        if (scene->GetLevel(id) == nullptr) return false;
    try {
        m_snapshot = std::make_unique<DB_MemFile>();
        DB_Archive archive(m_snapshot.get(), true);
        {
            // The context covers the level entries alone: the order is stored after this block,
            // with the former context back, and Execute reads within the same bounds.
            const ContextGuard context(archive, *scene);
            for (const std::int32_t id : m_ids) {
                AS_DopeSheetLevelObj* level = scene->GetLevel(id);
                if (const auto* peg = dynamic_cast<const AS_PegLevelObj*>(level))
                    m_pegSettings.emplace_back(id, peg->GetLiveSettings());
                auto* clonable = dynamic_cast<AS_ClonableLevel*>(level);
                // Passing m_ids keeps levels of this list from being chosen as sharers. If levels
                // 3 and 4 are listed and share with live level 9, both entries name 9; if they
                // share only with each other, both are written in full.
                const AS_DopeSheetLevelObj* sharer = clonable != nullptr ? scene->FindContentSharer(id, m_ids) : nullptr;
                if (sharer != nullptr) {
                    archive.WriteInt16(kSharedLevelMarker);
                    if (!archive.WriteTypeId(*clonable)) return false;
                    clonable->StoreWithoutContent(archive);
                    archive.WriteInt32(sharer->GetId());
                } else {
                    archive.WriteInt16(kFullLevelMarker);
                    if (!archive.WriteObject(*level)) return false;
                }
            }
        }
        scene->GetCompositionOrder()->Store(archive);
        m_snapshot->Rewind();
        return true;
    } catch (const DB_Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::uint32_t DC_AddLevelCommand::GetSize() const {
    // Without a snapshot the command still counts 48 bytes; a snapshot of 1000 bytes makes it
    // 1048.
    const std::uint32_t bytes = m_snapshot ? static_cast<std::uint32_t>(m_snapshot->GetSize()) : 0;
    return bytes + kOverheadSize;
}

std::unique_ptr<UT_Command> DC_AddLevelCommand::Execute() {
    CDopeSheetObj* scene = FindScene();
    if (GetProject() == nullptr || scene == nullptr || !m_snapshot || scene->GetCompositionOrder() == nullptr)
        return nullptr;

    // Everything is read, and every sharing level found, before the scene changes.
    std::vector<std::unique_ptr<AS_DopeSheetLevelObj>> fullLevels;
    std::vector<SharedEntry> sharedLevels;
    std::vector<std::int32_t> contentIds;
    // An earlier Execute may have returned at the sharer test with the file read part way, so
    // reading starts from the beginning here.
    m_snapshot->Rewind();
    try {
        DB_Archive archive(m_snapshot.get(), true);
        {
            const ContextGuard context(archive, *scene);
            for (std::size_t i = 0; i < m_ids.size(); ++i) {
                if (archive.ReadInt16() == kSharedLevelMarker) {
                    SharedEntry entry;
                    entry.level = readLevelWithoutContent(archive);
                    entry.sharingId = archive.ReadInt32();
                    sharedLevels.push_back(std::move(entry));
                } else {
                    fullLevels.push_back(archive.ReadNewObjectOf<AS_DopeSheetLevelObj>());
                }
            }
        }
        // One sharer that is gone or not clonable refuses the whole restore, while the levels just
        // read are still owned by the local vectors and are deleted with them.
        for (const SharedEntry& entry : sharedLevels)
            if (!isLiveLevel(*scene, entry.sharingId) ||
                dynamic_cast<AS_ClonableLevel*>(scene->GetLevel(entry.sharingId)) == nullptr)
                return nullptr;

        for (std::unique_ptr<AS_DopeSheetLevelObj>& level : fullLevels) {
            // The common id and the raw pointer are taken before the move empties the unique_ptr.
            // Shared levels add nothing to contentIds, so it can be shorter than m_ids.
            contentIds.push_back(level->GetCommonId());
            const auto* clonable = dynamic_cast<const AS_ClonableLevel*>(level.get());
            (void)scene->AddLevel(std::move(level));
            if (clonable != nullptr) reshareWithRemovedLevels(*scene, *clonable);
        }
        // Last to first, as the levels were listed.
        for (auto entry = sharedLevels.rbegin(); entry != sharedLevels.rend(); ++entry) {
            auto* sharer = dynamic_cast<AS_ClonableLevel*>(scene->GetLevel(entry->sharingId));
            if (!entry->level->AttachContent(sharer->GetContent())) continue;
            (void)scene->AddLevel(std::move(entry->level));
        }
        // Read once the levels are back: the order drops entries of levels the scene lacks.
        scene->GetCompositionOrder()->Load(archive);
        // Applied last, over what loading put into the pegs; an id with no peg in the scene is
        // passed over.
        for (const auto& [id, settings] : m_pegSettings)
            if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevel(id))) peg->SetLiveSettings(settings);
    } catch (const DB_Exception&) {
        m_snapshot->Rewind();
        return nullptr;
    }
    m_snapshot->Rewind();

    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget()) {
        if (!m_ids.empty()) {
            AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
            if (const AS_CompositionOrder* cellOrder = cell.GetCompositionOrder()) {
                // A negative index means the first level has no column in this view, and the
                // current cell then stays where it is.
                const AS_ViewPosition column = cellOrder->GetViewPosition(AS_CellIterator::kDopeSheetViewKind, m_ids.front());
                if (column.index >= 0) cell.SetCurrentCell(0, column.kind, column.index);
            }
        }
        broadcaster->NotifyLevelsChange(nullptr, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene, m_ids, contentIds);
    }
    return std::make_unique<DC_RemoveLevelCommand>(GetProject(), GetNotify(), GetSceneNumber(), m_ids);
}
