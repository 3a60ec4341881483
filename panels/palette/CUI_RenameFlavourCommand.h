#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Makes current again the style that was current when the command was built, with the name
// it had then: the undo step of renaming a style. Executing it when the palette or that style
// is gone changes nothing and returns null.
class CUI_RenameFlavourCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_RenameFlavourCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber);

    // Makes the style current (also for the command's scene), names it, tells code 10 and
    // returns a command holding the style and name replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] const UT_String& GetStyleName() const noexcept { return m_styleName; }
    [[nodiscard]] std::uint32_t GetStyleIndex() const noexcept { return m_styleIndex; }

private:
    UT_String m_styleName;
    std::uint32_t m_styleIndex = 0;
};
