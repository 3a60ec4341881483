#pragma once
#include "platform/CM_ColorRGBA.h"

class GR_GraphicOps;
class UT_UniqueId;

// The colour a line of the given colour id is drawn in, resolved through the context's palettes
// and colour transform: a palette texture draws opaque black through the transform; a gradient
// its colour at position 0, red, green and blue through the transform and its own alpha kept;
// anything else the context's draw colour. Every renderer that draws lines asks this one.
[[nodiscard]] CM_ColorRGBA GR_ResolveLineColor(const GR_GraphicOps& ops, const UT_UniqueId& colorId);
