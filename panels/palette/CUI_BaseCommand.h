#pragma once
#include "color/CM_BaseCommand.h"
#include "color/CM_PaletteList.h"
#include "color/CM_PaletteListData.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>

class CM_Palette;

// What every palette command names besides the list and the scene it was made in: the
// palette it changes. The palette is looked up by id when the command runs; a command whose
// palette is gone changes nothing and returns no inverse.
class CUI_BaseCommand : public CM_BaseCommand {
public:
    CUI_BaseCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, std::int32_t sceneNumber) noexcept
        : CM_BaseCommand(paletteList, sceneNumber), m_paletteId(paletteId) {}

    [[nodiscard]] const UT_UniqueId& GetPaletteId() const noexcept { return m_paletteId; }

protected:
    // The named palette; null when the list or the palette is gone.
    [[nodiscard]] CM_Palette* FindCommandPalette() const {
        return m_commandPaletteList != nullptr ? m_commandPaletteList->FindPalette(m_paletteId) : nullptr;
    }
    // Tells every observer of the list.
    void Notify(const CM_PaletteListData& data) const { m_commandPaletteList->NotifyObservers(nullptr, data); }

    UT_UniqueId m_paletteId;
};
