#pragma once
#include "canvas/picking/VS_TriangleScan.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_Matrix4.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/CM_ColorRGBA.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

// What the off-screen canvases that scan-convert into a pixel map of their own have in common:
// the target of pixel type P, pinned in memory while the canvas holds it, its size, the vertex
// array, the projection and model-view matrices with the cached depth of the model origin, and
// the integer line walk. Subclasses decide how vertices reach pixels and what a pixel gets.
template <class P>
class VS_PixelMapCanvas : public VS_Canvas {
public:
    VS_PixelMapCanvas() {
        m_projection.SetIdentity();
        m_modelView.SetIdentity();
    }
    ~VS_PixelMapCanvas() override { ReleaseTarget(); }
    VS_PixelMapCanvas(const VS_PixelMapCanvas&) = delete;
    VS_PixelMapCanvas& operator=(const VS_PixelMapCanvas&) = delete;

    void LoadProjectionMatrix(const VS_Matrix4& matrix) override {
        m_projection = matrix;
        MatricesChanged();
    }
    void LoadModelViewMatrix(const VS_Matrix4& matrix) override {
        m_modelView = matrix;
        MatricesChanged();
    }
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }

    // Clears every byte of the target when asked; always true.
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override {
        static_cast<void>(toBackBuffer);
        static_cast<void>(keepFront);
        if (clear && m_bits != nullptr)
            std::memset(m_bits, 0, static_cast<std::size_t>(m_rowBytes) * static_cast<std::size_t>(m_height));
        return true;
    }
    void EndFrame(bool swap) override { static_cast<void>(swap); }
    void GetBackgroundColor(CM_ColorRGBA& out) const override { out = CM_ColorRGBA(0, 0, 0, 255); }
    // The depth of the model origin after model-view and projection, kept until either changes.
    [[nodiscard]] double GetOriginDepth() const override {
        if (m_cachedOriginDepth == kDepthUnknown) {
            VS_Matrix4 combined;
            combined.SetProduct(m_modelView, m_projection);
            m_cachedOriginDepth = combined.TransformPoint(VS_Vec3{}).z;
        }
        return m_cachedOriginDepth;
    }

protected:
    using Point = VS_ScanPoint;

    // Far beyond any target: keeps line lengths and edge steps well inside 32 bits.
    static constexpr float kCoordinateLimit = 1048576.0f;

    // A transformed coordinate truncated toward zero to a pixel, limited to kCoordinateLimit
    // either way; NaN gives 0.
    [[nodiscard]] static std::int32_t ToPixel(float value) noexcept {
        if (std::isnan(value)) return 0;
        return static_cast<std::int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
    }

    // Called after either matrix was loaded; overriders call this one too.
    virtual void MatricesChanged() {
        InvalidateCombinedMatrix();
        m_cachedOriginDepth = kDepthUnknown;
    }

    // Drops the target and makes a new zero-filled one of the size (negative sizes count as 0).
    // False when its memory cannot be had; without pixels the canvas has size 0 x 0.
    bool MakeTarget(std::int32_t width, std::int32_t height) {
        ReleaseTarget();
        m_width = std::max(width, 0);
        m_height = std::max(height, 0);
        bool made = true;
        try {
            m_target = std::make_unique<BM_PixelMap<P>>(m_width, m_height);
        } catch (const std::bad_alloc&) {
            m_target.reset();
            made = false;
        }
        if (m_target && m_width > 0 && m_height > 0 && m_target->LockPixels(m_pin)) {
            m_bits = m_target->GetPixelAddress(0, 0);
            m_rowBytes = m_target->GetBytesPerRow();
        }
        if (m_bits == nullptr) {
            m_width = 0;
            m_height = 0;
        }
        return made;
    }

    void ReleaseTarget() noexcept {
        m_bits = nullptr;
        m_rowBytes = 0;
        m_pin.Reset();
        m_target.reset();
    }

    [[nodiscard]] bool IsInTarget(std::int32_t x, std::int32_t y) const noexcept {
        return m_bits != nullptr && x >= 0 && y >= 0 && x < m_width && y < m_height;
    }

    // Orders the ends of a span on row y and cuts it to the target; false when nothing is left.
    [[nodiscard]] bool ClipSpan(std::int32_t y, std::int32_t& x1, std::int32_t& x2) const noexcept {
        if (m_bits == nullptr || y < 0 || y >= m_height) return false;
        const std::int32_t from = std::min(x1, x2);
        const std::int32_t to = std::max(x1, x2);
        if (to < 0 || from >= m_width) return false;
        x1 = std::max(from, 0);
        x2 = std::min(to, m_width - 1);
        return true;
    }

    // Bresenham from a to b, both ends included, walked top down: plot(x, y) for every pixel,
    // inside the target or not.
    template <class Plot>
    static void WalkLine(Point a, Point b, Plot&& plot) {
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
                plot(x, y);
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
                plot(x, y);
                if (error > 0) {
                    x += sx;
                    error -= 2 * dy;
                }
                error += 2 * dx;
                ++y;
            }
        }
    }

    std::unique_ptr<BM_PixelMap<P>> m_target;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> m_pin;
    std::uint8_t* m_bits = nullptr;  // row 0 of the pinned target
    std::int32_t m_rowBytes = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    const VS_Vec3* m_vertexArray = nullptr;
    VS_Matrix4 m_projection;
    VS_Matrix4 m_modelView;

private:
    static constexpr double kDepthUnknown = std::numeric_limits<double>::max();

    mutable double m_cachedOriginDepth = kDepthUnknown;
};
