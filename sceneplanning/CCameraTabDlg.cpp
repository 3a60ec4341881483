/*
 * Shows the current camera's position, field of view, name and resolution, and turns each edit
 * into an undoable-style camera command instead of changing the camera directly. RefreshPanel
 * remembers the camera and loads its values into the coordinate and angle members; ApplyField and
 * OnChangeFOVType later build their commands from those members and that camera. Values are
 * exchanged in world units and degrees throughout, whatever units the preferences display.
 * InitPanel must run first, since it binds the members to the form's fields.
 */
#include "sceneplanning/CCameraTabDlg.h"

#include "commands/DC_UpdateCameraCommand.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"

#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLineEdit>

CCameraTabDlg::CCameraTabDlg(QWidget* parent, const char* name)
    : SP_ScenePropertyTab(parent, name),
      m_offsetEW(0.0, UT_Coordinate::kEastWestField),
      m_offsetNS(0.0, UT_Coordinate::kNorthSouthField),
      m_offsetFB(0.0, UT_Coordinate::kFrontBackField) {
    for (GUT_Coordinate* c : {&m_offsetEW, &m_offsetNS, &m_offsetFB}) c->SetValueUnit(UT_Coordinate::kWorldUnit);
}

void CCameraTabDlg::InitPanel() {
    InitCommon(QPalette::Window);
    // The inner lambda holds a reference to the coordinate itself, not a copy, so it reads the
    // current value at each call. It is therefore only to be used with members, which live as long
    // as the tab.
    const auto world = [](const GUT_Coordinate& c) { return [&c] { return c.GetValueInUnit(UT_Coordinate::kWorldUnit); }; };
    Bind("offsetNS", m_offsetNS, world(m_offsetNS));
    Bind("offsetEW", m_offsetEW, world(m_offsetEW));
    Bind("offsetFB", m_offsetFB, world(m_offsetFB));
    Bind("staticFOV", m_fieldOfView, [this] { return m_fieldOfView.GetValueInUnit(UT_Angle::kDegree); });
    if (auto* box = Child<QWidget>("buttonGroup")) {
        m_typeButtons = new QButtonGroup(this);  // owned by this tab
        if (auto* first = box->findChild<QAbstractButton*>(QStringLiteral("radioButton1"))) m_typeButtons->addButton(first, kStaticId);
        if (auto* second = box->findChild<QAbstractButton*>(QStringLiteral("radioButton2")))
            m_typeButtons->addButton(second, kAnimatedId);
        // idClicked answers clicks only; checking a button from code does not emit it.
        connect(m_typeButtons, &QButtonGroup::idClicked, this, &CCameraTabDlg::OnChangeFOVType);
    }
    m_fieldOfView.SetDisplayUnit(UT_Angle::kDegree);
    ShowInitialTexts();
    UpdateUnits();
}

void CCameraTabDlg::UpdateUnits() {
    const PR_Preferences& prefs = PR_Preferences::Instance();
    for (GUT_Coordinate* c : {&m_offsetEW, &m_offsetNS, &m_offsetFB}) c->ShowUnits(prefs.GetShowUnits());
    const std::int32_t unit = prefs.GetCoordinateUnit();
    ApplyCoordinateUnit(m_offsetEW, Axis::kEastWest, unit);
    ApplyCoordinateUnit(m_offsetNS, Axis::kNorthSouth, unit);
    ApplyCoordinateUnit(m_offsetFB, Axis::kFrontBack, unit);
    m_fieldOfView.ShowUnits(true);
    const std::int32_t angle = prefs.GetAngleUnit();
    // Any other preference value leaves the display unit as it was, which is degrees after
    // InitPanel. Only the display changes: commands still ask for degrees.
    if (angle == UT_Angle::kDegree || angle == UT_Angle::kRadian) m_fieldOfView.SetDisplayUnit(angle);
}

void CCameraTabDlg::RefreshPanel() {
    AS_CameraLevelObj* camera = Cell().GetCurrentCameraLevel();
    if (camera == nullptr) return;
    m_camera = camera;
    UpdateUnits();
    SetChildText("name", UT_QStringFromWString(camera->GetName()));
    SetChildText("resolution", UT_QStringFromWString(UT_FormatWString(
                                   UT_GetLocalizedString("IDS_SUI_RESOLUTION", "SceneUI_Strings"),
                                   static_cast<int>(camera->GetWidth()), static_cast<int>(camera->GetHeight()))));
    m_offsetNS.SetValueInUnit(camera->GetNorthSouth(), UT_Coordinate::kWorldUnit);
    m_offsetEW.SetValueInUnit(camera->GetEastWest(), UT_Coordinate::kWorldUnit);
    m_offsetFB.SetValueInUnit(camera->GetFrontBack(), UT_Coordinate::kWorldUnit);
    m_fieldOfView.SetValueInUnit(camera->GetStaticFieldOfView(), UT_Angle::kDegree);
    // With false, the values go from the members to the form's fields; with true, the typed texts
    // go into the members. The members must therefore be set before this call.
    TransferFields(false);
    const bool isStatic = camera->IsFieldOfViewStatic();
    if (m_typeButtons != nullptr) {
        if (QAbstractButton* button = m_typeButtons->button(isStatic ? kStaticId : kAnimatedId)) {
            // The button only mirrors the camera's mode here, so its signals are held back and the
            // change is not announced as a user's choice.
            const QSignalBlocker blocker(button);
            button->setChecked(true);
        }
    }
    // The static value can be edited only while the camera uses it.
    EnableChild("staticFOV", isStatic);
}

void CCameraTabDlg::FillFieldOfView(CameraUpdateData& data) const {
    // A camera may have no function, and the record then carries null. Otherwise it gets a clone,
    // so the command never shares the camera's own function object.
    const CFunctionBase* function = m_camera->GetFieldOfViewFunction();
    data.function = function != nullptr ? function->Clone(true).release() : nullptr;  // the command's from here
}

void CCameraTabDlg::ApplyField(const QString& name) {
    // An unchanged field submits no command; its text is merely written again from the held value.
    if (!FieldChanged(name)) {
        TransferFields(false);
        return;
    }
    if (m_camera == nullptr) return;
    CameraUpdateData data;
    DC_CameraChange kind = DC_CameraChange::kPosition;
    const auto world = [](const GUT_Coordinate& c) { return c.GetValueInUnit(UT_Coordinate::kWorldUnit); };
    if (name == QLatin1String("offsetEW") || name == QLatin1String("offsetNS") || name == QLatin1String("offsetFB")) {
        // A position change carries all three axes, so the two that were not edited are taken from
        // the camera. With the camera at east-west 1, north-south 2 and front-back 3, typing 5
        // into "offsetNS" sends 1, 5, 3.
        data.eastWest = name == QLatin1String("offsetEW") ? world(m_offsetEW) : m_camera->GetEastWest();
        data.northSouth = name == QLatin1String("offsetNS") ? world(m_offsetNS) : m_camera->GetNorthSouth();
        data.frontBack = name == QLatin1String("offsetFB") ? world(m_offsetFB) : m_camera->GetFrontBack();
    } else if (name == QLatin1String("staticFOV")) {
        kind = DC_CameraChange::kFieldOfView;
        // Editing the angle keeps the present mode; only OnChangeFOVType switches it.
        data.staticFieldOfView = m_camera->IsFieldOfViewStatic();
        data.value = m_fieldOfView.GetValueInUnit(UT_Angle::kDegree);
        FillFieldOfView(data);
    } else {
        return;
    }
    TransferFields(false);
    DC_UpdateCameraCommand command(GetProject(), m_camera->GetId(), kind, data, UT_String(), GetSceneNumber());
    (void)Submit(command, DC_UpdateCameraCommand::GetLabel(kind));
}

void CCameraTabDlg::OnChangeFOVType(int id) {
    if (m_camera == nullptr) return;
    const bool toStatic = id == kStaticId;
    // Clicking the button that is already checked also arrives here, and must not submit a command
    // that changes nothing.
    if (toStatic == m_camera->IsFieldOfViewStatic()) return;
    EnableChild("staticFOV", toStatic);
    // The angle field may hold text that has not been applied yet; reading it in first lets the
    // mode change carry the angle the user sees.
    TransferFields(true);
    CameraUpdateData data;
    data.staticFieldOfView = toStatic;
    data.value = m_fieldOfView.GetValueInUnit(UT_Angle::kDegree);
    FillFieldOfView(data);
    DC_UpdateCameraCommand command(GetProject(), m_camera->GetId(), DC_CameraChange::kFieldOfView, data, UT_String(),
                                   GetSceneNumber());
    (void)Submit(command, UT_GetLocalizedString("IDS_SUI_CAMERA_MODE", "SceneUI_Strings"));
}
