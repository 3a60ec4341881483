#pragma once
#include <cstdint>

class CM_PaletteListInterface;

// What the drawing model needs of a rendering context to resolve colour ids: the palette
// list and the scene context to look ids up in. Implemented by the rendering context above
// this library; a null list resolves every id as a solid colour.
class GR_ColorLookup {
public:
    virtual ~GR_ColorLookup() = default;
    [[nodiscard]] virtual const CM_PaletteListInterface* GetColorList() const = 0;
    [[nodiscard]] virtual std::int32_t GetColorContext() const = 0;

protected:
    GR_ColorLookup() = default;
    GR_ColorLookup(const GR_ColorLookup&) = default;
    GR_ColorLookup& operator=(const GR_ColorLookup&) = default;
};
