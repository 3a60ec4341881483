#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Gives a palette back the name it had when the command was built. Executing it when the
// palette is gone changes nothing and returns null.
class CUI_RenamePaletteCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_RenamePaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber);

    // Sets the name, tells code 4 and returns a command holding the name replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

private:
    UT_String m_name;
};
