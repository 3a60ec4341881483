/*
 * Tests the looked-up colour for a texture, then for a gradient, and leaves solid or unfound
 * colours to the context's draw colour.
 */
#include "drawing/render/GR_LineColor.h"

#include "drawing/render/GR_GraphicOps.h"

#include "color/CM_Color.h"
#include "color/CM_BaseColorObj.h"
#include "color/CM_PaletteList.h"

CM_ColorRGBA GR_ResolveLineColor(const GR_GraphicOps& ops, const UT_UniqueId& colorId) {
    const CM_FoundColor found = ops.LookupColor(colorId);
    if (found.color != nullptr && found.color->IsTexture()) {
        // A line cannot show a texture: it takes black, as opaque as the line itself.
        CM_ColorRGBA rgba = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 255));
        rgba.a = 255;
        return rgba;
    }
    // A null found.color passes through the cast as null, so an id that was not found falls
    // through to the last return.
    if (const auto* gradient = dynamic_cast<const CM_Color*>(found.color);
        gradient != nullptr && gradient->GetGradientType() != CM_Color::kSolid) {
        const CM_ColorRGBA first = gradient->GetColorAt(found.version, 0.0);
        CM_ColorRGBA rgba = ops.TransformRgba(first);
        rgba.a = first.a;
        return rgba;
    }
    return ops.GetDrawColor(colorId);
}
