#pragma once
#include "panels/palette/CUI_BaseCommand.h"

#include "platform/UT_UniqueId.h"

// A palette command about one entry of the palette, named by its colour id.
class CUI_ColorCommand : public CUI_BaseCommand {
public:
    CUI_ColorCommand(CM_PaletteList* paletteList, const UT_UniqueId& paletteId, const UT_UniqueId& colorId,
                     std::int32_t sceneNumber) noexcept
        : CUI_BaseCommand(paletteList, paletteId, sceneNumber), m_colorId(colorId) {}

    [[nodiscard]] const UT_UniqueId& GetColorId() const noexcept { return m_colorId; }

protected:
    UT_UniqueId m_colorId;
};
