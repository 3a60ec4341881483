#pragma once
#include "panels/palette/CUI_ColorCommand.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

class CM_BaseColorObj;

// Puts a palette entry back: the entry as it was when the command was built (every style's
// value, name and id) goes in at the position it had then. Undoes a removal, and redoes an
// addition: `penColorId` is the colour the pen had before that addition, handed on to the
// inverse. Executing it when the palette is gone or already holds the id changes nothing and
// returns null.
class CUI_AddColorCommand : public UT_StreamCommand, public CUI_ColorCommand {
public:
    // Snapshots the entry and its position in the palette (the end when the palette lacks it).
    CUI_AddColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, CM_BaseColorObj& entry,
                        std::int32_t sceneNumber, const UT_UniqueId& penColorId = UT_UniqueId());

    // Inserts the snapshot, tells code 6 with its id and returns a CUI_RemoveColorCommand.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    [[nodiscard]] std::int32_t GetPosition() const noexcept { return m_position; }
    [[nodiscard]] const UT_UniqueId& GetPenColorId() const noexcept { return m_penColorId; }

private:
    std::int32_t m_position = 0;
    UT_UniqueId m_penColorId;
};
