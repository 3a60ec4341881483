#pragma once
#include "render/software/SR_RenderOptions.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_Matrix4.h"

#include "platform/CM_ColorRGBA.h"

#include <cstddef>
#include <cstdint>

class SR_ScanlineContext;
class SR_ScreenImage;

// The canvas the software renderer draws through: it keeps the matrices, the viewport (whose
// size is the picture's) and the background colour that the renderer reads, and takes each
// finished pixel row back from the renderer (WriteRow). It never rasterises a primitive of
// its own. Created and owned by whoever renders (a thumbnail, a preview, an exporter).
class SR_BitMapCanvas : public VS_Canvas {
public:
    SR_BitMapCanvas() = default;
    ~SR_BitMapCanvas() override = default;

    void LoadProjectionMatrix(const VS_Matrix4& matrix) override { m_projection = matrix; }
    void LoadModelViewMatrix(const VS_Matrix4& matrix) override { m_modelView = matrix; }
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }

    // Sets the picture size; 24 bits give 3 components, 32 or 64 give 4; any other depth 3
    // components and false.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const override;
    void SetBackgroundColor(CM_ColorRGBA color) override { m_background = color; }
    void GetBackgroundColor(CM_ColorRGBA& out) const override { out = m_background; }
    // No layer is ever skipped for its depth here.
    [[nodiscard]] double GetOriginDepth() const override { return 0.0; }
    // The depth-test state is kept and reported as it was set; nothing here tests depth.
    void SetDepthTest(bool depthTest, bool depthFuncEnabled) override;
    void SetDepthFunc(std::int32_t code) override { m_depthFunc = code; }
    [[nodiscard]] bool IsDepthTestEnabled() const override { return m_depthTest; }
    [[nodiscard]] bool IsDepthFuncEnabled() const override { return m_depthFuncEnabled; }
    [[nodiscard]] std::int32_t GetDepthFunc() const override { return m_depthFunc; }

    // Stores one finished row (0 at the top) of the render.
    virtual void WriteRow(const SR_RenderOptions& options, std::int32_t row, const SR_ScanlineContext& context) = 0;
    // Whether WriteRow stores the scanline context's shaded spans (rows of 8-bit pixels) with
    // these options. Here false.
    [[nodiscard]] virtual bool TakesShadedSpans(const SR_RenderOptions& /*options*/) const { return false; }
    // Where shaded spans of opaque shaders may be stored while their rows are painted, when
    // WriteRow takes shaded spans with these options: 32-bit pixels, row r at first + r * stride,
    // whose alpha bytes WriteRow keeps at 255, so that such a span's pixels are what WriteRow
    // would store there and it leaves them (SR_ScanlineContext::SetShadedRows). The rows stay
    // where they are until the render ends. Here false: every span goes through WriteRow.
    [[nodiscard]] virtual bool GetShadedRows(const SR_RenderOptions& /*options*/, std::uint8_t*& /*first*/,
                                             std::ptrdiff_t& /*stride*/) {
        return false;
    }
    // Stores rows row .. row + count - 1 (row above 0) as copies of row - 1 when what WriteRow
    // would store there from the context row - 1 was stored from does not hang on the pixels
    // there before. The renderer asks only while row - 1 holds exactly what WriteRow stored (or
    // this copied) from a context every pixel of which was full and had no fragments, and when
    // it would hand each of the rows that same context. False, nothing written, when this
    // canvas cannot tell; here always false.
    virtual bool CopyRowAbove(const SR_RenderOptions& /*options*/, std::int32_t /*row*/, std::int32_t /*count*/) {
        return false;
    }
    // Composites the picture over the canvas's pixels at once (rows as WriteRow counts them);
    // false, the pixels untouched, when this canvas cannot. Here always false.
    virtual bool BlendScreenImage(const SR_ScreenImage& /*image*/) { return false; }

    [[nodiscard]] std::int32_t GetWidth() const noexcept { return m_width; }
    [[nodiscard]] std::int32_t GetHeight() const noexcept { return m_height; }
    [[nodiscard]] std::int32_t GetComponents() const noexcept { return m_components; }

protected:
    // SetSize as this class does it, for the derived canvases that override it.
    bool SetPictureSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);

private:
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_components = 3;
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();
    VS_Matrix4 m_modelView = VS_Matrix4::MakeIdentity();
    CM_ColorRGBA m_background{0, 0, 0, 0};
    bool m_depthTest = false;
    bool m_depthFuncEnabled = false;
    std::int32_t m_depthFunc = 0;
};
