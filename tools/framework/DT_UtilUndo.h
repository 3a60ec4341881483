#pragma once
#include "drawing/access/GR_DrawingAccess.h"

#include <cstdint>
#include <memory>

class DB_Archive;
class DB_MemFile;
class DT_ToolContext;
class DT_UndoRecorder;
class DT_VectorDrawingCommandInterface;
class UT_Command;

// Undo pieces shared by several tools: a listener whose drawing command the caller takes
// over, and the stream form of drawing commands that tools keep in their state.
namespace DT_Util {

// Collects the changes a drawing access reports into one drawing command, recording nothing
// in a history: the caller takes the command (TakeCommand) and decides; a command not taken
// is deleted with the listener.
class UndoListener : public GR_DrawingAccess::GR_Listener {
public:
    // No snapshot: the command made is a plain one of the current scene.
    UndoListener() = default;
    UndoListener(std::unique_ptr<DB_MemFile> snapshot, std::int32_t sceneNumber, std::int32_t value);
    UndoListener(const UndoListener&) = delete;
    UndoListener& operator=(const UndoListener&) = delete;
    ~UndoListener() override;

    void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;
    // Null when nothing changed.
    [[nodiscard]] std::unique_ptr<DT_VectorDrawingCommandInterface> TakeCommand();

private:
    std::unique_ptr<DT_VectorDrawingCommandInterface> m_command;
    bool m_hasSnapshot = false;
    std::unique_ptr<DB_MemFile> m_snapshot;
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_value = 0;
};

// The manager's undo recorder, bound to the vector context's drawing access.
[[nodiscard]] DT_UndoRecorder& GetUndoRecorder(DT_ToolContext& context);

// The stream form of a drawing command: uint32 0 for none; uint32 1 and the command's own
// fields for a drawing command; for a group, the count of the members written (2 or more)
// and each in this same form. Members of other kinds are left out and not counted; a group
// left with one member is written as that member, with none as none, so that what follows
// always reads back.
void WriteDrawingCommand(DB_Archive& archive, UT_Command* command);
// Null for none. Damaged data, and drawing commands while the drawing tools are not
// installed, throw the archive's errors.
[[nodiscard]] std::unique_ptr<UT_Command> ReadDrawingCommand(DB_Archive& archive);

}  // namespace DT_Util
