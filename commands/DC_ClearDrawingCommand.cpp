#include "commands/DC_ClearDrawingCommand.h"

#include "commands/DC_UnClearDrawingCommand.h"
#include "commands/detail/drawingRefs.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"

#include "persistence/DB_Exception.h"

namespace {

// Fixed part of the command's memory estimate, beside its memory file.
constexpr std::uint32_t kSize = 104;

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
    : DC_Command(project, notify, sceneNumber), m_selection(selection),
      m_file(writeRefFile(refs, [](DB_Archive&) {})) {}

DC_ClearDrawingCommand::~DC_ClearDrawingCommand() = default;

void DC_ClearDrawingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::uint32_t DC_ClearDrawingCommand::GetSize() const { return static_cast<std::uint32_t>(m_file->GetSize()) + kSize; }

std::unique_ptr<UT_Command> DC_ClearDrawingCommand::Execute() {
    (void)BindCellIterator(m_selection);
    DC_DrawingRefList refs;
    try {
        m_file->Rewind();
        DB_Archive archive(m_file.get(), true);
        refs.Read(archive);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    auto inverse = std::make_unique<DC_UnClearDrawingCommand>(GetProject(), refs, GetNotify(), m_selection, GetSceneNumber());
    AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget();
    for (const DC_DrawingRef& ref : refs.GetRefs()) {
        const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), ref);
        if (found.drawing == nullptr) continue;
        notifyDrawing(broadcaster, AS_DopeSheetUpdateData::kCodeDrawingChanging, ref, found);
        found.drawing->ClearDrawing();
    }
    if (broadcaster != nullptr) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
        broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingsCleared, {}, FindScene(), nullptr,
                                         nullptr);
    }
    return inverse;
}
