#pragma once
#include <QtWidgets/QSpinBox>

// A spin box whose arrow steps count as finished edits, so panels that apply values on
// editingFinished() apply each step; typed values finish as usual, when the field is left.
class GUT_SpinBox : public QSpinBox {
    Q_OBJECT

public:
    explicit GUT_SpinBox(QWidget* parent = nullptr);

    void stepBy(int steps) override;
};
