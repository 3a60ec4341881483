/*
 * Shows the selected control point of a peg's motion path and lets it be edited by text fields,
 * sliders and buttons. InitPanel binds the fields and connects the widgets to their slots;
 * RefreshPanel reads the point and combines it with its peg's base values to get the position,
 * rotation and scale shown. Tension, continuity and bias each exist as a slider position, a field
 * and a current value, which SetParameter updates together. UpdateNavigation ends the loading by
 * enabling controls according to where the point lies on the path. Widgets are written with
 * signals blocked, so that loading a point does not look like an edit.
 */
#include "sceneplanning/CSplineTabDlg.h"
#include "sceneplanning/AddControlPointDlg.h"

#include "commands/DC_Command.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelBase.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"

#include "gui/GUT_IconLoaders.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include "platform/PL_KeyModifiers.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <cmath>

namespace {

// The slider position that stands for the value 0. It is a double, which keeps the division in
// SliderToValue from being an integer one.
constexpr double kSliderHalf = 0.5 * CSplineTabDlg::kSliderRange;
// Icons of the path buttons, recoloured towards this button colour when not hovered.
constexpr std::uint32_t kSplineButtonColour = 0xFF000000U;

struct ButtonIcon {
    const char* button;
    const char16_t* icon;
};
// Pairs the child name of a button with its icon file. InitPanel walks the table and skips a
// button the form does not have.
constexpr ButtonIcon kButtonIcons[] = {
    {"addPoint", u"add.png"},
    {"removePoint", u"delete.png"},
    {"nextPoint", u"next.png"},
    {"previousPoint", u"previous.png"},
};

// Child names of the controls that make sense for a point between the ends of the path.
// UpdateNavigation turns them all off at the first and last point and on elsewhere.
const char* const kCurveControls[] = {"removePoint", "lockInTime",        "tensionSlider", "continuitySlider",
                                      "biasSlider",  "tension",           "continuity",    "bias"};

// Gives null for a null point and for a point of another type, so callers must test the result.
CCatmullPoint* catmullPoint(C3DFunctionPoint* point) { return dynamic_cast<CCatmullPoint*>(point); }

}  // namespace

// m_shiftHeld is a function, not a stored flag: it queries the keyboard each time it is called, so
// the answer belongs to that moment.
CSplineTabDlg::CSplineTabDlg(QWidget* parent, const char* name)
    : SP_ScenePropertyTab(parent, name),
      m_offsetEW(0.0, UT_Coordinate::kEastWestField),
      m_offsetNS(0.0, UT_Coordinate::kNorthSouthField),
      m_offsetFB(0.0, UT_Coordinate::kFrontBackField),
      m_pivotNS(0.0, UT_Coordinate::kNorthSouthField),
      m_pivotEW(0.0, UT_Coordinate::kEastWestField),
      m_shiftHeld([] { return PL_KeyModifiers(true).IsShiftDown(); }) {
    // Path positions and pivots are loaded in world units, so the coordinates keep their value in
    // that unit whichever unit they display.
    for (GUT_Coordinate* c : {&m_offsetEW, &m_offsetNS, &m_offsetFB, &m_pivotNS, &m_pivotEW})
        c->SetValueUnit(UT_Coordinate::kWorldUnit);
}

// ---- Set-up and units

void CSplineTabDlg::InitPanel() {
    InitCommon(QPalette::Button);
    // Both helpers return readers that refer to the member field itself, so they see its later
    // values. The readers give world units and plain numbers, independent of the display unit.
    const auto world = [](const GUT_Coordinate& c) { return [&c] { return c.GetValueInUnit(UT_Coordinate::kWorldUnit); }; };
    const auto plain = [](const GUT_Number& n) { return [&n] { return n.GetValue(); }; };
    Bind("offsetEW", m_offsetEW, world(m_offsetEW));
    Bind("offsetNS", m_offsetNS, world(m_offsetNS));
    Bind("offsetFB", m_offsetFB, world(m_offsetFB));
    Bind("pivotNS", m_pivotNS, world(m_pivotNS));
    Bind("pivotEW", m_pivotEW, world(m_pivotEW));
    Bind("rotation", m_rotation, [this] { return m_rotation.GetValueInUnit(UT_Angle::kDegree); });
    Bind("scaleEW", m_scaleEW, plain(m_scaleEW));
    Bind("scaleNS", m_scaleNS, plain(m_scaleNS));
    Bind("tension", m_tensionField, plain(m_tensionField));
    Bind("continuity", m_continuityField, plain(m_continuityField));
    Bind("bias", m_biasField, plain(m_biasField));
    // The frame edit has no bound field. It is watched by hand here, and its text is written
    // separately below and in RefreshPanel.
    m_frameEdit = Child<QLineEdit>("frame");
    WatchLineEdit(m_frameEdit);

    for (const ButtonIcon& entry : kButtonIcons)
        if (auto* button = Child<QAbstractButton>(entry.button)) button->setIcon(GUT_LoadIcon(UT_String(entry.icon), kSplineButtonColour));
    // Connects a button by child name and passes over one that the form lacks.
    const auto click = [this](const char* name, void (CSplineTabDlg::*slot)()) {
        if (auto* button = Child<QAbstractButton>(name)) connect(button, &QAbstractButton::clicked, this, slot);
    };
    click("addPoint", &CSplineTabDlg::OnAddControlPoint);
    click("removePoint", &CSplineTabDlg::OnRemoveControlPoint);
    click("nextPoint", &CSplineTabDlg::OnNextControlPoint);
    click("previousPoint", &CSplineTabDlg::OnPreviousControlPoint);
    m_lockInTime = Child<QCheckBox>("lockInTime");
    m_constantKeyFrame = Child<QCheckBox>("constantKeyFrame");
    if (m_lockInTime != nullptr) connect(m_lockInTime, &QCheckBox::toggled, this, &CSplineTabDlg::OnLockInTime);
    if (m_constantKeyFrame != nullptr)
        connect(m_constantKeyFrame, &QCheckBox::toggled, this, &CSplineTabDlg::OnConstantKeyFrame);

    // Sets up one slider with its four slots and returns it, or null when the form lacks it. The
    // range is set before connecting, so an adjustment of the value by setRange does not reach the
    // slots. valueChanged also fires on setValue from code, which is why later calls of it sit
    // behind a blocker.
    const auto slider = [this](const char* name, void (CSplineTabDlg::*changed)(int), void (CSplineTabDlg::*pressed)(),
                               void (CSplineTabDlg::*moved)(int), void (CSplineTabDlg::*released)()) {
        auto* s = Child<QSlider>(name);
        if (s == nullptr) return s;
        s->setRange(0, kSliderRange);
        connect(s, &QSlider::valueChanged, this, changed);
        connect(s, &QSlider::sliderPressed, this, pressed);
        connect(s, &QSlider::sliderMoved, this, moved);
        connect(s, &QSlider::sliderReleased, this, released);
        return s;
    };
    m_tensionSlider = slider("tensionSlider", &CSplineTabDlg::OnTensionSliderChange, &CSplineTabDlg::OnTensionSliderPressed,
                             &CSplineTabDlg::OnTensionSliderMoved, &CSplineTabDlg::OnTensionSliderReleased);
    m_continuitySlider = slider("continuitySlider", &CSplineTabDlg::OnContinuitySliderChange,
                                &CSplineTabDlg::OnContinuitySliderPressed, &CSplineTabDlg::OnContinuitySliderMoved,
                                &CSplineTabDlg::OnContinuitySliderReleased);
    m_biasSlider = slider("biasSlider", &CSplineTabDlg::OnBiasSliderChange, &CSplineTabDlg::OnBiasSliderPressed,
                          &CSplineTabDlg::OnBiasSliderMoved, &CSplineTabDlg::OnBiasSliderReleased);
    for (QSlider* s : {m_tensionSlider, m_continuitySlider, m_biasSlider}) {
        if (s == nullptr) continue;
        const QSignalBlocker blocker(s);
        // Puts the slider in the middle, the position for 0. Blocked, since the change slot would
        // otherwise run while the panel is still being set up.
        s->setValue(ValueToSlider(0.0));
    }

    m_rotation.SetDisplayUnit(UT_Angle::kDegree);
    m_rotation.ShowUnits(true);
    for (GUT_Number* n : {&m_scaleEW, &m_scaleNS, &m_tensionField, &m_continuityField, &m_biasField}) n->SetDecimals(true);
    ShowInitialTexts();
    if (m_frameEdit != nullptr) {
        const QSignalBlocker blocker(m_frameEdit);
        m_frameEdit->setText(QString::fromLatin1(kInitialText));
    }
    UpdateUnits();
}

// Unlike the coordinates, whose unit signs follow the preference, the rotation shows its sign in
// all cases. RefreshPanel calls this before loading a point, so changed preferences take effect
// then.
void CSplineTabDlg::UpdateUnits() {
    const PR_Preferences& prefs = PR_Preferences::Instance();
    m_rotation.ShowUnits(true);
    for (GUT_Coordinate* c : {&m_offsetEW, &m_offsetNS, &m_offsetFB, &m_pivotNS, &m_pivotEW}) c->ShowUnits(prefs.GetShowUnits());
    ApplyAngleUnit(m_rotation, prefs.GetAngleUnit());
    const std::int32_t unit = prefs.GetCoordinateUnit();
    ApplyCoordinateUnit(m_offsetEW, Axis::kEastWest, unit);
    ApplyCoordinateUnit(m_offsetNS, Axis::kNorthSouth, unit);
    ApplyCoordinateUnit(m_offsetFB, Axis::kFrontBack, unit);
    ApplyCoordinateUnit(m_pivotNS, Axis::kNorthSouth, unit);
    ApplyCoordinateUnit(m_pivotEW, Axis::kEastWest, unit);
}

// Maps 0 to kSliderRange linearly onto -1 to 1: position 0 gives -1, the middle gives 0 and the
// far end gives 1.
double CSplineTabDlg::SliderToValue(int position) noexcept { return position / kSliderHalf - 1.0; }

// The reverse mapping: 0.5 gives (0.5 + 1) / 2, or three quarters of the range. The cast drops the
// fraction, so a value between two steps takes the lower one. A value outside -1 to 1 gives a
// position outside the range, which QSlider's setValue limits.
int CSplineTabDlg::ValueToSlider(double value) noexcept {
    return static_cast<int>((value + 1.0) * kSliderRange * 0.5);
}

// Whole frames appear without decimals and others with two: 12 gives "12" and 12.5 gives "12.50".
// The test is on the exact value, so 12.999 gives "13.00" and not "13".
QString CSplineTabDlg::FormatFrame(double frame) {
    return QString::asprintf(frame == std::floor(frame) ? "%.0f" : "%.2f", frame);
}

// ---- Refresh

void CSplineTabDlg::RefreshPanel() {
    AS_CellIteratorObservable& cell = Cell();
    AS_PegLevelBase* peg = cell.GetCurrentPegBase();
    if (peg == nullptr) return;
    m_level = cell.GetCurrentLevel();
    // An exact comparison: path points must be the sole kind selected. A mixed selection leaves
    // the form as it was, although m_level has already moved to the current level.
    if (cell.GetSelectedKinds() != AS_CellIterator::kPathPointMask) return;
    UpdateUnits();
    C3DFunctionPoint* point = cell.GetSelectedPathPoint();
    if (point == nullptr) return;

    for (const char* name : {"frame", "offsetNS", "offsetEW", "offsetFB"}) EnableChild(name, true);
    const bool locked = point->IsKeyFrame();
    const bool proportional = peg->GetProportionalScaling();
    // Rotation, pivot and scale can be edited at a key frame only, whereas frame and position stay
    // open for any point. The east-west scale also needs keep proportions to be off.
    for (const char* name : {"rotation", "pivotNS", "pivotEW", "scaleNS"}) EnableChild(name, locked);
    EnableChild("scaleEW", locked && !proportional);

    // A point's frame counts from the start of its peg. With the peg starting at 10 and the point
    // at 4.5, the scene frame is 14.5, and the edit shows 15.50 because the form counts from 1.
    // The curves below are read at the scene frame, before the 1 is added.
    const double frame = peg->GetStartFrame() + point->GetFrame();
    if (m_frameEdit != nullptr) {
        const QSignalBlocker blocker(m_frameEdit);
        m_frameEdit->setText(FormatFrame(frame + 1.0));
    }
    SetChildText("name", UT_QStringFromWString(m_level->GetName()));
    // The rotation shown is the peg's base angle plus its curve at this frame: 30 and 15 show as
    // 45. An edit therefore has to be understood as the total, not as the curve's own value.
    m_rotation.SetValueInUnit(peg->GetRotationOffset() + peg->GetRotationAt(frame), UT_Angle::kDegree);
    // Path points are stored relative to the peg's offset: x 1.5 with an offset of 2 shows as 3.5.
    m_offsetEW.SetValueInUnit(point->x + peg->GetOffsetX(), UT_Coordinate::kWorldUnit);
    m_offsetNS.SetValueInUnit(point->y + peg->GetOffsetY(), UT_Coordinate::kWorldUnit);
    m_offsetFB.SetValueInUnit(point->z + peg->GetOffsetZ(), UT_Coordinate::kWorldUnit);
    C3DPoint pivot;
    (void)peg->GetPivotPosition(pivot, frame, true);
    m_pivotNS.SetValueInUnit(pivot.y, UT_Coordinate::kWorldUnit);
    m_pivotEW.SetValueInUnit(pivot.x, UT_Coordinate::kWorldUnit);
    // Scales combine by multiplication, not addition: a base of 2 and a curve value of 0.5 show as
    // 1.
    m_scaleEW.SetValue(peg->GetScaleFactorX() * peg->GetScaleXAt(frame));
    m_scaleNS.SetValue(peg->GetScaleFactorY() * peg->GetScaleYAt(frame));
    if (m_lockInTime != nullptr) {
        // Without the blocker, moving to a point with a different state would run OnLockInTime as
        // if the user had clicked the box. The same holds for the constant key frame box below.
        const QSignalBlocker blocker(m_lockInTime);
        m_lockInTime->setChecked(locked);
    }
    if (m_constantKeyFrame != nullptr) {
        const QSignalBlocker blocker(m_constantKeyFrame);
        m_constantKeyFrame->setChecked(point->IsConstant());
    }
    // Other point types have no such values; the sliders and fields then keep what they showed.
    if (const CCatmullPoint* catmull = catmullPoint(point)) {
        SetBias(catmull->GetBias());
        SetContinuity(catmull->GetContinuity());
        SetTension(catmull->GetTension());
    }
    // The press values record where the parameters stood before a slider edit. A refresh in the
    // middle of such an edit must not overwrite them, or the starting values would be lost.
    if (!m_sliderHeld && !m_applyingSlider) {
        m_pressTension = m_tension;
        m_pressContinuity = m_continuity;
        m_pressBias = m_bias;
    }
    // Has to follow the update of the lock box above, whose state it reads.
    UpdateNavigation(*point, *peg);
    TransferFields(false);
}

// Distinguishes the two ends of the path from the points between. At an end the curve controls are
// off and one of the two step buttons is disabled.
void CSplineTabDlg::UpdateNavigation(const C3DFunctionPoint& point, const AS_PegLevelBase& peg) {
    const C3DFunction* path = peg.GetMotionPath();
    // A path with at most one point counts as being at its first point, whatever the frame.
    // Without a path the frame alone decides.
    const bool first = point.GetFrame() == 0.0 || (path != nullptr && path->GetPoints().size() <= 1);
    // The last point lies on the peg's final frame: a pass length of 24 puts it at 23. A point
    // already taken as first is never last, which settles the case of a pass one frame long.
    const bool last = !first && point.GetFrame() == static_cast<double>(peg.GetPassLength() - 1);
    if (first || last) {
        EnableChild("previousPoint", !first);
        EnableChild("nextPoint", first);
        for (const char* name : kCurveControls) EnableChild(name, false);
        EnableChild("constantKeyFrame", true);
        return;
    }
    EnableChild("previousPoint", true);
    EnableChild("nextPoint", true);
    for (const char* name : kCurveControls) EnableChild(name, true);
    // Between the ends, a constant key frame can be chosen only while the point is locked in time;
    // at the ends it is available regardless.
    EnableChild("constantKeyFrame", m_lockInTime != nullptr && m_lockInTime->isChecked());
}

// Gathers the widgets and members of one parameter, so that shared code can serve all three. The
// pointers lead to the tab's own members, and writing through them changes the tab. The slider may
// be null. A property other than tension or continuity is treated as bias, and the result then
// says kBias.
CSplineTabDlg::Parameter CSplineTabDlg::ParameterOf(DC_SplinePointProperty property) {
    switch (property) {
    case DC_SplinePointProperty::kTension:
        return {property, m_tensionSlider, &m_tensionField, &m_tension, &m_pressTension};
    case DC_SplinePointProperty::kContinuity:
        return {property, m_continuitySlider, &m_continuityField, &m_continuity, &m_pressContinuity};
    default: return {DC_SplinePointProperty::kBias, m_biasSlider, &m_biasField, &m_bias, &m_pressBias};
    }
}

void CSplineTabDlg::SetParameter(DC_SplinePointProperty property, float value) {
    const Parameter p = ParameterOf(property);
    // An equal value ends the call before anything is written, so repeated refreshes of the same
    // point cost nothing here and leave the slider where it is.
    if (value == *p.current) return;
    if (p.slider != nullptr) {
        // setValue would otherwise emit valueChanged and run the slot meant for the user's slider
        // moves. The slider also holds whole steps, so the field and the current value take the
        // exact number instead of one read back from it.
        const QSignalBlocker blocker(p.slider);
        p.slider->setValue(ValueToSlider(value));
    }
    p.field->SetValue(value);
    *p.current = value;
    // Called last so that the text shown comes from the field's new value.
    TransferFields(false);
}

// The three setters are what RefreshPanel uses to load a point; each may rewrite the texts once,
// if its value differs from the current one.
void CSplineTabDlg::SetTension(float value) { SetParameter(DC_SplinePointProperty::kTension, value); }
void CSplineTabDlg::SetContinuity(float value) { SetParameter(DC_SplinePointProperty::kContinuity, value); }
void CSplineTabDlg::SetBias(float value) { SetParameter(DC_SplinePointProperty::kBias, value); }
