/*
 * Keeps a list of drawing references in a file written at construction and works through it on
 * Execute. The whole list is read back and the inverse built before anything changes. Each
 * reference then has its drawing's content replaced or its drawing taken out of the bank, and
 * after that its cells are blanked.
 */
#include "commands/DC_RemoveDrawingCommand.h"

#include "commands/DC_UnRemoveDrawingCommand.h"
#include "commands/detail/drawingRefs.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "drawing/GR_DrawingObj.h"

#include "persistence/DB_Exception.h"

namespace {

[[nodiscard]] DC_DrawingRefList drawingsOf(const AS_CellIterator& selection) {
    DC_DrawingRefList refs;
    refs.AddDrawingsOfSelection(selection, true);
    return refs;
}

// The stored content of a reference's data store; null when it holds no drawing.
[[nodiscard]] std::unique_ptr<GR_DrawingObj> readStoredContent(DD_DragDataStore& store, AS_DrawingLevelObj& level,
                                                               std::int32_t sceneNumber) {
    // An empty store gives null before its archive is touched.
    if (store.GetSize() == 0) return nullptr;
    store.Rewind();
    DB_Archive& archive = store.GetArchive();
    // The old value must be fetched here, because SetContext hands back only the old palette list.
    // Both are put back after the read, even a failed one, since DB_Exception is caught in
    // between.
    const std::int32_t previousValue = archive.GetContextValue();
    CM_PaletteList* previous = archive.SetContext(level.GetPaletteList(), sceneNumber);
    std::unique_ptr<GR_DrawingObj> content;
    try {
        content = archive.ReadNewObjectOf<GR_DrawingObj>();
    } catch (const DB_Exception&) {
        // A failed read counts as no content, so the caller gets null just as for an empty store.
        content.reset();
    }
    (void)archive.SetContext(previous, previousValue);
    return content;
}

}  // namespace

DC_RemoveDrawingCommand::DC_RemoveDrawingCommand(CAnimationSetObj* project, bool notify,
                                                 const AS_CellIterator& selection, std::int32_t sceneNumber)
    : DC_RemoveDrawingCommand(project, drawingsOf(selection), notify, selection, sceneNumber) {}

// The lambda holds refs by reference, so it must run before this constructor returns: the
// constructor above passes a temporary list.
DC_RemoveDrawingCommand::DC_RemoveDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                                                 const AS_CellIterator& selection, std::int32_t sceneNumber)
    : DC_DrawingFileCommand(project, notify, selection, sceneNumber,
                            writeRefFile(refs, [&refs](DB_Archive& archive) { refs.WriteData(archive); })) {}

DC_RemoveDrawingCommand::~DC_RemoveDrawingCommand() = default;

std::unique_ptr<UT_Command> DC_RemoveDrawingCommand::Execute() {
    (void)BindCellIterator(GetSelection());
    DC_DrawingRefList refs;
    try {
        // Reads from the start of the file, so the command can run more than once. A DB_Exception
        // here returns null before any drawing or cell is changed.
        DB_Archive archive(&RewoundFile(), true);
        refs.Read(archive);
        refs.ReadData(archive);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    // Needs the banks and cells as they were, so it comes before the loop.
    auto inverse = std::make_unique<DC_UnRemoveDrawingCommand>(GetProject(), refs, GetNotify(), GetSelection(), GetSceneNumber());
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    if (broadcaster != nullptr) AS_CellIteratorObservable::GetGlobal().AssignSelection(GetSelection());
    for (std::size_t i = 0; i < refs.GetCount(); ++i) {
        DC_DrawingRef& ref = refs[i];
        const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
        // A missing level skips the reference altogether; a missing drawing does not, and its
        // cells are still blanked below.
        if (found.level == nullptr) continue;
        notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRemoved, ref, found);
        notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingChanging, ref, found);
        // With data the drawing object stays in the bank and takes the stored content, which is
        // null for an empty store. Without data the drawing itself leaves the bank.
        if (ref.data != nullptr) {
            if (found.drawing != nullptr) {
                found.drawing->SetDrawing(readStoredContent(*ref.data, *found.level, ref.sceneNumber));
                found.level->DrawingReplaced(*found.drawing);
            }
        } else {
            found.level->RemoveDrawingFromBank(ref.drawingId);
        }
        blankExposures(*found.scene, ref);
        notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingsCleared, ref, found, false);
    }
    if (broadcaster != nullptr) broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, GetSelection());
    return inverse;
}
