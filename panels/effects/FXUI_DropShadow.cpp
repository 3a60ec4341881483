/*
 * Shows the drop shadow of the current effect level and turns edits of it into undoable commands.
 * UpdatePanel notes the level's scene number and id and fills the fields from the effect. The
 * handlers look the effect up again by those numbers, copy its stored values, replace what the
 * user changed and hand the copy to Submit. Submit makes the level's scene current, executes the
 * command and calls UpdatePanel, so the fields follow the stored values. A slider drag is held
 * apart by m_sliderPressed: until the release it changes the opacity field and notifies observers,
 * and no command runs.
 */
#include "panels/effects/FXUI_DropShadow.h"

#include "gui/UI_ColorLabel.h"
#include "gui/UI_DialogController.h"
#include "gui/UI_WidgetFactory.h"

#include "commands/DC_InteractiveCommand.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_DropShadow.h"
#include "scene/document/JyxDocument.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_QtString.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace fxui_drop_shadow {

constexpr char kFormPath[] = "forms/FXUI_DropShadow.ui";
// The order must match the Edit enum, because the index of a name here is the index into m_edits
// and decides which field the edit's text goes to.
constexpr std::array<const char*, 7> kEditNames{"_xAxisXLE", "_xAxisYLE", "_yAxisXLE", "_yAxisYLE",
                                                "_originXLE", "_originYLE", "_alphaLineEdit"};
// The check box state of a ticked box.
constexpr int kChecked = 2;
// "coordinateUnit" 3 (east-west fields) shows the origin's y in north-south fields.
constexpr int kEastWestChoice = 3;
constexpr int kLargestUnitChoice = 3;
constexpr std::uint32_t kByte = 0xFF;

// Red goes in the lowest byte, then green, then blue; the colour's own alpha is dropped. For
// example (255, 128, 0) gives 255 + 256 * 128 = 33023.
std::uint32_t packColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) + 256U * static_cast<std::uint32_t>(c.green()) +
           65536U * static_cast<std::uint32_t>(c.blue());
}

}  // namespace fxui_drop_shadow

namespace shadowPanel = fxui_drop_shadow;

FXUI_DropShadow::FXUI_DropShadow(QWidget* parent, const char* name) : GUT_PropertyPanel(parent, name) {}

// Detaching takes the panel out of the project's observers, which would otherwise keep a pointer
// to a destroyed object. The project is dereferenced here, so it must still exist or have been
// detached before.
FXUI_DropShadow::~FXUI_DropShadow() { AttachProject(nullptr); }

void FXUI_DropShadow::RegisterWidgetClass() {
    UI_WidgetFactory::RegisterCreator(QStringLiteral("FXUI_DropShadow"), [](QWidget* parent, const QString& name) {
        // The temporary byte array behind constData() lives until the constructor returns, not
        // longer.
        return new FXUI_DropShadow(parent, name.toUtf8().constData());
    });
}

FXUI_DropShadow* FXUI_DropShadow::Create(QWidget* parent) {
    // Registration has to come before the load, since the form names this class and the factory
    // needs its creator to build it.
    RegisterWidgetClass();
    auto* panel = UI_WidgetFactory::LoadResourceFormAs<FXUI_DropShadow>(shadowPanel::kFormPath, parent);
    if (panel != nullptr) panel->InitPanel();
    return panel;
}

// The old project is left before m_project is overwritten, and m_observing records whether there
// is a registration to undo. Attaching the same project again therefore removes the observer and
// adds it once more. With both numbers back at -1, GetLevel returns null and edits do nothing
// until the next UpdatePanel.
void FXUI_DropShadow::AttachProject(CAnimationSetObj* project) {
    if (m_observing && m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->RemoveObserver(this);
    m_observing = false;
    m_project = project;
    m_sceneNumber = -1;
    m_levelId = -1;
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) {
        m_project->GetNotifProxy()->AddObserver(this);
        m_observing = true;
    }
}

void FXUI_DropShadow::OnDocumentChanged(JyxDocument* document) {
    AttachProject(document != nullptr ? document->GetAnimationSet() : nullptr);
}

// ---- Build.

void FXUI_DropShadow::InitPanel() {
    UI_DialogController::ApplyHelpTooltips(this);
    for (std::size_t i = 0; i < kEditCount; ++i) {
        m_edits[i] = findChild<QLineEdit*>(QString::fromLatin1(shadowPanel::kEditNames[i]));
        // An edit missing from the form stays null in m_edits; the other methods test for that and
        // skip it.
        if (m_edits[i] == nullptr) continue;
        WatchLineEdit(m_edits[i]);
        // Enter is handled like a loss of focus. The unique connection keeps a repeated connect
        // from running the handler twice for one key press.
        connect(m_edits[i], &QLineEdit::returnPressed, this, &GUT_BasePanelDlg::OnLineEditLostFocus,
                Qt::UniqueConnection);
    }
    m_alphaSlider = findChild<QSlider*>(QStringLiteral("_alphaSlider"));
    if (m_alphaSlider != nullptr) {
        // The range is set before the signals are connected, because setRange can move the value
        // and emit valueChanged, which would end in a command.
        m_alphaSlider->setRange(0, kAlphaMax);
        connect(m_alphaSlider, &QSlider::valueChanged, this, &FXUI_DropShadow::OnSliderChange);
        connect(m_alphaSlider, &QSlider::sliderPressed, this, &FXUI_DropShadow::OnSliderPressed);
        connect(m_alphaSlider, &QSlider::sliderMoved, this, &FXUI_DropShadow::OnSliderMoved);
        connect(m_alphaSlider, &QSlider::sliderReleased, this, &FXUI_DropShadow::OnSliderReleased);
    }
    m_hideElements = findChild<QCheckBox*>(QStringLiteral("_hideElements"));
    if (m_hideElements != nullptr)
        connect(m_hideElements, &QCheckBox::stateChanged, this, &FXUI_DropShadow::OnHideElementsStateChanged);
    m_colorLabel = findChild<UI_ColorLabel*>(QStringLiteral("_colorLabel"));
    if (m_colorLabel != nullptr) {
        m_colorLabel->SetColor(QColor(0, 0, 0, 255));
        connect(m_colorLabel, &UI_ColorLabel::ColorChanged, this, &FXUI_DropShadow::OnColorChanged);
    }
    m_reset = findChild<QPushButton*>(QStringLiteral("_resetB"));
    if (m_reset != nullptr) connect(m_reset, &QPushButton::pressed, this, &FXUI_DropShadow::OnReset);
    // Until a level is shown the fields hold unit axes, a zero origin and full opacity. The units
    // are applied before WriteTexts, since they decide how the origin is written.
    for (GUT_Number& axis : m_axes) axis.SetValue(1.0);
    for (GUT_Coordinate& origin : m_origin) origin.SetValueInUnit(0.0, UT_Coordinate::kWorldUnit);
    m_alpha.SetValue(kAlphaMax);
    ApplyUnitPreferences();
    WriteTexts();
}

void FXUI_DropShadow::ApplyUnitPreferences() {
    const PR_Preferences& preferences = PR_Preferences::Instance();
    const int choice = preferences.GetCoordinateUnit();
    for (GUT_Coordinate& origin : m_origin) origin.ShowUnits(preferences.GetShowUnits());
    // A choice outside 0 to 3 leaves the display units as they were; whether units are shown has
    // been applied already.
    if (choice < 0 || choice > shadowPanel::kLargestUnitChoice) return;
    m_origin[0].SetDisplayUnit(choice);
    m_origin[1].SetDisplayUnit(choice == shadowPanel::kEastWestChoice ? UT_Coordinate::kNorthSouthField : choice);
}

// ---- Model to panel.

AS_DopeSheetLevelObj* FXUI_DropShadow::GetLevel() const {
    const CDopeSheetObj* scene = m_project != nullptr && m_levelId >= 0 ? m_project->GetScene(m_sceneNumber) : nullptr;
    return scene != nullptr ? scene->GetLevel(m_levelId) : nullptr;
}

FX_DropShadow* FXUI_DropShadow::GetShadow() const {
    // Both casts pass null on, so a missing level, a level without an effect and an effect of
    // another kind all end as null, which callers take as nothing to edit.
    const auto* effect = dynamic_cast<AS_EffectLevel*>(GetLevel());
    return effect != nullptr ? dynamic_cast<FX_DropShadow*>(effect->GetEffect()) : nullptr;
}

void FXUI_DropShadow::UpdatePanel() {
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    AS_DopeSheetLevelObj* current = cells != nullptr && !cells->IsSelectionEmpty() ? cells->GetCurrentLevel() : nullptr;
    // When nothing is selected or the current level is no effect level, the panel keeps its fields
    // and its remembered level, so edits still go to the effect shown before.
    if (dynamic_cast<AS_EffectLevel*>(current) == nullptr || m_project == nullptr) return;
    ApplyUnitPreferences();
    // Scene number and id are stored before GetShadow, which looks the level up by them. For an
    // effect of another kind they then name that level, GetShadow gives null and the handlers
    // return without a command.
    m_sceneNumber = DC_InteractiveCommand::CurrentSceneNumber(m_project);
    m_levelId = current->GetId();
    const FX_DropShadow* shadow = GetShadow();
    if (shadow == nullptr) return;
    m_axes[0].SetValue(shadow->GetXAxis().x);
    m_axes[1].SetValue(shadow->GetXAxis().y);
    m_axes[2].SetValue(shadow->GetYAxis().x);
    m_axes[3].SetValue(shadow->GetYAxis().y);
    m_origin[0].SetValueInUnit(shadow->GetOrigin().x, UT_Coordinate::kWorldUnit);
    m_origin[1].SetValueInUnit(shadow->GetOrigin().y, UT_Coordinate::kWorldUnit);
    if (m_colorLabel != nullptr) {
        // Blocked so that filling the label cannot come back through OnColorChanged as a new
        // command. The colour is set opaque because the opacity has its own controls.
        const QSignalBlocker block(m_colorLabel);
        const std::array<std::uint8_t, 4>& c = shadow->GetShadowColor();
        m_colorLabel->SetColor(QColor(c[0], c[1], c[2], 255));
    }
    if (m_hideElements != nullptr) {
        // setChecked emits stateChanged when the tick changes; unblocked, showing a stored value
        // would submit it again as an edit.
        const QSignalBlocker block(m_hideElements);
        m_hideElements->setChecked(shadow->GetHideElements());
    }
    // The stored opacity is a fraction scaled to 255 and cut to a whole number: 0.5 gives 127.5
    // and shows as 127. During a drag the last shown value stands in, so the test below fails and
    // a refresh moves neither the slider nor the opacity field under the user's hand.
    const int value = m_sliderPressed ? m_sliderValue : static_cast<int>(shadow->GetAlpha() * kAlphaMax);
    // m_sliderValue starts at -1, which no opacity from 0 to 1 yields, so the first update sets
    // the slider.
    if (value != m_sliderValue) {
        if (m_alphaSlider != nullptr) {
            const QSignalBlocker block(m_alphaSlider);
            m_alphaSlider->setValue(value);
        }
        m_alpha.SetValue(value);
        m_sliderValue = value;
    }
    WriteTexts();
}

void FXUI_DropShadow::WriteTexts() {
    for (std::size_t i = 0; i < kEditCount; ++i) {
        if (m_edits[i] == nullptr) continue;
        // The index runs through three stores: 0 to 3 are the axes, 4 and 5 become m_origin[0] and
        // m_origin[1], and 6 is the opacity.
        const GUT_NumericalData& field = i < kOriginX   ? static_cast<const GUT_NumericalData&>(m_axes[i])
                                         : i < kAlpha   ? static_cast<const GUT_NumericalData&>(m_origin[i - kOriginX])
                                                        : static_cast<const GUT_NumericalData&>(m_alpha);
        const QSignalBlocker block(m_edits[i]);
        m_edits[i]->setText(UT_QStringFromWString(field.ToString()).trimmed());
    }
}

// ---- Edits.

std::size_t FXUI_DropShadow::EditIndex(const QObject* sender) const {
    // The sender is tested for null because a missing edit is null too, and a direct call would
    // otherwise match it.
    for (std::size_t i = 0; i < kEditCount; ++i)
        if (sender != nullptr && m_edits[i] == sender) return i;
    return kEditCount;
}

// Origins are given in world units whatever unit is displayed, so values compare before and after
// parsing and can go into the command unchanged.
double FXUI_DropShadow::FieldValue(std::size_t edit) const {
    if (edit < kOriginX) return m_axes[edit].GetValue();
    if (edit < kAlpha) return m_origin[edit - kOriginX].GetValueInUnit(UT_Coordinate::kWorldUnit);
    return m_alpha.GetValue();
}

void FXUI_DropShadow::ParseEdit(std::size_t edit) {
    if (m_edits[edit] == nullptr) return;
    const UT_String text = UT_WStringFromQString(m_edits[edit]->text());
    if (edit < kOriginX)
        m_axes[edit].SetFromString(text);
    else if (edit < kAlpha)
        m_origin[edit - kOriginX].SetFromString(text);
    else
        m_alpha.SetFromString(text);
}

void FXUI_DropShadow::OnEditLostFocus() { OnLineEditLostFocus(); }

void FXUI_DropShadow::ApplyEdits() {
    // Parsing overwrites the fields, so their values are kept first, both to detect a change and
    // to put them back.
    std::array<double, kEditCount> before{};
    for (std::size_t i = 0; i < kEditCount; ++i) before[i] = FieldValue(i);
    for (std::size_t i = 0; i < kEditCount; ++i) ParseEdit(i);
    // The opacity is held in range and cut to a whole number before the comparison: 300 becomes
    // 255, and 127.4 over a shown 127 counts as no change.
    m_alpha.SetValue(std::trunc(std::clamp(m_alpha.GetValue(), 0.0, static_cast<double>(kAlphaMax))));
    // The edit that finished is the sender; called directly, the first edit whose value moved.
    std::size_t edit = EditIndex(sender());
    if (edit == kEditCount)
        for (std::size_t i = 0; i < kEditCount && edit == kEditCount; ++i)
            if (std::abs(FieldValue(i) - before[i]) > kUnchanged) edit = i;
    // Without a change above kUnchanged, or without an effect, the kept values return to the
    // fields and are written out again, which also replaces text that gave no new value.
    if (edit == kEditCount || std::abs(FieldValue(edit) - before[edit]) <= kUnchanged || GetShadow() == nullptr) {
        for (std::size_t i = 0; i < kEditCount; ++i) {  // every field shows what it held
            if (i < kOriginX) m_axes[i].SetValue(before[i]);
            else if (i < kAlpha) m_origin[i - kOriginX].SetValueInUnit(before[i], UT_Coordinate::kWorldUnit);
            else m_alpha.SetValue(before[i]);
        }
        WriteTexts();
        return;
    }
    // Starting from the effect's stored values means the command differs from them in the finished
    // edit alone.
    FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*GetShadow());
    const double value = FieldValue(edit);
    // The limit is used for the four axis values, so 12000 is submitted as 9999; an origin takes
    // the value as typed.
    const double axis = std::clamp(value, -kAxisLimit, kAxisLimit);
    std::uint32_t kind = 0;
    switch (edit) {
    case kXAxisX: values.xAxisX = axis; kind = 0; break;
    case kXAxisY: values.xAxisY = axis; kind = 1; break;
    case kYAxisX: values.yAxisX = axis; kind = 2; break;
    case kYAxisY: values.yAxisY = axis; kind = 3; break;
    case kOriginX: values.originX = value; kind = 4; break;
    case kOriginY: values.originY = value; kind = 5; break;
    // Reached for the opacity, already whole and within 0 to 255. Its kind is 7, the same the
    // slider submits, and does not continue the 0 to 5 of the edits.
    default: values.alpha = static_cast<std::int32_t>(value); kind = 7; break;
    }
    Submit(kind, values);
}

void FXUI_DropShadow::Submit(std::uint32_t kind, const FX_DropShadowValues& values) {
    if (m_project == nullptr || GetShadow() == nullptr || m_project->GetCommandHistory() == nullptr) return;
    FX_UpdateDropShadowCommand command(m_project, m_levelId, kind, values, m_sceneNumber);
    // The fields show this effect, also after another scene became current: the change goes
    // to the effect's own scene, never to a level of the same id in the current one.
    if (DC_InteractiveCommand::CurrentSceneNumber(m_project) != m_sceneNumber) {
        command.RestoreContext();
        // If the scene still is not the current one, the change is dropped before anything is
        // executed.
        if (DC_InteractiveCommand::CurrentSceneNumber(m_project) != m_sceneNumber) return;
    }
    (void)m_project->GetCommandHistory()->Execute(command, FX_UpdateDropShadowCommand::GetLabel());
    UpdatePanel();
}

// ---- Slider.

void FXUI_DropShadow::OnSliderPressed() { m_sliderPressed = true; }

// Tells observers that the edited effect changed without executing a command, so a drag adds
// nothing to the history.
void FXUI_DropShadow::BroadcastPreview() const {
    AS_DopeSheetNotifProxy* broadcaster = m_project != nullptr ? m_project->GetNotifProxy() : nullptr;
    if (broadcaster == nullptr) return;
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kEffectChanged;
    data.object = GetLevel();
    broadcaster->NotifyObservers(nullptr, data);
}

void FXUI_DropShadow::OnSliderMoved(int value) {
    if (sender() == nullptr || sender() == m_alphaSlider) {
        m_alpha.SetValue(value);
        if (m_edits[kAlpha] != nullptr) {
            // Just the opacity edit is rewritten, which leaves text in the other edits alone while
            // the slider moves.
            const QSignalBlocker block(m_edits[kAlpha]);
            m_edits[kAlpha]->setText(UT_QStringFromWString(m_alpha.ToString()).trimmed());
        }
    }
    BroadcastPreview();
}

void FXUI_DropShadow::OnSliderChange(int value) {
    // valueChanged also arrives during a drag; ignoring it there leaves one command for the
    // release. Keyboard and wheel changes come with no press and are submitted at once.
    if (m_sliderPressed) return;
    OnSliderMoved(value);
    const FX_DropShadow* shadow = GetShadow();
    if (shadow == nullptr) return;
    m_alpha.SetValue(value);
    WriteTexts();
    FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*shadow);
    values.alpha = std::clamp(value, 0, kAlphaMax);
    Submit(7, values);
}

void FXUI_DropShadow::OnSliderReleased() {
    // The flag must be cleared first, or OnSliderChange would return early and the dragged value
    // would never be submitted.
    m_sliderPressed = false;
    OnSliderChange(m_alphaSlider != nullptr ? m_alphaSlider->value() : m_sliderValue);
}

// ---- Other controls.

void FXUI_DropShadow::OnHideElementsStateChanged(int state) {
    const FX_DropShadow* shadow = GetShadow();
    if (shadow == nullptr) return;
    FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*shadow);
    // Only the fully ticked state 2 hides the elements; a partial tick, state 1, counts as off.
    values.hideElements = state == shadowPanel::kChecked;
    Submit(9, values);
}

void FXUI_DropShadow::OnColorChanged(QColor color) {
    const FX_DropShadow* shadow = GetShadow();
    if (shadow == nullptr) return;
    FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*shadow);
    values.color = shadowPanel::packColor(color) & (shadowPanel::kByte | shadowPanel::kByte << 8U | shadowPanel::kByte << 16U);
    Submit(8, values);
}

void FXUI_DropShadow::OnReset() {
    const FX_DropShadow* shadow = GetShadow();
    if (shadow == nullptr) return;
    FX_DropShadowValues values = FX_UpdateDropShadowCommand::ReadValues(*shadow);
    // Six geometry values come from a default-constructed set, while colour, opacity and the
    // hidden elements keep what the effect holds. Sending them together makes the reset one undo
    // step.
    const FX_DropShadowValues defaults;
    values.originX = defaults.originX;
    values.originY = defaults.originY;
    values.xAxisX = defaults.xAxisX;
    values.xAxisY = defaults.xAxisY;
    values.yAxisX = defaults.yAxisX;
    values.yAxisY = defaults.yAxisY;
    Submit(FX_UpdateDropShadowCommand::kAllValues, values);
}
