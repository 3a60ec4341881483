/*
 * Keeps the changes made to the layer trees of vector drawings as a list of records, and undoes
 * them by applying their inverses from the newest to the oldest. RecordChange gathers the records
 * during an edit and merges those that concern the same node, so a node's oldest content is what
 * comes back. Execute builds a second command of the same type while it undoes, and that one
 * serves as the redo. Node paths hold only for the tree at the moment of their change, so
 * searching, erasing and applying all depend on the order of the records. Store and Load carry the
 * whole command through an archive.
 */
#include "tools/drawing/DT_VectorDrawingCommand.h"

#include "tools/framework/DT_DrawingLocator.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "render/views/JyxAppServices.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_SceneLevelEntry.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

namespace {

// Gives -1 when there is no project or no current scene.
std::int32_t currentSceneNumber() {
    const CAnimationSetObj* project = GetCurrentAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    return scene != nullptr ? scene->GetNumber() : -1;
}

// The node with its subtree in the drawing stream's node form.
UT_SharePtr<DB_MemFile> copyNode(UT_Node& node) {
    // The inner block ends the archive's life before the file is rewound, so the copy is complete
    // and stands at its start when it is handed out.
    UT_SharePtr<DB_MemFile> file(new DB_MemFile());
    {
        DB_Archive archive(file.Get(), true);
        GR_VectorDrawingObj::WriteLayerNode(archive, node);
    }
    file->Rewind();
    return file;
}

// The result is not null: a missing copy or a failed read gives an empty node, so callers can
// insert it without a check. The copy is rewound before and after, which lets it be read again.
std::unique_ptr<UT_Node> loadNode(GR_VectorDrawingObj& drawing, const UT_SharePtr<DB_MemFile>& copy) {
    if (!copy) return std::make_unique<UT_Node>();
    copy->Rewind();
    DB_Archive archive(copy.Get(), true);
    std::unique_ptr<UT_Node> node = drawing.ReadLayerNode(archive);
    copy->Rewind();
    return node != nullptr ? std::move(node) : std::make_unique<UT_Node>();
}

// The length goes first, then the indexes from the root down: path {2, 0} is written as 2, 2, 0.
// readPath depends on this layout.
void writePath(DB_Archive& archive, const UT_NodePath& path) {
    archive.WriteInt32(static_cast<std::int32_t>(path.GetLength()));
    for (const std::uint32_t index : path.GetIndexes()) archive.WriteInt32(static_cast<std::int32_t>(index));
}

UT_NodePath readPath(DB_Archive& archive) {
    const std::size_t length = archive.ReadCount(4);
    UT_NodePath path;
    for (std::size_t i = 0; i < length; ++i) path.Append(static_cast<std::uint32_t>(archive.ReadInt32()));
    return path;
}

}  // namespace

DT_VectorDrawingCommand::DT_VectorDrawingCommand() : m_sceneNumber(currentSceneNumber()) {}

DT_VectorDrawingCommand::DT_VectorDrawingCommand(std::int32_t sceneNumber) : m_sceneNumber(sceneNumber) {}

// The flag is kept apart from the pointer because a command can ask for tool state handling
// although no drawing tool manager was there to save a state.
DT_VectorDrawingCommand::DT_VectorDrawingCommand(std::unique_ptr<DB_MemFile> toolState, std::int32_t sceneNumber,
                                                 bool withToolState)
    : m_withToolState(withToolState), m_toolState(std::move(toolState)), m_sceneNumber(sceneNumber) {}

DT_VectorDrawingCommand::~DT_VectorDrawingCommand() = default;

DT_DrawingKey DT_VectorDrawingCommand::FindDrawingKey(const GR_DrawingObj* drawing) {
    return DT_DrawingLocator::FindDrawingKey(drawing);
}

// The lookup comes before the cell is touched, so a lookup that throws leaves the selection and
// the current cell as they were.
GR_VectorDrawingObj* DT_VectorDrawingCommand::GetDrawingWithInfo(const DT_NodeChangeRecord& record, bool restoreCell) {
    GR_VectorDrawingObj* drawing = DT_DrawingLocator::GetVectorDrawing(record.key);
    if (restoreCell) RestoreCell(record);
    return drawing;
}

// The selection and the cell are set only where they differ from the record. Frame and column
// decide this for the cell; the view kind is not compared.
void DT_VectorDrawingCommand::RestoreCell(const DT_NodeChangeRecord& record) {
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    if (!(record.selection == cells.GetSelection())) (void)cells.SetSelectionFrom(record.selection);
    if (record.currentCell.frame != cells.GetCurrentFrame() || record.currentCell.column != cells.GetCurrentColumn())
        cells.SetCurrentCell(record.currentCell);
}

void DT_VectorDrawingCommand::Append(const DT_DrawingKey& key, const GR_NodeChange& change,
                                     UT_SharePtr<DB_MemFile> copy) {
    DT_NodeChangeRecord record;
    record.key = key;
    record.change = change;
    record.nodeCopy = std::move(copy);
    // Without a global cell iterator the record keeps its default selection and cell.
    if (const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal()) {
        record.selection = cells->GetSelection();
        record.currentCell = cells->GetCurrentCell();
    }
    m_records.push_back(std::move(record));
}

// Walks from the newest record back, translating the path into the numbering before each later
// change of the same drawing. Example: {1} changed content, then a node was inserted at {0};
// today's path {2} maps back to {1} and finds the content record. An insertion's path belongs to
// the tree after it, so it is compared before mapping; the other kinds name the place before the
// change and are compared after. A path that becomes empty ends the search with -1.
int DT_VectorDrawingCommand::FindRecordForNode(const DT_DrawingKey& key, const UT_NodePath& path) const {
    UT_NodePath mapped = path;
    for (int i = static_cast<int>(m_records.size()) - 1; i >= 0 && !mapped.IsEmpty(); --i) {
        const DT_NodeChangeRecord& record = m_records[static_cast<std::size_t>(i)];
        if (!(record.key == key)) continue;
        if (record.change.kind == GR_NodeChange::kInserted && record.change.firstPath == mapped) return i;
        mapped = GR_NodeChange::MapPathBefore(mapped, record.change);
        if (record.change.kind != GR_NodeChange::kInserted && record.change.firstPath == mapped) return i;
    }
    return -1;
}

// Takes a record out of the middle of the list and renumbers the later ones of that drawing as if
// the change had not happened. If an insertion at {0} is erased, a later content change at {3}
// becomes one at {2}.
void DT_VectorDrawingCommand::EraseRecord(int index) {
    GR_NodeChange erased = m_records[static_cast<std::size_t>(index)].change;
    const DT_DrawingKey key = m_records[static_cast<std::size_t>(index)].key;
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < m_records.size(); ++j) {
        DT_NodeChangeRecord& later = m_records[j];
        if (!(later.key == key)) continue;
        // The erased path is carried past the later change while that change still has its
        // original paths; rewriting it first would mix two numberings.
        const UT_NodePath forward = GR_NodeChange::MapPathAfter(erased.firstPath, later.change);
        later.change.firstPath = GR_NodeChange::MapPathBefore(later.change.firstPath, erased);
        if (later.change.kind == GR_NodeChange::kMoved)
            later.change.secondPath = GR_NodeChange::MapPathBefore(later.change.secondPath, erased);
        erased.firstPath = forward;
    }
    m_records.erase(m_records.begin() + index);
}

// Call this before a removal or content change, while the node still has the state to be copied,
// but after an insertion or move. ApplyInverse keeps the same order.
void DT_VectorDrawingCommand::RecordChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) {
    const DT_DrawingKey key = FindDrawingKey(drawing);
    // Moves and insertions need no copy, since undoing them works on the node that is in the tree.
    if (change.kind == GR_NodeChange::kMoved) {
        Append(key, change, nullptr);
        return;
    }
    if (change.kind == GR_NodeChange::kInserted) {
        Append(key, change, nullptr);
        return;
    }
    const int existing = FindRecordForNode(key, change.firstPath);
    if (existing < 0) {
        Append(key, change, node != nullptr ? copyNode(*node) : nullptr);
        return;
    }
    // Taken by value: EraseRecord and Append both alter the vector, while the copy held here is
    // still needed afterwards.
    const DT_NodeChangeRecord found = m_records[static_cast<std::size_t>(existing)];
    if (change.kind == GR_NodeChange::kContentChanged) {
        // The first record keeps the oldest state; a move kept none, so the content as it
        // was before this change is recorded now.
        if (found.change.kind == GR_NodeChange::kMoved) Append(key, change, node != nullptr ? copyNode(*node) : nullptr);
        return;
    }
    switch (found.change.kind) {
    // The removal takes over the older copy, so one undo step brings the node back with the
    // content it had before both changes.
    case GR_NodeChange::kContentChanged:
        EraseRecord(existing);
        Append(key, change, found.nodeCopy);
        break;
    case GR_NodeChange::kInserted:
        // Only a path that leads to a layer lets the two changes cancel out. For other nodes both
        // records stay and are undone one after the other.
        if (drawing != nullptr && drawing->GetLayerAtPath(change.firstPath) != nullptr) {
            EraseRecord(existing);  // inserted and removed in the same edit: nothing to undo
        } else {
            Append(key, change, node != nullptr ? copyNode(*node) : nullptr);
        }
        break;
    // After a move, the removal is recorded at the new place; undo first puts the node back there
    // and then reverses the move.
    default:
        Append(key, change, node != nullptr ? copyNode(*node) : nullptr);
        break;
    }
}

// Every record's drawing is found before any record is applied: a step whose drawing is gone
// fails whole, leaving every drawing as it was, rather than half undone.
std::vector<GR_VectorDrawingObj*> DT_VectorDrawingCommand::FindDrawings() const {
    std::vector<GR_VectorDrawingObj*> drawings;
    drawings.reserve(m_records.size());
    try {
        for (const DT_NodeChangeRecord& record : m_records) drawings.push_back(GetDrawingWithInfo(record, false));
    } catch (const char* /*failure*/) {
        // An empty list differs in length from the records, which is how Execute notices the
        // failure.
        drawings.clear();
    }
    return drawings;
}

// Each case also records its own opposite in the inverse command, and only if the node was found
// or the insertion succeeded, so redo holds just what was really undone.
void DT_VectorDrawingCommand::ApplyInverse(const DT_NodeChangeRecord& record, GR_VectorDrawingObj& drawing,
                                           DT_VectorDrawingCommand& inverse) {
    const UT_NodePath& path = record.change.firstPath;
    switch (record.change.kind) {
    case GR_NodeChange::kInserted:
        if (UT_Node* node = drawing.GetLayerNodeAtPath(path)) {
            // Recorded before the removal, because the copy for redo is written from the living
            // node and its subtree.
            inverse.RecordChange(&drawing, node, GR_NodeChange{GR_NodeChange::kRemoved, path, {}});
            (void)drawing.RemoveNode(node);
        }
        break;
    case GR_NodeChange::kContentChanged:
        if (UT_Node* node = drawing.GetLayerNodeAtPath(path)) {
            inverse.RecordChange(&drawing, node, GR_NodeChange{GR_NodeChange::kContentChanged, path, {}});
            std::unique_ptr<UT_Node> restored = loadNode(drawing, record.nodeCopy);
            // The old state goes in at the node's place and pushes the node back by one: with the
            // node at {2}, it moves to {3}, and its removal leaves the restored one at {2}.
            node->InsertBefore(restored.release());
            (void)drawing.RemoveNode(node);
            drawing.RenewVersionId();
        }
        break;
    case GR_NodeChange::kRemoved: {
        std::unique_ptr<UT_Node> restored = loadNode(drawing, record.nodeCopy);
        // The raw pointer is fetched first, because InsertLayerNode can empty the unique pointer
        // passed to it.
        UT_Node* inserted = restored.get();
        if (drawing.InsertLayerNode(path, restored))
            inverse.RecordChange(&drawing, inserted, GR_NodeChange{GR_NodeChange::kInserted, path, {}});
        break;
    }
    case GR_NodeChange::kMoved:
        ApplyInverseMove(record, drawing, inverse);
        break;
    default:
        break;
    }
}

// The second path is where the node stands now, the first where it came from. A move from {3} to
// {1} is undone by taking the node from {1} and inserting it at {3}; the inverse records a move
// from {1} to {3}.
void DT_VectorDrawingCommand::ApplyInverseMove(const DT_NodeChangeRecord& record, GR_VectorDrawingObj& drawing,
                                               DT_VectorDrawingCommand& inverse) {
    const UT_NodePath& from = record.change.secondPath;
    const UT_NodePath& to = record.change.firstPath;
    UT_Node* node = drawing.GetLayerNodeAtPath(from);
    if (node == nullptr) return;
    // Once detached, the node has no parent to own it, so the unique pointer holds it until an
    // insertion succeeds.
    node->Detach();
    std::unique_ptr<UT_Node> moved(node);
    if (drawing.InsertLayerNode(to, moved)) {
        inverse.RecordChange(&drawing, node, GR_NodeChange{GR_NodeChange::kMoved, from, to});
        return;
    }
    if (!drawing.InsertLayerNode(from, moved)) (void)moved.release();  // put back where it was
}

// Returns the command that reverses this one, or null without touching a drawing when there are no
// records or a drawing cannot be found.
std::unique_ptr<UT_Command> DT_VectorDrawingCommand::Execute() {
    if (m_records.empty()) return nullptr;
    const std::vector<GR_VectorDrawingObj*> drawings = FindDrawings();
    if (drawings.size() != m_records.size()) return nullptr;
    DT_DrawingToolManager* manager = nullptr;
    if (m_withToolState) manager = dynamic_cast<DT_DrawingToolManager*>(g_AppCommandInterface->GetCurrentToolManager());
    // The tool state is saved before any record is applied, so that redo's counterpart can return
    // to the state of this moment.
    auto inverse = std::make_unique<DT_VectorDrawingCommand>(manager != nullptr ? DT_SaveToolState(manager) : nullptr,
                                                             m_sceneNumber, m_withToolState);
    // The cell of the newest change is restored before the loop, since Append reads the current
    // cell for every record of the inverse.
    RestoreCell(m_records.back());
    // Newest first, because each path fits only the tree its change left behind.
    for (std::size_t i = m_records.size(); i-- > 0;) ApplyInverse(m_records[i], *drawings[i], *inverse);
    if (manager != nullptr) {
        manager->Reset();
        AS_CellIteratorObserverData data;
        data.code = AS_CellIteratorObserverData::kMoved;
        AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, data);
        // The stored tool state comes back last, after Reset and the observers have run, so that
        // neither overrides it.
        if (m_toolState != nullptr) (void)DT_RestoreToolState(manager, *m_toolState);
    }
    return inverse;
}

std::uint32_t DT_VectorDrawingCommand::GetSize() const {
    // The tool state this command keeps weighs as much as its copies.
    std::uint32_t size = m_toolState != nullptr ? static_cast<std::uint32_t>(m_toolState->GetSize()) : 0U;
    for (const DT_NodeChangeRecord& record : m_records)
        size += (record.nodeCopy ? static_cast<std::uint32_t>(record.nodeCopy->GetSize()) : 0U) + kRecordOverhead;
    return size;
}

void DT_VectorDrawingCommand::RestoreContext() { UT_Command::ActivateCommandScene(m_sceneNumber); }

// Load reads the fields in exactly this order; a field added or moved here must be changed there
// too.
void DT_VectorDrawingCommand::Store(DB_Archive& archive) const {
    archive.WriteBool(m_withToolState);
    archive.WriteBool(m_toolState != nullptr);
    if (m_toolState != nullptr) m_toolState->Store(archive);
    archive.WriteInt32(m_sceneNumber);
    archive.WriteInt32(static_cast<std::int32_t>(m_records.size()));
    for (const DT_NodeChangeRecord& record : m_records) {
        archive.WriteInt32(record.key.scene);
        archive.WriteInt32(record.key.level);
        archive.WriteInt32(record.key.drawing);
        archive.WriteInt32(record.change.kind);
        writePath(archive, record.change.firstPath);
        writePath(archive, record.change.secondPath);
        (void)archive.WriteSharedRef(record.nodeCopy.Get());
        record.selection.Store(archive);
        archive.WriteUInt32(static_cast<std::uint32_t>(record.currentCell.frame));
        archive.WriteUInt32(static_cast<std::uint32_t>(record.currentCell.column));
        archive.WriteUInt32(static_cast<std::uint32_t>(record.currentCell.viewKind));
    }
}

// Everything is read into locals and assigned at the end, so an exception in the middle leaves the
// command unchanged.
void DT_VectorDrawingCommand::Load(DB_Archive& archive) {
    const bool withToolState = archive.ReadBool();
    std::unique_ptr<DB_MemFile> toolState;
    if (archive.ReadBool()) {
        toolState = std::make_unique<DB_MemFile>();
        toolState->Load(archive);
    }
    const std::int32_t sceneNumber = archive.ReadInt32();
    // A record takes more than forty bytes.
    const std::size_t count = archive.ReadCount(40);
    std::vector<DT_NodeChangeRecord> records(count);
    for (DT_NodeChangeRecord& record : records) {
        record.key.scene = archive.ReadInt32();
        record.key.level = archive.ReadInt32();
        record.key.drawing = archive.ReadInt32();
        record.change.kind = archive.ReadInt32();
        // ApplyInverse passes over unknown kinds silently, so they are refused here.
        if (record.change.kind < GR_NodeChange::kInserted || record.change.kind > GR_NodeChange::kMoved)
            archive.ThrowUnexpectedData();
        record.change.firstPath = readPath(archive);
        record.change.secondPath = readPath(archive);
        UT_MaybeOwnedPtr<DB_MemFile> copy = archive.ReadSharedRefOf<DB_MemFile>(DB_Archive::ForeignRef::kRefuse);
        // An owned file is released before the share pointer takes it, or both would own it. A
        // null reference leaves no copy, which loadNode turns into an empty node.
        if (copy.Get() != nullptr) {
            const bool owned = copy.Owns();
            DB_MemFile* file = owned ? copy.Release() : copy.Get();
            record.nodeCopy = UT_SharePtr<DB_MemFile>(file);
        }
        record.selection.Load(archive);
        // The cast undoes the one in Store: a frame of -1 is written as 4294967295 and read back
        // as -1.
        record.currentCell.frame = static_cast<std::int32_t>(archive.ReadUInt32());
        record.currentCell.column = static_cast<std::int32_t>(archive.ReadUInt32());
        record.currentCell.viewKind = static_cast<std::int32_t>(archive.ReadUInt32());
    }
    m_withToolState = withToolState;
    m_toolState = std::move(toolState);
    m_sceneNumber = sceneNumber;
    m_records = std::move(records);
}
