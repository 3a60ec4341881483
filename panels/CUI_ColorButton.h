#pragma once
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

// A flat button that is all its colour, outlined while it is held down.
class CUI_ColorButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit CUI_ColorButton(QWidget* parent = nullptr);

    void SetColor(const QColor& color);
    [[nodiscard]] const QColor& GetColor() const noexcept { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{Qt::black};
};
