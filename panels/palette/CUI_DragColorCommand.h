#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

// Moves the entry at the current position of a palette so that it ends at the target
// position. Executing it when the palette is gone or a position lies outside it changes
// nothing and returns null.
class CUI_DragColorCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_DragColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t targetPosition,
                         std::int32_t currentPosition, std::int32_t sceneNumber);

    // The undo step of a drop that moved the entry at `from` to the insertion point `insertion`
    // (CM_Palette::MoveColor); null for a drop at its own place or just below it, which moves
    // nothing.
    [[nodiscard]] static std::unique_ptr<CUI_DragColorCommand> ForDrop(CM_PaletteList* paletteList,
                                                                        const UT_UniqueId& paletteId, std::int32_t from,
                                                                        std::int32_t insertion, std::int32_t sceneNumber);

    // Moves the entry, tells code 0 with its new position and returns the opposite move.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] std::int32_t GetTargetPosition() const noexcept { return m_targetPosition; }
    [[nodiscard]] std::int32_t GetCurrentPosition() const noexcept { return m_currentPosition; }

private:
    std::int32_t m_targetPosition = 0;
    std::int32_t m_currentPosition = 0;
};
