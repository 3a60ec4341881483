#pragma once
#include "panels/palette/CUI_ColorCommand.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

// Takes a palette entry out of its palette. Undoes an addition. Executing it when the palette
// or the entry is gone changes nothing and returns null.
class CUI_RemoveColorCommand : public UT_StreamCommand, public CUI_ColorCommand {
public:
    CUI_RemoveColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, const UT_UniqueId& colorId,
                           std::int32_t sceneNumber);

    // Erases the entry, then tells code 3 (the entry is gone by then); returns a
    // CUI_AddColorCommand that puts it back.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }
};
