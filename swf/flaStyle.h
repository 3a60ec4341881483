#pragma once
#include "swf/flaMatrix.h"

#include <cstdint>
#include <memory>

class flaDump;

// The stops of an SWF gradient: up to eight colours (red, green, blue, alpha) with their
// ratios 0..255. A plain value.
struct flaGradient {
    static constexpr int kMaxStops = 8;

    bool operator==(const flaGradient& other) const noexcept;

    std::uint8_t colors[kMaxStops][4] = {};
    std::uint8_t ratios[kMaxStops] = {};
    std::int32_t count = 0;
};

// One fill style or line style of a shape group. The key runs on over the groups of a shape:
// index << 17, + 65536 for a line style, + the owning shape's id in the low 16 bits. Owned by
// its group.
class flaStyle {
public:
    enum Kind : std::int32_t { kSolid = 0, kLine = 1, kLinear = 2, kRadial = 3, kBitmap = 4 };
    static constexpr std::int32_t kLineKeyFlag = 65536;
    static constexpr int kKeyIndexShift = 17;

    [[nodiscard]] static std::int32_t MakeKey(std::int32_t index, bool line, std::int32_t ownerId) noexcept;

    // The FILLSTYLE or LINESTYLE record (colours with alpha).
    void Write(flaDump& dump) const;
    // Gradient and bitmap matrices become their own mapping followed by the transform; line
    // widths scale by the square root of the transform's area factor.
    void Transform(const flaMatrix& transform);

    std::int32_t key = 0;
    std::uint32_t colorId[2] = {0, 0};  // low word first
    std::int32_t kind = kSolid;
    flaMatrix matrix;
    flaGradient gradient;
    std::uint8_t color[4] = {0, 0, 0, 255};
    float width = 0.0f;  // drawing units (line styles)
    std::int32_t bitmapId = -1;
    std::uint8_t repeat = 1;  // 1 repeating bitmap fill, anything else clipped

    // What a DefineShape4 line style (LINESTYLE2) adds; the defaults are those of the older
    // line styles: round caps and joins, scaled both ways, closed.
    enum Cap : std::uint8_t { kRoundCap = 0, kNoCap = 1, kSquareCap = 2 };
    enum Join : std::uint8_t { kRoundJoin = 0, kBevelJoin = 1, kMiterJoin = 2 };
    std::uint8_t startCap = kRoundCap;
    std::uint8_t endCap = kRoundCap;
    std::uint8_t join = kRoundJoin;
    float miterLimit = 0.0f;          // the miter join's limit factor
    std::uint8_t lineFlags = 0;       // 1 no horizontal scale, 2 no vertical scale, 4 pixel hinting, 8 no close
    // A line painted with a fill style: that fill. The line's colour is then the fill's colour,
    // a gradient's first stop or opaque black for a bitmap.
    std::shared_ptr<const flaStyle> lineFill;
};
