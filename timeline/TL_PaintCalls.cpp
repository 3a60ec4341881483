#include "timeline/TL_PaintCalls.h"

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
