#include "timeline/TL_PaintCalls.h"

#include <QtGui/QImage>

#include <algorithm>
#include <cstring>

namespace {

// A one-pixel pen may reach a pixel beyond its ends; the bounds keep a margin for it.
constexpr std::int32_t kPenMargin = 2;

bool SameLines(const std::vector<TL_Line>& a, const std::vector<TL_Line>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const TL_Line& p, const TL_Line& q) {
               return p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
           });
}

bool SamePoints(const std::vector<TL_Point>& a, const std::vector<TL_Point>& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const TL_Point& p, const TL_Point& q) {
               return p.x == q.x && p.y == q.y;
           });
}

// Grows a box of 64-bit extents (the sums of recorded values never overflow there).
struct Extents {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;  // included
    std::int64_t bottom = 0;
    bool any = false;

    void Add(std::int64_t x, std::int64_t y) {
        if (!any) {
            left = right = x;
            top = bottom = y;
            any = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    void AddBox(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
        Add(x, y);
        Add(x + width, y + height);
    }
};

std::int32_t ToArea(std::int64_t value) {
    constexpr std::int64_t kLimit = 1 << 30;  // far beyond any paint device, well inside 32 bits
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, -kLimit, kLimit));
}

// Writes opaque rectangles straight into a premultiplied ARGB image whose first pixel is the
// coordinate (left, top).
class ImagePixels {
public:
    ImagePixels(QImage& image, std::int32_t left, std::int32_t top)
        : m_bits(reinterpret_cast<std::uint32_t*>(image.bits())),
          m_stride(static_cast<std::size_t>(image.bytesPerLine()) / sizeof(std::uint32_t)), m_left(left), m_top(top),
          m_width(image.width()), m_height(image.height()) {}

    // The pixels from (x1, y1) to (x2, y2), both included, in the context's coordinates.
    void Fill(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, TL_Colour colour) const {
        const std::int64_t left = std::max<std::int64_t>(static_cast<std::int64_t>(x1) - m_left, 0);
        const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x2) - m_left, m_width - 1);
        const std::int64_t top = std::max<std::int64_t>(static_cast<std::int64_t>(y1) - m_top, 0);
        const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y2) - m_top, m_height - 1);
        if (left > right || top > bottom) return;
        const std::uint32_t pixel =
            0xFF000000u | (TL_Red(colour) << 16) | (TL_Green(colour) << 8) | TL_Blue(colour);  // opaque
        for (std::int64_t y = top; y <= bottom; ++y) {
            std::uint32_t* row = m_bits + static_cast<std::size_t>(y) * m_stride;
            std::fill(row + left, row + right + 1, pixel);
        }
    }

private:
    std::uint32_t* m_bits;
    std::size_t m_stride;  // in pixels
    std::int32_t m_left;
    std::int32_t m_top;
    std::int32_t m_width;
    std::int32_t m_height;
};

}  // namespace

void TL_PaintCalls::Clear() noexcept {
    m_calls.clear();
    m_lines.clear();
    m_points.clear();
    m_bitmaps.clear();
    m_replayable = true;
}

std::int32_t TL_PaintCalls::AddLineRange(const TL_Line* lines, std::int32_t count) {
    const auto first = static_cast<std::int32_t>(m_lines.size());
    if (lines != nullptr && count > 0) m_lines.insert(m_lines.end(), lines, lines + count);
    return first;
}

void TL_PaintCalls::AddLine(const TL_Line& line, TL_Colour colour) {
    m_calls.push_back({Kind::kLine, colour, line.x1, line.y1, line.x2, line.y2});
}

void TL_PaintCalls::AddLines(const TL_Line* lines, std::int32_t count, TL_Colour colour, bool dotted) {
    const std::int32_t first = AddLineRange(lines, count);
    m_calls.push_back({dotted ? Kind::kDottedLines : Kind::kLines, colour, first,
                       static_cast<std::int32_t>(m_lines.size()) - first, 0, 0});
}

void TL_PaintCalls::AddRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            TL_Colour colour) {
    m_calls.push_back({Kind::kRect, colour, x, y, width, height});
}

void TL_PaintCalls::AddSpans(const TL_Line* spans, std::int32_t count, TL_Colour colour) {
    const std::int32_t first = AddLineRange(spans, count);
    m_calls.push_back({Kind::kSpans, colour, first, static_cast<std::int32_t>(m_lines.size()) - first, 0, 0});
}

void TL_PaintCalls::AddPattern(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_calls.push_back({Kind::kPattern, 0, x, y, width, height});
}

void TL_PaintCalls::AddPolygon(const TL_Point* points, std::int32_t count, TL_Colour colour) {
    const auto first = static_cast<std::int32_t>(m_points.size());
    if (points != nullptr && count > 0) m_points.insert(m_points.end(), points, points + count);
    m_calls.push_back({Kind::kPolygon, colour, first, static_cast<std::int32_t>(m_points.size()) - first, 0, 0});
}

void TL_PaintCalls::AddBitmap(std::int32_t x, std::int32_t y, const TL_Bitmap& bitmap, std::int64_t pixelsKey,
                              std::int32_t width, std::int32_t height) {
    m_bitmaps.push_back({&bitmap, pixelsKey, width, height});
    m_calls.push_back({Kind::kBitmap, 0, x, y, static_cast<std::int32_t>(m_bitmaps.size()) - 1, 0});
}

void TL_PaintCalls::AddBatchBegin() { m_calls.push_back({Kind::kBatchBegin, 0, 0, 0, 0, 0}); }

void TL_PaintCalls::AddBatchEnd() { m_calls.push_back({Kind::kBatchEnd, 0, 0, 0, 0, 0}); }

std::optional<TL_PaintCalls::Area> TL_PaintCalls::GetBounds() const {
    Extents box;
    const auto addLines = [&](std::int32_t first, std::int32_t count) {
        for (std::int32_t i = first; i < first + count; ++i) {
            const TL_Line& line = m_lines[static_cast<std::size_t>(i)];
            box.Add(line.x1, line.y1);
            box.Add(line.x2, line.y2);
        }
    };
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case Kind::kLine:
            box.Add(call.a, call.b);
            box.Add(call.c, call.d);
            break;
        case Kind::kLines:
        case Kind::kDottedLines:
        case Kind::kSpans:
            addLines(call.a, call.b);
            break;
        case Kind::kRect:
        case Kind::kPattern:
            box.AddBox(call.a, call.b, call.c, call.d);
            break;
        case Kind::kPolygon:
            for (std::int32_t i = call.a; i < call.a + call.b; ++i)
                box.Add(m_points[static_cast<std::size_t>(i)].x, m_points[static_cast<std::size_t>(i)].y);
            break;
        case Kind::kBitmap: {
            const Bitmap& bitmap = m_bitmaps[static_cast<std::size_t>(call.c)];
            box.AddBox(call.a, call.b, bitmap.width, bitmap.height);
            break;
        }
        case Kind::kBatchBegin:
        case Kind::kBatchEnd:
            break;
        }
    }
    if (!box.any) return std::nullopt;
    return Area{ToArea(box.left - kPenMargin), ToArea(box.top - kPenMargin), ToArea(box.right + 1 + kPenMargin),
                ToArea(box.bottom + 1 + kPenMargin)};
}

void TL_PaintCalls::Replay(TL_PaintContext& context, std::int32_t originX, std::int32_t originY) const {
    std::vector<TL_Line> scratch;
    for (const Call& call : m_calls) ReplayCall(context, call, originX, originY, scratch);
}

void TL_PaintCalls::ReplayCall(TL_PaintContext& context, const Call& call, std::int32_t originX, std::int32_t originY,
                               std::vector<TL_Line>& scratch) const {
    const auto lines = [&](std::int32_t first, std::int32_t count) {
        scratch.clear();
        for (std::int32_t i = first; i < first + count; ++i) {
            const TL_Line& line = m_lines[static_cast<std::size_t>(i)];
            scratch.push_back({line.x1 + originX, line.y1 + originY, line.x2 + originX, line.y2 + originY});
        }
        return scratch.data();
    };
    switch (call.kind) {
    case Kind::kLine:
        context.DrawLine(call.a + originX, call.b + originY, call.c + originX, call.d + originY, call.colour);
        break;
    case Kind::kLines:
    case Kind::kDottedLines:
        context.DrawLines(lines(call.a, call.b), call.b, call.colour, call.kind == Kind::kDottedLines);
        break;
    case Kind::kSpans:
        context.FillSpans(lines(call.a, call.b), call.b, call.colour);
        break;
    case Kind::kRect:
        context.FillRect(call.a + originX, call.b + originY, call.c, call.d, call.colour);
        break;
    case Kind::kPattern:
        context.FillPattern(call.a + originX, call.b + originY, call.c, call.d);
        break;
    case Kind::kPolygon: {
        std::vector<TL_Point> points;
        for (std::int32_t i = call.a; i < call.a + call.b; ++i) {
            const TL_Point& point = m_points[static_cast<std::size_t>(i)];
            points.push_back({point.x + originX, point.y + originY});
        }
        context.FillPolygon(points.data(), call.b, call.colour);
        break;
    }
    case Kind::kBitmap:
        context.DrawBitmap(call.a + originX, call.b + originY, *m_bitmaps[static_cast<std::size_t>(call.c)].bitmap);
        break;
    case Kind::kBatchBegin:
        context.BeginLineBatch();
        break;
    case Kind::kBatchEnd:
        context.EndLineBatch();
        break;
    }
}

bool TL_PaintCalls::operator==(const TL_PaintCalls& other) const {
    if (m_replayable != other.m_replayable || m_calls.size() != other.m_calls.size()) return false;
    // Call is four-byte fields without padding: compared as bytes, the long lists of a warm
    // repaint cost one pass of memory.
    static_assert(sizeof(Call) == 6 * sizeof(std::int32_t));
    if (!m_calls.empty() && std::memcmp(m_calls.data(), other.m_calls.data(), m_calls.size() * sizeof(Call)) != 0)
        return false;
    if (!SameLines(m_lines, other.m_lines) || !SamePoints(m_points, other.m_points)) return false;
    return std::equal(m_bitmaps.begin(), m_bitmaps.end(), other.m_bitmaps.begin(), other.m_bitmaps.end(),
                      [](const Bitmap& a, const Bitmap& b) {
                          return a.bitmap == b.bitmap && a.pixelsKey == b.pixelsKey && a.width == b.width &&
                                 a.height == b.height;
                      });
}

// The context's solid lines, as it paints them where the painter maps pixels to pixels: each
// end clamped; with asRectangles, a line across or down (and, with singlePixels, a single
// pixel) filled as the rectangle of its pixels, all of them before the other lines, which the
// painter strokes. ReplayIntoImage fills those rectangles itself and hands the rest on.
void TL_PaintCalls::ReplayIntoImage(TL_PaintContext& imageContext, QImage& image, std::int32_t imageX,
                                    std::int32_t imageY, std::int32_t originX, std::int32_t originY) const {
    const ImagePixels pixels(image, imageX, imageY);
    const bool linesAsRectangles = imageContext.GetLinesAsRectangles();
    std::vector<TL_Line> stroked;
    const auto paintSolid = [&](const TL_Line* lines, std::size_t count, TL_Colour colour, bool asRectangles,
                                bool singlePixels) {
        stroked.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const TL_Line& line = lines[i];
            const std::int32_t x1 = TL_ClampCoordinate(line.x1);
            const std::int32_t y1 = TL_ClampCoordinate(line.y1);
            const std::int32_t x2 = TL_ClampCoordinate(line.x2);
            const std::int32_t y2 = TL_ClampCoordinate(line.y2);
            const bool across = y1 == y2;
            const bool down = x1 == x2;
            if (asRectangles && (across != down || (singlePixels && across))) {
                pixels.Fill(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), colour);
            } else {
                stroked.push_back(line);
            }
        }
        if (stroked.empty()) return;
        if (singlePixels) {
            imageContext.FillSpans(stroked.data(), static_cast<std::int32_t>(stroked.size()), colour);
        } else {
            imageContext.DrawLines(stroked.data(), static_cast<std::int32_t>(stroked.size()), colour);
        }
    };
    // The lines a batch of the context holds: one colour, painted together when the colour
    // changes, another call comes or the outer batch ends.
    std::int32_t batchDepth = 0;
    std::vector<TL_Line> held;
    TL_Colour heldColour = 0;
    const auto flush = [&] {
        if (held.empty()) return;
        paintSolid(held.data(), held.size(), heldColour, linesAsRectangles, false);
        held.clear();
    };
    std::vector<TL_Line> moved;
    const auto lines = [&](std::int32_t first, std::int32_t count) {
        moved.clear();
        for (std::int32_t i = first; i < first + count; ++i) {
            const TL_Line& line = m_lines[static_cast<std::size_t>(i)];
            moved.push_back({line.x1 + originX, line.y1 + originY, line.x2 + originX, line.y2 + originY});
        }
        return moved.data();
    };
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case Kind::kLine: {
            const TL_Line line{call.a + originX, call.b + originY, call.c + originX, call.d + originY};
            if (batchDepth == 0) {
                imageContext.DrawLine(line.x1, line.y1, line.x2, line.y2, call.colour);  // a line of the painter's
                break;
            }
            if (!held.empty() && call.colour != heldColour) flush();
            heldColour = call.colour;
            held.push_back(line);
            break;
        }
        case Kind::kBatchBegin:
            ++batchDepth;
            break;
        case Kind::kBatchEnd:
            if (batchDepth > 0 && --batchDepth == 0) flush();
            break;
        case Kind::kLines:
            flush();
            paintSolid(lines(call.a, call.b), static_cast<std::size_t>(call.b), call.colour, linesAsRectangles, false);
            break;
        case Kind::kSpans:
            flush();
            paintSolid(lines(call.a, call.b), static_cast<std::size_t>(call.b), call.colour, true, true);
            break;
        case Kind::kRect: {
            flush();
            const std::int32_t x = call.a + originX;
            const std::int32_t y = call.b + originY;
            const std::int32_t left = TL_ClampCoordinate(x);
            const std::int32_t top = TL_ClampCoordinate(y);
            const std::int32_t right = TL_ClampCoordinate(static_cast<std::int64_t>(x) + call.c) - 1;
            const std::int32_t bottom = TL_ClampCoordinate(static_cast<std::int64_t>(y) + call.d) - 1;
            if (right >= left && bottom >= top) {
                pixels.Fill(left, top, right, bottom, call.colour);
            } else {
                imageContext.FillRect(x, y, call.c, call.d, call.colour);  // as the painter takes an empty one
            }
            break;
        }
        case Kind::kDottedLines:
        case Kind::kPattern:
        case Kind::kPolygon:
        case Kind::kBitmap: {
            flush();
            ReplayCall(imageContext, call, originX, originY, moved);
            break;
        }
        }
    }
    flush();
}
