#pragma once
#include <cstddef>
#include <cstdint>

// The palette file, little-endian throughout: the header text and its NUL, the stream version
// (int32), the template author's copyright and name (wide strings), an int32 palette count and
// the palettes as objects (type id 122 and their stored fields). The archive runs in copy
// mode, so texture entries carry their pixels inside the file.
namespace CUI_PaletteFileFormat {

inline constexpr char kHeaderText[] = "Palette - Plumvale Animation (c)2006";
// The reader looks for the header's NUL within this many bytes; no NUL there refuses the file.
inline constexpr std::size_t kHeaderLimit = 38;
inline constexpr std::int32_t kPaletteFileVersion = 58;
inline constexpr char16_t kExtension[] = u"qxpl";
inline constexpr char16_t kFilterText[] = u"Plumvale Color Palette (*.qxpl)";

}  // namespace CUI_PaletteFileFormat
