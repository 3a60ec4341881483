#pragma once
#include "canvas/VS_Vec3.h"

#include <array>
#include <cstdint>

class GR_GraphicOps;
class VS_Canvas;

// A built-in vector font that draws text on any canvas through its primitive builder, in the
// canvas's current colour: the stroke font (open polylines), the outline font (closed
// outlines) or the filled font (triangles). Glyph points are design units; times the font's
// unit factor they are font units, and times scale drawing units. The three fonts live for
// the whole process and their scale is shared: users set it before they draw (SetHeight, or
// the field directly). Only bytes 1 to 127 that have a glyph draw and advance.
class VS_Font {
public:
    static constexpr std::int32_t kStroke = 0;
    static constexpr std::int32_t kOutline = 1;
    static constexpr std::int32_t kFilled = 2;
    static constexpr float kStrokeUnitFactor = 14.25f;
    static constexpr float kOutlineUnitFactor = 0.19166666f;
    static constexpr int kCodes = 256;

    // The font of the kind: 2 filled, 0 stroke, any other outline.
    [[nodiscard]] static VS_Font& Get(std::int32_t kind);

    // Reads the table (glyph definitions closed by the end code) into the metrics.
    VS_Font(std::int32_t kind, const std::int32_t (*table)[769]);
    VS_Font(const VS_Font&) = delete;
    VS_Font& operator=(const VS_Font&) = delete;
    virtual ~VS_Font() = default;

    // Draws the NUL-terminated text with its origin at position, turned by angle degrees
    // (counter-clockwise on screen), in the model-view's coordinates, which it restores.
    virtual void DrawText(VS_Canvas& canvas, const VS_Vec3& position, const char* text, double angleDegrees);
    // Sets scale so that text at position is height screen pixels from its lowest to its
    // highest glyph point, at the context's zoom.
    virtual void SetHeight(const GR_GraphicOps& context, const VS_Vec3& position, double height, double angleDegrees);
    // (the advances of the text's bytes times scale, maxY times scale, 0); zero for a null or
    // empty text.
    void Measure(const char* text, VS_Vec3& out) const;

    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] float GetUnitFactor() const noexcept { return m_factor; }
    // The glyph definition of a code; null without one.
    [[nodiscard]] const std::int32_t* GetGlyph(int code) const noexcept {
        return code >= 0 && code < kCodes ? m_glyphs[static_cast<std::size_t>(code)] : nullptr;
    }

    // Drawing units per font unit; shared by all users of the font.
    float scale = 0.0f;
    // Advance of each code in font units; 0 without a glyph.
    std::array<float, kCodes> advances{};
    float maxY = 0.0f;  // of all glyph points, in font units, 0 included
    float minY = 0.0f;
    float maxAdvance = 0.0f;

private:
    void DrawGlyph(VS_Canvas& canvas, const std::int32_t* glyph) const;

    std::array<const std::int32_t*, kCodes> m_glyphs{};
    std::int32_t m_kind = kOutline;
    float m_factor = kOutlineUnitFactor;
};
