#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_Command.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

// Removes a palette from the list, or with the style flag only the palette's current style.
// Undoes an addition of a palette (or an import) or of a style; built before a style is added,
// it makes the style that was current then current again. Executing it when the palette is
// gone, or (style flag) when the palette has a single style, changes nothing and returns null.
class CUI_RemovePaletteCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_RemovePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, bool styleFlag,
                             std::int32_t sceneNumber);

    // Without the flag: removes the palette, tells code 9 and returns a CUI_AddPaletteCommand.
    // With it: removes the current style, tells code 11 and returns a CUI_ClonePaletteCommand.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] bool HasStyleFlag() const noexcept { return m_styleFlag; }
    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }

private:
    std::int32_t m_position = 0;  // where the palette was when the command was built
    UT_UniqueId m_styleVersion;   // the palette's current style then
    bool m_styleFlag = false;
};
