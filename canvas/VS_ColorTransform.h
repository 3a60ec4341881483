#pragma once
#include "platform/CM_ColorRGBA.h"

#include <cstdint>

// Canvas-side colour transform handed to a display object when it is drawn: the drawing
// model implements it over its own transforms. Colours are four bytes, red first.
class VS_ColorTransform {
public:
    VS_ColorTransform() = default;
    VS_ColorTransform(const VS_ColorTransform&) = default;
    VS_ColorTransform& operator=(const VS_ColorTransform&) = default;
    virtual ~VS_ColorTransform() = default;

    // True when colours change, so that a texture needs an overlay.
    [[nodiscard]] virtual bool NeedsOverlay() const = 0;
    virtual void TransformColor(CM_ColorRGBA& out, CM_ColorRGBA in) = 0;
    // out receives last - first colours.
    virtual void TransformColors(const CM_ColorRGBA* first, const CM_ColorRGBA* last, CM_ColorRGBA* out) = 0;
    // True when the transform works per group key.
    [[nodiscard]] virtual bool IsPerGroup() const = 0;
    virtual void SetGroupKey(std::int32_t key) = 0;  // 0 clears it
    [[nodiscard]] virtual std::int32_t GetGroupValue() const = 0;
};
