#pragma once
#include "panels/palette/CUI_ColorCommand.h"

#include "persistence/UT_StreamCommand.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>

struct CM_FoundColor;

// Puts back the value and name an entry had: for a colour its stops under the version that
// the scene showed, for a texture every version. Executing it when the palette or the entry
// is gone, or the entry is no longer of the snapshot's kind, changes nothing and returns null.
class CUI_EditColorCommand : public UT_StreamCommand, public CUI_ColorCommand {
public:
    // `found` is what CM_PaletteList::FindColor gave for the scene: the entry (snapshotted
    // whole) and the version the scene reads it under.
    CUI_EditColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, const CM_FoundColor& found,
                         std::int32_t sceneNumber);

    // Writes the snapshot into the entry's version that the scene now shows, tells code 2 and
    // returns a command holding the value it replaced.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] const UT_UniqueId& GetVersion() const noexcept { return m_version; }

private:
    UT_UniqueId m_version;
};
