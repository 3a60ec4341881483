/*
 * Restores drawings, together with the cells that exposed them, from a snapshot, which may mean
 * bringing a drawing back or taking it away again. The snapshot is written in the constructor and
 * read in Execute, so the two must agree field by field on the order: list, then marker, bank
 * entry and exposure records per reference. Execute first builds another command of the same class
 * as its inverse, which captures the state about to be replaced. Undo and redo are therefore the
 * same operation running on different snapshots.
 */
#include "commands/DC_UnRemoveDrawingCommand.h"

#include "commands/detail/drawingRefs.h"

#include "scene/AS_CellIteratorObservable.h"

#include "persistence/DB_Exception.h"

namespace {

// The exposure record of each exposing cell; an empty one for a level that is gone.
void storeExposures(DB_Archive& archive, CDopeSheetObj& scene, const DC_DrawingRef& ref) {
    for (const DC_DrawingRef::Exposure& exposure : ref.exposures) {
        if (const auto* level = dynamic_cast<const AS_DrawingLevelObj*>(scene.GetLevel(exposure.levelId))) {
            level->StoreCellAt(archive, exposure.frame);
        } else {
            // Writes the same two fields that the skipping branch of loadExposures consumes, so
            // the record keeps its place in the stream even without a level.
            archive.WriteUInt32(static_cast<std::uint32_t>(AS_ExposureRecord::kEmpty));
            archive.WriteString(UT_String());
        }
    }
}

// Mirrors storeExposures and must walk the exposures in the same order. For a level that no longer
// resolves, the record is read and thrown away, so that the next exposure or marker is read from
// the right position.
void loadExposures(DB_Archive& archive, CDopeSheetObj& scene, const DC_DrawingRef& ref) {
    for (const DC_DrawingRef::Exposure& exposure : ref.exposures) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevel(exposure.levelId))) {
            level->LoadCellAt(archive, exposure.frame);
        } else {
            (void)archive.ReadUInt32();
            (void)archive.ReadString();
        }
    }
}

// The list, then per reference its marker and, for a drawing that exists, its bank entry
// and exposure records.
[[nodiscard]] std::unique_ptr<DB_MemFile> snapshotDrawings(CAnimationSetObj* project, const DC_DrawingRefList& refs) {
    return writeRefFile(refs, [&](DB_Archive& archive) {
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(project, ref);
            // The level is tested before the drawing because the two cases undo differently:
            // without a level there is nothing to act on later, while a level without the drawing
            // means the drawing has to go again.
            if (found.level == nullptr) {
                archive.WriteInt16(DC_UnRemoveDrawingCommand::kMissing);
            } else if (found.drawing == nullptr) {
                archive.WriteInt16(DC_UnRemoveDrawingCommand::kAbsent);
            } else {
                archive.WriteInt16(DC_UnRemoveDrawingCommand::kExisted);
                CM_PaletteList* previous = archive.SetContext(found.level->GetPaletteList(), ref.sceneNumber);
                found.level->StoreDrawingOfBank(archive, ref.drawingId);
                (void)archive.SetContext(previous, -1);
                storeExposures(archive, *found.scene, ref);
            }
        }
    });
}

}  // namespace

DC_UnRemoveDrawingCommand::DC_UnRemoveDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs,
                                                     bool notify, const AS_CellIterator& selection,
                                                     std::int32_t sceneNumber)
    : DC_DrawingFileCommand(project, notify, selection, sceneNumber, snapshotDrawings(project, refs)) {}

DC_UnRemoveDrawingCommand::~DC_UnRemoveDrawingCommand() = default;

std::unique_ptr<UT_Command> DC_UnRemoveDrawingCommand::Execute() {
    (void)BindCellIterator(GetSelection());
    DB_Archive archive(&RewoundFile(), true);
    DC_DrawingRefList refs;
    try {
        // The list is read on its own first, since the inverse needs the references before any
        // drawing is touched. Damaged data at this point fails with no drawing changed.
        refs.Read(archive);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    if (broadcaster != nullptr) AS_CellIteratorObservable::GetGlobal().AssignSelection(GetSelection());
    // Must be built before the loop, because its constructor snapshots the drawings as they are at
    // that moment. Say drawing 5 existed when this command was made and is gone now: this command
    // holds marker 1 for it and the inverse stores 2. Executing the inverse removes drawing 5
    // again, and the inverse of that stores 1 once more.
    auto inverse = std::make_unique<DC_UnRemoveDrawingCommand>(GetProject(), refs, GetNotify(), GetSelection(), GetSceneNumber());
    try {
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            const std::int16_t marker = archive.ReadInt16();
            if (marker == kMissing) continue;
            DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
            // The snapshot's level is gone: its bytes cannot be told apart from the next ones.
            if (found.level == nullptr) return nullptr;
            if (marker == kExisted) {
                CM_PaletteList* previous = archive.SetContext(found.level->GetPaletteList(), ref.sceneNumber);
                found.level->LoadDrawingIntoBank(archive);
                (void)archive.SetContext(previous, -1);
                loadExposures(archive, *found.scene, ref);
                // Looked up again because the drawing resolved before the load may have been null;
                // the notification needs the one now in the bank.
                found.drawing = found.level->GetDrawingById(ref.drawingId);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRestored, ref, found);
            } else if (marker == kAbsent) {
                // These two notifications go out while the drawing is still in the bank; the one
                // for the cleared cells follows once the exposures are blank.
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRemoved, ref, found);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingChanging, ref, found);
                found.level->RemoveDrawingFromBank(ref.drawingId);
                blankExposures(*found.scene, ref);
                notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingsCleared, ref, found, false);
            } else {
                // An unknown marker gives no way to tell how many bytes belong to it, so reading
                // cannot go on.
                return nullptr;
            }
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (broadcaster != nullptr) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(GetSelection());
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, GetSelection());
    }
    return inverse;
}
