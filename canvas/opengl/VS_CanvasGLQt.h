#pragma once
#include "canvas/opengl/VS_CanvasGL.h"

#include <QImage>
#include <QPointer>

#include <cstdint>
#include <memory>

class QObject;
class QOffscreenSurface;
class QOpenGLContext;
class QSurfaceFormat;

// The OpenGL canvas of a view: a context of its own (compatibility profile, sharing the
// application's global share context when there is one) on an off-screen surface. A frame
// drawn on the back image becomes the presented picture when it ends with a swap; a frame
// drawn on the front is presented when it ends. Presenting asks the attached widget (any
// QObject with an "update" slot) to repaint; it shows GetFrontImage. Made and deleted by the
// OpenGL framework.
class VS_CanvasGLQt : public VS_CanvasGL {
public:
    VS_CanvasGLQt();
    ~VS_CanvasGLQt() override;

    bool SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) override;
    // The device is the widget as a QObject pointer; true.
    bool AttachDevice(void* device) override;
    bool BeginFrame(bool toBackBuffer, bool clear, bool keepFront) override;
    void EndFrame(bool swap) override;
    [[nodiscard]] bool DidSwap() const override { return m_didSwap; }
    bool MakeCurrent() override;
    // The attached widget; false without one.
    bool GetDevice(QObject*& device) const;
    // The context format of the canvases: compatibility profile, depth 24, stencil 8.
    [[nodiscard]] static QSurfaceFormat CanvasFormat();

    // The presented picture, top row first; a null image before the first frame.
    [[nodiscard]] virtual QImage GetFrontImage();
    // The presented picture as a texture of the canvas context's share group (rows bottom
    // first, GetFrontWidth x GetFrontHeight), finished when the frame was presented; 0 when
    // the picture is kept another way.
    [[nodiscard]] virtual std::uint32_t GetPresentedTexture() const noexcept { return GetFrontTexture(); }
    // The canvas's own context; null before the first MakeCurrent.
    [[nodiscard]] QOpenGLContext* GetContext() const noexcept { return m_context.get(); }
    [[nodiscard]] std::int32_t GetPresentCount() const noexcept { return m_presents; }

protected:
    [[nodiscard]] bool IsContextCurrent() const override;

    // Asks the attached widget to repaint.
    void Present();

private:

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    QPointer<QObject> m_widget;
    QImage m_front;  // the last picture read back, read into again while no one else holds it
    bool m_didSwap = false;
    bool m_frontMode = false;
    bool m_contextFailed = false;
    std::int32_t m_presents = 0;
};
