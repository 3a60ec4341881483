#pragma once
#include "gui/styled/ZUL_Button.h"

class QSvgRenderer;

// Button painted only from the document "images/bubbles.svg" (resolved against the folder of
// the layout being built), scaled to the button and redrawn continuously while shown. A document
// that cannot be read leaves the button blank.
class ZUL_SVGButton : public ZUL_Button {
    Q_OBJECT
public:
    ZUL_SVGButton(QWidget* parent, const QString& name);

public slots:
    void toggled(bool on) override;
    void poluteImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer = nullptr;  // child of this button
};
