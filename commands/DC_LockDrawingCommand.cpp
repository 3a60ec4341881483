/*
 * Locks or unlocks the drawings of a selection and returns a command that gives each one its
 * earlier lock flag. Execute gathers the drawings anew on each run, records their flags in the
 * inverse while setting the new ones, and then sends one notification for the whole set, provided
 * at least one drawing was found.
 */
#include "commands/DC_LockDrawingCommand.h"

#include "commands/DC_DrawingRefList.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* project, bool notify, bool lock,
                                             const AS_CellIterator& selection, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_selection(selection), m_lock(lock) {}

DC_LockDrawingCommand::~DC_LockDrawingCommand() = default;

void DC_LockDrawingCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_selection);
}

std::unique_ptr<UT_Command> DC_LockDrawingCommand::Execute() {
    (void)BindCellIterator(m_selection);
    DC_DrawingRefList refs;
    refs.AddDrawingsOfSelection(m_selection, false);
    auto inverse = std::make_unique<DC_LockDrawingCommand>(GetProject(), GetNotify(), !m_lock, m_selection, GetSceneNumber());
    DC_DrawingRefList::Resolved first;
    for (std::size_t i = 0; i < refs.GetCount(); ++i) {
        const DC_DrawingRefList::Resolved found = DC_DrawingRefList::Resolve(GetProject(), refs[i]);
        // Pushed for a missing drawing too, so that m_flags stays in step with refs by index.
        inverse->m_flags.push_back(found.drawing != nullptr ? found.drawing->IsLocked() : !m_lock);
        if (found.drawing == nullptr) continue;
        // A newly constructed command has no flags and applies m_lock to all; an inverse has one
        // per drawing, so flags true, false, true come back as such after locking all three.
        found.level->SetDrawingLocked(refs[i].drawingId, i < m_flags.size() ? m_flags[i] : m_lock);
        if (first.drawing == nullptr) first = found;
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget(); broadcaster != nullptr && first.drawing != nullptr) {
        AS_CellIteratorObservable::GetGlobal().AssignSelection(m_selection);
        const DC_DrawingRef& ref = refs[0];
        broadcaster->NotifyDrawingChange(nullptr, AS_DopeSheetUpdateData::kCodeDrawingLockChanged,
                                         {ref.sceneNumber, ref.contentId, ref.drawingId}, m_selection.GetScene(),
                                         first.level, first.drawing);
    }
    return inverse;
}
