#pragma once
#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasTextureObj.h"
#include "canvas/VS_Matrix4.h"

#include "platform/CM_ColorRGBA.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class QOpenGLFunctions_3_0;
struct VS_BitmapTextureTile;

// The OpenGL canvas: every operation of the canvas maps to fixed-function OpenGL state, drawn
// in immediate mode from client-side arrays; clip and fill masks use the stencil buffer, one
// bit per level. It draws into two framebuffer objects of its own (colour, depth 24, stencil
// 8): the back image, where frames normally go, and the front image, the last presented
// picture. "GL_BACK" and "GL_FRONT" below name those two. State set outside a frame is kept
// and applied by the next BeginFrame. The context and its making current belong to the
// derived canvas. GUI thread only; one context is current at a time.
class VS_CanvasGL : public VS_Canvas {
public:
    VS_CanvasGL();
    ~VS_CanvasGL() override;

    // ---- Operations of the canvas.
    void SetDepthTest(bool depthTest, bool depthFuncEnabled) override;
    void SetVertexColorArrays(const VS_Vec3* vertices, const CM_ColorRGBA* colors) override;
    void SetVertexArrayColor(const VS_Vec3* vertices, std::int32_t count, CM_ColorRGBA color) override;
    void SetColor(CM_ColorRGBA color) override;
    void ResetArrays() override;
    void DrawArrays(std::int32_t type, std::int32_t count, std::int32_t first, const VS_TexCoord* texCoords,
                    VS_CanvasTextureObj* texture) override;
    void DrawElements(std::int32_t type, std::int32_t count, const std::int32_t* indices) override;
    // One draw call for the driver: triangle fans, strips and lists as one indexed list,
    // other types through glMultiDrawArrays.
    void DrawArraysMulti(std::int32_t type, const std::int32_t* counts, const std::int32_t* firsts,
                         std::int32_t n) override;
    [[nodiscard]] bool JoinsDraws() const override { return true; }
    // The mask's bit is cleared in the box's window rectangle only: a full clear of a packed
    // depth and stencil image for every clipped drawing is most of a frame on a software
    // rasteriser.
    void BeginClipWithin(bool maskOnly, const VS_Vec3& min, const VS_Vec3& max) override;
    void DrawPoints(std::int32_t count, std::int32_t colorCount, const VS_Vec3* points,
                    const CM_ColorRGBA* colors) override;
    void LoadProjectionMatrix(const VS_Matrix4& matrix) override;
    void LoadModelViewMatrix(const VS_Matrix4& matrix) override;
    void SetDepthFunc(std::int32_t code) override;
    void SetBlendMode(std::int32_t code) override;
    void SetAntialiasing(bool on) override;
    void SetBlendingEnabled(bool on) override;
    void SetLineWidthRaw(float width) override;
    void SetPointSize(float size) override;
    void GetProjectionMatrix(VS_Matrix4& out) const override { out = m_projection; }
    void GetModelViewMatrix(VS_Matrix4& out) const override { out = m_modelView; }
    [[nodiscard]] bool IsDepthTestEnabled() const override { return m_depthTest; }
    [[nodiscard]] bool IsDepthFuncEnabled() const override { return m_depthFuncEnabled; }
    [[nodiscard]] std::int32_t GetDepthFunc() const override;

    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    // Any change of the values drops the saved front copy.
    void SetViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void GetViewport(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height) const override;
    // False, changing nothing, when the context cannot be made current or a frame is open.
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override;
    void EndFrame(bool swap) override;
    void SetBackgroundColor(CM_ColorRGBA color) override { m_background = color; }
    void GetBackgroundColor(CM_ColorRGBA& out) const override { out = m_background; }
    void SetSmoothShading(bool on) override;
    [[nodiscard]] double GetOriginDepth() const override;
    // The pixel of the read image (GL_BACK after BeginFrame, GL_FRONT after SaveFrontBuffer)
    // at (x, y) from the bottom left, each channel times 255 truncated.
    void ReadPixel(CM_ColorRGBA& out, std::int32_t x, std::int32_t y) const override;
    void ClearDepth() override;
    void BeginMask(bool maskOnly, const VS_Shader* bounds, const VS_Vec3& boundsMin,
                   const VS_Vec3& boundsMax) override;
    void EndMaskDefinition() override;
    void PopMask() override;
    // Keeps a copy of the front image (rows of width x 3 bytes rounded up to 4, R, G, B,
    // bottom row first) until the viewport changes.
    void SaveFrontBuffer() override;
    // Draws the saved copy into the back image; false without one.
    [[nodiscard]] bool RestoreFrontBuffer() override;
    void SetLogicOp(std::int32_t code) override;
    // Turns the bitmap into textured quads of the display object being built (grey maps as
    // alpha, RGB and RGBA maps as they are, BGR and BGRA converted); other maps give nothing.
    void DrawBitmap(const BM_UncompressedBitmap& pixelMap, float textureReductionRatio) override;

    // Makes the canvas's context current; true when it then is. Records the canvas as the
    // one whose context was made current last.
    virtual bool MakeCurrent() = 0;

    // ---- Pictures of moving objects. While they are switched on (during playback), a display
    // object drawing nothing but plain triangles in opaque colours, in one plane facing the
    // view, with no mask, logic operation, blend mode or colour change in force, is drawn
    // once into a picture of its own and then shown from it, moved by whole pixels, for as
    // long as only its place on the screen changes (a peg carrying an element). Its edges may
    // then stand up to half a pixel from where a new drawing would put them. A picture not
    // shown in a frame is dropped at the next; switched off, all are dropped there.
    static void SetObjectImagesEnabled(bool on) noexcept;
    [[nodiscard]] static bool AreObjectImagesEnabled() noexcept;
    bool DrawObjectImage(VS_CanvasObj& object, VS_ColorTransform* transform, std::int32_t mask,
                         const std::function<void()>& replay) override;
    [[nodiscard]] std::size_t GetObjectImageCount() const noexcept { return m_objectImages.size(); }
    // How many pictures were drawn (made or made again).
    [[nodiscard]] std::int32_t GetObjectImagesMade() const noexcept { return m_objectImagesMade; }

    // ---- Texture uploads of the bitmap textures: Begin makes and binds a new texture name,
    // End binds none and hands the name to a new texture object (null when none was begun).
    bool BeginTextureUpload();
    [[nodiscard]] VS_CanvasTextureRef EndTextureUpload();
    // A texture of the tile's pixels (alpha, RGB or RGBA by its bytes per pixel); null when no
    // texture name can be had.
    [[nodiscard]] VS_CanvasTextureRef CreateTextureGL(const VS_BitmapTextureTile& tile);
    // Adds the tile's quad, textured, to the primitives being built.
    void AddBitmapQuad(const VS_BitmapTextureTile& tile, const VS_CanvasTextureRef& texture);

    // ---- Inspection.
    [[nodiscard]] bool IsInFrame() const noexcept { return m_inFrame; }
    [[nodiscard]] bool HasSavedFront() const noexcept { return !m_savedFront.empty(); }
    // The front image's colour texture (a texture of the canvas context's share group, rows
    // bottom first) and its size; 0 before the first frame.
    [[nodiscard]] std::uint32_t GetFrontTexture() const noexcept { return m_images[1 - m_backIndex].color; }
    [[nodiscard]] std::int32_t GetFrontWidth() const noexcept { return m_images[1 - m_backIndex].width; }
    [[nodiscard]] std::int32_t GetFrontHeight() const noexcept { return m_images[1 - m_backIndex].height; }
    // The image drawing goes to: GL_BACK, GL_FRONT or GL_NONE (colour output suppressed).
    [[nodiscard]] std::uint32_t GetDrawBuffer() const noexcept { return m_drawBuffer; }
    [[nodiscard]] std::int32_t GetBlendMode() const noexcept { return m_blendMode; }
    // The canvas whose context was made current last; cleared by EndFrame.
    [[nodiscard]] static VS_CanvasGL* GetCurrentCanvas() noexcept;
    // The stencil probe, run once per process on the first frame with a non-empty viewport:
    // whether this driver writes the stencil while the draw buffer is GL_NONE.
    [[nodiscard]] static std::int32_t GetStencilProbeCount() noexcept;
    [[nodiscard]] static bool StencilNeedsColorMask() noexcept;
    // Overrides the probe's finding (a driver that needs the colour mask; tests).
    static void SetStencilNeedsColorMask(bool needs) noexcept;

    // Canvas codes to GL values; 0 for a code outside the tables.
    [[nodiscard]] static std::uint32_t DepthFuncToGL(std::int32_t code) noexcept;
    [[nodiscard]] static std::int32_t DepthFuncFromGL(std::uint32_t func) noexcept;
    [[nodiscard]] static std::uint32_t LogicOpToGL(std::int32_t code) noexcept;
    [[nodiscard]] static std::uint32_t PrimitiveToGL(std::int32_t code) noexcept;
    // A channel read back as a float, as a byte: times 255, truncated.
    [[nodiscard]] static std::uint8_t ChannelToByte(float value) noexcept;

protected:
    // Whether this canvas's context is current now.
    [[nodiscard]] virtual bool IsContextCurrent() const = 0;
    // Makes the canvas current when another one was made current last; true when it is.
    bool EnsureCurrent();
    // Exchanges the back and the front image.
    void SwapImages() noexcept;
    // Frees the framebuffers; the context must be current.
    void ReleaseImages() noexcept;
    // Frees the pictures of moving objects; the context must be current.
    void ReleaseObjectImages() noexcept;
    // Reads the front image as 8-bit RGBA rows, bottom row first, into GetFrontWidth() x
    // GetFrontHeight() x 4 bytes at pixels; false (nothing read) without a front image.
    bool ReadFrontPixelsInto(std::uint8_t* pixels);
    void SetCurrentCanvas(VS_CanvasGL* canvas) noexcept;
    // The framebuffers behind GL_BACK and GL_FRONT, made (or found) by EnsureImages with the
    // context current; a canvas with targets of its own replaces all three.
    [[nodiscard]] virtual std::uint32_t BackFramebuffer() noexcept;
    [[nodiscard]] virtual std::uint32_t FrontFramebuffer() noexcept;
    virtual bool EnsureImages();
    // Keeps the projection and model-view matrices and makes both the identity, for drawing in
    // the viewport's normalised device coordinates; PopMatrices gives both back and leaves the
    // model-view matrix current. The context must be current.
    void PushIdentityMatrices();
    void PopMatrices();
    // Vertex and single colours are B, G, R, A bytes (blue-first canvases).
    [[nodiscard]] bool ColorsBlueFirst() const noexcept { return IsBlueFirst(); }

    QOpenGLFunctions_3_0* m_gl = nullptr;  // of the context, set by the derived canvas
    bool m_inFrame = false;

private:
    struct Image {
        std::uint32_t framebuffer = 0;
        std::uint32_t color = 0;  // a texture
        std::uint32_t depthStencil = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    bool MakeTextureTarget(std::uint32_t binding, std::uint32_t& texture, std::uint32_t& depthStencil,
                           std::uint32_t& framebuffer, std::int32_t width, std::int32_t height);
    [[nodiscard]] Image& Back() noexcept { return m_images[m_backIndex]; }
    [[nodiscard]] Image& Front() noexcept { return m_images[1 - m_backIndex]; }
    void SelectDrawBuffer(std::uint32_t buffer);
    void SelectReadBuffer(std::uint32_t buffer);
    void BindReadImage();
    // Counts a draw's vertices and, once a frame has queued many, has the driver start on them.
    void QueueVertices(std::size_t count);
    void RunStencilProbe();
    void SuppressColorOutput();
    void RestoreColorOutput();
    void ApplyMaskState();
    void ApplyBlendMode();
    void ApplyLogicOp();
    void BindArrays();
    // An opaque single colour under the usual blend gives that colour itself: such a draw goes
    // with blending off, which spares a software rasteriser reading the picture under every
    // fragment. True when blending was turned off (EndOpaqueDraw turns it on again).
    bool BeginOpaqueDraw(bool textured);
    void EndOpaqueDraw(bool turnedOff);

    // A picture of a display object, made for one mapping of its plane onto the window less
    // the translation, placed at its origin (the window pixel of its texel (0, 0)) when its
    // anchor (the window point of the object's origin) was where it was made.
    struct ObjectImage {
        std::uint64_t serial = 0;
        std::uint32_t revision = 0;
        bool drawable = false;  // what the object draws can be kept in a picture
        VS_Vec3 min{};          // the box of the object's vertices (min.z == max.z)
        VS_Vec3 max{};
        std::int32_t mask = 0;
        std::array<float, 6> mapping{};  // window pixels per unit (2 x 2), viewport size
        std::uint32_t framebuffer = 0;
        std::uint32_t texture = 0;
        std::uint32_t depthStencil = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t originX = 0;
        std::int32_t originY = 0;
        double anchorX = 0.0;
        double anchorY = 0.0;
        std::int32_t lastFrame = 0;
    };
    // Draws the object into its picture for the mapping and anchor given; false (nothing
    // changed) when the picture would be too large.
    bool MakeObjectImage(ObjectImage& image, const std::array<float, 6>& mapping, double anchorX, double anchorY,
                         const std::function<void()>& replay);
    void FreeObjectImage(ObjectImage& image) noexcept;
    // At the start of a frame: drops the pictures the last frame did not show (all of them
    // while the pictures are off).
    void DropUnusedObjectImages();

    std::unordered_map<const VS_CanvasObj*, ObjectImage> m_objectImages;
    // The framebuffer of the picture being drawn, which stands for both images meanwhile; 0.
    std::uint32_t m_pictureFramebuffer = 0;
    std::int32_t m_objectImagesMade = 0;
    std::vector<std::uint8_t> m_savedFront;
    VS_Matrix4 m_projection;
    VS_Matrix4 m_modelView;
    CM_ColorRGBA m_background{0, 0, 0, 0};
    mutable double m_cachedOriginDepth;
    bool m_depthTest = false;
    bool m_depthFuncEnabled = true;
    std::int32_t m_viewportX = 0;
    std::int32_t m_viewportY = 0;
    std::int32_t m_viewportWidth = 0;
    std::int32_t m_viewportHeight = 0;
    std::uint32_t m_uploadTexture = 0;
    const VS_Vec3* m_vertexArray = nullptr;
    const CM_ColorRGBA* m_colorArray = nullptr;
    CM_ColorRGBA m_arrayColor{0, 0, 0, 255};
    std::vector<std::uint32_t> m_joinedIndices;  // scratch of DrawArraysMulti
    // Vertices handed to the driver in the open frame since it was last flushed.
    std::size_t m_queuedVertices = 0;
    // The window rectangle (x, y, width, height) the next mask clears its bit in, when set.
    bool m_clearWithin = false;
    std::array<std::int32_t, 4> m_clearRect{};
    mutable std::int32_t m_depthFunc = kDepthLess;
    std::int32_t m_blendMode = kBlendOver;
    bool m_logicEnabled = false;
    std::int32_t m_logicOp = kLogicCopy;
    float m_lineWidth = 1.0f;
    bool m_smoothShading = true;
    std::array<Image, 2> m_images{};
    std::size_t m_backIndex = 0;
    std::uint32_t m_frameBuffer = 0;  // GL_BACK or GL_FRONT: the image of the open frame
    std::uint32_t m_drawBuffer = 0;
    std::uint32_t m_readBuffer = 0;
};

// A texture of the OpenGL canvases: one GL texture name, deleted with the object while a
// context of the share group is current.
class VS_CanvasTextureObjGL : public VS_CanvasTextureObj {
public:
    explicit VS_CanvasTextureObjGL(std::uint32_t name) noexcept : m_name(name) {}
    ~VS_CanvasTextureObjGL() override;

    void Bind() const override;
    // (red + green + blue + alpha bits) x width x height / 8 of level 0.
    [[nodiscard]] std::int64_t GetMemorySize() const override;
    [[nodiscard]] std::uint32_t GetName() const noexcept { return m_name; }

private:
    std::uint32_t m_name = 0;
};

// The largest texture side: GL_MAX_TEXTURE_SIZE (asked once per process, with a context
// current), at most 256 while the preference "conservativeTextureManagement" is on.
[[nodiscard]] std::int32_t VS_MaxTextureSizeGL();
// The texture side for n pixels: 0 for 0, else the smallest power of two not below n, at
// most the largest side.
[[nodiscard]] std::int32_t VS_TextureSizeGL(std::int32_t n);
