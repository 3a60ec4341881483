#pragma once
#include "tools/framework/DT_UndoListener.h"

#include "drawing/access/GR_DrawingAccess.h"

#include "platform/UT_String.h"

#include <memory>

class DB_MemFile;
class DT_DrawingToolManager;

// Brackets one operation of a tool as one undo step: Begin registers an undo listener with
// the drawing access, End removes it and so records the step. One per manager. Beginning
// while a step is open ends that step first, so each operation keeps its own step.
class DT_UndoRecorder {
public:
    explicit DT_UndoRecorder(DT_DrawingToolManager* manager) noexcept : m_manager(manager) {}
    DT_UndoRecorder(const DT_UndoRecorder&) = delete;
    DT_UndoRecorder& operator=(const DT_UndoRecorder&) = delete;
    // Ends an open step.
    ~DT_UndoRecorder();

    // The access the next Begin registers with (not owned).
    void Bind(GR_DrawingAccess* access) noexcept;
    void Begin(const UT_String& label);
    void Begin(const UT_String& label, std::unique_ptr<DB_MemFile> snapshot);
    void End();
    [[nodiscard]] bool IsRecording() const noexcept { return m_listener != nullptr; }

private:
    void Start(std::unique_ptr<DT_UndoListener> listener);

    DT_DrawingToolManager* m_manager = nullptr;  // not owned
    std::unique_ptr<DT_UndoListener> m_listener;
    GR_DrawingAccess* m_access = nullptr;  // the access bound for the next step
    GR_DrawingAccess* m_listening = nullptr;  // the access the open step listens to
};
