#pragma once
#include <QtWidgets/QWidget>

class QPushButton;

// The OK and Cancel buttons of a dialog form, side by side 5 pixels apart, each as large as
// the larger of the two; the pair keeps the size it gets at construction and is never
// resized by layouts. OK is the default button. Forms place it as "m_OKCancelButtons".
class UI_OKCancelButtons : public QWidget {
    Q_OBJECT

public:
    UI_OKCancelButtons(QWidget* parent, const QString& name);

    [[nodiscard]] virtual QSize GetButtonsSize() const { return m_size; }
    virtual void SetBackgroundColor(const QColor& color);
    // Whether Enter presses OK (sets both default and auto-default).
    void SetOKDefault(bool isDefault);

    [[nodiscard]] QPushButton* GetOKButton() const noexcept { return m_ok; }
    [[nodiscard]] QPushButton* GetCancelButton() const noexcept { return m_cancel; }

signals:
    void clickedOK();
    void clickedCancel();

public slots:
    void EnableBtnOK(bool enable);
    void EnableBtnCancel(bool enable);

private:
    QPushButton* m_ok = nullptr;      // children of this widget
    QPushButton* m_cancel = nullptr;
    QSize m_size;
};
