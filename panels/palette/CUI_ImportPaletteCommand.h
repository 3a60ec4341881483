#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Command.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

// Imports the palettes of a palette file into the list: each goes at the end under a name no
// palette of the list bears, with new palette and entry ids, so importing never merges with or
// replaces a palette and importing a file twice adds its palettes twice. Executed by the
// panel, which records what it returns.
class CUI_ImportPaletteCommand : public UT_Command, public CUI_BaseCommand {
public:
    CUI_ImportPaletteCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber,
                             const PL_FileSpec& path);

    // Adds the file's palettes, tells code 7 with the last one's id and returns one complex
    // command removing them; null, with the list untouched, when the file cannot be opened, is
    // refused, damaged or holds no palette.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    // Why the last execution read nothing from a damaged file; empty otherwise.
    [[nodiscard]] const UT_String& GetErrorText() const noexcept { return m_errorText; }

private:
    PL_FileSpec m_path;
    UT_String m_errorText;
};
