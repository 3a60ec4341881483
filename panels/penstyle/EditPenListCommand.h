#pragma once
#include "drawing/CPenStyle.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

class CPenStyleEditorIntr;

// Inserts a pen style into a pen list (mode 0, index -1 appends) or removes the entry matching
// the stored pen (mode 1), telling the editor; the inverse does the opposite at the same
// index. A removed pen the pen manager uses hands its place over to the other manager pen.
// The list and the editor outlive the command.
class EditPenListCommand : public UT_Command {
public:
    static constexpr std::int32_t kInsert = 0;
    static constexpr std::int32_t kRemove = 1;

    EditPenListCommand(const CPenStyle& style, CPenStyleList* list, CPenStyleEditorIntr* editor, std::int32_t mode,
                       std::int32_t index, std::int32_t sceneNumber);

    // Null for an unknown mode, without a list, or when no entry matches a pen to remove.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateCommandScene(m_sceneNumber); }

    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }
    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }

private:
    CPenStyle m_style;
    CPenStyleList* m_list = nullptr;          // the project's
    CPenStyleEditorIntr* m_editor = nullptr;  // may be null
    std::int32_t m_mode = kInsert;
    std::int32_t m_index = -1;
    std::int32_t m_sceneNumber = 0;
};
