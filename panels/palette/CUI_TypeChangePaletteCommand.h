#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

// Makes current again the style that was current when the command was built: the undo step
// of choosing another style. Executing it when the palette or that style is gone changes
// nothing and returns null.
class CUI_TypeChangePaletteCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_TypeChangePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber);

    // Makes the style current (also for the command's scene), tells code 12 and returns a
    // command holding the style replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] std::uint32_t GetStyleIndex() const noexcept { return m_styleIndex; }

private:
    std::uint32_t m_styleIndex = 0;
};
