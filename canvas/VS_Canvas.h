#pragma once
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_CanvasObjBuilder.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <functional>
#include <vector>

class VS_ColorTransform;
class VS_RenderContext;
class VS_Shader;

// The one abstract drawing target: renderers, tools, overlays and display objects draw only
// through it, with the primitive builder it derives from. It adds the device operations
// (virtual operations 42 to 63) to the builder's 42 and gives what the base itself does with
// each: most draw nothing; the clip brackets, screen-aligned points, texture fills and object
// masks are built here from the other operations. It keeps the stencil mask stack, from which
// every canvas with a stencil takes its write, reference and compare bits, and the flags the
// query operations return. Not owned by the rendering contexts that draw on it.
class VS_Canvas : public VS_CanvasObjBuilder {
public:
    // Kinds of the mask stack's levels.
    static constexpr std::int32_t kMaskDefineShown = 1;  // being defined, drawing shown
    static constexpr std::int32_t kMaskDefineOnly = 2;   // being defined, colour writes off
    static constexpr std::int32_t kMaskActive = 3;       // drawing passes where marked

    // Blend mode codes.
    static constexpr std::int32_t kBlendOver = 0;
    static constexpr std::int32_t kBlendReplaceAlpha = 1;
    static constexpr std::int32_t kBlendByDestinationAlpha = 2;
    static constexpr std::int32_t kBlendMultiplyAlpha = 3;

    // Logic operation codes (1, copy, switches them off; above 15 switches them on).
    static constexpr std::int32_t kLogicCopy = 1;
    static constexpr std::int32_t kLogicXor = 12;

    VS_Canvas() = default;
    ~VS_Canvas() override = default;

    // ---- Operations 1 to 41 of the builder, with the base behaviour.
    [[nodiscard]] bool UsesObjectPath() const override { return false; }
    void SetDepthTest(bool depthTest, bool depthFuncEnabled) override;
    // Only while recording: the shader registered under the key draws the box on replay.
    void RecordShaderDraw(std::int32_t key, const VS_Vec3& min, const VS_Vec3& max) override;
    void DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) override;
    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override;
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override;
    void SetColor(CM_ColorRGBA color) override;
    void ResetArrays() override {}
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                    VS_CanvasTextureObj* texture) override;
    void DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) override;
    // Several untextured array draws of one type with the arrays and colour last set: the
    // draws from firsts[i] of counts[i] vertices, in order. Here one DrawArrays each.
    virtual void DrawArraysMulti(std::int32_t type, const std::int32_t* counts, const std::int32_t* firsts,
                                 std::int32_t n);
    // Whether a replay may join draws for this canvas: consecutive draws of one type and
    // colour handed over at once (DrawArraysMulti, or one DrawElements for indexed triangles
    // whose indices follow each other), across the group records between them. Only for a
    // canvas whose groups test visibility and nothing else.
    [[nodiscard]] virtual bool JoinsDraws() const { return false; }
    // Square points of the point size in pixels, each an outer square in the first of its two
    // colours with an inner one (a pixel smaller on every side) in the second; points at
    // infinity or outside the depth range are skipped and take no colours.
    void DrawScreenPoints(std::int32_t count, const VS_Vec3* points, const CM_ColorRGBA* colors) override;
    void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                    const CM_ColorRGBA* colors) override;
    void SetDepthFunc(std::int32_t code) override;
    void SetBlendMode(std::int32_t code) override;
    void SetAntialiasing(bool on) override { m_antialiasing = on; }
    void SetBlendingEnabled(bool on) override { m_blending = on; }
    void SetExtraFlag(bool flag) override;
    void SetLineWidthRaw(float width) override;
    void SetPointSize(float size) override { m_pointSize = size; }
    void GetProjectionMatrix(VS_Matrix4& out) const override;
    void GetModelViewMatrix(VS_Matrix4& out) const override;
    [[nodiscard]] bool IsDepthTestEnabled() const override { return false; }
    [[nodiscard]] bool IsDepthFuncEnabled() const override { return false; }
    [[nodiscard]] bool IsAntialiasingEnabled() const override { return m_antialiasing; }
    [[nodiscard]] bool IsBlendingEnabled() const override { return m_blending; }
    [[nodiscard]] std::int32_t GetDepthFunc() const override { return kDepthNever; }
    // Clip brackets: BeginClip saves the render state and opens a mask level without bounds;
    // what is drawn up to EndClipDefinition defines the clip; EndClip removes the level and
    // restores the state.
    void BeginClip(bool maskOnly) override;
    // A clip whose drawing stays inside the box (model coordinates of the current matrices):
    // a canvas may prepare its mask there only. Here BeginClip.
    virtual void BeginClipWithin(bool maskOnly, const VS_Vec3& min, const VS_Vec3& max);
    void EndClipDefinition() override;
    void EndClip() override;
    // Texture fill: with a key and flag 0x10, BeginTextureFill opens a mask-only level bounded
    // by the key's registered shader; the caller draws the fill shape; DrawTextureFill lets the
    // shader paint through the mask and closes it. Otherwise only the colour is kept.
    void BeginTextureFill(VS_ColorTransform* transform, std::int32_t flags, std::int32_t key,
                          const CM_ColorRGBA* color, const VS_Vec3& min, const VS_Vec3& max,
                          const VS_Matrix4& matrix) override;
    void DrawTextureFill(VS_ColorTransform* transform, std::int32_t flags, VS_RenderContext* context) override;
    void ExtraHook1() override {}
    void ExtraHook2() override {}
    void ExtraHook3() override {}
    void ExtraHook4() override {}
    void ExtraHook5() override {}
    void ExtraHook6(const CM_ColorRGBA& color) override { static_cast<void>(color); }
    void ExtraHook7(const CM_ColorRGBA& color) override { static_cast<void>(color); }
    void ExtraHook8(const VS_Vec3& a, const VS_Vec3& b) override {
        static_cast<void>(a);
        static_cast<void>(b);
    }

    // ---- Operations 42 to 63.
    virtual bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
    virtual bool AttachDevice(void* device);
    virtual void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    virtual void GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const;
    virtual bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront);
    virtual void EndFrame(bool swap);
    virtual void SetBackgroundColor(CM_ColorRGBA color);
    virtual void GetBackgroundColor(CM_ColorRGBA& out) const { out = CM_ColorRGBA(0, 0, 0, 255); }
    virtual void SetSmoothShading(bool on);
    // Normalised depth of the model origin after projection; layers outside -1..1 are skipped.
    [[nodiscard]] virtual double GetOriginDepth() const = 0;
    virtual void SetAntialiasingRecordable(bool on);
    virtual void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const;
    virtual void ClearDepth() {}
    [[nodiscard]] virtual bool DidSwap() const { return false; }
    // Stencil masks. BeginMask opens a level (mask only: colour writes off while it is
    // defined) whose pixels are cleared inside the bounds the shader gives, or everywhere
    // without one; EndMaskDefinition makes the newest level active; PopMask removes it. The
    // base keeps the stack; a canvas with a stencil calls the base first.
    virtual void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin,
                           const VS_Vec3& boundsMax);
    virtual void EndMaskDefinition();
    virtual void PopMask();
    // The object mask: each pixel drawn once, by the front-most layer. The extra arguments
    // are accepted and unused.
    virtual void BeginObjectMask(VS_RenderContext& context, std::int32_t unused);
    virtual void EndObjectMask(VS_RenderContext& context, std::int32_t unused1, std::int32_t unused2);
    virtual void SaveFrontBuffer() {}
    [[nodiscard]] virtual bool RestoreFrontBuffer() { return false; }
    virtual void SetLogicOp(std::int32_t code);
    // Shows the display object from a picture the canvas keeps of it, when the canvas keeps
    // such pictures and this one can show it as its replay would; the canvas may call the
    // replay to make the picture. False (here always): the caller replays the object.
    virtual bool DrawObjectImage(VS_CanvasObj& object, VS_ColorTransform* transform, std::int32_t mask,
                                 const std::function<void()>& replay);

    // ---- Non-virtual operations.
    void GetViewportSize(std::int32_t& width, std::int32_t& height) const;
    // Stencil bits of the mask stack: level n owns bit 1 << (n - 1).
    [[nodiscard]] std::uint32_t GetMaskWriteBits() const noexcept;
    [[nodiscard]] std::uint32_t GetMaskReferenceBits() const noexcept;
    [[nodiscard]] std::uint32_t GetMaskCompareBits() const noexcept;
    [[nodiscard]] const std::vector<std::int32_t>& GetMaskStack() const noexcept { return m_masks; }
    [[nodiscard]] std::int32_t GetNewestMaskKind() const noexcept { return m_masks.empty() ? 0 : m_masks.back(); }
    // Recolours a display object for this canvas (red and blue exchanged on a blue-first one).
    bool RecolorObject(VS_CanvasObj& object, std::vector<VS_KeyColor> list);
    // Logic operations: a code of 1 switches them off, a code above 15 on keeping the
    // operation; any other code selects the operation and switches them on. Canvases that
    // apply logic operations call it from SetLogicOp.
    static void ApplyLogicOpCode(std::int32_t code, bool& enabled, std::int32_t& operation) noexcept;

    [[nodiscard]] float GetPointSize() const noexcept { return m_pointSize; }
    [[nodiscard]] std::int32_t GetFrameCounter() const noexcept { return m_frames; }
    [[nodiscard]] bool IsAttached() const noexcept { return m_attached; }
    [[nodiscard]] bool CopiesFrontBuffer() const noexcept { return m_frontBufferCopy; }
    // The texture-fill state.
    [[nodiscard]] std::int32_t GetTextureFillKey() const noexcept { return m_fillKey; }
    // Set only by the picking canvas: clip groups then keep their depth.
    [[nodiscard]] bool IsPickingCanvas() const noexcept { return m_pickingCanvas; }
    [[nodiscard]] CM_ColorRGBA GetFillColor() const noexcept { return m_fillColor; }
    // A number no other canvas of this run has had: what caches of recorded objects key on,
    // since a new canvas may take the address of one gone before it.
    [[nodiscard]] std::uint64_t GetSerial() const noexcept { return m_serial; }

protected:
    // The colour of the primitive being filled, kept in the texture-fill state.
    void SetFillColor(CM_ColorRGBA color) noexcept { m_fillColor = color; }

    void* m_device = nullptr;
    float m_pointSize = 1.0f;
    std::int32_t m_frames = 0;
    bool m_antialiasing = false;
    bool m_blending = true;
    bool m_attached = false;
    bool m_frontBufferCopy = false;
    std::int32_t m_maskLevels = 0;
    bool m_pickingCanvas = false;

private:
    static std::uint64_t NextSerial() noexcept;

    std::uint64_t m_serial = NextSerial();
    std::vector<std::int32_t> m_masks;
    std::int32_t m_fillKey = 0;
    CM_ColorRGBA m_fillColor;
    VS_Vec3 m_fillMin;
    VS_Vec3 m_fillMax;
    VS_Matrix4 m_fillMatrix;
};
