#pragma once
#include "canvas/opengl/VS_CanvasGLQt.h"
#include "canvas/opengl/VS_RenderTarget3D.h"

#include <QImage>

#include <cstdint>
#include <memory>

// The default canvas: an off-screen OpenGL canvas (its own context on an off-screen surface,
// sharing the global context) whose frames go into one back target of the viewport's size
// with depth and stencil. Frames "on the front buffer" are emulated: the back target is first
// copied into a copy target and the next back frame without clear starts from that copy. A
// frame ending with a swap, and every frame drawn on the front, is presented: read into the
// picture the plain back-end paints with QPainter. It keeps the depth convention of a 0 to w
// depth range (projections are stored converted, origin depths are (d + 1) / 2 of OpenGL's),
// one-pixel device lines and points with wide lines and large points built from triangles,
// and no blend modes or logic operations. Colours from the builder are B, G, R, A bytes.
class VS_Canvas3D : public VS_CanvasGLQt {
public:
    // Textures of this canvas: GL textures of the shared context.
    using TextureObj = VS_CanvasTextureObjGL;

    // withPrimary: a canvas of a window, which presents its frames.
    explicit VS_Canvas3D(bool withPrimary = true);
    ~VS_Canvas3D() override;

    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override;
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override;
    void SetColor(CM_ColorRGBA color) override;
    void ResetArrays() override;
    // Line lists and strips wider than one pixel become bands of triangles.
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                    VS_CanvasTextureObj* texture) override;
    // In a frame only, in one colour (the first given, else the single colour): one-pixel
    // points below size 2, octagons of the size across from 2 on.
    void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                    const CM_ColorRGBA* colors) override;
    // Stored converted to the 0 to w depth range; read back as loaded.
    void LoadProjectionMatrix(const VS_Matrix4& matrix) override;
    void LoadModelViewMatrix(const VS_Matrix4& matrix) override;
    void GetProjectionMatrix(VS_Matrix4& out) const override;
    [[nodiscard]] double GetOriginDepth() const override;
    // No effect on this canvas.
    void SetBlendMode(std::int32_t code) override { static_cast<void>(code); }
    void SetLogicOp(std::int32_t code) override { static_cast<void>(code); }
    void SetExtraFlag(bool flag) override { static_cast<void>(flag); }
    // Kept for the wide lines; the device line stays one pixel wide.
    void SetLineWidthRaw(float width) override { m_lineWidth = width; }
    // Kept for DrawPoints; screen points keep size 1.
    void SetPointSize(float size) override { m_pointSize3D = size; }
    void DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) override;

    // Frames drawn into the back target from now on, and no front-buffer emulation; true.
    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    bool AttachDevice(void* device) override;
    // Ignored in a frame; a new width or height rebuilds the back target and drops the copy.
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    // False in a frame, or when no back target can be had (then the warning is shown once).
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override;
    void EndFrame(bool swap) override;
    [[nodiscard]] bool DidSwap() const override { return m_didSwap; }
    // The back target's pixel with alpha 0; (0, 0, 0, 255) without one.
    void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const override;
    void SaveFrontBuffer() override;
    [[nodiscard]] bool RestoreFrontBuffer() override;
    // The last presented picture, top row first; null before the first.
    [[nodiscard]] QImage GetFrontImage() override { return m_presented; }
    // None: the picture is kept as an image only.
    [[nodiscard]] std::uint32_t GetPresentedTexture() const noexcept override { return 0; }
    // Making the context current binds the surface's own framebuffer; inside a frame the back
    // target is bound again.
    bool MakeCurrent() override;

    // ---- Operations of this canvas.
    // In a frame: drawing passes only where the masks in force allow (on) or everywhere.
    bool SetStencilTest(bool on);
    // Turns the bitmap into textured quads of the display object being built.
    void CreateBitmapTextures(const BM_UncompressedBitmap& pixelMap);
    // In a frame only, in the first colour: one-pixel lines below width 2, bands from 2 on.
    void DrawLineList(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors);
    void DrawLineStrip(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors);
    [[nodiscard]] bool LacksArgbTextureFormat() const { return false; }

    // ---- Inspection.
    [[nodiscard]] const VS_RenderTarget3D& GetBackTarget() const noexcept { return m_backTarget; }
    [[nodiscard]] bool HasCopyTarget() const noexcept { return static_cast<bool>(m_copyTarget); }
    [[nodiscard]] bool IsFrontCopyTaken() const noexcept { return m_frontCopyTaken; }
    [[nodiscard]] std::int32_t GetRebuildCount() const noexcept { return m_rebuilds; }
    [[nodiscard]] std::int32_t GetDrawCount() const noexcept { return m_drawCount; }
    // The stored (converted) projection.
    [[nodiscard]] const VS_Matrix4& GetStoredProjection() const noexcept { return m_projection3D; }
    [[nodiscard]] float GetLineWidth() const noexcept { return m_lineWidth; }

    // The framework's set-up: with "Direct3DSoftware" the process is put on the software
    // rasteriser (before any context), then a context is made and a framebuffer with depth and
    // stencil asked for. False when either fails.
    static bool SetUpFramework();

protected:
    std::uint32_t BackFramebuffer() noexcept override { return m_backTarget.GetFramebuffer(); }
    std::uint32_t FrontFramebuffer() noexcept override { return m_backTarget.GetFramebuffer(); }
    bool EnsureImages() override;

private:
    bool RebuildTargets();
    void RebindFrame();
    [[nodiscard]] VS_TargetRect SourceRect() const;
    void SetDeviceColor(CM_ColorRGBA color);
    // Triangles in clip coordinates, drawn with both matrices the identity.
    void DrawClipTriangles(std::uint32_t mode, const std::vector<VS_Vec3>& vertices, CM_ColorRGBA color);
    void DrawWideLines(const VS_Vec3* points, std::int32_t count, bool strip, float width, CM_ColorRGBA color);
    void DrawDeviceLines(const VS_Vec3* points, std::int32_t count, bool strip, CM_ColorRGBA color);
    [[nodiscard]] VS_Matrix4 ClipMatrix() const;

    VS_RenderTarget3D m_backTarget;
    std::unique_ptr<VS_RenderTarget3D> m_copyTarget;
    QImage m_presented;
    VS_Matrix4 m_projection3D;
    mutable double m_cachedOriginDepth;
    const VS_Vec3* m_vertices = nullptr;
    const CM_ColorRGBA* m_colors = nullptr;
    CM_ColorRGBA m_color{0, 0, 0, 255};
    float m_lineWidth = 1.0f;
    float m_pointSize3D = 1.0f;
    std::int32_t m_drawCount = 0;
    std::int32_t m_rebuilds = 0;
    bool m_withPrimary = true;
    bool m_offscreen = false;
    bool m_frontCopyTaken = false;
    bool m_didSwap = false;
    bool m_warned = false;
};
