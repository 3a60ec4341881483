/*
 * Draws one vector picture as the whole face of a button: the renderer loads the document once, in
 * the constructor, and repaints are asked for by its repaintNeeded signal, by poluteImage and at
 * the end of paintEvent itself.
 */
#include "gui/styled/ZUL_SVGButton.h"

#include "gui/styled/ZUL_BaseFolder.h"

#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace {
const char* const kDocumentName = "images/bubbles.svg";
}

ZUL_SVGButton::ZUL_SVGButton(QWidget* parent, const QString& name)
    : ZUL_Button(parent, name), m_renderer(new QSvgRenderer(this)) {
    (void)m_renderer->load(ZUL_ResolveFileName(QString::fromLatin1(kDocumentName)));
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
}

void ZUL_SVGButton::toggled(bool on) { ZUL_Button::toggled(on); }

void ZUL_SVGButton::poluteImage() { update(); }

void ZUL_SVGButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setViewport(rect());
    m_renderer->render(&painter);
    painter.end();
    update();
}
