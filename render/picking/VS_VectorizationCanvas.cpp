// Scan conversion of the vectorisation canvas: the picking canvas's triangle filler without
// its viewport and without cutting edges at row 0. A triangle is filled row by row from an
// edge table of three slots: each non-horizontal edge runs from its upper end down to, not
// including, its lower row; two edges are active at a time and step with an integer error
// term. Rows run from the highest top (possibly negative) to the lowest bottom; rows and
// spans outside the bitmap are left out by the span fill, which writes whole bytes between
// its partial first and last bytes. Lines are Bresenham with both ends. Coordinates are
// limited to kCoordinateLimit pixels either way before conversion, so that no transformed
// vertex can overflow the integer arithmetic.

#include "render/picking/VS_VectorizationCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr double kDepthUnknown = std::numeric_limits<double>::max();
// Far beyond any bitmap: keeps line lengths and edge steps well inside 32 bits.
constexpr float kCoordinateLimit = 1048576.0f;
constexpr std::uint8_t kFullByte = 0xFF;

std::int32_t toPixel(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

VS_VectorizationCanvas::VS_VectorizationCanvas(std::int32_t width, std::int32_t height)
    : m_cachedOriginDepth(kDepthUnknown) {
    m_projection.SetIdentity();
    m_modelView.SetIdentity();
    for (std::int32_t s = 0; s < 8; ++s)
        for (std::int32_t e = s; e < 8; ++e)
            m_spanMasks[static_cast<std::size_t>(s)][static_cast<std::size_t>(e)] =
                static_cast<std::uint8_t>((kFullByte >> s) & (kFullByte << (7 - e)));
    static_cast<void>(SetSize(width, height, 1));
}

VS_VectorizationCanvas::~VS_VectorizationCanvas() { ReleaseBitmap(); }

void VS_VectorizationCanvas::ReleaseBitmap() noexcept {
    m_bits = nullptr;
    m_rowBytes = 0;
    m_pin.Reset();
    m_bitmap.reset();
}

bool VS_VectorizationCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    static_cast<void>(bitsPerPixel);
    ReleaseBitmap();
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    bool made = true;
    try {
        m_bitmap = std::make_unique<BM_PixelMap<BM_Pixel1>>(m_width, m_height);
    } catch (const std::bad_alloc&) {
        m_bitmap.reset();
        made = false;
    }
    if (m_bitmap && m_width > 0 && m_height > 0 && m_bitmap->LockPixels(m_pin)) {
        m_bits = m_bitmap->GetPixelAddress(0, 0);
        m_rowBytes = m_bitmap->GetBytesPerRow();
    }
    if (m_bits == nullptr) {
        m_width = 0;
        m_height = 0;
    }
    return made;
}

void VS_VectorizationCanvas::SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(width);
    static_cast<void>(height);
}

bool VS_VectorizationCanvas::BeginFrame(bool toBackBuffer, bool clear, bool keepFront) {
    static_cast<void>(toBackBuffer);
    static_cast<void>(keepFront);
    if (clear && m_bits != nullptr)
        std::memset(m_bits, 0, static_cast<std::size_t>(m_rowBytes) * static_cast<std::size_t>(m_height));
    return true;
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

void VS_VectorizationCanvas::LoadProjectionMatrix(const VS_Matrix4& matrix) {
    m_projection = matrix;
    InvalidateCombinedMatrix();
    m_cachedOriginDepth = kDepthUnknown;
}

void VS_VectorizationCanvas::LoadModelViewMatrix(const VS_Matrix4& matrix) {
    m_modelView = matrix;
    InvalidateCombinedMatrix();
    m_cachedOriginDepth = kDepthUnknown;
}

double VS_VectorizationCanvas::GetOriginDepth() const {
    if (m_cachedOriginDepth == kDepthUnknown) {
        VS_Matrix4 combined;
        combined.SetProduct(m_modelView, m_projection);
        m_cachedOriginDepth = combined.TransformPoint(VS_Vec3{}).z;
    }
    return m_cachedOriginDepth;
}

void VS_VectorizationCanvas::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) {
        out = CM_ColorRGBA(0, 0, 0, 255);
        return;
    }
    const std::uint8_t byte = m_bits[static_cast<std::ptrdiff_t>(y) * m_rowBytes + x / 8];
    const std::uint8_t b = (byte & (0x80u >> (x % 8))) != 0 ? 1 : 0;
    out = CM_ColorRGBA(b, b, b, 255);
}

VS_VectorizationCanvas::Point VS_VectorizationCanvas::Transform(const VS_Vec3& vertex) {
    const VS_Vec3 p = GetCombinedMatrix().TransformPoint(vertex);
    return {toPixel(p.x), toPixel(p.y)};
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
    if (m_bits == nullptr || y < 0 || y >= m_height) return;
    std::int32_t from = std::min(x1, x2);
    std::int32_t to = std::max(x1, x2);
    if (to < 0 || from >= m_width) return;
    from = std::max(from, 0);
    to = std::min(to, m_width - 1);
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
    Point start = a;
    Point end = b;
    if (b.y < a.y) std::swap(start, end);
    const std::int32_t dx = std::abs(end.x - start.x);
    const std::int32_t dy = end.y - start.y;
    const std::int32_t sx = end.x < start.x ? -1 : 1;
    std::int32_t x = start.x;
    std::int32_t y = start.y;
    if (dx >= dy) {
        std::int32_t error = 2 * dy - dx;
        for (std::int32_t i = 0; i <= dx; ++i) {
            Plot(x, y);
            if (error > 0) {
                ++y;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += sx;
        }
    } else {
        std::int32_t error = 2 * dx - dy;
        for (std::int32_t i = 0; i <= dy; ++i) {
            Plot(x, y);
            if (error > 0) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            ++y;
        }
    }
}

void VS_VectorizationCanvas::Plot(std::int32_t x, std::int32_t y) {
    if (m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_bits[static_cast<std::ptrdiff_t>(y) * m_rowBytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
}
