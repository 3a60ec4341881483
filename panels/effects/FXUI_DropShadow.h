#pragma once
#include "gui/GUT_Coordinate.h"
#include "gui/GUT_Number.h"
#include "gui/GUT_PropertyPanel.h"

#include "commands/FX_UpdateDropShadowCommand.h"

#include <QtGui/QColor>

#include <array>
#include <cstdint>

class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class FX_DropShadow;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class UI_ColorLabel;

// The docked panel of the current drop-shadow effect level: its two axes and origin in line
// edits, its opacity in a slider (0 to 255) and an edit, its colour in a colour label, whether
// the elements are hidden, and a reset of the geometry. Every change is one undoable
// FX_UpdateDropShadowCommand "IDS_FXUI_CHANGE_DROP_SHADOW"; a slider drag previews and leaves
// one step at its release. Loaded from "forms/FXUI_DropShadow.ui"; owned by its parent widget.
class FXUI_DropShadow : public GUT_PropertyPanel {
    Q_OBJECT

public:
    // Typed axis values are held within these.
    static constexpr double kAxisLimit = 9999.0;
    static constexpr int kAlphaMax = 255;
    // A typed value this close to the shown one changes nothing.
    static constexpr double kUnchanged = 0.001;

    FXUI_DropShadow(QWidget* parent, const char* name);
    ~FXUI_DropShadow() override;

    // The widget factory makes the panel for forms that name "FXUI_DropShadow".
    static void RegisterWidgetClass();
    // The panel loaded from its form and built; null when the form cannot be loaded.
    static FXUI_DropShadow* Create(QWidget* parent);

    // The project whose current scene the panel edits, and whose changes it follows; null
    // detaches it.
    void AttachProject(CAnimationSetObj* project);
    void OnDocumentChanged(JyxDocument* document) override;

    void InitPanel() override;
    void UpdatePanel() override;
    void ApplyEdits() override;

    // The effect level the panel edits, looked up in its own scene (which need not be the
    // current one); null when none was taken or its scene no longer holds it.
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const;
    [[nodiscard]] QSlider* GetAlphaSlider() const noexcept { return m_alphaSlider; }

public slots:
    void OnEditLostFocus();
    void OnSliderChange(int value);
    void OnSliderPressed();
    void OnSliderMoved(int value);
    void OnSliderReleased();
    void OnHideElementsStateChanged(int state);
    void OnColorChanged(QColor color);
    void OnReset();

private:
    enum Edit : std::size_t { kXAxisX, kXAxisY, kYAxisX, kYAxisY, kOriginX, kOriginY, kAlpha, kEditCount };

    [[nodiscard]] FX_DropShadow* GetShadow() const;
    void ApplyUnitPreferences();
    void WriteTexts();
    // Executes one change of the remembered level in that level's scene, which becomes the
    // current scene first (as it does for the change's undo).
    void Submit(std::uint32_t kind, const FX_DropShadowValues& values);
    [[nodiscard]] std::size_t EditIndex(const QObject* sender) const;
    [[nodiscard]] double FieldValue(std::size_t edit) const;
    void ParseEdit(std::size_t edit);
    void BroadcastPreview() const;

    CAnimationSetObj* m_project = nullptr;     // not owned
    // The edited level by identification: its scene's number and its id there (-1 before the
    // first update). A pointer would outlive the level, and the current scene may be another.
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_levelId = -1;
    std::array<GUT_Number, 4> m_axes{GUT_Number(1.0), GUT_Number(1.0), GUT_Number(1.0), GUT_Number(1.0)};
    std::array<GUT_Coordinate, 2> m_origin{GUT_Coordinate(0.0, UT_Coordinate::kWorldUnit),
                                           GUT_Coordinate(0.0, UT_Coordinate::kWorldUnit)};
    GUT_Number m_alpha{255.0, false};
    std::array<QLineEdit*, kEditCount> m_edits{};  // children of the panel
    QSlider* m_alphaSlider = nullptr;
    QCheckBox* m_hideElements = nullptr;
    UI_ColorLabel* m_colorLabel = nullptr;
    QPushButton* m_reset = nullptr;
    int m_sliderValue = -1;
    bool m_sliderPressed = false;
    bool m_observing = false;
};
