/*
 * Implements the two widgets that show a canvas, and the start-up probe that settles
 * multisampling. The probe reads the driver, writes the default surface format and then creates a
 * shared context to learn what that format really yields. An OpenGL paint first activates the
 * view, then tries to blit the canvas's texture, and falls back to painting the picture with
 * QPainter. The plain widget goes straight to QPainter.
 */
#include "render/views/JyxCanvasBackEnds.h"

#include "platform/PR_Preferences.h"
#include "canvas/opengl/VS_CanvasGLQt.h"
#include "render/views/CCanvasView.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTextureBlitter>
#include <QPainter>
#include <QPointer>
#include <QSurfaceFormat>


namespace {

constexpr const char* kNoMultisamplingVendor = "ATI Technologies Inc.";
constexpr int kSamples = 4;

// Children of the application, so that they never outlive the platform they were made on.
struct SharedGL {
    // Guarded pointers turn null when the application deletes its children, so a later release
    // does not delete them twice.
    QPointer<QOffscreenSurface> surface;
    QPointer<QOpenGLContext> context;
    JyxCanvasGL::DriverInfo driver;
};

// Never destroyed: the release may run from the process's exit list.
SharedGL& Shared() {
    static auto* shared = new SharedGL;
    return *shared;
}

// Uses a throwaway surface and context because glGetString needs a current context; both strings
// stay empty when none can be made.
JyxCanvasGL::DriverInfo ReadDriver() {
    JyxCanvasGL::DriverInfo info;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return info;
    QOpenGLFunctions* gl = context.functions();
    if (const auto* vendor = reinterpret_cast<const char*>(gl->glGetString(GL_VENDOR))) info.vendor = vendor;
    if (const auto* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER))) info.renderer = renderer;
    context.doneCurrent();
    return info;
}

// Makes the shared context with the default format; the samples it really got.
int MakeSharedContext(int /*requestedSamples*/) {
    // Drops the pair of an earlier probe first, as the pointers below are overwritten.
    JyxCanvasGL::ReleaseShared();
    SharedGL& shared = Shared();
    shared.surface = new QOffscreenSurface();
    shared.surface->setParent(QCoreApplication::instance());
    shared.surface->setFormat(QSurfaceFormat::defaultFormat());
    shared.surface->create();
    shared.context = new QOpenGLContext(QCoreApplication::instance());
    shared.context->setFormat(QSurfaceFormat::defaultFormat());
    // Sharing has to be set before create(), which is when it takes effect.
    if (QOpenGLContext::globalShareContext() != nullptr)
        shared.context->setShareContext(QOpenGLContext::globalShareContext());
    // Zero samples makes the probe record anti-aliasing as not in effect.
    if (!shared.context->create()) return 0;
    shared.context->makeCurrent(shared.surface.data());
    const int samples = shared.context->format().samples();
    shared.context->doneCurrent();
    return samples;
}

}  // namespace

// ---- OpenGL back-end.

JyxCanvasGL::JyxCanvasGL(QWidget* parent) : QOpenGLWidget(parent) {}

JyxCanvasGL::~JyxCanvasGL() {
    // The canvas releases its OpenGL objects in its own context; the blitter's program is ours.
    SetDelegate(nullptr);
    // The blitter's OpenGL objects can only be freed with their own context current, and there is
    // nothing to free if it was never created.
    if (m_blitter && m_blitter->isCreated() && context() != nullptr) {
        makeCurrent();
        m_blitter->destroy();
        doneCurrent();
    }
}

void JyxCanvasGL::GetDelegate(QObject** delegate) {
    if (delegate != nullptr) *delegate = JyxCanvasImplementation::GetDelegate();
}

void JyxCanvasGL::paintGL() {
    // The canvas makes its own context current to draw: the widget's comes back for the picture.
    if (!ActivateForPaint([this] { makeCurrent(); })) return;
    // False means the texture could not be shown, and the same picture is then painted from its
    // image.
    if (ShowCanvasTexture()) return;
    QPainter painter(this);
    PaintPicture(painter);
}

bool JyxCanvasGL::ShowCanvasTexture() {
    auto* canvas = dynamic_cast<VS_CanvasGLQt*>(GetCanvas());
    if (canvas == nullptr || m_blitterFailed || context() == nullptr) return false;
    const GLuint texture = canvas->GetPresentedTexture();
    const int width = canvas->GetFrontWidth();
    const int height = canvas->GetFrontHeight();
    // A texture name means something only inside its share group, so without sharing the blit is
    // refused.
    if (texture == 0 || width <= 0 || height <= 0 || canvas->GetContext() == nullptr ||
        !QOpenGLContext::areSharing(context(), canvas->GetContext()))
        return false;
    // Created at the first blit, when the widget's context is current; a failure is remembered so
    // that later paints go directly to the fallback.
    if (!m_blitter) {
        m_blitter = std::make_unique<QOpenGLTextureBlitter>();
        if (!m_blitter->create()) {
            m_blitterFailed = true;
            m_blitter.reset();
            return false;
        }
    }
    // Placed and blended as a painter draws the picture's image: from the top left at the
    // picture's size in widget units, its colours not premultiplied, over what is there.
    const qreal ratio = devicePixelRatioF();
    // Viewport sizes are in device pixels: a 400 by 300 widget at ratio 1.5 gives 600 by 450.
    const QSize device(qRound(this->width() * ratio), qRound(this->height() * ratio));
    const QRectF placed(0.0, 0.0, width * ratio, height * ratio);
    QOpenGLFunctions* gl = context()->functions();
    gl->glViewport(0, 0, device.width(), device.height());
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_STENCIL_TEST);
    gl->glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so an opaque background stays opaque: source alpha
    // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_blitter->bind();
    // OpenGL textures start at the bottom row, hence the origin; otherwise the picture would
    // appear upside down.
    m_blitter->blit(texture, QOpenGLTextureBlitter::targetTransform(placed, QRect(QPoint(0, 0), device)),
                    QOpenGLTextureBlitter::OriginBottomLeft);
    m_blitter->release();
    gl->glDisable(GL_BLEND);
    return true;
}

void JyxCanvasGL::Probe() { ProbeWith(ReadDriver, MakeSharedContext); }

void JyxCanvasGL::ProbeWith(const std::function<DriverInfo()>& readDriver,
                            const std::function<int(int requestedSamples)>& effectiveSamples) {
    const DriverInfo driver = readDriver ? readDriver() : DriverInfo{};
    Shared().driver = driver;
    PR_Preferences& preferences = PR_Preferences::Instance();
    const bool wanted = preferences.IsOpenGLFSAA() && driver.vendor != QLatin1String(kNoMultisamplingVendor);
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSamples(wanted ? kSamples : 0);
    // Must come before the samples are asked for, since the shared context is created from the
    // default format.
    QSurfaceFormat::setDefaultFormat(format);
    const int samples = effectiveSamples ? effectiveSamples(format.samples()) : 0;
    // Both conditions count: 4 samples requested but 0 obtained stores false, and so does a
    // context with samples that were not wanted.
    preferences.SetAntiAliasingInEffect(wanted && samples > 0);
}

JyxCanvasGL::DriverInfo JyxCanvasGL::GetProbedDriver() { return Shared().driver; }

void JyxCanvasGL::ReleaseShared() {
    SharedGL& shared = Shared();
    // Deleting clears the guarded pointers, so calling this again, or before any probe, does
    // nothing.
    delete shared.context.data();
    delete shared.surface.data();
}

// ---- Plain back-end.

JyxCanvasWidget::JyxCanvasWidget(QWidget* parent) : QWidget(parent) {}

void JyxCanvasWidget::GetDelegate(QObject** delegate) {
    if (delegate != nullptr) *delegate = JyxCanvasImplementation::GetDelegate();
}

void JyxCanvasWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFrame(painter);
}
