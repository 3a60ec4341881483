#pragma once
#include <QtWidgets/QMessageBox>

class QCheckBox;

// A message box with a check box by which the user asks not to see the message again. The
// box only shows the choice; whoever runs it stores it. The check box is a child of the box.
class AnnoyingMessageBox : public QMessageBox {
    Q_OBJECT

public:
    AnnoyingMessageBox(const QString& caption, const QString& text, QMessageBox::Icon icon, int button0, int button1,
                       int button2, QWidget* parent);

    // Sizes the box for its text, buttons and check box; the size reached is also its minimum.
    virtual void PlaceCheckBox();

    [[nodiscard]] QCheckBox* GetCheckBox() const noexcept { return m_checkBox; }

private:
    QCheckBox* m_checkBox = nullptr;  // a child of this box
};
