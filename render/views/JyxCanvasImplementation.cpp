#include "render/views/JyxCanvasImplementation.h"

#include "canvas/opengl/VS_CanvasGLQt.h"
#include "render/views/CCanvasView.h"

#include <QImage>
#include <QPainter>

void JyxCanvasPresenter::update() { m_backEnd.OnPresented(); }

void JyxCanvasImplementation::SetDelegate(CCanvasView* view) { m_delegate = view; }

CCanvasView* JyxCanvasImplementation::GetDelegate() const { return qobject_cast<CCanvasView*>(m_delegate.data()); }

CCanvasViewInterface* JyxCanvasImplementation::GetDelegateView() const { return GetDelegate(); }

void JyxCanvasImplementation::OnPresented() {
    if (m_inPaint) return;
    m_presentedOutsidePaint = true;
    GetWidget()->update();
}

void JyxCanvasImplementation::RequestRender() {
    m_renderRequested = true;
    Update();
}

void JyxCanvasImplementation::PaintFrame(QPainter& painter, const std::function<void()>& afterActivate) {
    if (ActivateForPaint(afterActivate)) PaintPicture(painter);
}

bool JyxCanvasImplementation::ActivateForPaint(const std::function<void()>& afterActivate) {
    CCanvasView* view = GetDelegate();
    if (view == nullptr) return false;
    // A frame presented outside the paint (a tool's feedback drawn at once) is what the paint
    // shows, unless the view asked to be drawn again after it: a tool that ends its gesture
    // before the paint comes must not leave its feedback on the screen.
    if (!m_presentedOutsidePaint || m_renderRequested) {
        m_inPaint = true;
        ++m_activations;
        view->Activate();
        m_inPaint = false;
        if (afterActivate) afterActivate();
    }
    m_presentedOutsidePaint = false;
    m_renderRequested = false;
    return true;
}

void JyxCanvasImplementation::PaintPicture(QPainter& painter) {
    auto* canvas = dynamic_cast<VS_CanvasGLQt*>(m_canvas);
    if (canvas == nullptr) return;
    const QImage picture = canvas->GetFrontImage();
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
}
