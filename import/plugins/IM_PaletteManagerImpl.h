#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include <cstdint>

// The program's one palette manager for importer plug-ins (made with the framework). Palettes
// and colours are not made for plug-ins yet: every request answers null, which the drawing
// factory takes as no colour.
class IM_PaletteManagerImpl : public SDK_PaletteManager {
public:
    IM_PaletteManagerImpl() = default;
    ~IM_PaletteManagerImpl() override = default;
    IM_PaletteManagerImpl(const IM_PaletteManagerImpl&) = delete;
    IM_PaletteManagerImpl& operator=(const IM_PaletteManagerImpl&) = delete;

    CM_Palette* FindPalette(const char* name) override;
    CM_Palette* CreatePalette(const char* name) override;
    CM_BaseColorObj* FindColor(CM_Palette* palette, const std::uint8_t* rgba) override;
    CM_BaseColorObj* CreateColor(CM_Palette* palette, const std::uint8_t* rgba) override;
    CM_BaseColorObj* FindGradient(CM_Palette* palette, const SDK_GradientRecord* record) override;
    CM_BaseColorObj* CreateGradient(CM_Palette* palette, const SDK_GradientRecord* record) override;
    CM_BaseColorObj* CreateTexture(CM_Palette* palette, std::int32_t width, std::int32_t height,
                                   const std::uint8_t* pixels, std::int32_t tile) override;

    // Ends one plug-in file.
    void EndImport() {}
};
