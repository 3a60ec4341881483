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

void JyxCanvasImplementation::PaintFrame(QPainter& painter, const std::function<void()>& afterActivate) {
    if (ActivateForPaint(afterActivate)) PaintPicture(painter);
}

bool JyxCanvasImplementation::ActivateForPaint(const std::function<void()>& afterActivate) {
    CCanvasView* view = GetDelegate();
    if (view == nullptr) return false;
    if (!m_presentedOutsidePaint) {
        m_inPaint = true;
        ++m_activations;
        view->Activate();
        m_inPaint = false;
        if (afterActivate) afterActivate();
    }
    m_presentedOutsidePaint = false;
    return true;
}

void JyxCanvasImplementation::PaintPicture(QPainter& painter) {
    auto* canvas = dynamic_cast<VS_CanvasGLQt*>(m_canvas);
    if (canvas == nullptr) return;
    const QImage picture = canvas->GetFrontImage();
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
}
