#pragma once
#include "render/software/SR_Color.h"
#include "render/software/detail/premultipliedWords.h"

#include <cstdint>

// What a filled polygon paints at each device pixel. The compositor calls Begin, then Shade
// or ShadeSpan for the pixels of a row (Shade once at (0, 0) for the whole row when
// IsConstant), then End. A compositor that stores 8-bit rows asks for the pixels of wholly
// covered runs as the row writers store them (ShadeSpanStored).
// Shade answers premultiplied colours. A shader may answer alpha below 1 only when
// IsTranslucent; the compositor takes its opaque path otherwise. Owned by the polygon it fills.
class SR_Shader {
public:
    SR_Shader() = default;
    SR_Shader(const SR_Shader&) = delete;
    SR_Shader& operator=(const SR_Shader&) = delete;
    virtual ~SR_Shader() = default;

    // The colour at device point (x, y), the integer corner of the pixel.
    virtual void Shade(double x, double y, SR_Color& out) = 0;
    // The colours of the count pixels (x, y), (x + 1, y) ... into out[0 .. count), each the
    // colour Shade answers there. The default shades each pixel in turn; shaders that can
    // step their mapping along the row do better.
    virtual void ShadeSpan(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* out) {
        for (std::int32_t i = 0; i < count; ++i) Shade(static_cast<double>(x + i), static_cast<double>(y), out[i]);
    }
    // The count pixels of a row wholly covered by this shader as a row writer stores opaque
    // pixels (srDetail::toStoredWord of ShadeSpan's colours: truncated, the alpha byte 255),
    // for a compositor that writes them straight into an 8-bit row. False when a colour of the
    // span is not opaque (alpha below 1 or not a number, as an untiled picture's outside is even
    // where the shader is not translucent): scratch then holds ShadeSpan's colours, and out is
    // untouched unless the shader is translucent (a compositor may hand an opaque shader the
    // target row itself). scratch is room for count colours. Called in place of
    // ShadeSpan, with the same spans in the same order, so a shader that keeps rows between
    // spans keeps the same ones. Between Begin and End.
    [[nodiscard]] virtual bool ShadeSpanStored(std::int32_t x, std::int32_t y, std::int32_t count, SR_Color* scratch,
                                               std::uint32_t* out) {
        ShadeSpan(x, y, count, scratch);
        for (std::int32_t i = 0; i < count; ++i)
            if (!(scratch[i].alpha >= 1.0f)) return false;
        srDetail::toStoredWords(scratch, count, out);
        return true;
    }
    virtual void Begin() {}
    virtual void End() {}
    [[nodiscard]] virtual bool IsConstant() const { return false; }
    // Whether every colour this shader answers at pixel (x, y) is exactly the one it answers at
    // (x, y + 1), for every row: a renderer may then copy a row whose coverage is the row
    // above's. A constant shader is; the default says no.
    [[nodiscard]] virtual bool IsSameOnEveryRow() const { return IsConstant(); }
    // Colour transform of the element, set once right after construction: channels become
    // channel * multiplier + offset (colour channels on 0..255, alpha on 0..1).
    virtual void SetColorOffset(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {}
    virtual void SetColorMultiplier(float /*red*/, float /*green*/, float /*blue*/, float /*alpha*/) {}

    [[nodiscard]] bool IsTranslucent() const noexcept { return m_translucent; }

protected:
    void SetTranslucent(bool translucent) noexcept { m_translucent = translucent; }

private:
    bool m_translucent = false;
};
