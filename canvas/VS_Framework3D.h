#pragma once
#include "canvas/VS_Framework.h"

#include <cstdint>

// The framework of the stored renderer type 12. On this platform it has no device of its own:
// it makes blue-first picking canvases, the device-free shaders and, through the canvas maker
// the OpenGL library installs, the default off-screen canvases. At most one exists, made on first use by Instance and deleted at exit.
class VS_Framework3D : public VS_Framework {
public:
    // Runs once for each framework Instance makes: true when the back-end is ready.
    using SetUp = bool (*)();
    // Makes a default canvas, of a window (withWindow) or without one.
    using CanvasMaker = VS_Canvas* (*)(bool withWindow);

    ~VS_Framework3D() override = default;

    // The framework, made and set up on first use. When the set-up fails the half-made
    // framework is deleted and the previous one (null the first time) is returned; the next
    // call tries again from scratch.
    [[nodiscard]] static VS_Framework3D* Instance();
    // Replaces the set-up (null: the platform's, which always succeeds); tests put a failing one in.
    static void SetSetUp(SetUp setUp) noexcept;
    // Installs the maker of the canvases (null: the framework makes none).
    static void SetCanvasMaker(CanvasMaker maker) noexcept;
    // Deletes the framework; the next Instance makes a new one (tests).
    static void DestroyInstance() noexcept;

    // Null without a canvas maker.
    [[nodiscard]] VS_Canvas* CreateCanvas() override;
    [[nodiscard]] VS_Canvas* CreateOffscreenCanvas() override;
    // Blue first, like the Direct3D canvas's pixels.
    [[nodiscard]] VS_Canvas* CreatePickingCanvas(std::int32_t width, std::int32_t height) override;
    void DestroyCanvas(VS_Canvas* canvas) override;

private:
    VS_Framework3D() = default;
    [[nodiscard]] bool Initialize();
};
