#pragma once
#include "gui/UI_DialogController.h"

#include <cstdint>

class QComboBox;
class QLineEdit;

// Asks for the frame (1-based, absolute) at which a point is added to a peg's motion path and
// for its kind: index 0 a point free in time, 1 a point locked to a whole frame. It checks
// nothing itself: the spline tab warns about a frame it cannot use and opens it again.
class AddControlPointDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/AddControlPointDlg.ui";
    // What the frame edit takes: frames 1 to kMaxFrame with two decimals.
    static constexpr double kMinFrame = 1.0;
    static constexpr double kMaxFrame = 10000000.0;
    static constexpr int kFrameDecimals = 2;

    AddControlPointDlg(QWidget* parent, double defaultFrame);

    // After OK: the typed frame (0 when the text is no number) and the chosen kind.
    [[nodiscard]] double GetFrame() const noexcept { return m_frame; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] QLineEdit* GetFrameEdit() const noexcept { return m_frameEdit; }
    [[nodiscard]] QComboBox* GetTypeBox() const noexcept { return m_typeBox; }

public slots:
    void Accept() override;

private:
    QLineEdit* m_frameEdit = nullptr;  // the form's
    QComboBox* m_typeBox = nullptr;    // the form's
    double m_frame = 0.0;
    std::int32_t m_kind = 0;
};
