#pragma once
#include "panels/palette/CUI_ColorCommand.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

// Takes a palette entry out of its palette. Undoes an addition: `penColorId` names the colour
// the pen had before the entry was added, which the pen goes back to (zero: the entry taking
// the removed one's place). Executing it when the palette or the entry is gone changes nothing
// and returns null.
class CUI_RemoveColorCommand : public UT_StreamCommand, public CUI_ColorCommand {
public:
    CUI_RemoveColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, const UT_UniqueId& colorId,
                           std::int32_t sceneNumber, const UT_UniqueId& penColorId = UT_UniqueId());

    // Erases the entry, then tells code 3 (the entry is gone by then); gives the current pen
    // the colour penColorId names when the palettes still hold it, and tells the pen's
    // observers. Returns a CUI_AddColorCommand that puts the entry back and keeps the pen's
    // colour for its own inverse.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] const UT_UniqueId& GetPenColorId() const noexcept { return m_penColorId; }

private:
    void GivePenItsColorBack() const;

    UT_UniqueId m_penColorId;
};
