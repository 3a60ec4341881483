#pragma once
#include "canvas/VS_Framework.h"

// The framework of the OpenGL renderer: its view canvases are OpenGL canvases; it cannot make
// off-screen canvases. At most one exists, made on first use by Instance and deleted at exit.
class VS_FrameworkGL : public VS_Framework {
public:
    ~VS_FrameworkGL() override = default;

    // The framework, made on first use; never fails.
    [[nodiscard]] static VS_FrameworkGL* Instance();
    // Lets the renderer choice select this framework, every framework make picking canvases,
    // and the framework of type 12 set up and make the default canvases.
    static void Register() noexcept;

    // A new VS_CanvasGLQt.
    [[nodiscard]] VS_Canvas* CreateCanvas() override;
    // Not supported: null.
    [[nodiscard]] VS_Canvas* CreateOffscreenCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas* canvas) override;

private:
    VS_FrameworkGL() = default;
};
