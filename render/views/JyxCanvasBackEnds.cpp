#include "render/views/JyxCanvasBackEnds.h"

#include "platform/PR_Preferences.h"
#include "render/views/CCanvasView.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPointer>
#include <QSurfaceFormat>


namespace {

constexpr const char* kNoMultisamplingVendor = "ATI Technologies Inc.";
constexpr int kSamples = 4;

// Children of the application, so that they never outlive the platform they were made on.
struct SharedGL {
    QPointer<QOffscreenSurface> surface;
    QPointer<QOpenGLContext> context;
    JyxCanvasGL::DriverInfo driver;
};

// Never destroyed: the release may run from the process's exit list.
SharedGL& Shared() {
    static auto* shared = new SharedGL;
    return *shared;
}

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
    JyxCanvasGL::ReleaseShared();
    SharedGL& shared = Shared();
    shared.surface = new QOffscreenSurface();
    shared.surface->setParent(QCoreApplication::instance());
    shared.surface->setFormat(QSurfaceFormat::defaultFormat());
    shared.surface->create();
    shared.context = new QOpenGLContext(QCoreApplication::instance());
    shared.context->setFormat(QSurfaceFormat::defaultFormat());
    if (QOpenGLContext::globalShareContext() != nullptr)
        shared.context->setShareContext(QOpenGLContext::globalShareContext());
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
    // The canvas releases its OpenGL objects in its own context; nothing of ours is shared.
    SetDelegate(nullptr);
}

void JyxCanvasGL::GetDelegate(QObject** delegate) {
    if (delegate != nullptr) *delegate = JyxCanvasImplementation::GetDelegate();
}

void JyxCanvasGL::paintGL() {
    QPainter painter(this);
    // The canvas makes its own context current to draw: the widget's comes back for the picture.
    PaintFrame(painter, [this] { makeCurrent(); });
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
    QSurfaceFormat::setDefaultFormat(format);
    const int samples = effectiveSamples ? effectiveSamples(format.samples()) : 0;
    preferences.SetAntiAliasingInEffect(wanted && samples > 0);
}

JyxCanvasGL::DriverInfo JyxCanvasGL::GetProbedDriver() { return Shared().driver; }

void JyxCanvasGL::ReleaseShared() {
    SharedGL& shared = Shared();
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
