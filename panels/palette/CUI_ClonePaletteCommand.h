#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "color/CM_PaletteList.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

// Replaces a palette by the snapshot taken when the command was built, at the same position,
// with every scene's choice of style as it was then: the undo step of a style removal.
// Executing it when the palette is gone changes nothing and returns null.
class CUI_ClonePaletteCommand : public UT_StreamCommand, public CUI_BaseCommand {
public:
    // Snapshots the palette (found by id), its position and the list's scene-style table.
    CUI_ClonePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber);

    // Tells code 8, swaps the live palette for the snapshot, restores the table, tells code 5
    // and returns a CUI_RemovePaletteCommand with the style flag.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }

private:
    std::int32_t m_position = 0;
    CM_PaletteList::SceneFlavours m_sceneFlavours;
};
