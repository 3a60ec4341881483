#pragma once
#include "color/CM_ColorReference.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>

class CM_Palette;
class CPersistentObjBase;

// What the drawing model asks of a project's palette list: resolving colour ids for a scene,
// the palette of a colour, and the recovery of colours a loaded drawing uses but the list
// lacks. The palette list implements it; drawings reach it through the archive's context
// (DB_Archive::GetPaletteList) or the rendering context. Colour tables are ordered by colour
// id as signed 64-bit values.
class CM_PaletteListInterface {
public:
    using ColorTable = std::map<UT_UniqueId, CM_ColorReference>;

    CM_PaletteListInterface() = default;
    CM_PaletteListInterface(const CM_PaletteListInterface&) = default;
    CM_PaletteListInterface& operator=(const CM_PaletteListInterface&) = default;
    virtual ~CM_PaletteListInterface() = default;

    // Fills the record's colour object (the list's own, not a copy; null when no palette
    // holds the id) and the version id under which the scene `context` uses its palette.
    virtual void FindColor(CM_ColorReference& record, std::int32_t context, const UT_UniqueId& colorId) const = 0;
    // The palette holding the colour id, or null.
    [[nodiscard]] virtual const CM_Palette* FindPaletteOfColor(const UT_UniqueId& colorId) const = 0;
    // Sets the record's palette name, palette flag and the name of the palette's flavour
    // whose version id is the record's version (empty and 0 for a null palette).
    virtual void DescribePalette(CM_ColorReference& record, const CM_Palette* palette) const = 0;
    // Recreates the colours of the table that the list lacks. Consumes every colour object of
    // the table: each is moved into a palette or deleted.
    virtual void RecoverColors(ColorTable& table, std::int32_t context) = 0;
    // Kind queries of a colour object found by FindColor: a texture, and the gradient type of
    // a colour (0 solid, 1 linear, 2 radial).
    [[nodiscard]] virtual bool IsTexture(const CPersistentObjBase& colorObject) const = 0;
    [[nodiscard]] virtual std::int32_t GetGradientType(const CPersistentObjBase& colorObject) const = 0;
};
