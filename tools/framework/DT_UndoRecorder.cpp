/*
 * Opens and closes undo steps by attaching a listener to the bound drawing access and destroying
 * it at the end.
 */
#include "tools/framework/DT_UndoRecorder.h"

#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_ToolContext.h"

#include "persistence/DB_MemFile.h"
#include "platform/UT_CommandHistory.h"

namespace {

// The history of the current table's context; of the vector context without a current table.
UT_CommandHistory* historyOf(const DT_DrawingToolManager& manager) {
    const DT_ToolContext* context = manager.GetCurrentToolContext();
    if (context == nullptr) context = manager.GetToolContext(DT_DrawingToolManager::kVectorTable);
    // A null history is passed on, and the listener then discards its command.
    return context != nullptr ? context->GetCommandHistory() : nullptr;
}

}  // namespace

void DT_UndoRecorder::Begin(const UT_String& label) {
    // The open step must be recorded before the new listener takes its snapshot.
    End();
    Start(std::make_unique<DT_UndoListener>(label, m_manager, historyOf(*m_manager)));
}

void DT_UndoRecorder::Begin(const UT_String& label, std::unique_ptr<DB_MemFile> snapshot) {
    End();
    Start(std::make_unique<DT_UndoListener>(label, m_manager, historyOf(*m_manager), std::move(snapshot)));
}

void DT_UndoRecorder::Start(std::unique_ptr<DT_UndoListener> listener) {
    m_listener = std::move(listener);
    // Remembered separately because Bind may change m_access while the step is open, and End must
    // detach from this one.
    m_listening = m_access;
    if (m_listening != nullptr) m_listening->AddListener(m_listener.get());
}

void DT_UndoRecorder::End() {
    if (m_listener == nullptr) return;
    // The access holds a raw pointer, so it must let go before the listener is deleted.
    if (m_listening != nullptr) m_listening->RemoveListener(m_listener.get());
    m_listening = nullptr;
    m_listener.reset();  // records the step
}
