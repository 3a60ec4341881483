#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

// Puts back the colours of a palette's current style as a snapshot of the palette held
// them: the undo step of a tint offset or blend. The other styles, the textures, the names
// and the current style stay as they are. Executing it when the palette is gone changes
// nothing and returns null.
class CUI_TintPaletteCommand : public UT_StreamCommand, public CUI_BaseCommand {
public:
    // Snapshots `palette` (the untinted copy the tint started from).
    CUI_TintPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, CM_Palette& palette,
                           std::int32_t sceneNumber);

    // Records the live current style as the scene's, copies the snapshot's colours of that
    // style into it, tells code 13 and returns a command holding the colours replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }
};
