#pragma once
#include "swf/flaMatrix.h"

#include <cstdint>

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
};
