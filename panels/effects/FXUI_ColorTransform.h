#pragma once
#include "gui/GUT_Number.h"
#include "gui/GUT_PropertyPanel.h"

#include <array>
#include <cstdint>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class FX_ColorTransform;
class QCheckBox;
class QLineEdit;
class QSlider;
class QAbstractButton;
class SPO_SettingsMgr;

// The docked panel of the current colour-transform effect level: the four multipliers and
// four offsets at the current frame in edits and sliders (editable on a key frame only), the
// buttons that add and remove a key there, and the flatten box. A value edit or a slider drag
// is one undoable DC_UpdateColorTransformCommand "IDS_FXUI_CHANGE_COLORTRANSFORM"; the flatten
// box changes the effect outside the history but marks the project modified. Loaded from
// "forms/FXUI_ColorTransform.ui"; owned by its parent widget.
class FXUI_ColorTransform : public GUT_PropertyPanel {
    Q_OBJECT

public:
    static constexpr int kChannelCount = 8;
    static constexpr int kMultiplierCount = 4;
    // Values are held within these.
    static constexpr double kLowest = -255.0;
    static constexpr double kHighest = 255.0;
    // A multiplier x shows on its slider as x * kMultiplierSteps.
    static constexpr double kMultiplierSteps = 500.0;
    static constexpr double kUnchanged = 0.001;

    FXUI_ColorTransform(QWidget* parent, const char* name);
    ~FXUI_ColorTransform() override;

    static void RegisterWidgetClass();
    // The panel loaded from its form and built; null when the form cannot be loaded.
    static FXUI_ColorTransform* Create(QWidget* parent);

    // The project whose current scene the panel edits, and the settings its key commands
    // notify; null detaches it.
    void AttachProject(CAnimationSetObj* project, SPO_SettingsMgr* settings);
    void OnDocumentChanged(JyxDocument* document) override;

    void InitPanel() override;
    void UpdatePanel() override;
    void ApplyEdits() override;

    // A multiplier's slider position and back.
    [[nodiscard]] static int MultiplierToSlider(double multiplier) noexcept;
    [[nodiscard]] static double SliderToMultiplier(int value) noexcept;

    // The effect level the panel edits, looked up in its own scene (which need not be the
    // current one); null when none was taken or its scene no longer holds it.
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const;

public slots:
    void OnAddKeyFrame();
    void OnRemoveKeyFrame();
    void OnEditLostFocus();
    void OnSliderChange(int value);
    void OnSliderPressed();
    void OnSliderMoved(int value);
    void OnSliderReleased();
    void OnFlattenStateChanged(int state);

private:
    [[nodiscard]] FX_ColorTransform* GetTransform() const;
    // The channel of an edit or a slider; -1 for another object.
    [[nodiscard]] int ChannelOf(const QObject* widget) const;
    void ShowValue(int channel, double value);
    void WriteTexts();
    [[nodiscard]] QString FieldText(int channel) const;
    void BroadcastChange(bool namingLevel) const;
    void ExecuteKeyCommand(bool add);
    // Executes the value change of the channel at the current frame.
    void SubmitValue(int channel, double value);
    // Makes the edited level's scene current when another scene is; false when it cannot be.
    [[nodiscard]] bool ActivateOwnScene();
    // The frame an edit applies to: the current one, or the one the panel last showed when its
    // scene had to be made current again.
    [[nodiscard]] std::int32_t EditFrame(bool sceneWasCurrent) const;

    bool m_sliderPressed = false;
    SPO_SettingsMgr* m_settings = nullptr;     // not owned
    CAnimationSetObj* m_project = nullptr;     // not owned
    // The edited level by identification: its scene's number, its id there and the frame shown
    // last (-1 before the first update). A pointer would outlive the level, and the current
    // scene may be another.
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_levelId = -1;
    std::int32_t m_shownFrame = -1;
    std::array<GUT_Number, kChannelCount> m_fields{GUT_Number(1.0), GUT_Number(1.0), GUT_Number(1.0),
                                                  GUT_Number(1.0), GUT_Number(0.0, false), GUT_Number(0.0, false),
                                                  GUT_Number(0.0, false), GUT_Number(0.0, false)};
    std::array<double, kChannelCount> m_current{-3.0, -3.0, -3.0, -3.0, -300.0, -300.0, -300.0, -300.0};
    std::array<double, kChannelCount> m_previous{1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    std::array<QLineEdit*, kChannelCount> m_edits{};  // children of the panel
    std::array<QSlider*, kChannelCount> m_sliders{};
    QAbstractButton* m_addPoint = nullptr;
    QAbstractButton* m_removePoint = nullptr;
    QCheckBox* m_flatten = nullptr;
    bool m_observing = false;
};
