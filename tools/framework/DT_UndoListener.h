#pragma once
#include "drawing/access/GR_DrawingAccess.h"

#include "platform/UT_String.h"

#include <memory>

class DB_MemFile;
class DT_DrawingToolManager;
class DT_VectorDrawingCommandInterface;
class UT_CommandHistory;

// Turns the changes a drawing access reports during one operation into one undo step: the
// first change makes the drawing command (with the tool-state snapshot taken when the
// operation began), every change is recorded into it, and deleting the listener records the
// command in the history under the label, or drops it when it recorded nothing.
class DT_UndoListener : public GR_DrawingAccess::GR_Listener {
public:
    // Takes the snapshot of the manager's tool state now.
    DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history);
    // Takes the given snapshot (may be null).
    DT_UndoListener(const UT_String& label, DT_DrawingToolManager* manager, UT_CommandHistory* history,
                    std::unique_ptr<DB_MemFile> snapshot);
    DT_UndoListener(const DT_UndoListener&) = delete;
    DT_UndoListener& operator=(const DT_UndoListener&) = delete;
    ~DT_UndoListener() override;

    void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;

    [[nodiscard]] const UT_String& GetLabel() const noexcept { return m_label; }

private:
    UT_String m_label;
    std::unique_ptr<DT_VectorDrawingCommandInterface> m_command;
    std::unique_ptr<DB_MemFile> m_snapshot;
    DT_DrawingToolManager* m_manager = nullptr;  // not owned
    UT_CommandHistory* m_history = nullptr;      // not owned
};
