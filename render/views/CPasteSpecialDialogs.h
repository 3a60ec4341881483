#pragma once
#include "gui/UI_DialogController.h"
#include "gui/UI_OKCancelButtons.h"
#include "platform/UT_Dialog.h"

#include <QtCore/QPointer>

#include <array>
#include <cstddef>

class AS_PegLevelBase;
class QCheckBox;

// What the scene tool manager needs of the paste-special dialog of a copied motion-path
// point: the dialog, and the place it writes the chosen option flags to when accepted.
class CPasteSpecialDlgIntr : public UT_Dialog {
public:
    // The option flags, by index: east-west, north-south, front-back position; tension,
    // continuity, bias; pivot; rotation angle; east-west scale, north-south scale.
    using Flags = std::array<bool, 10>;

    // flags: the caller's flags, written only when the dialog is accepted; it and the peg
    // must outlive the dialog's run. keyFrame: whether the selected point is locked to its
    // frame (only such a point offers its pivot, angle and scales).
    virtual void Init(Flags* flags, const AS_PegLevelBase* peg, bool keyFrame) = 0;
};

// Lets the user choose which values of a copied motion-path point a paste applies, over the
// form "forms/SUI_PasteSpecialDlg.ui" (eleven check boxes: the pivot choice is shown by the
// rotation-pivot or the scaling-pivot box, by the peg's pivot type). The choices are kept for
// the process and preset the next opening, whether accepted or cancelled. The creator owns
// the dialog.
class CPasteSpecialDlg : public UI_DialogController, public CPasteSpecialDlgIntr {
    Q_OBJECT
public:
    static constexpr char kFormPath[] = "forms/SUI_PasteSpecialDlg.ui";

    // The boxes, in the order of kBoxNames.
    enum class Box : std::size_t {
        MotionEW, MotionNS, MotionFB, Tension, Continuity, Bias, RotationPivot, ScalePivot, Angle, ScaleEW, ScaleNS,
    };
    static constexpr std::size_t kBoxCount = 11;
    static constexpr std::array<const char*, kBoxCount> kBoxNames{
        "m_chMotionEW", "m_chMotionNS",       "m_chMotionFB",    "m_chMotionTension",
        "m_chMotionContinuity", "m_chMotionBias", "m_chRotationPivot", "m_chScalePivot",
        "m_chRotationAngle", "m_chScaleEW", "m_chScaleNS"};
    // The option flag each box fills.
    static constexpr std::array<std::size_t, kBoxCount> kBoxFlags{0, 1, 2, 3, 4, 5, 6, 6, 7, 8, 9};
    static constexpr std::array<const char*, kBoxCount> kWhatsThisKeys{
        "IDS_WHATSTHIS_PASTESPECIAL_EW",         "IDS_WHATSTHIS_PASTESPECIAL_NS",
        "IDS_WHATSTHIS_PASTESPECIAL_FB",         "IDS_WHATSTHIS_PASTESPECIAL_TENSION",
        "IDS_WHATSTHIS_PASTESPECIAL_CONTINUITY", "IDS_WHATSTHIS_PASTESPECIAL_BIAS",
        "IDS_WHATSTHIS_PASTESPECIAL_ROTATIONPIVOT", "IDS_WHATSTHIS_PASTESPECIAL_SCALEPIVOT",
        "IDS_WHATSTHIS_PASTESPECIAL_ANGLE",      "IDS_WHATSTHIS_PASTESPECIAL_SCALEEW",
        "IDS_WHATSTHIS_PASTESPECIAL_SCALENS"};
    // The choices at program start: the motion axes, the angle and both scales.
    static constexpr Flags kInitialChoices{true, true, true, false, false, false, false, true, true, true};

    // A form that cannot be loaded is reported; the dialog then has no boxes and is never
    // accepted.
    explicit CPasteSpecialDlg(QWidget* parent = nullptr);
    ~CPasteSpecialDlg() override;

    // The process's remembered choices, and their reset to the start values (for tests).
    [[nodiscard]] static const Flags& GetRememberedChoices() noexcept;
    static void ResetRememberedChoices() noexcept;

    void Init(Flags* flags, const AS_PegLevelBase* peg, bool keyFrame) override;
    // Null when the form lacks it.
    [[nodiscard]] QCheckBox* GetBox(Box box) const;
    [[nodiscard]] UI_OKCancelButtons* GetButtons() const { return m_buttons.data(); }

    int DoModal() override { return Exec(); }
    [[nodiscard]] int GetResult() const override { return GetResultCode(); }
    void Show() override { UI_DialogController::Show(); }
    void Hide() override { UI_DialogController::Hide(); }
    [[nodiscard]] bool IsVisible() const override { return UI_DialogController::IsVisible(); }

public slots:
    // With no box checked nothing happens and the dialog stays open.
    void Accept() override;
    // Keeps the boxes as the next preset; the caller's flags stay untouched.
    void Reject() override;
    // OK is enabled exactly while a box is checked.
    void onChClicked();

private:
    [[nodiscard]] Box GetPivotBox() const;
    [[nodiscard]] bool AnyChecked() const;
    void StoreChoices();
    void ConnectBox(Box box);

    std::array<QPointer<QCheckBox>, kBoxCount> m_boxes{};
    QPointer<UI_OKCancelButtons> m_buttons;
    Flags* m_flags = nullptr;              // the caller's
    const AS_PegLevelBase* m_peg = nullptr;  // not owned
    bool m_keyFrame = false;
};
