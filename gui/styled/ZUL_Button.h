#pragma once
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

// Push button of the layout files: shows its over picture while the mouse is over it (unless it
// is checked), its on picture while it is checked (when the builder connects its toggled signal
// to the slot of the same name), and reports double clicks. Pictures are null until set.
class ZUL_Button : public QPushButton {
    Q_OBJECT
public:
    ZUL_Button(QWidget* parent, const QString& name);

    // Each stores one picture and changes nothing on screen.
    void SetNormalPicture(const QPixmap& picture) { m_normalPicture = picture; }
    void SetOnPicture(const QPixmap& picture) { m_onPicture = picture; }
    void SetOverPicture(const QPixmap& picture) { m_overPicture = picture; }

signals:
    void DoubleClicked();

public slots:
    virtual void toggled(bool on);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowPicture(const QPixmap& picture);

    bool m_mouseOver = false;
    QPixmap m_normalPicture;
    QPixmap m_onPicture;
    QPixmap m_overPicture;
};
