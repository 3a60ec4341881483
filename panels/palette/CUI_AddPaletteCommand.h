#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "color/CM_PaletteList.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

// Puts a removed palette back: the palette as it was when the command was built (styles,
// entries, ids) at the position it had, with every scene's choice of style as it was then.
// Executing it when the list already holds the palette's id changes nothing and returns null.
class CUI_AddPaletteCommand : public UT_StreamCommand, public CUI_BaseCommand {
public:
    // Snapshots the palette (found by id), its position and the list's scene-style table.
    CUI_AddPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber);

    // Inserts the snapshot, restores the table, tells code 7 and returns a
    // CUI_RemovePaletteCommand without the style flag.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }

private:
    std::int32_t m_position = 0;
    CM_PaletteList::SceneFlavours m_sceneFlavours;
};
