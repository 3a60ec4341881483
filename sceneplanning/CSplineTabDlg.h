#pragma once
#include "sceneplanning/SP_ScenePropertyTab.h"

#include "commands/DC_SplineCommands.h"

#include "gui/GUT_Angle.h"
#include "gui/GUT_Coordinate.h"
#include "gui/GUT_Number.h"

#include <cstdint>
#include <functional>
#include <vector>

class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class C3DFunctionPoint;
class C3DPoint;
class QAbstractButton;
class QCheckBox;
class QSlider;

// The property tab of the selected motion-path point: its position, tension, continuity and
// bias (fields and sliders from -1 to 1), its lock in time and constant-key-frame flags and,
// at its frame, the peg's rotation, pivot and scales; it adds a point through the add-point
// dialog, removes one and moves to the next or previous through the application's actions.
// It shows values only while the selection is a motion-path point. A slider drag changes the
// model live without a command and submits one step when released; with Shift held the drag
// changes every point of the path.
class CSplineTabDlg : public SP_ScenePropertyTab {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/SUI_SplineTab.ui";
    // Slider positions 0..kSliderRange stand for the values -1..1.
    static constexpr int kSliderRange = 1000;

    explicit CSplineTabDlg(QWidget* parent, const char* name = "CSplineTabDlg");

    void InitPanel() override;
    void RefreshPanel() override;
    void ApplyField(const QString& name) override;
    void UpdateUnits();

    // Slider position p stands for p / 500 - 1; a value v puts the slider at (v + 1) * 500,
    // cut toward zero.
    [[nodiscard]] static double SliderToValue(int position) noexcept;
    [[nodiscard]] static int ValueToSlider(double value) noexcept;
    // A whole frame as "%.0f", any other as "%.2f".
    [[nodiscard]] static QString FormatFrame(double frame);

    // Values shown; setting one equal to the present value does nothing.
    void SetTension(float value);
    void SetContinuity(float value);
    void SetBias(float value);
    [[nodiscard]] float GetTension() const noexcept { return m_tension; }
    [[nodiscard]] float GetContinuity() const noexcept { return m_continuity; }
    [[nodiscard]] float GetBias() const noexcept { return m_bias; }

    // Selects the path point nearest to the absolute, 0-based frame (a tie goes to the later one).
    void SelectNearestPoint(double frame);

    // Whether Shift is held; the keyboard's by default (tests give their own).
    void SetShiftQuery(std::function<bool()> query) { m_shiftHeld = std::move(query); }

public slots:
    void OnTensionSliderChange(int position);
    void OnTensionSliderPressed();
    void OnTensionSliderMoved(int position);
    void OnTensionSliderReleased();
    void OnContinuitySliderChange(int position);
    void OnContinuitySliderPressed();
    void OnContinuitySliderMoved(int position);
    void OnContinuitySliderReleased();
    void OnBiasSliderChange(int position);
    void OnBiasSliderPressed();
    void OnBiasSliderMoved(int position);
    void OnBiasSliderReleased();
    void OnAddControlPoint();
    void OnRemoveControlPoint();
    void OnNextControlPoint();
    void OnPreviousControlPoint();
    void OnLockInTime(bool on);
    void OnConstantKeyFrame(bool on);

private:
    // One of the three curve parameters with its widgets and values.
    struct Parameter {
        DC_SplinePointProperty property;
        QSlider* slider = nullptr;
        GUT_Number* field = nullptr;
        float* current = nullptr;
        float* press = nullptr;
    };
    [[nodiscard]] Parameter ParameterOf(DC_SplinePointProperty property);
    void SetParameter(DC_SplinePointProperty property, float value);
    void SliderChanged(DC_SplinePointProperty property, int position);
    void SliderMoved(DC_SplinePointProperty property, int position);
    void SliderReleased(DC_SplinePointProperty property);
    void UpdateAllPointsMode(DC_SplinePointProperty property, C3DFunction& path);
    void CommitSliderValue(DC_SplinePointProperty property, float value);
    // Out of [-1, 1]: the warning with the bound passed; answers whether the value is in range.
    [[nodiscard]] static bool CheckRange(double value);
    void ApplyParameterField(DC_SplinePointProperty property, const char* editName);
    void SubmitLockInTime(std::int16_t index, double frame, bool lock);
    // Runs the command that adds the point; the new point's index, -1 when none.
    std::int32_t AddPathPoint(const C3DPoint& position, double frame, bool locked);
    void RunAction(const char* id) const;
    void UpdateNavigation(const C3DFunctionPoint& point, const AS_PegLevelBase& peg);
    void SelectPoint(std::int32_t index);

    GUT_Coordinate m_offsetEW;
    GUT_Coordinate m_offsetNS;
    GUT_Coordinate m_offsetFB;
    GUT_Coordinate m_pivotNS;
    GUT_Coordinate m_pivotEW;
    GUT_Angle m_rotation;
    GUT_Number m_scaleEW;
    GUT_Number m_scaleNS;
    GUT_Number m_tensionField;
    GUT_Number m_continuityField;
    GUT_Number m_biasField;

    float m_tension = 0.0F;
    float m_continuity = 0.0F;
    float m_bias = 0.0F;
    float m_pressTension = 0.0F;
    float m_pressContinuity = 0.0F;
    float m_pressBias = 0.0F;
    bool m_sliderHeld = false;
    // Set while a slider's value is applied and committed: the refreshes its broadcasts cause
    // must not take the live value as the value before the change.
    bool m_applyingSlider = false;
    bool m_allPoints = false;
    std::vector<SplinePointValue> m_savedValues;  // every point's value while m_allPoints
    std::function<bool()> m_shiftHeld;

    AS_DopeSheetLevelObj* m_level = nullptr;  // the level shown last; not owned
    QLineEdit* m_frameEdit = nullptr;
    QCheckBox* m_lockInTime = nullptr;
    QCheckBox* m_constantKeyFrame = nullptr;
    QSlider* m_tensionSlider = nullptr;
    QSlider* m_continuitySlider = nullptr;
    QSlider* m_biasSlider = nullptr;
};
