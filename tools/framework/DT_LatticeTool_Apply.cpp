/*
 * Writes the deformed strokes into the drawing, and stores and restores the tool's state. Apply
 * maps the snapshot, takes back the previous apply, adds the deformed paths as new layers and then
 * deletes the source strokes. Its steps depend on their order, because the lattice, the selection
 * and the layer positions change on the way. WriteSelection and ReadSelection must handle the same
 * fields in the same order, and so must WriteSnapshot and ReadSnapshot.
 */
#include "tools/framework/DT_LatticeTool.h"

#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UndoRecorder.h"
#include "tools/framework/DT_UtilUndo.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "geometry/GR_BezierPath2dArchive.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace lattice_tool_apply {

// Bytes of the smallest stored record and path: used to bound counts by what is left.
constexpr std::size_t kRecordBytes = 5;
constexpr std::size_t kPathBytes = 8;

// Adds every deformed entry's paths as a new layer after the entry's layer (carrying its code);
// the layers the entries came from, in map order. The source layers are found before the first
// insertion moves the paths after it.
std::vector<GR_Layer*> addDeformedLayers(DT_LayerCopyMap& deformed, GR_VectorDrawingObj& drawing,
                                         GR_DrawingAccess& access) {
    // An entry whose path finds no layer is left out, so its strokes are neither added nor deleted
    // later.
    std::vector<std::pair<GR_Layer*, DT_LayerCopy*>> targets;
    for (auto& [path, copy] : deformed)
        if (GR_Layer* layer = drawing.GetLayerAtPath(path)) targets.emplace_back(layer, &copy);
    std::vector<GR_Layer*> sources;
    for (const auto& [layer, copy] : targets) {
        sources.push_back(layer);
        std::vector<GR_ColoredBezierPath2d*> paths;
        // Room is reserved first, so push_back cannot reallocate and throw while released paths
        // are held by plain pointers. After release the map no longer owns them.
        paths.reserve(copy->paths.size());
        for (auto& colored : copy->paths) paths.push_back(colored.release());
        copy->paths.clear();
        (void)access.AddLayerWithStrokes(paths, layer->GetAttribute(), layer);
    }
    return sources;
}

// The snapshot in the layer-record form of a selection snapshot, so that reading it selects
// the source strokes wherever their layers are now.
void writeSourceSelection(DB_Archive& archive, const DT_LayerCopyMap& snapshot, const DT_ToolContext& context) {
    DT_DrawingSelection::WriteSourceReference(archive, context);
    archive.WriteInt32(static_cast<std::int32_t>(snapshot.size()));
    for (const auto& [path, copy] : snapshot) {
        DT_DrawingSelection::WriteNodePath(archive, path);
        archive.WriteInt32(static_cast<std::int32_t>(copy.paths.size()));
        for (const auto& colored : copy.paths) colored->WritePoints(archive);
        DT_DrawingSelection::WriteRecords(archive, copy.records);
    }
}

}  // namespace lattice_tool_apply

void DT_LatticeTool::Apply() {
    auto* context = dynamic_cast<DT_VectorToolContext*>(GetToolContext());
    if (context == nullptr) return;
    // The snapshot is taken once and reused until the selection changes. A corner dragged by 10
    // and then by 5 stands 15 from its base, and the originals are mapped by that 15; mapping the
    // applied strokes again would count the first 10 twice.
    if (m_snapshot.empty()) m_manipulator.ExtractSelection(m_selection, m_snapshot, false);
    DT_LayerCopyMap deformed;
    // Must come before SwapPrevious, which puts the lattice from before the drag back in. The
    // early return below also leaves before there is a swap to reverse or a group to close.
    m_manipulator.MapCopies(m_snapshot, deformed);
    GR_VectorDrawingObj* drawing = context->GetCurrentVectorDrawing();
    if (drawing == nullptr || deformed.empty()) return;

    GR_DrawingAccess& access = GetDrawingAccess();
    // The undo step records the tool as it was before the drag.
    m_manipulator.SwapPrevious();
    // The group spans the kept command and the new changes, so that one undo step covers both.
    UT_CommandHistory* history = context->GetCommandHistory();
    if (history != nullptr) history->BeginGroup();
    const UT_String label = UT_GetLocalizedString("IDS_DT_LATICE_TOOL", "DT_Strings");
    DT_UndoRecorder* recorder = context->GetUndoRecorder();
    if (recorder != nullptr) recorder->Begin(label);

    // The source strokes are noted as layer paths and points rather than pointers, because the
    // kept command and the new layers change the drawing before they are selected again.
    DB_MemFile stored;
    {
        DB_Archive archive(&stored, true);
        lattice_tool_apply::writeSourceSelection(archive, m_snapshot, *context);
    }
    stored.Rewind();
    // After an earlier apply the selection names the strokes which that apply added, and the kept
    // command is about to remove them.
    m_selection.Clear();
    // Puts the source strokes back and takes the previous apply's strokes away: the snapshot's
    // layer paths hold again.
    if (m_kept != nullptr && history != nullptr) (void)history->Execute(*m_kept, label);

    // Listening starts after the kept command has run, so the new command undoes this apply alone
    // and leads back to the source strokes.
    DT_DrawingSelection::ChangeListener changes;
    DT_Util::UndoListener undo;
    access.AddListener(&changes);
    access.AddListener(&undo);
    const std::vector<GR_Layer*> sources = lattice_tool_apply::addDeformedLayers(deformed, *drawing, access);
    {
        // New layers push later ones along: with sources at 0 and 1, a layer added after the first
        // moves the second to 2. The change listener is passed in so that the stored paths still
        // find their layers.
        DB_Archive archive(&stored, true);
        (void)m_selection.LoadLayers(*context, archive, &changes);
    }
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : sources) DeleteLayerSelectionOf(access, *layer);
    access.EndChange();
    m_selection.Clear();

    if (recorder != nullptr) recorder->End();
    if (history != nullptr) history->EndGroup(label);
    // Both listeners are locals, so they must be off the access before Apply returns.
    access.RemoveListener(&undo);
    access.RemoveListener(&changes);
    m_kept = undo.TakeCommand();

    // The added layers become the selection, but the lattice is not set around them: it has to
    // stay paired with the snapshot, which the next drag maps again. The swap at the end brings
    // the dragged lattice back.
    std::vector<GR_Layer*> added;
    changes.GetAddedLayers(*drawing, added);
    for (GR_Layer* layer : added)
        if (layer != nullptr) (void)m_selection.SelectNode(*layer);
    m_manipulator.SwapPrevious();
}

void DT_LatticeTool::DeleteLayerSelectionOf(GR_DrawingAccess& access, GR_Layer& layer) {
    DT_SelectionManipulator::DeleteLayerSelection(access, m_selection, layer);
}

// ---- Tool state

void DT_LatticeTool::WriteSnapshot(DB_Archive& archive) const {
    archive.WriteInt32(static_cast<std::int32_t>(m_snapshot.size()));
    for (const auto& [path, copy] : m_snapshot) {
        DT_DrawingSelection::WriteNodePath(archive, path);
        archive.WriteInt32(static_cast<std::int32_t>(copy.paths.size()));
        for (const auto& colored : copy.paths) colored->Store(archive, true);
        DT_DrawingSelection::WriteRecords(archive, copy.records);
    }
}

DT_LayerCopyMap DT_LatticeTool::ReadSnapshot(DB_Archive& archive) {
    DT_LayerCopyMap snapshot;
    const std::size_t entries = archive.ReadCount(lattice_tool_apply::kPathBytes);
    if (entries > kMaxStateEntries) throw std::length_error("lattice state: too many entries");
    for (std::size_t e = 0; e < entries; ++e) {
        const UT_NodePath path = DT_DrawingSelection::ReadNodePath(archive);
        DT_LayerCopy& copy = snapshot[path];
        const std::size_t paths = archive.ReadCount(lattice_tool_apply::kPathBytes);
        if (paths > kMaxStatePaths) throw std::length_error("lattice state: too many paths");
        for (std::size_t p = 0; p < paths; ++p) {
            auto colored = std::make_unique<GR_ColoredBezierPath2d>();
            colored->Load(archive, true);
            copy.paths.push_back(std::move(colored));
        }
        const std::size_t records = archive.ReadCount(lattice_tool_apply::kRecordBytes);
        for (std::size_t r = 0; r < records; ++r) {
            DT_ContourRecord record;
            record.isStroke = archive.ReadBool();
            const std::size_t indexes = archive.ReadCount(sizeof(std::int32_t));
            for (std::size_t i = 0; i < indexes; ++i) {
                const auto index = static_cast<std::uint32_t>(archive.ReadInt32());
                // One test covers negative values too: -1 becomes 4294967295 as unsigned, which is
                // past the end of the paths.
                if (index >= copy.paths.size()) throw std::out_of_range("lattice state: record past the paths");
                record.indexes.insert(index);
            }
            copy.records.insert(std::move(record));
        }
    }
    return snapshot;
}

bool DT_LatticeTool::WriteSelection(DB_Archive& archive) {
    // Without a context a default key is written. The selection itself is not stored, just the
    // mode, snapshot, command and lattice.
    const DT_ToolContext* context = GetToolContext();
    const DT_DrawingKey key = context != nullptr ? context->GetCurrentCellKey() : DT_DrawingKey();
    archive.WriteInt32(key.scene).WriteInt32(key.level).WriteInt32(key.drawing);
    archive.WriteInt32(static_cast<std::int32_t>(m_dragMode));
    WriteSnapshot(archive);
    DT_Util::WriteDrawingCommand(archive, m_kept.get());
    m_manipulator.WriteState(archive);
    return true;
}

bool DT_LatticeTool::ReadSelection(DB_Archive& archive) {
    DT_DrawingKey key;
    key.scene = archive.ReadInt32();
    key.level = archive.ReadInt32();
    key.drawing = archive.ReadInt32();
    const std::int32_t mode = archive.ReadInt32();
    // Everything is read into locals before the key and mode are judged, so a refused state is
    // still consumed from the archive, and an exception while reading leaves the tool as it was.
    DT_LayerCopyMap snapshot = ReadSnapshot(archive);
    std::unique_ptr<UT_Command> kept = DT_Util::ReadDrawingCommand(archive);
    DT_SelectableLatticeManipulator read;
    const bool readLattice = read.ReadState(archive);
    const DT_ToolContext* context = GetToolContext();
    if (context == nullptr || key != context->GetCurrentCellKey() || mode < 0 ||
        mode > static_cast<std::int32_t>(DragMode::kApplied)) {
        Reset();
        return false;
    }
    // The selection named objects of the drawing as it was before: it starts empty again.
    m_selection.Clear();
    m_recorder.reset();
    m_dragMode = static_cast<DragMode>(mode);
    m_snapshot = std::move(snapshot);
    m_kept = std::move(kept);
    m_manipulator.Clear();
    m_manipulator.SetLattices(read.GetLattice(), read.GetBaseLattice());
    return readLattice;
}
