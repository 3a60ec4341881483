/*
 * Collects the changes of one operation into a command that is made on the first change and handed
 * to the history on destruction.
 */
#include "tools/framework/DT_UndoListener.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"

// The snapshot is taken during construction, so the listener must be created before the operation
// alters the tool state.
DT_UndoListener::DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history)
    : DT_UndoListener(label, manager, history, DT_SaveToolState(manager)) {}

DT_UndoListener::DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history,
                                 std::unique_ptr<DB_MemFile> snapshot)
    : m_label(label), m_snapshot(std::move(snapshot)), m_manager(manager), m_history(history) {}

DT_UndoListener::~DT_UndoListener() {
    if (m_command == nullptr) return;
    // Without a history the command is simply destroyed with the listener.
    if (m_command->GetRecordCount() > 0 && m_history != nullptr) m_history->Record(std::move(m_command), m_label);
}

void DT_UndoListener::OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) {
    if (m_command == nullptr) {
        m_command = DT_VectorDrawingCommandInterface::Make(std::move(m_snapshot), -1, true);
        if (m_command == nullptr) return;
    }
    m_command->RecordChange(drawing, node, change);
}

// Ending here removes the listener from the access before the members are destroyed.
DT_UndoRecorder::~DT_UndoRecorder() { End(); }

// Affects only the next Begin; an open step stays with the access it started on.
void DT_UndoRecorder::Bind(GR_DrawingAccess* access) noexcept { m_access = access; }
