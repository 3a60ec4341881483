#include "tools/framework/DT_UndoRecorder.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"

DT_UndoListener::DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history)
    : DT_UndoListener(label, manager, history, DT_SaveToolState(manager)) {}

DT_UndoListener::DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history,
                                 std::unique_ptr<DB_MemFile> snapshot)
    : m_label(label), m_snapshot(std::move(snapshot)), m_manager(manager), m_history(history) {}

DT_UndoListener::~DT_UndoListener() {
    if (m_command == nullptr) return;
    if (m_command->GetRecordCount() > 0 && m_history != nullptr) m_history->Record(std::move(m_command), m_label);
}

void DT_UndoListener::OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) {
    if (m_command == nullptr) {
        m_command = DT_VectorDrawingCommandInterface::Make(std::move(m_snapshot), -1, true);
        if (m_command == nullptr) return;
    }
    m_command->RecordChange(drawing, node, change);
}

DT_UndoRecorder::~DT_UndoRecorder() { End(); }

void DT_UndoRecorder::Bind(GR_DrawingAccess* access) noexcept { m_access = access; }

namespace {

// The history of the current table's context; of the vector context without a current table.
UT_CommandHistory* historyOf(const DT_DrawingToolManager& manager) {
    const DT_ToolContext* context = manager.GetCurrentToolContext();
    if (context == nullptr) context = manager.GetToolContext(DT_DrawingToolManager::kVectorTable);
    return context != nullptr ? context->GetCommandHistory() : nullptr;
}

}  // namespace

void DT_UndoRecorder::Begin(const UT_String& label) {
    End();
    Start(std::make_unique<DT_UndoListener>(label, m_manager, historyOf(*m_manager)));
}

void DT_UndoRecorder::Begin(const UT_String& label, std::unique_ptr<DB_MemFile> snapshot) {
    End();
    Start(std::make_unique<DT_UndoListener>(label, m_manager, historyOf(*m_manager), std::move(snapshot)));
}

void DT_UndoRecorder::Start(std::unique_ptr<DT_UndoListener> listener) {
    m_listener = std::move(listener);
    m_listening = m_access;
    if (m_listening != nullptr) m_listening->AddListener(m_listener.get());
}

void DT_UndoRecorder::End() {
    if (m_listener == nullptr) return;
    if (m_listening != nullptr) m_listening->RemoveListener(m_listener.get());
    m_listening = nullptr;
    m_listener.reset();  // records the step
}
