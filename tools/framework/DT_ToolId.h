#pragma once
#include <cstdint>

// The drawing tools by the id the drawing tool manager, its tool tables and its command slots
// know them by (0: no tool). The values are fixed: callers and the tables pass them as numbers.
enum class DT_ToolId : std::int32_t {
    kNone = 0,
    kHand = 1,              // canvas move
    kCloseGap = 2,
    kContourEditing = 3,
    kEditTexture = 4,       // edit transform of textures
    kEllipse = 5,
    kEraser = 6,            // brush selection, erasing
    kBrush = 7,
    kLine = 8,
    kPaint = 9,
    kPaintUnpainted = 10,
    kPencil = 11,
    kPerspective = 12,      // lattice
    kDropper = 13,          // pick
    kPolyline = 14,
    kRectangle = 15,
    kBrushSelection = 16,   // brush selection, selecting
    kRepositionAll = 17,
    kSelect = 18,
    kStroke = 19,
    kUnpaint = 20,
    kCutter = 21,           // stroke, cutting
    kScissor = 22,
    kZoom = 23,
    kRotate = 24,           // canvas rotate
    kText = 25,
};

// The id as the manager's tables and the command interfaces take it.
[[nodiscard]] constexpr std::int32_t ToInt(DT_ToolId id) noexcept { return static_cast<std::int32_t>(id); }
