#pragma once
#include "canvas/VS_GradientShader.h"
#include "canvas/VS_TextureShader.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>

class BM_UncompressedBitmap;
class CM_Color;
class VS_Canvas;

// The factory of the canvases of the views, their picking canvases and the shaders colours
// and images register, for one rendering back-end. One framework is current for the process,
// chosen once at start-up by ChooseRenderer; until then a framework without device canvases
// (it makes picking canvases and device-free shaders) is current. Canvases a framework makes
// are the caller's and go back through the same framework's DestroyCanvas. GUI thread only.
class VS_Framework {
public:
    // The stored renderer types that mean something to the choice; any other is OpenGL.
    static constexpr std::int32_t kRendererDirectDraw = 12;
    static constexpr std::int32_t kRendererType15 = 15;

    // Makes a picking canvas of the size; blue first for the back-ends whose pixels are B, G, R, A.
    using PickingCanvasMaker = VS_Canvas* (*)(std::int32_t width, std::int32_t height, bool blueFirst);
    using FrameworkAccessor = VS_Framework* (*)();
    using Probe = void (*)();

    VS_Framework() = default;
    VS_Framework(const VS_Framework&) = delete;
    VS_Framework& operator=(const VS_Framework&) = delete;
    virtual ~VS_Framework() = default;

    // The canvas of a view window; null when this back-end has none.
    [[nodiscard]] virtual VS_Canvas* CreateCanvas() = 0;
    // A canvas without a window; null when the back-end cannot make one.
    [[nodiscard]] virtual VS_Canvas* CreateOffscreenCanvas() = 0;
    // A picking canvas whose pixels are red first (null before a picking canvas maker is installed).
    [[nodiscard]] virtual VS_Canvas* CreatePickingCanvas(std::int32_t width, std::int32_t height);
    // Deletes a canvas this framework made; nothing for null.
    virtual void DestroyCanvas(VS_Canvas* canvas) = 0;
    [[nodiscard]] virtual UT_SharePtr<VS_GradientShader> CreateGradientShader(const CM_Color& color);
    [[nodiscard]] virtual UT_SharePtr<VS_TextureShader> CreateTextureShader(const BM_UncompressedBitmap* pixelMap);

    // The current framework: the one installed, else the process-wide framework without devices.
    [[nodiscard]] static VS_Framework& GetCurrent();
    // Installs a framework that stays its owner's (null goes back to the one without devices).
    static void SetCurrent(VS_Framework* framework) noexcept;

    // ---- The renderer choice, run once by the application after the preferences are loaded
    // and before any view canvas exists: "Type" of group "Renderer" (default: configuration
    // number 13) 12 selects the DirectDraw framework, falling back to OpenGL with a message when
    // it cannot be set up; 15 and every other type select OpenGL.
    static void ChooseRenderer();
    // Stores the two options, obtains the DirectDraw framework and makes it current; true when it exists.
    static bool SelectDirectDraw(bool software, bool noCopyBuffer);
    // Obtains the OpenGL framework and makes it current; always true.
    static bool SelectOpenGL();
    // The renderer of type 15 never sets up: false.
    static bool SelectType15();
    // True when the OpenGL framework was chosen.
    [[nodiscard]] static bool IsOpenGL() noexcept;
    [[nodiscard]] static bool IsDirect3DSoftware() noexcept;
    [[nodiscard]] static bool IsDirect3DNoCopyBuffer() noexcept;

    // The higher libraries install what the choice and the picking canvases need of them: the
    // OpenGL framework's accessor, the OpenGL capability probe (run when OpenGL is chosen) and
    // the maker of picking canvases. Null removes an entry.
    static void SetOpenGLAccessor(FrameworkAccessor accessor) noexcept;
    static void SetOpenGLProbe(Probe probe) noexcept;
    static void SetPickingCanvasMaker(PickingCanvasMaker maker) noexcept;
    [[nodiscard]] static PickingCanvasMaker GetPickingCanvasMaker() noexcept;
    // Forgets the choice: no framework current, OpenGL flag and options off (tests).
    static void ResetChoice() noexcept;
};
