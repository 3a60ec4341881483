/*
 * Shows the peg side of the current level in a form and submits edits as peg-update commands.
 * InitPanel binds the numeric fields and connects the boxes and radio buttons; RefreshPanel stores
 * the current peg in m_peg and loads the form from it with the widgets' signals blocked.
 * ApplyField handles the typed values and the slots handle the switches. Both fill a PegUpdateData
 * and pass it to SubmitChange, which drops the edit while no peg has been shown.
 */
#include "sceneplanning/CPegTabDlg.h"

#include "commands/DC_PegChange.h"
#include "commands/DC_UpdatePegCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/CCatmullCurve.h"


#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Ids of the pivot radio buttons: the pivot applies to rotation only, or to scaling too.
constexpr int kPivotRotationOnly = 0;
// These ids link three places: InitPanel registers the buttons under them, RefreshPanel picks the
// button to tick by them, and OnTogglePivotAppliesToScaling gets the clicked one back.
constexpr int kPivotAppliesToScaling = 1;

}  // namespace

CPegTabDlg::CPegTabDlg(QWidget* parent, const char* name) : SP_ScenePropertyTab(parent, name) {}

void CPegTabDlg::InitPanel() {
    InitCommon(QPalette::Button);
    Bind("scaleNS", m_scaleNS, [this] { return m_scaleNS.GetValue(); });
    Bind("scaleEW", m_scaleEW, [this] { return m_scaleEW.GetValue(); });
    // Both angles are compared in degrees, the unit in which they are submitted, so the value
    // compared does not depend on the display unit.
    Bind("rotation", m_rotation, [this] { return m_rotation.GetValueInUnit(UT_Angle::kDegree); });
    Bind("skewing", m_skew, [this] { return m_skew.GetValueInUnit(UT_Angle::kDegree); });
    m_propScale = Child<QCheckBox>("propScale");
    if (m_propScale != nullptr) connect(m_propScale, &QCheckBox::toggled, this, &CPegTabDlg::OnPropScaling);
    if (auto* box = Child<QGroupBox>("pivotApplyToScaling")) {
        // The group is exclusive by default, so ticking one button unticks the other. It stays
        // null when the form has no such box, which RefreshPanel allows for.
        m_pivotButtons = new QButtonGroup(this);  // owned by this tab
        if (auto* first = box->findChild<QAbstractButton*>(QStringLiteral("radioButton1")))
            m_pivotButtons->addButton(first, kPivotRotationOnly);
        if (auto* second = box->findChild<QAbstractButton*>(QStringLiteral("radioButton2")))
            m_pivotButtons->addButton(second, kPivotAppliesToScaling);
        // idClicked follows clicks and not setChecked, so loading the form does not come back
        // through this slot.
        connect(m_pivotButtons, &QButtonGroup::idClicked, this, &CPegTabDlg::OnTogglePivotAppliesToScaling);
    }
    m_constantZ = Child<QCheckBox>("constantZ");
    // The lambda drops the toggled state; OnConstantZ reads it from the box instead.
    if (m_constantZ != nullptr) connect(m_constantZ, &QCheckBox::toggled, this, [this] { OnConstantZ(); });
    BindVelocityButton();

    for (GUT_Angle* angle : {&m_rotation, &m_skew}) {
        angle->SetDisplayUnit(UT_Angle::kDegree);
        angle->ShowUnits(true);
    }
    m_scaleEW.SetDecimals(true);
    m_scaleNS.SetDecimals(true);
    ShowInitialTexts();
    // Start and duration are plain texts without a bound field, so they get their own placeholder
    // until a peg is shown.
    SetChildText("start", QStringLiteral("0"));
    SetChildText("duration", QStringLiteral("0"));
    UpdateUnits();
}

// The unit sign of the rotation follows the preference, while the skew shows its sign regardless.
// This replaces the setting InitPanel made for the rotation.
void CPegTabDlg::UpdateUnits() {
    const PR_Preferences& prefs = PR_Preferences::Instance();
    m_rotation.ShowUnits(prefs.GetShowUnits());
    m_skew.ShowUnits(true);
    ApplyAngleUnit(m_rotation, prefs.GetAngleUnit());
    ApplyAngleUnit(m_skew, prefs.GetAngleUnit());
}

void CPegTabDlg::RefreshPanel() {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    // With no current peg the form and m_peg stay as they are, so later edits still go to the peg
    // shown before.
    if (peg == nullptr) return;
    m_peg = peg;
    UpdateUnits();
    UT_String name;
    SetChildText("name", UT_QStringFromWString(peg->GetName(name)));
    // The peg counts frames from 0 and the form from 1: a start frame of 0 shows as 1.
    m_start = peg->GetStartFrame() + 1;
    m_duration = peg->GetPassLength();
    SetChildText("start", QString::number(m_start));
    SetChildText("duration", QString::number(m_duration));
    m_rotation.SetValueInUnit(peg->GetRotationOffset(), UT_Angle::kDegree);
    m_skew.SetValueInUnit(peg->GetSkewOffset(), UT_Angle::kDegree);
    // The loop text is a format string that takes the animation length, cast to int to suit its
    // placeholder. A peg without a loop gets a fixed text.
    SetChildText("looped", UT_QStringFromWString(
                               peg->IsLoopEnabled()
                                   ? UT_FormatWString(UT_GetLocalizedString("IDS_SUI_LOOP_OVER", "SceneUI_Strings"),
                                                      static_cast<int>(peg->GetAnimationLength()))
                                   : UT_GetLocalizedString("IDS_SUI_NOT_LOOP", "SceneUI_Strings")));
    if (m_pivotButtons != nullptr) {
        // The lookup gives null when the form lacked that radio button; the form is then left as
        // it is.
        if (QAbstractButton* button =
                m_pivotButtons->button(peg->GetPivotAppliesToScaling() ? kPivotAppliesToScaling : kPivotRotationOnly)) {
            const QSignalBlocker blocker(button);
            button->setChecked(true);
        }
    }
    m_scaleNS.SetValue(peg->GetScaleFactorY());
    m_scaleEW.SetValue(peg->GetScaleFactorX());
    const bool proportional = peg->GetProportionalScaling();
    if (m_propScale != nullptr) {
        // Keeps setChecked from calling OnPropScaling, which would submit a change during a
        // refresh. The enabled state of scaleEW is therefore set separately below.
        const QSignalBlocker blocker(m_propScale);
        m_propScale->setChecked(proportional);
    }
    EnableChild("scaleEW", !proportional);
    if (m_constantZ != nullptr) {
        // The cast gives null both for a peg without a path and for a path of another curve type,
        // and the box is then unticked.
        const auto* catmull = dynamic_cast<const CCatmullCurve*>(peg->GetMotionPath());
        const QSignalBlocker blocker(m_constantZ);
        m_constantZ->setChecked(catmull != nullptr && catmull->GetOptionFlag());
    }
    TransferFields(false);
}

// Sends the edited value by itself, as each kind here stands for a single quantity. No check of
// m_peg is needed, since the data comes from the fields and SubmitChange makes the check. A name
// outside the four does nothing.
void CPegTabDlg::ApplyField(const QString& name) {
    if (!FieldChanged(name)) {
        TransferFields(false);
        return;
    }
    PegUpdateData data;
    if (name == QLatin1String("scaleEW")) {
        // Input is limited at submission: 12000 is sent as 9999, and -12000 as -9999.
        data.value = std::clamp(m_scaleEW.GetValue(), -kMaxScale, kMaxScale);
        SubmitChange(ToInt(DC_PegChange::kStaticScaleEW), data);
    } else if (name == QLatin1String("scaleNS")) {
        data.value = std::clamp(m_scaleNS.GetValue(), -kMaxScale, kMaxScale);
        SubmitChange(ToInt(DC_PegChange::kStaticScaleNS), data);
    } else if (name == QLatin1String("rotation")) {
        data.value = m_rotation.GetValueInUnit(UT_Angle::kDegree);
        SubmitChange(ToInt(DC_PegChange::kStaticRotation), data);
    } else if (name == QLatin1String("skewing")) {
        data.value = m_skew.GetValueInUnit(UT_Angle::kDegree);
        SubmitChange(ToInt(DC_PegChange::kStaticSkew), data);
    }
}

// The peg is addressed by its level id, not by pointer. Slots that read nothing from m_peg rely on
// the null check here.
void CPegTabDlg::SubmitChange(std::int32_t kind, const PegUpdateData& data) {
    if (m_peg == nullptr) return;
    std::int32_t levelId = -1;
    DC_UpdatePegCommand command(GetProject(), m_peg->GetLevelId(levelId), kind, data, GetSceneNumber());
    (void)Submit(command, DC_UpdatePegCommand::GetLabel(kind));
}

void CPegTabDlg::OnPropScaling(bool on) {
    // Done before the null check, so the field follows the box even when no peg has been shown.
    EnableChild("scaleEW", !on);
    if (m_peg == nullptr) return;
    PegUpdateData data;
    data.proportional = on;
    // Unticking passes the peg's present east-west scale with the switch: a peg at 1.5 sends
    // proportional false and value 1.5.
    if (!on) data.value = m_peg->GetScaleFactorX();
    SubmitChange(ToInt(DC_PegChange::kKeepProportions), data);
}

void CPegTabDlg::OnGroupOnExport(bool on) {
    PegUpdateData data;
    data.enabled = on;
    SubmitChange(ToInt(DC_PegChange::kGroupOnExport), data);
}

void CPegTabDlg::OnAddCompositeForGroup(bool on) {
    PegUpdateData data;
    data.enabled = on;
    SubmitChange(ToInt(DC_PegChange::kAddCompositeForGroup), data);
}

// Copies the text into the other edit as it stands, without parsing it. Neither m_scaleEW nor the
// peg is touched here.
void CPegTabDlg::OnChangeScaleNS(const QString& text) {
    if (m_propScale == nullptr || !m_propScale->isChecked()) return;
    if (auto* edit = Child<QLineEdit>("scaleEW")) edit->setText(text);
}

void CPegTabDlg::OnTogglePivotAppliesToScaling(int id) {
    PegUpdateData data;
    // Any id other than kPivotAppliesToScaling, including -1, means rotation only.
    data.enabled = id == kPivotAppliesToScaling;
    SubmitChange(ToInt(DC_PegChange::kPivotAppliesToScaling), data);
}

void CPegTabDlg::OnConstantZ() {
    TransferFields(true);
    PegUpdateData data;
    // The box has no bound field, so its state is read directly. A form without the box counts as
    // unticked.
    data.enabled = m_constantZ != nullptr && m_constantZ->isChecked();
    SubmitChange(ToInt(DC_PegChange::kConstantZ), data);
}
