#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include <memory>
#include <optional>

class UT_CommandHistory;

// Gives the application's current cell and cell selection back with an undo or redo of a
// step that moves them, such as an import or a file drop: the step's commands put back the
// scene, and this puts back where the user stood. Executing it makes `apply` (when set) the
// global current cell and selection of its scene; its inverse puts back `inverse` (when set)
// in turn. A step's group starts with RecordBefore and ends with RecordAfter: a group's
// members run last first, so the undo ends with the selection from before the step and the
// redo with the one the step left.
class DC_CellSelectionCommand : public DC_Command {
public:
    DC_CellSelectionCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::optional<AS_CellIterator> apply,
                            std::optional<AS_CellIterator> inverse);
    ~DC_CellSelectionCommand() override;

    // Records the global current cell and selection as they are now, put back by the undo of
    // the step that follows; nothing when the global cell is on no scene of the project.
    static void RecordBefore(UT_CommandHistory& history, CAnimationSetObj* project);
    // Records the global current cell and selection as the step left them, put back by its
    // redo; nothing when the global cell is on no scene of the project.
    static void RecordAfter(UT_CommandHistory& history, CAnimationSetObj* project);

    // Refused (null) when the command's scene is gone.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] std::uint32_t GetSize() const override { return sizeof(*this); }

    [[nodiscard]] const std::optional<AS_CellIterator>& GetApplied() const noexcept { return m_apply; }
    [[nodiscard]] const std::optional<AS_CellIterator>& GetInverse() const noexcept { return m_inverse; }

private:
    std::optional<AS_CellIterator> m_apply;
    std::optional<AS_CellIterator> m_inverse;
};
