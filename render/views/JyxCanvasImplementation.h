#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class CCanvasView;
class CCanvasViewInterface;
class JyxCanvasImplementation;
class QPainter;
class VS_Canvas;

// The object a back-end's canvas presents through (the canvas calls its "update" slot when a
// frame has reached the picture). A present outside the back-end's paint asks for a paint
// that shows the picture without drawing the view again; one inside the paint is the
// paint's own.
class JyxCanvasPresenter : public QObject {
    Q_OBJECT

public:
    explicit JyxCanvasPresenter(JyxCanvasImplementation& backEnd) : m_backEnd(backEnd) {}

public slots:
    void update();

private:
    JyxCanvasImplementation& m_backEnd;
};

// The widget a canvas view is drawn in. A back-end does not draw by itself: each paint asks
// the attached view (the delegate) to activate, which renders its canvas, and then shows the
// canvas's picture. Commands aimed at the focused back-end reach the delegate through the
// command route's delegate question. Without a delegate a paint draws nothing.
class JyxCanvasImplementation {
public:
    JyxCanvasImplementation() : m_presenter(*this) {}
    JyxCanvasImplementation(const JyxCanvasImplementation&) = delete;
    JyxCanvasImplementation& operator=(const JyxCanvasImplementation&) = delete;
    virtual ~JyxCanvasImplementation() = default;

    [[nodiscard]] virtual QWidget* GetWidget() = 0;
    // Schedules a repaint.
    virtual void Update() { GetWidget()->update(); }
    // Schedules a paint that draws the view again, also when the canvas presented a frame
    // since the last paint: what the view shows has changed since that frame was drawn.
    void RequestRender();
    virtual void MakeCurrent() {}
    // Paints at once.
    virtual void Repaint() { GetWidget()->repaint(); }

    void SetDelegate(CCanvasView* view);
    [[nodiscard]] CCanvasView* GetDelegate() const;
    [[nodiscard]] CCanvasViewInterface* GetDelegateView() const;
    // The canvas whose picture the paint shows (not owned; null for none).
    void SetCanvas(VS_Canvas* canvas) noexcept { m_canvas = canvas; }
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept { return m_canvas; }
    // What the canvas is attached to as its device.
    [[nodiscard]] QObject* GetPresenter() noexcept { return &m_presenter; }

    // How many times a paint asked the delegate to activate.
    [[nodiscard]] int GetActivationCount() const noexcept { return m_activations; }

protected:
    // The body of a paint: the delegate activates unless the canvas presented a frame since
    // the last paint and no render was asked for since, then the canvas's picture is drawn.
    void PaintFrame(QPainter& painter, const std::function<void()>& afterActivate = {});
    // The same in two steps. The first is false without a delegate (then nothing is shown).
    bool ActivateForPaint(const std::function<void()>& afterActivate = {});
    // The canvas's picture at the top left.
    void PaintPicture(QPainter& painter);

private:
    friend class JyxCanvasPresenter;
    void OnPresented();

    JyxCanvasPresenter m_presenter;
    QPointer<QObject> m_delegate;
    VS_Canvas* m_canvas = nullptr;
    bool m_inPaint = false;
    bool m_presentedOutsidePaint = false;
    bool m_renderRequested = false;
    int m_activations = 0;
};
