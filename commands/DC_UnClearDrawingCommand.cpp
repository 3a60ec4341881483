/*
 * Records the contents of a list of drawings and puts them back when executed. The constructor
 * writes the reference list, then one flag per reference with the content object behind it where
 * there is one, to an in-memory file; Execute rewinds that file and reads it in the same order.
 * Both halves resolve each reference through the project, so the snapshot itself holds no pointers
 * to drawings. A DC_ClearDrawingCommand over the same references serves as the inverse.
 */
#include "commands/DC_UnClearDrawingCommand.h"

#include "commands/DC_ClearDrawingCommand.h"
#include "commands/DD_CellSnapshot.h"
#include "commands/detail/drawingRefs.h"

#include "scene/AS_DopeSheetDrawingObj.h"

#include "drawing/GR_DrawingObj.h"

#include "persistence/DB_Exception.h"

namespace {

// The list, then per reference 1 and the drawing's content, or 0 when it has none to store.
[[nodiscard]] std::unique_ptr<DB_MemFile> snapshotContents(CAnimationSetObj* project, const DC_DrawingRefList& refs) {
    return writeRefFile(refs, [&](DB_Archive& archive) {
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(project, ref);
            GR_DrawingObj* content = found.drawing != nullptr ? found.drawing->GetDrawing() : nullptr;
            const std::int32_t previousValue = archive.GetContextValue();
            // The content is written with its own level's palette list and scene number as archive
            // context, the same pair Execute sets before reading. The earlier context is put back
            // so that it does not carry over to the next reference.
            CM_PaletteList* previous =
                archive.SetContext(found.level != nullptr ? found.level->GetPaletteList() : nullptr, ref.sceneNumber);
            // An unregistered content class cannot travel: the drawing then counts as empty.
            const bool stored = content != nullptr && isRegistered(*content);
            archive.WriteUInt32(stored ? 1U : 0U);
            if (stored) (void)archive.WriteObject(*content);
            (void)archive.SetContext(previous, previousValue);
        }
    });
}

}  // namespace

DC_UnClearDrawingCommand::DC_UnClearDrawingCommand(CAnimationSetObj* project, const DC_DrawingRefList& refs,
                                                   bool notify, const AS_CellIterator& selection,
                                                   std::int32_t sceneNumber)
    : DC_DrawingFileCommand(project, notify, selection, sceneNumber, snapshotContents(project, refs)) {}

DC_UnClearDrawingCommand::~DC_UnClearDrawingCommand() = default;

std::unique_ptr<UT_Command> DC_UnClearDrawingCommand::Execute() {
    (void)BindCellIterator(GetSelection());
    DB_Archive archive(&RewoundFile(), true);
    DC_DrawingRefList refs;
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    try {
        refs.Read(archive);
        for (const DC_DrawingRef& ref : refs.GetRefs()) {
            // A 0 flag has no object behind it, so the next flag follows at once and this drawing
            // keeps what it holds now.
            if (archive.ReadUInt32() != 1U) continue;
            const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
            (void)archive.SetContext(found.level != nullptr ? found.level->GetPaletteList() : nullptr, ref.sceneNumber);
            // Read before the check for a missing drawing: the next flag starts right after this
            // object's bytes, so they must be consumed even when the content is then dropped.
            std::unique_ptr<GR_DrawingObj> content = archive.ReadNewObjectOf<GR_DrawingObj>();
            if (found.drawing == nullptr) continue;
            found.drawing->SetDrawing(std::move(content));
            found.level->DrawingReplaced(*found.drawing);
            notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingRestored, ref, found);
        }
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (broadcaster != nullptr)
        broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingsRestored, {}, FindScene(), nullptr,
                                         nullptr);
    return std::make_unique<DC_ClearDrawingCommand>(GetProject(), refs, GetNotify(), GetSelection(), GetSceneNumber());
}
