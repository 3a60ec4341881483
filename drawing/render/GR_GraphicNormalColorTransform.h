#pragma once
#include "drawing/render/GR_GraphicOpsColorTransform.h"

// The plain per-channel transform; with its default parameters the identity. A process-wide
// instance with default parameters is every rendering context's default transform.
class GR_GraphicNormalColorTransform : public GR_GraphicOpsColorTransform {
public:
    [[nodiscard]] bool IsNormal() const override { return true; }

    // The process-wide identity instance; it lives until exit and must not be changed.
    [[nodiscard]] static GR_GraphicNormalColorTransform& GetIdentity();
};
