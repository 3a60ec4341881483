/*
 * Shows the current element in a form and turns edits of that form into element-update commands.
 * InitPanel ties the form's widgets to member fields and slots. RefreshPanel then loads the fields
 * from the element, remembers it in m_element and fills the widgets. Edits come back through
 * ApplyField or one of the two slots, and these meet in SubmitChange, which builds the command for
 * the remembered element. The element itself is not written here. InitPanel has to run before the
 * first refresh, because the check box and combo box pointers are null until then.
 */
#include "sceneplanning/CElementTabDlg.h"

#include "commands/DC_UpdateElementCommand.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Limits the magnitude and keeps the sign: 12000 becomes 9999, -12000 becomes -9999, and -2 passes
// unchanged.
double clampedScale(double value) { return std::clamp(value, -CElementTabDlg::kMaxScale, CElementTabDlg::kMaxScale); }

}  // namespace

CElementTabDlg::CElementTabDlg(QWidget* parent, const char* name)
    : SP_ScenePropertyTab(parent, name),
      m_offsetNS(0.0, UT_Coordinate::kNorthSouthField),
      m_offsetFB(0.0, UT_Coordinate::kFrontBackField),
      m_offsetEW(0.0, UT_Coordinate::kEastWestField),
      m_rotPivotEW(0.0, UT_Coordinate::kEastWestField),
      m_rotPivotNS(0.0, UT_Coordinate::kNorthSouthField),
      m_scalePivotEW(0.0, UT_Coordinate::kEastWestField),
      m_scalePivotNS(0.0, UT_Coordinate::kNorthSouthField) {
    // The element's offsets and pivots are read and submitted in world units, so all seven
    // coordinates hold their value in that unit whatever unit they display.
    for (GUT_Coordinate* c : {&m_offsetNS, &m_offsetFB, &m_offsetEW, &m_rotPivotEW, &m_rotPivotNS, &m_scalePivotEW, &m_scalePivotNS})
        c->SetValueUnit(UT_Coordinate::kWorldUnit);
}

void CElementTabDlg::InitPanel() {
    InitCommon(QPalette::Button);
    // Compared in the units they show.
    const auto shown = [](const GUT_Coordinate& c) { return [&c] { return c.GetValueInUnit(c.GetDisplayUnit()); }; };
    // The returned reader refers to the member itself, not to a copy, so it gives the value and
    // the display unit at the time it is called. This relies on the fields living as long as the
    // tab.
    const auto shownAngle = [](const GUT_Angle& a) { return [&a] { return a.GetValueInUnit(a.GetDisplayUnit()); }; };
    Bind("offsetNS", m_offsetNS, shown(m_offsetNS));
    Bind("offsetFB", m_offsetFB, shown(m_offsetFB));
    Bind("offsetEW", m_offsetEW, shown(m_offsetEW));
    Bind("rotPivotEW", m_rotPivotEW, shown(m_rotPivotEW));
    Bind("rotPivotNS", m_rotPivotNS, shown(m_rotPivotNS));
    Bind("scalePivotEW", m_scalePivotEW, shown(m_scalePivotEW));
    Bind("scalePivotNS", m_scalePivotNS, shown(m_scalePivotNS));
    Bind("rotation", m_rotation, shownAngle(m_rotation));
    Bind("skew", m_skew, shownAngle(m_skew));
    // The reader clamps just as ApplyField does, so the value compared is the one that would be
    // submitted. A typed 12000 counts as 9999.
    Bind("scaleEW", m_scaleEW, [this] { return clampedScale(m_scaleEW.GetValue()); });
    Bind("scaleNS", m_scaleNS, [this] { return clampedScale(m_scaleNS.GetValue()); });
    m_propScale = Child<QCheckBox>("propScale");
    if (m_propScale != nullptr) {
        connect(m_propScale, &QCheckBox::toggled, this, &CElementTabDlg::OnPropScaling);
        // A user's tick also greys out the east-west scale at once, without waiting for a refresh.
        // RefreshPanel blocks this signal and therefore sets the enabled state itself.
        if (auto* scaleEW = Child<QLineEdit>("scaleEW")) connect(m_propScale, &QCheckBox::toggled, scaleEW, &QWidget::setDisabled);
    }
    m_elementType = Child<QComboBox>("elementType");
    if (m_elementType != nullptr)
        connect(m_elementType, &QComboBox::activated, this, &CElementTabDlg::OnSelchangeElemType);
    BindVelocityButton();
    m_scaleEW.SetDecimals(true);
    m_scaleNS.SetDecimals(true);
    // Degrees are the starting display unit. The UpdateUnits call at the end of this method then
    // applies the angle unit from the preferences.
    for (GUT_Angle* angle : {&m_rotation, &m_skew}) {
        angle->SetDisplayUnit(UT_Angle::kDegree);
        angle->ShowUnits(true);
    }
    ShowInitialTexts();
    UpdateUnits();
}

// Reads the preferences afresh on every call. RefreshPanel calls it before loading values, so a
// changed unit preference shows up at the next refresh that finds an element.
void CElementTabDlg::UpdateUnits() {
    const PR_Preferences& prefs = PR_Preferences::Instance();
    const std::int32_t unit = prefs.GetCoordinateUnit();
    // Pairs each coordinate with its axis, since the unit is applied per axis. A new coordinate
    // field needs a row here to follow the preferences.
    const struct {
        GUT_Coordinate* field;
        Axis axis;
    } coordinates[] = {{&m_offsetEW, Axis::kEastWest},     {&m_rotPivotEW, Axis::kEastWest},
                       {&m_scalePivotEW, Axis::kEastWest}, {&m_offsetNS, Axis::kNorthSouth},
                       {&m_rotPivotNS, Axis::kNorthSouth}, {&m_scalePivotNS, Axis::kNorthSouth},
                       {&m_offsetFB, Axis::kFrontBack}};
    for (const auto& c : coordinates) {
        c.field->ShowUnits(prefs.GetShowUnits());
        ApplyCoordinateUnit(*c.field, c.axis, unit);
    }
    ApplyAngleUnit(m_rotation, prefs.GetAngleUnit());
    ApplyAngleUnit(m_skew, prefs.GetAngleUnit());
}

// Looks up the element's parent in the composition order and asks the parent's peg side for its
// lock. The answer is false for a non-vector element, a missing order or parent, a parent that is
// itself an element, and a parent without a peg side.
bool CElementTabDlg::IsGroupLocked(const AS_BaseLevelElement& element) const {
    if (!element.IsVectorLevel()) return false;
    const AS_CompositionOrder* order = Cell().GetCompositionOrder();
    AS_DopeSheetLevelObj* parent = order != nullptr ? order->GetParentLevel(element) : nullptr;
    const AS_PegLevelBase* peg = parent != nullptr && dynamic_cast<AS_BaseLevelElement*>(parent) == nullptr
                                     ? AS_GetPegSide(parent)
                                     : nullptr;
    return peg != nullptr && peg->IsGroupLocked();
}

void CElementTabDlg::RefreshPanel() {
    AS_BaseLevelElement* element = Cell().GetCurrentElement();
    // With no current element the tab keeps its contents, and m_element stays as it was.
    if (element == nullptr) return;
    m_element = element;
    UpdateUnits();
    SetChildText("elementName", UT_QStringFromWString(element->GetName()));
    const std::int32_t length = element->GetExposedLength();
    // Frames are counted from 0 in the scene and from 1 on the form. A first exposed frame of 4
    // shows as 5. An element with no exposure shows start 1 and duration 0, and a negative first
    // frame is raised to 0 before the 1 is added.
    const std::int32_t first = length > 0 ? std::max(element->GetFirstExposedFrame(), 0) : 0;
    SetChildText("elementStartFrame", QString::number(first + 1));
    SetChildText("elementDuration", QString::number(std::max(length, 0)));
    if (m_elementType != nullptr) {
        const QSignalBlocker blocker(m_elementType);
        m_elementType->setCurrentIndex(element->GetCompositingMode());
    }
    const bool proportional = element->GetProportionalScaling();
    if (m_propScale != nullptr) {
        // Without the blocker, setChecked would emit toggled whenever the new element's setting
        // differs from the box, and OnPropScaling would submit a change just because another
        // element was selected.
        const QSignalBlocker blocker(m_propScale);
        m_propScale->setChecked(proportional);
    }
    // Rotation and skew are exchanged with the element in degrees, here and in ApplyField,
    // whatever angle unit is displayed.
    m_rotation.SetValueInUnit(element->GetRotationOffset(), UT_Angle::kDegree);
    m_skew.SetValueInUnit(element->GetSkewOffset(), UT_Angle::kDegree);
    m_offsetEW.SetValueInUnit(element->GetOffsetX(), UT_Coordinate::kWorldUnit);
    m_offsetNS.SetValueInUnit(element->GetOffsetY(), UT_Coordinate::kWorldUnit);
    m_offsetFB.SetValueInUnit(element->GetOffsetZ(), UT_Coordinate::kWorldUnit);
    const AS_BaseLevelElement::Point3& rotationPivot = element->GetRotationPivot();
    const AS_BaseLevelElement::Point3& scalePivot = element->GetScalePivot();
    m_rotPivotEW.SetValueInUnit(rotationPivot[0], UT_Coordinate::kWorldUnit);
    m_rotPivotNS.SetValueInUnit(rotationPivot[1], UT_Coordinate::kWorldUnit);
    m_scalePivotEW.SetValueInUnit(scalePivot[0], UT_Coordinate::kWorldUnit);
    m_scalePivotNS.SetValueInUnit(scalePivot[1], UT_Coordinate::kWorldUnit);
    m_scaleEW.SetValue(element->GetScaleFactorX());
    m_scaleNS.SetValue(element->GetScaleFactorY());
    // Comes after all the fields are set, because it shows their values in the widgets.
    TransferFields(false);
    const bool locked = IsGroupLocked(*element);
    for (const char* name : {"rotation", "skew", "offsetNS", "offsetEW", "offsetFB", "scaleNS", "propScale"})
        EnableChild(name, !locked);
    // Needed because the blocker above also silences the connection that disables this field when
    // the box is ticked.
    EnableChild("scaleEW", !proportional);
}

// Maps the widget name to a change kind and its value. An unchanged field submits nothing and
// merely has its text rewritten from the stored value, which tidies input such as a retyped equal
// number. The names must match those given to Bind.
void CElementTabDlg::ApplyField(const QString& name) {
    if (!FieldChanged(name)) {
        TransferFields(false);
        return;
    }
    if (m_element == nullptr) return;
    ElementUpdateData data;
    const auto world = [](const GUT_Coordinate& c) { return c.GetValueInUnit(UT_Coordinate::kWorldUnit); };
    DC_ElementChange kind = DC_ElementChange::kOffsets;
    // One change kind carries all three offsets, so the two that were not edited are filled in
    // from the element. With offsets 1, 2, 3 (east-west, north-south, front-back), typing 5 for
    // east-west sends 5, 2, 3. Taking the others from the element rather than from their fields
    // keeps unsubmitted input out of the command.
    if (name == QLatin1String("offsetEW") || name == QLatin1String("offsetNS") || name == QLatin1String("offsetFB")) {
        data.eastWest = name == QLatin1String("offsetEW") ? world(m_offsetEW) : m_element->GetOffsetX();
        data.northSouth = name == QLatin1String("offsetNS") ? world(m_offsetNS) : m_element->GetOffsetY();
        data.frontBack = name == QLatin1String("offsetFB") ? world(m_offsetFB) : m_element->GetOffsetZ();
    } else if (name == QLatin1String("rotation")) {
        kind = DC_ElementChange::kRotation;
        data.value = m_rotation.GetValueInUnit(UT_Angle::kDegree);
    } else if (name == QLatin1String("skew")) {
        kind = DC_ElementChange::kSkew;
        data.value = m_skew.GetValueInUnit(UT_Angle::kDegree);
    } else if (name == QLatin1String("rotPivotNS")) {
        kind = DC_ElementChange::kRotationPivotNS;
        data.value = world(m_rotPivotNS);
    } else if (name == QLatin1String("rotPivotEW")) {
        kind = DC_ElementChange::kRotationPivotEW;
        data.value = world(m_rotPivotEW);
    } else if (name == QLatin1String("scalePivotNS")) {
        kind = DC_ElementChange::kScalingPivotNS;
        data.value = world(m_scalePivotNS);
    } else if (name == QLatin1String("scalePivotEW")) {
        kind = DC_ElementChange::kScalingPivotEW;
        data.value = world(m_scalePivotEW);
    } else if (name == QLatin1String("scaleNS")) {
        kind = DC_ElementChange::kScaleNS;
        data.value = clampedScale(m_scaleNS.GetValue());
    } else if (name == QLatin1String("scaleEW")) {
        kind = DC_ElementChange::kScaleEW;
        data.value = clampedScale(m_scaleEW.GetValue());
    } else {
        // Leaving here matters: kind still holds its starting value kOffsets, and falling through
        // would submit an offset change for an unknown name.
        return;
    }
    SubmitChange(ToInt(kind), data);
}

// Common exit for all edits. The command names the element by id, not by pointer. The null check
// serves OnSelchangeElemType, which does not look at m_element itself.
void CElementTabDlg::SubmitChange(std::int32_t kind, const ElementUpdateData& data) {
    if (m_element == nullptr) return;
    DC_UpdateElementCommand command(GetProject(), m_element->GetId(), kind, data, UT_String(), GetSceneNumber());
    (void)Submit(command, DC_UpdateElementCommand::GetLabel(kind));
}

void CElementTabDlg::OnSelchangeElemType(int index) {
    ElementUpdateData data;
    // Indexes 0 to 2 pass through; -1 (no selection) or 3 and above become 0.
    data.elementType = index >= 0 && index < kElementTypeCount ? index : 0;
    SubmitChange(ToInt(DC_ElementChange::kElementType), data);
}

void CElementTabDlg::OnPropScaling(bool on) {
    // Checked here as well as in SubmitChange, because the scale is read from the element before
    // that call.
    if (m_element == nullptr) return;
    ElementUpdateData data;
    data.keepProportions = on;
    // Unticking sends the element's present east-west scale along with the switch. With a scale of
    // 2.0 the command gets keepProportions false and value 2.0. On ticking, value keeps its
    // default.
    if (!on) data.value = m_element->GetScaleFactorX();
    SubmitChange(ToInt(DC_ElementChange::kKeepProportions), data);
}
