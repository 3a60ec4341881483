#pragma once
#include <cstdint>

// The built-in tables of the canvas fonts (VS_Font): glyph definitions of kGlyphInts int32
// each, a character code followed by up to 256 triples (operation, x, y) in design units
// (1 starts a primitive, 2 adds a point, 3 adds a point and ends the primitive, 4 or 0 ends
// the glyph, 4 with the advance as x); each table is closed by a definition of code kEndCode.
// Written by scripts/fontgen (VS_FontData.cpp is its output).
namespace VS_FontData {

inline constexpr int kGlyphInts = 769;
inline constexpr std::int32_t kEndCode = 256;

// The stroke font: open polylines on a 6 x 10 grid, codes 1 to 8, 10 to 12 and 14 to 126.
extern const std::int32_t kStrokeTable[][kGlyphInts];
// The outline font: closed outlines in x -70 to 932, y -218 to 727, codes 32 to 126.
extern const std::int32_t kOutlineTable[][kGlyphInts];
// The filled font: the outline font's glyphs as triangles.
extern const std::int32_t kFilledTable[][kGlyphInts];

}  // namespace VS_FontData
