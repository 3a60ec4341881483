#pragma once
#include "drawing/CPenStyle.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

// Edits (mode 1: sizes and smoothness) or renames (mode 0) one pen style: the entry at the
// index of the project's pen list and the process-wide current pen; index -1 touches only the
// current pen. Executing notifies the pen observers (code 0 for an edit, 5 for a rename) and
// returns the command that restores the values replaced. Before undo or redo the scene it was
// made in is made current. The list belongs to the project and outlives the command.
class PenStyleCommand : public UT_Command {
public:
    static constexpr std::int32_t kRename = 0;
    static constexpr std::int32_t kEdit = 1;

    PenStyleCommand(const CPenStyle& style, CPenStyleList* list, std::int32_t mode, std::int32_t index,
                    std::int32_t sceneNumber, std::int32_t editState);

    // Null for an unknown mode or an index outside the list.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateCommandScene(m_sceneNumber); }

    [[nodiscard]] const CPenStyle& GetStyle() const noexcept { return m_style; }
    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }
    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }

private:
    [[nodiscard]] CPenStyle* ListEntry() const;
    void ApplyEdit();
    void ApplyRename();

    CPenStyle m_style;
    CPenStyleList* m_list = nullptr;  // the project's
    std::int32_t m_mode = kEdit;
    std::int32_t m_index = -1;
    std::int32_t m_sceneNumber = 0;
    std::int32_t m_editState = 0;
};
