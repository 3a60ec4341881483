#pragma once
#include "gui/UI_DialogController.h"

class QSpinBox;

// Asks for an exposure length of 1 to 999 frames.
class CExposureDialog : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_ExposureDlg.ui";
    static constexpr int kMinimumFrames = 1;
    static constexpr int kMaximumFrames = 999;

    explicit CExposureDialog(QWidget* parent);

    [[nodiscard]] int GetFrames() const;
    void SetFrames(int frames);  // also selects the text

private:
    QSpinBox* m_framesEdit = nullptr;  // the form's
};
