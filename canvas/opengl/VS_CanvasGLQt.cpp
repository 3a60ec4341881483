#include "canvas/opengl/VS_CanvasGLQt.h"

#include <QMetaObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_0>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

#include <algorithm>
#include <cstddef>

namespace {

// The fixed-function pipeline with framebuffer objects needs a 3.0 or later context in the
// compatibility profile. Asking for 2.1 gets the driver's newest compatibility version; asking
// for 3.0 itself gets a core context from Mesa, without the fixed-function calls.
constexpr int kMajorVersion = 2;
constexpr int kMinorVersion = 1;
constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

}  // namespace

QSurfaceFormat VS_CanvasGLQt::CanvasFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(kMajorVersion, kMinorVersion);
    format.setDepthBufferSize(kDepthBits);
    format.setStencilBufferSize(kStencilBits);
    return format;
}

VS_CanvasGLQt::VS_CanvasGLQt() = default;

VS_CanvasGLQt::~VS_CanvasGLQt() {
    if (m_context && m_surface && m_context->makeCurrent(m_surface.get())) {
        ReleaseObjectImages();
        ReleaseImages();
        m_context->doneCurrent();
    }
    m_gl = nullptr;
    if (GetCurrentCanvas() == this) SetCurrentCanvas(nullptr);
}

bool VS_CanvasGLQt::SetSize(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel) {
    static_cast<void>(width);
    static_cast<void>(height);
    static_cast<void>(bitsPerPixel);
    return false;
}

bool VS_CanvasGLQt::AttachDevice(void* device) {
    m_widget = static_cast<QObject*>(device);
    m_device = device;
    m_attached = true;
    return true;
}

bool VS_CanvasGLQt::GetDevice(QObject*& device) const {
    if (m_widget.isNull()) return false;
    device = m_widget.data();
    return true;
}

bool VS_CanvasGLQt::MakeCurrent() {
    SetCurrentCanvas(this);
    if (m_contextFailed) return false;
    if (!m_context) {
        const QSurfaceFormat format = CanvasFormat();
        m_surface = std::make_unique<QOffscreenSurface>();
        m_surface->setFormat(format);
        m_surface->create();
        m_context = std::make_unique<QOpenGLContext>();
        m_context->setFormat(format);
        m_context->setShareContext(QOpenGLContext::globalShareContext());
        if (!m_surface->isValid() || !m_context->create()) {
            m_contextFailed = true;
            return false;
        }
    }
    if (!m_context->makeCurrent(m_surface.get())) return false;
    if (m_gl == nullptr) {
        m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_0>(m_context.get());
        if (m_gl == nullptr || !m_gl->initializeOpenGLFunctions()) {
            m_gl = nullptr;
            m_contextFailed = true;
            return false;
        }
    }
    return QOpenGLContext::currentContext() == m_context.get();
}

bool VS_CanvasGLQt::IsContextCurrent() const {
    return m_context && QOpenGLContext::currentContext() == m_context.get();
}

bool VS_CanvasGLQt::BeginFrame(bool toBackBuffer, bool clear, bool keepFront) {
    if (m_inFrame) return false;
    m_frontMode = !toBackBuffer;
    return VS_CanvasGL::BeginFrame(toBackBuffer, clear, keepFront);
}

void VS_CanvasGLQt::EndFrame(bool swap) {
    if (!m_inFrame) return;
    m_inFrame = false;
    m_didSwap = swap || m_frontMode;
    if (EnsureCurrent()) {
        // A presented picture may be drawn from another context of the share group next:
        // it must be complete in the texture, not only queued.
        if (m_didSwap)
            m_gl->glFinish();
        else
            m_gl->glFlush();
        if (swap && !m_frontMode) SwapImages();
    }
    if (m_didSwap) Present();
    SetCurrentCanvas(nullptr);
}

void VS_CanvasGLQt::Present() {
    ++m_presents;
    if (!m_widget.isNull()) QMetaObject::invokeMethod(m_widget.data(), "update", Qt::DirectConnection);
}

QImage VS_CanvasGLQt::GetFrontImage() {
    const std::int32_t width = GetFrontWidth();
    const std::int32_t height = GetFrontHeight();
    if (width <= 0 || height <= 0) return {};
    // A new picture of this size each time costs the kernel a page fault for every 4 KB of it.
    QImage image = std::move(m_front);
    if (image.width() != width || image.height() != height || !image.isDetached())
        image = QImage(width, height, QImage::Format_RGBA8888);
    if (!ReadFrontPixelsInto(image.bits())) return {};
    // Upright in place: the rows come bottom first.
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.scanLine(top), image.scanLine(top) + rowBytes, image.scanLine(bottom));
    m_front = image;
    return image;
}
