#pragma once
#include "gui/UI_DialogController.h"

class QSpinBox;

// Asks how many times (2 to 100) the selected cells repeat.
class DS_CreateCycleDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_CreateCycleDlg.ui";
    static constexpr int kMinimumCycles = 2;
    static constexpr int kMaximumCycles = 100;

    explicit DS_CreateCycleDlg(QWidget* parent);

    [[nodiscard]] int GetCycles() const;
    void SetCycles(int cycles);  // also selects the text

private:
    QSpinBox* m_cycleEdit = nullptr;  // the form's
};
