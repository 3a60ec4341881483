#pragma once
#include "render/views/JyxCanvasImplementation.h"

#include <QOpenGLWidget>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QOpenGLContext;
class QOpenGLTextureBlitter;
class QPaintEvent;

// The OpenGL back-end: an OpenGL widget in the global share group, for the OpenGL canvas. The
// canvas draws into its own off-screen frame; the paint shows the canvas's picture, drawn from
// its texture when the widget's context shares with the canvas's, else read back and painted.
class JyxCanvasGL : public QOpenGLWidget, public JyxCanvasImplementation {
    Q_OBJECT

public:
    explicit JyxCanvasGL(QWidget* parent);
    ~JyxCanvasGL() override;

    [[nodiscard]] QWidget* GetWidget() override { return this; }
    void Update() override { QOpenGLWidget::update(); }
    void MakeCurrent() override { makeCurrent(); }
    void Repaint() override { QOpenGLWidget::repaint(); }

    // ---- The start-up probe, run once when the OpenGL renderer is chosen. It reads the
    // driver's vendor and renderer, wants multisampling when "OpenGLFSAA" is on and the
    // vendor is not "ATI Technologies Inc.", puts it into the default surface format, makes
    // the shared context with that format and stores whether it really has sample buffers as
    // the anti-aliasing in effect of this run.
    struct DriverInfo {
        QString vendor;
        QString renderer;
    };
    static void Probe();
    // The same with the driver's strings and the samples a context really gets given.
    static void ProbeWith(const std::function<DriverInfo()>& readDriver,
                          const std::function<int(int requestedSamples)>& effectiveSamples);
    // The vendor and renderer the last probe read.
    [[nodiscard]] static DriverInfo GetProbedDriver();
    // Releases the shared context made by the probe (at shut-down, after the views).
    static void ReleaseShared();

public slots:
    void GetDelegate(QObject** delegate);

protected:
    void paintGL() override;

private:
    // Draws the canvas's presented texture over the widget; false when it cannot be shown so.
    bool ShowCanvasTexture();

    std::unique_ptr<QOpenGLTextureBlitter> m_blitter;  // of the widget's context
    bool m_blitterFailed = false;
};

// The plain back-end, for the default canvas: a widget whose paint activates the view and
// paints the canvas's picture with QPainter.
class JyxCanvasWidget : public QWidget, public JyxCanvasImplementation {
    Q_OBJECT

public:
    explicit JyxCanvasWidget(QWidget* parent);
    ~JyxCanvasWidget() override = default;

    [[nodiscard]] QWidget* GetWidget() override { return this; }

public slots:
    void GetDelegate(QObject** delegate);

protected:
    void paintEvent(QPaintEvent* event) override;
};
