// Scan conversion of the picking canvas. Vertices go through model-view, projection and the
// viewport mapping (x_pixel = (x + 1) w / 2, y_pixel = (1 - y) h / 2) and are truncated to
// integer pixels. A triangle is filled row by row from an edge table of three slots: each
// non-horizontal edge runs from its upper end down to, not including, its lower row; edges
// reaching above row 0 are cut there; two edges are active at a time (left and right slot)
// and step with an integer error term. Spans are clipped to the target; lines are Bresenham
// with both ends; points are squares made of two triangles. Every pixel goes through Plot,
// which applies the mask store: while a level is defined a pixel inside every enclosing level
// and not yet in the new one sets the level's bits; while masks are active only pixels with
// every level bit set take colour. Coordinates are limited to kCoordinateLimit pixels either
// way before conversion, so that no transformed vertex can overflow the integer arithmetic.

#include "canvas/picking/VS_PickingCanvas.h"

#include "canvas/VS_Framework.h"

#include <algorithm>
#include <cstring>
#include <new>

VS_PickingCanvas::VS_PickingCanvas(std::int32_t width, std::int32_t height, bool blueFirst) {
    SetBlueFirst(blueFirst);
    m_pickingCanvas = true;
    static_cast<void>(SetSize(width, height, 32));
}

VS_PickingCanvas::~VS_PickingCanvas() { ReleaseMask(); }

VS_Canvas* VS_PickingCanvas::Make(std::int32_t width, std::int32_t height, bool blueFirst) {
    return new VS_PickingCanvas(width, height, blueFirst);
}

void VS_PickingCanvas::InstallMaker() noexcept { VS_Framework::SetPickingCanvasMaker(&VS_PickingCanvas::Make); }

void VS_PickingCanvas::SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) {
    m_vertexArray = vertices;
    m_colorArray = colors;
}

void VS_PickingCanvas::SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) {
    static_cast<void>(count);
    m_vertexArray = vertices;
    m_colorArray = nullptr;
    m_currentColor = color;
}

void VS_PickingCanvas::SetColor(CM_ColorRGBA color) {
    m_colorArray = nullptr;
    m_currentColor = color;
}

void VS_PickingCanvas::DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first,
                                  const VS_TexCoord* texCoords, VS_CanvasTextureObj* texture) {
    static_cast<void>(texCoords);
    static_cast<void>(texture);
    if (m_vertexArray == nullptr || count <= 0 || first < 0) return;
    SetFillColor(m_colorArray != nullptr ? m_colorArray[first] : m_currentColor);
    const VS_Vec3* vertices = m_vertexArray + first;
    FillPrimitive(type, count, [&](std::int32_t i) { return Transform(vertices[i]); });
}

void VS_PickingCanvas::DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) {
    if (m_vertexArray == nullptr || indices == nullptr || count <= 0) return;
    // The indexed codes 23 to 27 draw as 28 to 32.
    const std::int32_t code = type + (kTriangles - kIndexedTriangles);
    if (type < kIndexedTriangles || type > kIndexedLineStrip) return;
    SetFillColor(m_colorArray != nullptr ? m_colorArray[indices[0]] : m_currentColor);
    FillPrimitive(code, count, [&](std::int32_t i) { return Transform(m_vertexArray[indices[i]]); });
}

template <class VertexAt>
void VS_PickingCanvas::FillPrimitive(std::int32_t code, std::int32_t count, VertexAt at) {
    switch (code) {
    case kTriangles:
        for (std::int32_t i = 0; i + 2 < count; i += 3) FillTriangle(at(i), at(i + 1), at(i + 2));
        break;
    case kTriangleFan:
        if (count < 3) break;
        for (std::int32_t i = 2; i < count; ++i) FillTriangle(at(0), at(i - 1), at(i));
        break;
    case kTriangleStrip:
        if (count < 3) break;
        for (std::int32_t i = 2; i < count; ++i) FillTriangle(at(i - 2), at(i - 1), at(i));
        break;
    case kLines:
        for (std::int32_t i = 0; i + 1 < count; i += 2) DrawLine(at(i), at(i + 1));
        break;
    case kLineStrip:
        if (count < 2) break;
        for (std::int32_t i = 1; i < count; ++i) DrawLine(at(i - 1), at(i));
        break;
    default:
        break;
    }
}

void VS_PickingCanvas::DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                                  const CM_ColorRGBA* colors) {
    constexpr float kSmallestPoint = 2.0f;
    if (GetPointSize() < kSmallestPoint || count <= 0 || points == nullptr) return;
    const auto h = static_cast<std::int32_t>(GetPointSize() * 0.5f);
    for (std::int32_t i = 0; i < count; ++i) {
        if (colors != nullptr)
            SetFillColor(i < colorCount ? colors[i] : colors[0]);
        else
            SetFillColor(m_currentColor);
        const Point p = Transform(points[i]);
        FillTriangle({p.x - h, p.y + h}, {p.x - h, p.y - h}, {p.x + h, p.y + h});
        FillTriangle({p.x - h, p.y - h}, {p.x + h, p.y + h}, {p.x + h, p.y - h});
    }
}

void VS_PickingCanvas::MatricesChanged() {
    VS_Matrix4 projected;
    projected.SetProduct(m_modelView, m_projection);
    m_screen.SetProduct(projected, m_viewport);
    VS_PixelMapCanvas::MatricesChanged();
}

VS_PickingCanvas::Point VS_PickingCanvas::Transform(const VS_Vec3& vertex) const {
    const VS_Vec3 p = m_screen.TransformPoint(vertex);
    return {ToPixel(p.x), ToPixel(p.y)};
}

bool VS_PickingCanvas::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    static_cast<void>(bitsPerPixel);
    const float halfWidth = static_cast<float>(static_cast<std::uint32_t>(std::max(width, 0))) / 2.0f;
    const float halfHeight = static_cast<float>(static_cast<std::uint32_t>(std::max(height, 0))) / 2.0f;
    m_viewport.SetScale(halfWidth, -halfHeight, 1.0f);
    m_viewport.Translate3(halfWidth, halfHeight, 0.0f);
    MatricesChanged();
    return MakeTarget(width, height);
}

void VS_PickingCanvas::ReleaseMask() noexcept {
    m_mask = nullptr;
    m_maskRowBytes = 0;
    m_maskPin.Reset();
    m_maskMap.reset();
}

void VS_PickingCanvas::GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                   std::int32_t& height) const {
    x = 0;
    y = 0;
    width = m_width;
    height = m_height;
}

void VS_PickingCanvas::ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const {
    if (!IsInTarget(x, y)) {
        out = CM_ColorRGBA(0, 0, 0, 255);
        return;
    }
    const std::uint8_t* p = m_bits + static_cast<std::ptrdiff_t>(y) * m_rowBytes + x * 4;
    out = IsBlueFirst() ? CM_ColorRGBA(p[2], p[1], p[0], p[3]) : CM_ColorRGBA(p[0], p[1], p[2], p[3]);
}

std::uint8_t VS_PickingCanvas::GetMaskByte(std::int32_t x, std::int32_t y) const {
    if (m_mask == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    return m_mask[static_cast<std::ptrdiff_t>(y) * m_maskRowBytes + x];
}

void VS_PickingCanvas::BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin,
                                 const VS_Vec3& boundsMax) {
    static_cast<void>(bounds);
    static_cast<void>(boundsMin);
    static_cast<void>(boundsMax);
    m_savedModes.push_back(m_maskMode);
    m_maskOnly = maskOnly;
    m_maskMode = kDefiningMask;
    // Levels past the eighth share the last bit: the store has no more.
    const std::int32_t c = std::min(m_maskLevels, kMaxMaskLevels - 1);
    if (m_maskMap && m_mask != nullptr && m_maskMap->GetWidth() == m_width && m_maskMap->GetHeight() == m_height) {
        const auto keep = static_cast<std::uint8_t>(~(1u << c));
        const std::size_t size = static_cast<std::size_t>(m_maskRowBytes) * static_cast<std::size_t>(m_height);
        for (std::size_t i = 0; i < size; ++i) m_mask[i] &= keep;
    } else {
        ReleaseMask();
        try {
            m_maskMap = std::make_unique<BM_PixelMap<BM_PixelGray8>>(m_width, m_height);
        } catch (const std::bad_alloc&) {
            m_maskMap.reset();
        }
        if (m_maskMap && m_width > 0 && m_height > 0 && m_maskMap->LockPixels(m_maskPin)) {
            m_mask = m_maskMap->GetPixelAddress(0, 0);
            m_maskRowBytes = m_maskMap->GetBytesPerRow();
        }
    }
    ++m_maskLevels;
    m_lowerBits = static_cast<std::uint8_t>((1u << c) - 1u);
    m_levelBits = static_cast<std::uint8_t>((1u << (c + 1)) - 1u);
}

void VS_PickingCanvas::EndMaskDefinition() { m_maskMode = kMasksActive; }

void VS_PickingCanvas::PopMask() {
    if (m_maskLevels <= 0 || m_savedModes.empty()) return;
    const std::int32_t levels = --m_maskLevels;
    m_maskMode = m_savedModes.back();
    m_savedModes.pop_back();
    const std::int32_t l = std::min(levels, kMaxMaskLevels);
    if (m_maskMode == kDefiningMask && l > 0) {
        m_lowerBits = static_cast<std::uint8_t>((1u << (l - 1)) - 1u);
        m_levelBits = static_cast<std::uint8_t>((1u << l) - 1u);
    } else if (m_maskMode == kMasksActive) {
        m_levelBits = static_cast<std::uint8_t>((1u << l) - 1u);
    }
}

void VS_PickingCanvas::FillTriangle(Point a, Point b, Point c) {
    VS_TriangleScan(a, b, c, true).Walk(m_height, [this](std::int32_t y, std::int32_t x1, std::int32_t x2) {
        FillSpan(y, x1, x2);
    });
}

void VS_PickingCanvas::FillSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    if (!ClipSpan(y, x1, x2)) return;
    for (std::int32_t x = x1; x <= x2; ++x) Plot(x, y);
}

void VS_PickingCanvas::DrawLine(Point a, Point b) {
    WalkLine(a, b, [this](std::int32_t x, std::int32_t y) { Plot(x, y); });
}

void VS_PickingCanvas::Plot(std::int32_t x, std::int32_t y) {
    if (!IsInTarget(x, y)) return;
    std::uint8_t* target = m_bits + static_cast<std::ptrdiff_t>(y) * m_rowBytes + x * 4;
    const CM_ColorRGBA fill = GetFillColor();
    const std::uint8_t bytes[4] = {fill.r, fill.g, fill.b, fill.a};
    if (m_maskMode != kNoMask) {
        if (m_mask == nullptr) return;
        std::uint8_t& m = m_mask[static_cast<std::ptrdiff_t>(y) * m_maskRowBytes + x];
        if (m_maskMode == kDefiningMask) {
            if ((m & m_levelBits) != m_lowerBits) return;
            m = m_levelBits;
            if (m_maskOnly) return;
        } else if ((m & m_levelBits) != m_levelBits) {
            return;
        }
    }
    std::memcpy(target, bytes, sizeof bytes);
}
