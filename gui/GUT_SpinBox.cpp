/*
 * Applies the step first, then emits editingFinished, unless the step count is zero.
 */
#include "gui/GUT_SpinBox.h"

GUT_SpinBox::GUT_SpinBox(QWidget* parent) : QSpinBox(parent) {}

void GUT_SpinBox::stepBy(int steps) {
    QSpinBox::stepBy(steps);
    if (steps != 0) emit editingFinished();
}
