/*
 * Empties a set of drawings and returns the command that fills them again. The constructors reduce
 * the selection, or a given list, to references written to a file the base class keeps, so no
 * drawing pointers are held between runs. Execute reads them back, builds the inverse, then
 * resolves and clears each drawing in turn.
 */
#include "commands/DC_ClearDrawingCommand.h"

#include "commands/DC_UnClearDrawingCommand.h"
#include "commands/detail/drawingRefs.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "persistence/DB_Exception.h"

namespace {

[[nodiscard]] DC_DrawingRefList drawingsOf(const AS_CellIterator& selection) {
    DC_DrawingRefList refs;
    refs.AddDrawingsOfSelection(selection, false);
    return refs;
}

}  // namespace

DC_ClearDrawingCommand::DC_ClearDrawingCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& selection,
                                               std::int32_t sceneNumber)
    : DC_ClearDrawingCommand(project, drawingsOf(selection), notify, selection, sceneNumber) {}

DC_ClearDrawingCommand::DC_ClearDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs, bool notify,
                                               const AS_CellIterator& selection, std::int32_t sceneNumber)
    : DC_DrawingFileCommand(project, notify, selection, sceneNumber, writeRefFile(refs, [](DB_Archive&) {})) {}

DC_ClearDrawingCommand::~DC_ClearDrawingCommand() = default;

std::unique_ptr<UT_Command> DC_ClearDrawingCommand::Execute() {
    (void)BindCellIterator(GetSelection());
    DC_DrawingRefList refs;
    try {
        // The whole list is read before any drawing is touched, so a failed read returns null with
        // the drawings unchanged.
        DB_Archive archive(&RewoundFile(), true);
        refs.Read(archive);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    auto inverse = std::make_unique<DC_UnClearDrawingCommand>(GetProject(), refs, GetNotify(), GetSelection(), GetSceneNumber());
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    for (const DC_DrawingRef& ref : refs.GetRefs()) {
        const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
        if (found.drawing == nullptr) continue;
        // This notice goes out while the drawing still has its content; the one after the loop
        // follows the last clear.
        notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingChanging, ref, found);
        found.drawing->ClearDrawing();
    }
    if (broadcaster != nullptr) {
        // The global selection is set first, so that it is already in place when the broadcast
        // goes out.
        AS_CellIteratorObservable::GetGlobal().AssignSelection(GetSelection());
        broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingsCleared, {}, FindScene(), nullptr,
                                         nullptr);
    }
    return inverse;
}
