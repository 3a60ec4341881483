/*
 * Draws the marks of a timeline row's frame cells and hands out shared drawing, key-frame and peg
 * symbols. Because one instance serves many cells, its position and flags hold for the next Paint
 * call and have to be set again before another cell is painted. Paint adds the symbol's own
 * position to the origin and fits the mark to the cell size in the last two arguments; the peg
 * ignores that size and places a bitmap at a fixed offset. The shared symbols and the peg bitmaps
 * are function-local statics, made on first use.
 */
#include "timeline/TL_FrameSymbols.h"

#include "timeline/TL_Bitmap.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_PegKeys.h"

#include <array>
#include <cassert>
#include <memory>
#include <vector>

namespace {

constexpr TL_Colour kExposureOutline = TL_MakeColour(255, 255, 255);
constexpr TL_Colour kKeyFrameHighlighted = TL_MakeColour(255, 255, 255);
constexpr TL_Colour kKeyFrameNormal = TL_MakeColour(0, 0, 0);
constexpr std::int32_t kExposureTick = 3;  // the height of the mark between two frames of a run
// Where the peg picture sits in its cell.
constexpr std::int32_t kPegPictureLeft = 1;
constexpr std::int32_t kPegPictureTop = 3;

// The process-wide peg pictures, filled from the first window that paints one.
TL_Bitmap& PegPicture(TL_PictureId id) {
    // The array is indexed by the distance from kPegKeyRowSelected, so the three peg picture ids
    // must be consecutive and start with that one.
    static std::array<TL_Bitmap, 3> pictures;
    return pictures[static_cast<std::size_t>(ToInt(id) - ToInt(TL_PictureId::kPegKeyRowSelected))];
}

}  // namespace

void TL_ExposureSymbol::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                              std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t clipWidth,
                              std::int32_t clipHeight) {
    if (!m_shown) return;
    const std::int32_t x = originX + GetX();
    const std::int32_t y = originY + GetY();
    // The right edge is the cell's last pixel column: x = 10 with a width of 12 gives 21.
    const std::int32_t right = x + clipWidth - 1;
    const std::int32_t bottom = y + clipHeight;
    const bool leftEdge = m_kind == kFirst || m_kind == kSingle;
    const bool rightEdge = m_kind == kLast || m_kind == kSingle;
    // The tick separates a frame from the next one of the same run, so the kinds that end a run,
    // kLast and kSingle, go without it.
    const bool tick = m_kind == kContinuing || m_kind == kFirst;
    // Rejects kNone and numbers outside the enum before anything is drawn; the top and bottom
    // lines below are common to the four remaining kinds.
    if (m_kind < kContinuing || m_kind > kSingle) return;
    context.DrawLine(x, y, right, y, kExposureOutline);
    context.DrawLine(x, bottom, right, bottom, kExposureOutline);
    if (leftEdge) context.DrawLine(x, y, x, bottom, kExposureOutline);
    if (rightEdge) context.DrawLine(right, y, right, bottom, kExposureOutline);
    if (tick) context.DrawLine(right, bottom - kExposureTick, right, bottom, kExposureOutline);
}

void TL_KeyFrameSymbol::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                              std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t clipWidth,
                              std::int32_t clipHeight) {
    const std::int32_t x = originX + GetX();
    const std::int32_t y = originY + GetY();
    // Leaves 2 pixels free on the left and right, 6 above and 7 below, so a 12 by 20 cell gets an
    // 8 by 7 block.
    context.FillRect(x + 2, y + 6, clipWidth - 4, clipHeight - 13,
                     IsHighlighted() ? kKeyFrameHighlighted : kKeyFrameNormal);
}

void TL_DrawingSymbol::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                             std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t clipWidth,
                             std::int32_t clipHeight) {
    const std::int32_t x = originX + GetX();
    const std::int32_t y = originY + GetY();
    const std::int32_t w = clipWidth;
    const std::int32_t h = clipHeight;
    const std::int32_t mid = y + h / 2;
    const TL_Colour colour = IsHighlighted() ? context.SelectedColorAlt() : context.KeyframeColor();
    constexpr std::int32_t kDoubleLineWidth = 8;  // narrower cells get one vertical line
    if (m_kind == kNewDrawing) {
        std::int32_t centre = x + w / 2 - 1;
        // A width of 2 or 3 puts the centre on x itself; moving it one pixel right keeps the
        // vertical line at centre - 1 inside the cell.
        if (centre == x) centre = x + 1;
        context.DrawLine(centre - 1, y + 5, centre - 1, y + h - 6, colour);
        if (w >= kDoubleLineWidth) context.DrawLine(centre - 2, y + 5, centre - 2, y + h - 6, colour);
        // The horizontal line runs from the centre to the cell's last pixel. With w = 12 the
        // verticals stand at x + 4 and x + 3, and this line covers x + 5 to x + 11.
        context.DrawLine(centre, mid, x + w - 1, mid, colour);
    } else if (m_kind == kSameDrawing) {
        // Stops one pixel short of both cell edges, so a held drawing reads as separate dashes,
        // one per frame.
        context.DrawLine(x + 1, mid, x + w - 2, mid, colour);
    }
}

TL_PictureId TL_PegSymbol::GetPictureId() const noexcept {
    // The second flag marks the row selected.
    if (!GetSecondFlag()) return TL_PictureId::kPegKeyRowNotSelected;
    // Highlighting counts just in a selected row; in an unselected row the picture stays the same
    // either way.
    return IsHighlighted() ? TL_PictureId::kPegKeyHighlighted : TL_PictureId::kPegKeyRowSelected;
}

void TL_PegSymbol::Paint(TL_PaintContext& context, std::int32_t originX, std::int32_t originY,
                         std::int32_t /*clipX*/, std::int32_t /*clipY*/, std::int32_t /*clipWidth*/,
                         std::int32_t /*clipHeight*/) {
    constexpr std::int32_t kKey = TL_KeyWalker::kOnKey;
    // The fourth state takes part in the table index but has no influence on whether the picture
    // shows.
    if (m_states[0] != kKey && m_states[1] != kKey && m_states[2] != kKey) return;
    TL_Bitmap& picture = PegPicture(GetPictureId());
    // The bitmap is created at the first paint that needs it. Without a window or its
    // implementation nothing is drawn and the slot stays empty, so a later paint tries again.
    if (picture.GetImplementation() == nullptr) {
        TL_BasicWindow* window = GetBasicWindow();
        TL_BasicWindowImplementation* native = window != nullptr ? window->GetBasicImplementation() : nullptr;
        if (native == nullptr) return;
        picture.SetImplementation(native->CreateBitmap(GetPictureId()));
    }
    context.DrawBitmap(originX + GetX() + kPegPictureLeft, originY + GetY() + kPegPictureTop, picture);
}

TL_DrawingSymbol* GetDrawingSymbol(std::int32_t kind) {
    static TL_DrawingSymbol newDrawing(TL_DrawingSymbol::kNewDrawing);
    static TL_DrawingSymbol sameDrawing(TL_DrawingSymbol::kSameDrawing);
    assert(kind == TL_DrawingSymbol::kNewDrawing || kind == TL_DrawingSymbol::kSameDrawing);
    return kind == TL_DrawingSymbol::kNewDrawing ? &newDrawing : &sameDrawing;
}

TL_KeyFrameSymbol* GetKeyFrameSymbol() {
    static TL_KeyFrameSymbol symbol;
    return &symbol;
}

TL_PegSymbol* GetPegSymbolAt(std::int32_t index) {
    static std::vector<TL_PegSymbol> table;
    if (table.empty()) {
        table.reserve(TL_PegSymbol::kTableSize);
        // The first state varies fastest, which makes the position in the table equal to IndexOf:
        // states (1, 2, 0, 0) land at 1 + 3 * 2 = 7. The loop order and IndexOf must change
        // together. The table is filled once and does not grow later, so the pointers handed out
        // stay valid.
        for (std::int32_t d = 0; d < TL_PegSymbol::kStateCount; ++d)
            for (std::int32_t c = 0; c < TL_PegSymbol::kStateCount; ++c)
                for (std::int32_t b = 0; b < TL_PegSymbol::kStateCount; ++b)
                    for (std::int32_t a = 0; a < TL_PegSymbol::kStateCount; ++a) table.emplace_back(a, b, c, d);
    }
    assert(index >= 0 && index < TL_PegSymbol::kTableSize);
    return &table[static_cast<std::size_t>(index)];
}

// Each state must be 0 to 2. A larger one can still give an index inside the table, which the
// assert cannot notice: (3, 0, 0, 0) gives 3, the index of (0, 1, 0, 0).
TL_PegSymbol* GetPegSymbol(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t fourth) {
    return GetPegSymbolAt(TL_PegSymbol::IndexOf(first, second, third, fourth));
}
