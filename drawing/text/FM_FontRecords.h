#pragma once
#include "drawing/text/FM_const_StrokeIterator.h"
#include "geometry/GR_BoundingBox.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The small records the font manager keeps: face keys and locations, family-list entries,
// size metrics and glyphs with their stroke streams. Plain values, owned by the manager.

// A face by family name (always lower case) and style code; ordered by name, then style.
struct FM_FaceKey {
    UT_String name;
    std::int32_t style = 0;

    auto operator<=>(const FM_FaceKey&) const = default;
};

// Where a face lives: a font file (UTF-8 path) and the face's index in it.
struct FM_FaceLocation {
    std::string path;
    std::int32_t faceIndex = 0;

    bool operator==(const FM_FaceLocation&) const = default;
};

// One entry of the family list: its position there is the family index text layers store.
struct FM_FamilyEntry {
    UT_String name;
    std::int32_t styleMask = 0;

    bool operator==(const FM_FamilyEntry&) const = default;
};

// Copied from the face's size after setting a size: scales, ascender and descender (26.6).
struct FM_SizeMetrics {
    std::int32_t xScale = 0;
    std::int32_t yScale = 0;
    std::int32_t ascender = 0;
    std::int32_t descender = 0;

    bool operator==(const FM_SizeMetrics&) const = default;
};

// One character of one face at one size: advance and stroke stream in 26.6 units, y upwards,
// origin on the baseline; the box holds every point of the stream, control points included.
struct FM_Glyph {
    char16_t character = 0;
    float size = 0.0f;
    std::int32_t advance = 0;
    GR_BoundingBox box;
    std::vector<std::int32_t> strokes;

    [[nodiscard]] FM_const_StrokeIterator GetBegin() const noexcept {
        return {strokes.data(), strokes.data() + strokes.size()};
    }
    [[nodiscard]] static FM_const_StrokeIterator GetEnd() noexcept { return {}; }
    // Appends one record and adds its points to the box.
    void AppendStroke(std::int32_t type, std::initializer_list<std::int32_t> coords);
};

// The glyphs of one character of a face, by size.
struct FM_GlyphEntry {
    char16_t character = 0;
    std::map<float, FM_Glyph> glyphs;
};

// What the manager keeps of one open face.
struct FM_FaceCache {
    std::int32_t style = 0;
    std::uint16_t unitsPerEm = 0;
    std::map<char16_t, FM_GlyphEntry> glyphEntries;
    std::map<float, FM_SizeMetrics> sizeMetrics;
};
