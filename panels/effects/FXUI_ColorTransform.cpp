/*
 * Edits a colour transform effect through eight channels, each with a line edit and a slider, plus
 * key frame buttons and a flatten box. UpdatePanel reads the effect at the current selection and
 * remembers its scene number, level id and frame; later edits look the level up again through
 * these. Typed values go through ApplyEdits and slider values through OnSliderChange, and both end
 * in SubmitValue, which runs a command in the project's history. m_fields holds the values behind
 * the texts, m_current the values shown now and m_previous what a refused edit returns to.
 */
#include "panels/effects/FXUI_ColorTransform.h"

#include "gui/GUT_IconLoaders.h"
#include "gui/UI_DialogController.h"
#include "gui/UI_WidgetFactory.h"

#include "commands/DC_EffectCommands.h"
#include "commands/DC_InteractiveCommand.h"
#include "commands/DC_UpdateColorTransformCommand.h"
#include "functions/CFunctionBase.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"
#include "scene/document/JyxDocument.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QDoubleValidator>
#include <QtGui/QIntValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace fxui_color_transform {

constexpr char kFormPath[] = "forms/FXUI_ColorTransform.ui";
// The position in both name lists is the channel number, which is also cast to
// FX_ColorTransform::Channel. Multipliers come first, because the methods below test the number
// against kMultiplierCount to tell them from offsets.
constexpr std::array<const char*, 8> kEditNames{"multRedEdit", "multGreenEdit", "multBlueEdit", "multAlphaEdit",
                                                "addRedEdit",  "addGreenEdit",  "addBlueEdit",  "addAlphaEdit"};
constexpr std::array<const char*, 8> kSliderNames{"multRedSlider", "multGreenSlider", "multBlueSlider",
                                                  "multAlphaSlider", "addRedSlider", "addGreenSlider",
                                                  "addBlueSlider", "addAlphaSlider"};
constexpr char kStrings[] = "FXUI_Strings";
constexpr int kChecked = 2;
// The multiplier edits take 0 to 2 with three decimals; the offset edits whole numbers.
constexpr double kMultiplierMax = 2.0;
constexpr int kMultiplierDecimals = 3;
// Fewer decimals than can be typed: 1.234 is accepted and shown as 1.23.
constexpr int kShownMultiplierDecimals = 2;
constexpr int kMultiplierSliderMax = 1000;
// The colour of the key buttons' icons when the pointer is elsewhere.
constexpr std::uint32_t kIconColor = 0xFF000000;

}  // namespace fxui_color_transform

namespace colorPanel = fxui_color_transform;

FXUI_ColorTransform::FXUI_ColorTransform(QWidget* parent, const char* name) : GUT_PropertyPanel(parent, name) {}

// Leaving the project's observer list here keeps the proxy from notifying a destroyed panel.
FXUI_ColorTransform::~FXUI_ColorTransform() { AttachProject(nullptr, nullptr); }

void FXUI_ColorTransform::RegisterWidgetClass() {
    UI_WidgetFactory::RegisterCreator(QStringLiteral("FXUI_ColorTransform"), [](QWidget* parent, const QString& name) {
        return new FXUI_ColorTransform(parent, name.toUtf8().constData());
    });
}

FXUI_ColorTransform* FXUI_ColorTransform::Create(QWidget* parent) {
    // The creator has to be registered before the form is loaded, so that the factory can build
    // the panel by its class name.
    RegisterWidgetClass();
    auto* panel = UI_WidgetFactory::LoadResourceFormAs<FXUI_ColorTransform>(colorPanel::kFormPath, parent);
    if (panel != nullptr) panel->InitPanel();
    return panel;
}

void FXUI_ColorTransform::AttachProject(CAnimationSetObj* project, SPO_SettingsMgr* settings) {
    // The observer comes off the old project's proxy before m_project is replaced; m_observing
    // says whether it was added.
    if (m_observing && m_project != nullptr && m_project->GetNotifProxy() != nullptr)
        m_project->GetNotifProxy()->RemoveObserver(this);
    m_observing = false;
    m_project = project;
    m_settings = settings;
    // With -1 here GetLevel returns null, so no edit reaches a level until UpdatePanel has picked
    // one in the new project.
    m_sceneNumber = -1;
    m_levelId = -1;
    m_shownFrame = -1;
    if (m_project != nullptr && m_project->GetNotifProxy() != nullptr) {
        m_project->GetNotifProxy()->AddObserver(this);
        m_observing = true;
    }
}

void FXUI_ColorTransform::OnDocumentChanged(JyxDocument* document) {
    AttachProject(document != nullptr ? document->GetAnimationSet() : nullptr, m_settings);
}

int FXUI_ColorTransform::MultiplierToSlider(double multiplier) noexcept {
    return static_cast<int>(multiplier * kMultiplierSteps);
}

// Positions 0 to 1000 span 0 to 2: 250 is 0.5, 500 is 1.0, and one step is 0.002.
double FXUI_ColorTransform::SliderToMultiplier(int value) noexcept { return value * 2.0 / 1000.0; }

// ---- Build.

void FXUI_ColorTransform::InitPanel() {
    UI_DialogController::ApplyHelpTooltips(this);
    m_addPoint = findChild<QAbstractButton*>(QStringLiteral("addPoint"));
    m_removePoint = findChild<QAbstractButton*>(QStringLiteral("removePoint"));
    const struct {
        QAbstractButton* button;
        const char16_t* icon;
        const char* fallback;
        void (FXUI_ColorTransform::*slot)();
    } buttons[] = {{m_addPoint, u"icons/add.png", "+", &FXUI_ColorTransform::OnAddKeyFrame},
                   {m_removePoint, u"icons/delete.png", "-", &FXUI_ColorTransform::OnRemoveKeyFrame}};
    for (const auto& entry : buttons) {
        // A widget the form lacks stays null, and the rest of the panel works without it; hence
        // the null tests on widgets below.
        if (entry.button == nullptr) continue;
        const QIcon icon = GUT_LoadIcon(UT_String(entry.icon), colorPanel::kIconColor);
        if (icon.isNull()) entry.button->setText(QString::fromLatin1(entry.fallback));
        else entry.button->setIcon(icon);
        connect(entry.button, &QAbstractButton::clicked, this, entry.slot);
    }
    for (int c = 0; c < kChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const bool multiplier = c < kMultiplierCount;
        m_edits[i] = findChild<QLineEdit*>(QString::fromLatin1(colorPanel::kEditNames[i]));
        if (QLineEdit* edit = m_edits[i]) {
            if (multiplier) {
                auto* validator = new QDoubleValidator(0.0, colorPanel::kMultiplierMax, colorPanel::kMultiplierDecimals, edit);
                validator->setNotation(QDoubleValidator::StandardNotation);
                edit->setValidator(validator);
            } else {
                edit->setValidator(new QIntValidator(static_cast<int>(kLowest), static_cast<int>(kHighest), edit));
            }
            WatchLineEdit(edit);
            connect(edit, &QLineEdit::returnPressed, this, &GUT_BasePanelDlg::OnLineEditLostFocus, Qt::UniqueConnection);
        }
        m_sliders[i] = findChild<QSlider*>(QString::fromLatin1(colorPanel::kSliderNames[i]));
        if (QSlider* slider = m_sliders[i]) {
            // The range is set before the signals are connected, since setRange may move the value
            // and emit valueChanged.
            if (multiplier) slider->setRange(0, colorPanel::kMultiplierSliderMax);
            else slider->setRange(static_cast<int>(kLowest), static_cast<int>(kHighest));
            connect(slider, &QSlider::valueChanged, this, &FXUI_ColorTransform::OnSliderChange);
            connect(slider, &QSlider::sliderPressed, this, &FXUI_ColorTransform::OnSliderPressed);
            connect(slider, &QSlider::sliderMoved, this, &FXUI_ColorTransform::OnSliderMoved);
            connect(slider, &QSlider::sliderReleased, this, &FXUI_ColorTransform::OnSliderReleased);
        }
        // A factor of 1 and an offset of 0 leave a colour unchanged; these values show until
        // UpdatePanel finds an effect.
        m_fields[i].SetValue(multiplier ? 1.0 : 0.0);
    }
    m_flatten = findChild<QCheckBox*>(QStringLiteral("flattenCB"));
    if (m_flatten != nullptr)
        connect(m_flatten, &QCheckBox::stateChanged, this, &FXUI_ColorTransform::OnFlattenStateChanged);
    WriteTexts();
}

// ---- Model to panel.

AS_DopeSheetLevelObj* FXUI_ColorTransform::GetLevel() const {
    // The level is looked up by scene number and id each time instead of keeping a pointer, so a
    // level that is gone gives null.
    const CDopeSheetObj* scene = m_project != nullptr && m_levelId >= 0 ? m_project->GetScene(m_sceneNumber) : nullptr;
    return scene != nullptr ? scene->GetLevel(m_levelId) : nullptr;
}

bool FXUI_ColorTransform::ActivateOwnScene() {
    if (DC_InteractiveCommand::CurrentSceneNumber(m_project) != m_sceneNumber)
        UT_Command::ActivateCommandScene(m_sceneNumber);
    // Asked again, because the switch may not have taken place; on false the callers give up
    // without a change.
    return DC_InteractiveCommand::CurrentSceneNumber(m_project) == m_sceneNumber;
}

std::int32_t FXUI_ColorTransform::EditFrame(bool sceneWasCurrent) const {
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    // Callers must take sceneWasCurrent before ActivateOwnScene, since after a successful switch
    // the scene is current in any case. If the panel shows frame 12 of one scene while another
    // scene is current at frame 40, the edit goes to frame 12.
    return sceneWasCurrent && cells != nullptr ? cells->GetCurrentFrame() : m_shownFrame;
}

FX_ColorTransform* FXUI_ColorTransform::GetTransform() const {
    // Null for a missing level, a level that is no effect, or an effect of another kind; callers
    // use that as their test.
    const auto* effect = dynamic_cast<AS_EffectLevel*>(GetLevel());
    return effect != nullptr ? dynamic_cast<FX_ColorTransform*>(effect->GetEffect()) : nullptr;
}

int FXUI_ColorTransform::ChannelOf(const QObject* widget) const {
    for (int c = 0; c < kChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A missing widget is stored as null, so a null sender would otherwise match the first
        // channel whose edit or slider is missing.
        if (widget != nullptr && (widget == m_edits[i] || widget == m_sliders[i])) return c;
    }
    return -1;
}

void FXUI_ColorTransform::ShowValue(int channel, double value) {
    const auto i = static_cast<std::size_t>(channel);
    if (value == m_current[i]) return;
    if (QSlider* slider = m_sliders[i]) {
        // Unblocked, setValue would enter OnSliderChange and submit the value just read as a new
        // command. The text is left to the caller's WriteTexts.
        const QSignalBlocker block(slider);
        slider->setValue(channel < kMultiplierCount ? MultiplierToSlider(value) : static_cast<int>(value));
    }
    m_fields[i].SetValue(value);
    m_current[i] = value;
}

void FXUI_ColorTransform::UpdatePanel() {
    const AS_CellIteratorObservable* cells = AS_CellIteratorObservable::FindGlobal();
    AS_DopeSheetLevelObj* current = cells != nullptr && !cells->IsSelectionEmpty() ? cells->GetCurrentLevel() : nullptr;
    auto* level = dynamic_cast<AS_EffectLevel*>(current);
    if (level == nullptr || m_project == nullptr) return;
    // These must be set before GetTransform, which finds the level through them. They stay set if
    // the effect is of another kind, and later edits then stop at the null transform.
    m_sceneNumber = DC_InteractiveCommand::CurrentSceneNumber(m_project);
    m_levelId = current->GetId();
    m_shownFrame = cells->GetCurrentFrame();
    const FX_ColorTransform* transform = GetTransform();
    if (transform == nullptr) return;
    // Channel functions count frames from the effect's start: frame 15 of an effect starting at 10
    // is t = 5.
    const double t = cells->GetCurrentFrame() - level->GetStartFrame();
    if (m_flatten != nullptr) {
        // Blocked so that showing the flag does not mark the project as modified.
        const QSignalBlocker block(m_flatten);
        m_flatten->setChecked(transform->GetFlatten());
    }
    const CFunctionBase* red = transform->GetChannelFunction(FX_ColorTransform::kMultRed);
    // Red's multiplier stands for the other channels here: its keys decide whether the edits and
    // sliders are enabled.
    const bool onKey = red != nullptr && red->IsKeyFrame(t);
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        if (m_edits[i] != nullptr) m_edits[i]->setEnabled(onKey);
        if (m_sliders[i] != nullptr) m_sliders[i]->setEnabled(onKey);
    }
    const std::int32_t length = red != nullptr ? red->GetLength() : 0;
    // The first and last frames are shut out: with length 10, t may be 1 to 8, so the buttons can
    // neither add nor remove keys at the ends.
    const bool inside = 0 < t && t + 1 < length;
    if (m_addPoint != nullptr) m_addPoint->setEnabled(inside && !onKey);
    if (m_removePoint != nullptr) m_removePoint->setEnabled(inside && onKey);
    for (int c = 0; c < kChannelCount; ++c) {
        const auto i = static_cast<std::size_t>(c);
        // A drag is not in the model until release, so reading the channels back now would throw
        // the dragged value away.
        if (!m_sliderPressed) {
            const CFunctionBase* f = transform->GetChannelFunction(static_cast<FX_ColorTransform::Channel>(c));
            const double value = f != nullptr ? f->Evaluate(t) : m_current[i];
            ShowValue(c, c < kMultiplierCount ? value : std::trunc(value));
        }
        // What an out-of-range edit puts back: the value the panel shows now.
        m_previous[i] = m_current[i];
    }
    WriteTexts();
}

QString FXUI_ColorTransform::FieldText(int channel) const {
    const double value = m_fields[static_cast<std::size_t>(channel)].GetValue();
    if (channel < kMultiplierCount) return QString::number(value, 'f', colorPanel::kShownMultiplierDecimals);
    return QString::number(static_cast<long long>(std::trunc(value)));
}

void FXUI_ColorTransform::WriteTexts() {
    for (int c = 0; c < kChannelCount; ++c) {
        QLineEdit* edit = m_edits[static_cast<std::size_t>(c)];
        if (edit == nullptr) continue;
        const QSignalBlocker block(edit);
        // Every edit is rewritten, so text typed but not yet applied is replaced by the stored
        // value.
        edit->setText(FieldText(c));
    }
}

void FXUI_ColorTransform::BroadcastChange(bool namingLevel) const {
    AS_DopeSheetNotifProxy* broadcaster = m_project != nullptr ? m_project->GetNotifProxy() : nullptr;
    if (broadcaster == nullptr) return;
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kEffectChanged;
    data.object = namingLevel ? GetLevel() : nullptr;
    broadcaster->NotifyObservers(nullptr, data);
}

// ---- Keys.

void FXUI_ColorTransform::ExecuteKeyCommand(bool add) {
    if (dynamic_cast<AS_EffectLevel*>(GetLevel()) == nullptr || m_project == nullptr ||
        m_project->GetCommandHistory() == nullptr)
        return;
    // The key goes to the effect the panel shows, in its own scene, at the frame it shows.
    const bool sceneWasCurrent = DC_InteractiveCommand::CurrentSceneNumber(m_project) == m_sceneNumber;
    if (!ActivateOwnScene()) return;
    auto* level = dynamic_cast<AS_EffectLevel*>(GetLevel());
    if (level == nullptr) return;
    const std::int32_t start = level->GetStartFrame();
    // An effect starting at 10 with 5 frames accepts frames 10 to 14; the commands take the frame
    // counted from the start, so 12 is passed as 2.
    const std::int32_t frame = EditFrame(sceneWasCurrent);
    // Keys outside the effect's frames would lengthen or shift it: none is added or removed there.
    if (frame > start + level->GetFrameCount() - 1 || frame < start) return;
    const std::int32_t scene = DC_InteractiveCommand::CurrentSceneNumber(m_project);
    UT_CommandHistory& history = *m_project->GetCommandHistory();
    if (add) {
        DC_AddColorTransformPointCommand command(m_project, m_settings, level->GetId(), frame - start, scene);
        (void)history.Execute(command, UT_GetLocalizedString("IDS_FXUI_ADD_CT_KEY", colorPanel::kStrings));
    } else {
        DC_DeleteColorTransformPointCommand command(m_project, m_settings, level->GetId(), frame - start, scene);
        (void)history.Execute(command, UT_GetLocalizedString("IDS_FXUI_REMOVE_CT_KEY", colorPanel::kStrings));
    }
    // Whatever the command did, reading the effect again sets the buttons and fields to match it.
    UpdatePanel();
}

void FXUI_ColorTransform::OnAddKeyFrame() { ExecuteKeyCommand(true); }

void FXUI_ColorTransform::OnRemoveKeyFrame() { ExecuteKeyCommand(false); }

// ---- Values.

void FXUI_ColorTransform::SubmitValue(int channel, double value) {
    if (GetTransform() == nullptr || m_project == nullptr || m_project->GetCommandHistory() == nullptr) return;
    // The change goes to the effect the panel shows, in its own scene (made current again, as
    // for the change's undo), never to a level of the same id in the current scene.
    const bool sceneWasCurrent = DC_InteractiveCommand::CurrentSceneNumber(m_project) == m_sceneNumber;
    if (!ActivateOwnScene()) return;
    const FX_ColorTransform* transform = GetTransform();
    if (transform == nullptr) return;
    DC_ColorTransformKeyChange change;
    // A frame of the scene, not one counted from the effect's start as in the key commands.
    change.frame = EditFrame(sceneWasCurrent);
    change.value = value;
    // Taken from the transform fetched after the scene switch, not from the one tested at the top.
    change.function = transform->GetChannelFunction(static_cast<FX_ColorTransform::Channel>(channel));
    DC_UpdateColorTransformCommand command(m_project, m_levelId, static_cast<std::uint32_t>(channel), change,
                                           m_sceneNumber);
    (void)m_project->GetCommandHistory()->Execute(command, DC_UpdateColorTransformCommand::GetLabel());
}

void FXUI_ColorTransform::OnEditLostFocus() { OnLineEditLostFocus(); }

void FXUI_ColorTransform::ApplyEdits() {
    // The sender names the channel when an edit's signal led here; a direct call gives -1 and the
    // search below decides.
    int channel = ChannelOf(sender());
    std::array<double, kChannelCount> before{};
    for (std::size_t i = 0; i < kChannelCount; ++i) before[i] = m_fields[i].GetValue();
    for (std::size_t i = 0; i < kChannelCount; ++i)
        if (m_edits[i] != nullptr) m_fields[i].SetFromString(UT_WStringFromQString(m_edits[i]->text()));
    // Called directly: the first edit whose value moved.
    for (std::size_t i = 0; i < kChannelCount && channel < 0; ++i)
        if (std::abs(m_fields[i].GetValue() - before[i]) > kUnchanged) channel = static_cast<int>(i);
    const auto at = static_cast<std::size_t>(channel);
    if (channel < 0 || std::abs(m_fields[at].GetValue() - before[at]) <= kUnchanged) {
        // The texts are rounded, so parsing them can shift values nobody edited: one held as 1.234
        // reads back as 1.23 and is restored here.
        for (std::size_t i = 0; i < kChannelCount; ++i) m_fields[i].SetValue(before[i]);
        WriteTexts();
        return;
    }
    double value = m_fields[at].GetValue();
    // The fraction goes before the limits are tested, and the command gets whole offsets.
    if (channel >= kMultiplierCount) value = std::trunc(value);
    if (value < kLowest || value > kHighest) {
        const bool low = value < kLowest;
        const UT_String format = UT_GetLocalizedString(low ? "IDS_FXUI_MIN_VALUE" : "IDS_FXUI_MAX_VALUE", colorPanel::kStrings);
        (void)UT_ShowWarning(UT_FormatWString(format, low ? kLowest : kHighest));
        for (std::size_t i = 0; i < kChannelCount; ++i) m_fields[i].SetValue(before[i]);
        m_fields[at].SetValue(m_previous[at]);
        m_current[at] = m_previous[at];
        WriteTexts();
    } else {
        m_fields[at].SetValue(value);
        m_current[at] = value;
        WriteTexts();
        SubmitValue(channel, value);
        // What a later refused edit puts back: the value the channel holds now.
        m_previous[at] = m_current[at];
    }
    BroadcastChange(false);
}

// ---- Sliders.

void FXUI_ColorTransform::OnSliderPressed() { m_sliderPressed = true; }

// Previews a slider position in the field, the text and m_current without a command, then tells
// the observers which level is affected. OnSliderChange calls it directly, and sender() is still
// the slider then.
void FXUI_ColorTransform::OnSliderMoved(int value) {
    const int channel = ChannelOf(sender());
    if (channel >= 0) {
        const auto i = static_cast<std::size_t>(channel);
        const double v = channel < kMultiplierCount ? SliderToMultiplier(value) : value;
        m_current[i] = v;
        m_fields[i].SetValue(v);
        if (QLineEdit* edit = m_edits[i]) {
            const QSignalBlocker block(edit);
            edit->setText(FieldText(channel));
        }
    }
    BroadcastChange(true);
}

void FXUI_ColorTransform::OnSliderChange(int value) {
    // While the slider is held valueChanged is ignored, so dragging from 500 to 750 on a
    // multiplier gives one command with 1.5 on release, not one per position. Keyboard and wheel
    // changes pass and are submitted at once.
    if (m_sliderPressed) return;
    OnSliderMoved(value);
    const int channel = ChannelOf(sender());
    if (GetTransform() == nullptr || channel < 0) return;
    WriteTexts();
    SubmitValue(channel, m_current[static_cast<std::size_t>(channel)]);
    BroadcastChange(false);
}

void FXUI_ColorTransform::OnSliderReleased() {
    // Cleared first, or OnSliderChange would return at once and the dragged value would not be
    // submitted.
    m_sliderPressed = false;
    const auto* slider = qobject_cast<const QSlider*>(sender());
    if (slider != nullptr) OnSliderChange(slider->value());
}

// ---- Flatten.

// The flag is no undoable change, but it is one the project must save.
void FXUI_ColorTransform::OnFlattenStateChanged(int state) {
    FX_ColorTransform* transform = GetTransform();
    if (transform == nullptr) return;
    // A partly checked box, state 1, counts as off.
    transform->SetFlatten(state == colorPanel::kChecked);
    if (m_project != nullptr) m_project->SetModified(true);
    BroadcastChange(true);
}
