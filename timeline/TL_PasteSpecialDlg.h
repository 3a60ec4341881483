#pragma once
#include "editing/TL_PasteSpecialDlgIntr.h"

#include "gui/UI_DialogController.h"

#include <QtCore/QPointer>

#include <array>
#include <cstddef>

class QCheckBox;
class QWidget;

// Who opens the paste-special dialog; the numbers are the kinds' stored values.
enum class TL_PasteSpecialKind : int {
    CutSpecial = 0,    // the timeline's cut special
    DragDrop = 1,      // the options of drag and drop
    PasteSpecial = 2,  // the timeline's and the canvas views' paste special
};

// Lets the user choose the option flags of a paste, cut or drop: twelve check boxes of the
// form "forms/TL_PasteSpecialDlg.ui", found by object name. The boxes depend on each other
// (EnabledCheckboxes): without drawing timing there is no auto-extension nor keyframe mode,
// and for a cut or a drop, motion, rotation and scaling together lock pivot path and velocity
// on. The creator owns the dialog.
class TL_PasteSpecialDlg : public UI_DialogController, public TL_PasteSpecialDlgIntr {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/TL_PasteSpecialDlg.ui";
    static constexpr char kStringTable[] = "TL_Strings";

    // The boxes, in the order of kBoxNames.
    enum class Box : std::size_t {
        Motion, Rotation, Scaling, PivotPath, Velocity, Skew, CreateKeyframe,
        Drawing, DrawingTiming, AutoExtendExposure, KeyFrameMode, UpdateColors,
    };
    static constexpr std::size_t kBoxCount = 12;
    static constexpr std::array<const char*, kBoxCount> kBoxNames{
        "m_chMotion", "m_chRotation", "m_chScaling", "m_chPivotPath", "m_chVelocity", "m_chSkew",
        "m_chCreateKeyframe", "m_chDrawing", "m_chDrawingTiming", "m_chAutoExtendExposure",
        "m_chKeyFrameMode", "m_chUpdateColors"};

    // A form that cannot be loaded is reported; the dialog then has no boxes, is never
    // accepted and answers every option flag cleared.
    TL_PasteSpecialDlg(TL_PasteSpecialKind kind, QWidget* parent);
    ~TL_PasteSpecialDlg() override;

    // The title key of a kind in "TL_Strings".
    [[nodiscard]] static const char* GetTitleKey(TL_PasteSpecialKind kind);
    [[nodiscard]] TL_PasteSpecialKind GetKind() const noexcept { return m_kind; }
    // Null when the form lacks it.
    [[nodiscard]] QCheckBox* GetBox(Box box) const;

    void SetOptions(const DS_PasteOptions& options) override;
    [[nodiscard]] DS_PasteOptions GetOptions() const override;

    int DoModal() override { return Exec(); }
    [[nodiscard]] int GetResult() const override { return GetResultCode(); }
    void Show() override { UI_DialogController::Show(); }
    void Hide() override { UI_DialogController::Hide(); }
    [[nodiscard]] bool IsVisible() const override { return UI_DialogController::IsVisible(); }

public slots:
    // Enables, disables, checks and clears the boxes that depend on others.
    void EnabledCheckboxes();

private:
    [[nodiscard]] bool IsChecked(Box box) const;
    void SetChecked(Box box, bool checked);
    void SetEnabled(Box box, bool enabled);

    TL_PasteSpecialKind m_kind = TL_PasteSpecialKind::PasteSpecial;
    std::array<QPointer<QCheckBox>, kBoxCount> m_boxes{};  // widgets of the dialog
};

// Installs the canvas views' maker of the paste-special dialog: this dialog in the kind the
// view asks for, unless the clipboard holds motion-path points.
void TL_InstallPasteSpecialDialogMaker();
