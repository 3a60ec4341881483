// Scan conversion of the vectorisation canvas: the picking canvas's triangle filler without
// its viewport and without cutting edges at row 0. A triangle is filled row by row from an
// edge table of three slots: each non-horizontal edge runs from its upper end down to, not
// including, its lower row; two edges are active at a time and step with an integer error
// term. Rows run from the highest top (possibly negative) to the lowest bottom; rows and
// spans outside the bitmap are left out by the span fill, which writes whole bytes between
// its partial first and last bytes. Lines are Bresenham with both ends. Coordinates are
// limited to kCoordinateLimit pixels either way before conversion, so that no transformed
// vertex can overflow the integer arithmetic.

#include "canvas/picking/VS_VectorizationCanvas.h"

#include <cstring>

namespace {

constexpr std::uint8_t kFullByte = 0xFF;

}  // namespace

VS_VectorizationCanvas::VS_VectorizationCanvas(std::int32_t width, std::int32_t height) {
    for (std::int32_t s = 0; s < 8; ++s)
        for (std::int32_t e = s; e < 8; ++e)
            m_spanMasks[static_cast<std::size_t>(s)][static_cast<std::size_t>(e)] =
                static_cast<std::uint8_t>((kFullByte >> s) & (kFullByte << (7 - e)));
    static_cast<void>(SetSize(width, height, 1));
}

bool VS_VectorizationCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    static_cast<void>(bitsPerPixel);
    return MakeTarget(width, height);
}

void VS_VectorizationCanvas::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(width);
    static_cast<void>(height);
}

void VS_VectorizationCanvas::SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) {
    static_cast<void>(colors);
    m_vertexArray = vertices;
}

void VS_VectorizationCanvas::SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) {
    static_cast<void>(count);
    static_cast<void>(color);
    m_vertexArray = vertices;
}

void VS_VectorizationCanvas::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    if (!IsInTarget(x, y)) {
        out = CM_ColorRGBA(0, 0, 0, 255);
        return;
    }
    const std::uint8_t byte = m_bits[static_cast<std::ptrdiff_t>(y) * m_rowBytes + x / 8];
    const std::uint8_t b = (byte & (0x80u >> (x % 8))) != 0 ? 1 : 0;
    out = CM_ColorRGBA(b, b, b, 255);
}

VS_VectorizationCanvas::Point VS_VectorizationCanvas::Transform(const VS_Vec3& vertex) {
    const VS_Vec3 p = GetCombinedMatrix().TransformPoint(vertex);
    return {ToPixel(p.x), ToPixel(p.y)};
}

void VS_VectorizationCanvas::DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first,
                                        const VS_TexCoord* texCoords, VS_CanvasTextureObj* texture) {
    static_cast<void>(texCoords);
    static_cast<void>(texture);
    if (m_vertexArray == nullptr || count <= 0 || first < 0) return;
    const VS_Vec3* vertices = m_vertexArray + first;
    if (type == kTriangleFan) {
        if (count < 3) return;
        const Point origin = Transform(vertices[0]);
        Point previous = Transform(vertices[1]);
        for (std::int32_t i = 2; i < count; ++i) {
            const Point current = Transform(vertices[i]);
            FillTriangle(origin, previous, current);
            previous = current;
        }
    } else if (type == kLineStrip) {
        Point previous = Transform(vertices[0]);
        if (count == 1) DrawLine(previous, previous);
        for (std::int32_t i = 1; i < count; ++i) {
            const Point current = Transform(vertices[i]);
            DrawLine(previous, current);
            previous = current;
        }
    }
}

void VS_VectorizationCanvas::FillTriangle(Point a, Point b, Point c) {
    // Rows below the bitmap draw nothing: the walk stops at its last row.
    VS_TriangleScan(a, b, c, false).Walk(m_height, [this](std::int32_t y, std::int32_t x1, std::int32_t x2) {
        FillSpan(y, x1, x2);
    });
}

void VS_VectorizationCanvas::FillSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    if (!ClipSpan(y, x1, x2)) return;
    const std::int32_t from = x1;
    const std::int32_t to = x2;
    std::uint8_t* row = m_bits + static_cast<std::ptrdiff_t>(y) * m_rowBytes;
    const std::int32_t firstByte = from / 8;
    const std::int32_t lastByte = to / 8;
    if (firstByte == lastByte) {
        row[firstByte] |= GetSpanMask(from % 8, to % 8);
        return;
    }
    row[firstByte] |= GetSpanMask(from % 8, 7);
    if (lastByte - firstByte > 1)
        std::memset(row + firstByte + 1, kFullByte, static_cast<std::size_t>(lastByte - firstByte - 1));
    row[lastByte] |= GetSpanMask(0, to % 8);
}

void VS_VectorizationCanvas::DrawLine(Point a, Point b) {
    WalkLine(a, b, [this](std::int32_t x, std::int32_t y) { Plot(x, y); });
}

void VS_VectorizationCanvas::Plot(std::int32_t x, std::int32_t y) {
    if (!IsInTarget(x, y)) return;
    m_bits[static_cast<std::ptrdiff_t>(y) * m_rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}
