#include "import/plugins/IM_PaletteManagerImpl.h"

CM_Palette* IM_PaletteManagerImpl::FindPalette(const char* /*name*/) { return nullptr; }
CM_Palette* IM_PaletteManagerImpl::CreatePalette(const char* /*name*/) { return nullptr; }

CM_BaseColorObj* IM_PaletteManagerImpl::FindColor(CM_Palette* /*palette*/, const std::uint8_t* /*rgba*/) {
    return nullptr;
}
CM_BaseColorObj* IM_PaletteManagerImpl::CreateColor(CM_Palette* /*palette*/, const std::uint8_t* /*rgba*/) {
    return nullptr;
}
CM_BaseColorObj* IM_PaletteManagerImpl::FindGradient(CM_Palette* /*palette*/, const SDK_GradientRecord* /*record*/) {
    return nullptr;
}
CM_BaseColorObj* IM_PaletteManagerImpl::CreateGradient(CM_Palette* /*palette*/, const SDK_GradientRecord* /*record*/) {
    return nullptr;
}
CM_BaseColorObj* IM_PaletteManagerImpl::CreateTexture(CM_Palette* /*palette*/, std::int32_t /*width*/,
                                                      std::int32_t /*height*/, const std::uint8_t* /*pixels*/,
                                                      std::int32_t /*tile*/) {
    return nullptr;
}
