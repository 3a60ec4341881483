// The spline tab's edits: typed fields, slider drags, points added, locked in time and made
// constant, and the path actions.
#include "sceneplanning/AddControlPointDlg.h"
#include "sceneplanning/CSplineTabDlg.h"

#include "commands/DC_Command.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"

#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/command/GUT_Action.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLowestParameter = -1.0;
constexpr double kHighestParameter = 1.0;
// Transformation code of a changed motion-path point: the views redraw the path.
constexpr std::int32_t kPathPointCode = 32;
// Absolute frames of a missing neighbour when the nearest point is looked for.
constexpr double kNoPointBefore = -99999.0;
constexpr double kNoPointAfter = 99999.0;
// Kinds of the add-point dialog.
constexpr std::int32_t kFreePointKind = 0;
constexpr std::int32_t kLockedPointKind = 1;
// A fraction from this on locks a point to the next whole frame first.
constexpr double kRoundUpFraction = 0.5;

constexpr const char* kSceneUIStrings = "SceneUI_Strings";

// Answers null for a null point and for a point of another class, so callers test the result and
// leave such points as they are.
CCatmullPoint* asCatmull(C3DFunctionPoint* point) { return dynamic_cast<CCatmullPoint*>(point); }

// Writes straight into the point, without a command or a redraw, so the caller has to invalidate
// the path or broadcast the change. Whatever is not tension or continuity lands in the bias, so
// pass one of the three curve parameters and no other property.
void setParameter(CCatmullPoint& point, DC_SplinePointProperty property, float value) {
    switch (property) {
    case DC_SplinePointProperty::kTension: point.SetTension(value); break;
    case DC_SplinePointProperty::kContinuity: point.SetContinuity(value); break;
    default: point.SetBias(value); break;
    }
}

void warnKey(const char* key) { (void)UT_ShowWarning(UT_GetLocalizedString(key, kSceneUIStrings)); }

// Called after a path point is selected, so that the observers of the current cell follow the new
// selection.
void tellCurrentCellObservers() {
    AS_CellIteratorObservable::GetGlobal().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
}

// The frame counts from the peg's start, not from the scene's; callers subtract the start frame
// first. A missing function gives -1, the same as the index used for "no key" below.
std::int16_t keyIndexAt(const CFunctionBase* function, double frame) {
    return function != nullptr ? function->GetKeyIndexAt(frame) : std::int16_t{-1};
}

}  // namespace

// ---- Typed fields

void CSplineTabDlg::ApplyField(const QString& name) {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    if (peg == nullptr || level == nullptr) return;
    // The frame field chooses a point and edits nothing, so it skips the test for a changed field:
    // entering the same frame again still selects the nearest point.
    const bool frameEdit = name == QLatin1String("frame");
    if (!frameEdit && !FieldChanged(name)) {
        TransferFields(false);
        return;
    }
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    if (point == nullptr) return;
    const std::int32_t start = peg->GetStartFrame();
    // Points hold frames relative to the peg's start, while the commands take absolute ones. The
    // sum is cut to a whole frame: a point at 4.5 on a peg that starts at 10 gives 14, and the key
    // lookups below then use 14 - 10 = 4.
    const auto frame = static_cast<std::int32_t>(point->GetFrame() + start);
    const std::int32_t levelId = level->GetId();
    const std::int32_t scene = GetSceneNumber();

    if (frameEdit) {
        // The field counts frames from 1 and SelectNearestPoint from 0, so a typed 13 looks for
        // frame 12.
        if (m_frameEdit != nullptr) SelectNearestPoint(UT_WStringToDouble(UT_WStringFromQString(m_frameEdit->text())) - 1.0);
        return;
    }
    // Shared by rotation, pivot and scales: the kind tells the command which key to change and
    // also picks the label of the step.
    const auto keyCommand = [&](DC_SplineKey kind, const SplineKeyData& data) {
        DC_UpdateSplineCommand command(GetProject(), levelId, ToInt(kind), data, scene);
        (void)Submit(command, DC_UpdateSplineCommand::GetLabel(ToInt(kind)));
    };
    if (name == QLatin1String("rotation")) {
        SplineKeyData data;
        // The index is looked up with the relative frame, while data.frame below carries the
        // absolute one; keep the two apart when changing this.
        data.keyIndex = keyIndexAt(peg->GetRotation(), frame - start);
        data.frame = frame;
        data.rotation = m_rotation.GetValueInUnit(UT_Angle::kDegree);
        keyCommand(DC_SplineKey::kRotation, data);
    } else if (name == QLatin1String("offsetNS") || name == QLatin1String("offsetEW") || name == QLatin1String("offsetFB")) {
        // All three coordinates are sent, even when one field was edited. The fields include the
        // peg's offset and the path point does not, so the offset is taken off: a field at 5 with
        // an offset of 2 stores 3.
        SplinePointData data;
        data.pointIndex = point->GetIndex();
        // The point is held in single precision by the command's record.
        data.position = C3DPoint(static_cast<float>(m_offsetEW.GetValueInUnit(UT_Coordinate::kWorldUnit) - peg->GetOffsetX()),
                                 static_cast<float>(m_offsetNS.GetValueInUnit(UT_Coordinate::kWorldUnit) - peg->GetOffsetY()),
                                 static_cast<float>(m_offsetFB.GetValueInUnit(UT_Coordinate::kWorldUnit) - peg->GetOffsetZ()));
        DC_UpdateSplinePointCommand command(GetProject(), levelId, ToInt(DC_SplinePointProperty::kPosition), 0, data, {}, scene);
        (void)Submit(command, DC_UpdateSplinePointCommand::GetLabel(DC_SplinePointProperty::kPosition));
    } else if (name == QLatin1String("pivotNS") || name == QLatin1String("pivotEW")) {
        SplineKeyData data;
        const C3DFunction* pivotPath = peg->GetPivotPath();
        data.keyIndex = pivotPath != nullptr ? pivotPath->FindPointAtFrame(frame - start) : std::int16_t{-1};
        data.frame = frame;
        // There is no pivot field for depth, so the present pivot at this frame is read first and
        // its z is passed on unchanged with the two typed coordinates.
        C3DPoint present;
        (void)peg->GetPivotPosition(present, frame, true);
        data.pivot = C3DPoint(m_pivotEW.GetValueInUnit(UT_Coordinate::kWorldUnit),
                              m_pivotNS.GetValueInUnit(UT_Coordinate::kWorldUnit), present.z);
        keyCommand(DC_SplineKey::kPivot, data);
    } else if (name == QLatin1String("scaleNS") || name == QLatin1String("scaleEW")) {
        const bool northSouth = name == QLatin1String("scaleNS");
        const bool proportional = peg->GetProportionalScaling();
        SplineKeyData data;
        data.frame = frame;
        // The fields hold the key's scale times the peg's own scale factor, and the key gets the
        // quotient: 3 in the field with a factor of 1.5 stores 2.
        const double nsFactor = m_scaleNS.GetValue() / peg->GetScaleFactorY();
        const double ewFactor = m_scaleEW.GetValue() / peg->GetScaleFactorX();
        const double factor = northSouth ? nsFactor : ewFactor;
        // The key is looked up on the axis that was edited; with proportional scaling the same
        // index then serves both axes.
        const std::int16_t index = keyIndexAt(northSouth ? peg->GetScaleY() : peg->GetScaleX(), frame - start);
        // Proportional scaling gives both axes the index and the scale of the edited one, so a new
        // north-south scale of 2 also makes east-west 2. Otherwise the untouched axis gets index
        // -1 and the scale its own field shows, and the kind below names the edited axis alone.
        data.scaleNSIndex = northSouth || proportional ? index : std::int16_t{-1};
        data.scaleEWIndex = !northSouth || proportional ? index : std::int16_t{-1};
        data.scaleNS = northSouth || proportional ? factor : nsFactor;
        data.scaleEW = !northSouth || proportional ? factor : ewFactor;
        const DC_SplineKey kind = proportional ? DC_SplineKey::kScales
                                 : northSouth  ? DC_SplineKey::kScaleNS
                                               : DC_SplineKey::kScaleEW;
        keyCommand(kind, data);
    } else if (name == QLatin1String("tension")) {
        ApplyParameterField(DC_SplinePointProperty::kTension, "tension");
    } else if (name == QLatin1String("continuity")) {
        ApplyParameterField(DC_SplinePointProperty::kContinuity, "continuity");
    } else if (name == QLatin1String("bias")) {
        ApplyParameterField(DC_SplinePointProperty::kBias, "bias");
    }
}

bool CSplineTabDlg::CheckRange(double value) {
    if (value < kLowestParameter) {
        (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_SUI_MIN_VALUE", kSceneUIStrings), kLowestParameter));
        return false;
    }
    if (value > kHighestParameter) {
        (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_SUI_MAX_VALUE", kSceneUIStrings), kHighestParameter));
        return false;
    }
    return true;
}

// Handles a typed curve parameter in two ways: a value in range becomes one command, and a value
// out of range puts field, model and display back to the press value without a command.
void CSplineTabDlg::ApplyParameterField(DC_SplinePointProperty property, const char* editName) {
    const Parameter p = ParameterOf(property);
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    if (point == nullptr || level == nullptr) return;
    const double value = p.field->GetValue();
    if (CheckRange(value)) {
        // The shown value is set before the command runs, and the press value follows once it has
        // been submitted. From then on a refused entry or a new drag falls back to this value.
        SplinePointData data;
        data.pointIndex = point->GetIndex();
        data.value = static_cast<float>(value);
        *p.current = static_cast<float>(value);
        DC_UpdateSplinePointCommand command(GetProject(), level->GetId(), ToInt(property), 0, data, {}, GetSceneNumber());
        (void)Submit(command, DC_UpdateSplinePointCommand::GetLabel(property));
        *p.press = *p.current;
        return;
    }
    // After the warning the refused text is selected and gets the focus, so the user can type over
    // it at once.
    if (auto* edit = Child<QLineEdit>(editName)) {
        edit->selectAll();
        edit->setFocus(Qt::OtherFocusReason);
    }
    *p.current = *p.press;
    // The press value is the last one committed or shown, so it is what the field and the point
    // return to. The point is written directly here, which is why the views need the broadcast at
    // the end.
    p.field->SetValue(*p.press);
    if (CCatmullPoint* catmull = asCatmull(point)) setParameter(*catmull, property, *p.press);
    TransferFields(false);
    DC_BroadcastTransformChange(GetProject(), kPathPointCode, dynamic_cast<CPersistentObjBase*>(level));
}

// ---- Selection of points

void CSplineTabDlg::SelectNearestPoint(double frame) {
    // Takes an absolute frame, as the header says, but the path works with frames relative to the
    // peg's start; the start is subtracted for each lookup and added to each frame read back.
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    const C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    if (path == nullptr || level == nullptr || path->GetPoints().empty()) return;
    const double start = peg->GetStartFrame();
    // A frame outside the peg's pass moves to its nearer end: with start 10 and length 20 the
    // range is 10 to 29. std::clamp needs a lower bound not above the upper one, so the pass must
    // be at least one frame long.
    frame = std::clamp(frame, start, start + peg->GetPassLength() - 1.0);
    std::int32_t chosen = path->FindPointAtFrame(frame - start);
    if (chosen < 0) {
        const int next = path->NextPointAfter(frame - start);
        const int before = next >= 0 ? next - 1 : static_cast<int>(path->GetPoints().size()) - 1;
        const double previousFrame = before >= 0 ? path->GetPoint(before)->GetFrame() + start : kNoPointBefore;
        const double nextFrame = next >= 0 ? path->GetPoint(next)->GetFrame() + start : kNoPointAfter;
        // With points at 10 and 14 and frame 12 both distances are 2, and "<=" picks the point at
        // 14.
        chosen = nextFrame - frame <= frame - previousFrame ? next : before;
    }
    if (chosen < 0) return;
    (void)Cell().SelectPathPoint(*level, chosen);
    tellCurrentCellObservers();
}

// Works on the level the panel showed last, not on the cell's current level, and does nothing
// until there is one. It also refreshes the panel itself, which SelectNearestPoint does not.
void CSplineTabDlg::SelectPoint(std::int32_t index) {
    if (m_level == nullptr) return;
    (void)Cell().SelectPathPoint(*m_level, index);
    tellCurrentCellObservers();
    RefreshPanel();
}

// ---- Sliders

void CSplineTabDlg::OnTensionSliderChange(int position) { SliderChanged(DC_SplinePointProperty::kTension, position); }
// While this flag is set SliderChanged returns at once, so a drag goes through SliderMoved alone
// and is committed on release. The other two sliders share the flag.
void CSplineTabDlg::OnTensionSliderPressed() { m_sliderHeld = true; }
void CSplineTabDlg::OnTensionSliderMoved(int position) { SliderMoved(DC_SplinePointProperty::kTension, position); }
void CSplineTabDlg::OnTensionSliderReleased() { SliderReleased(DC_SplinePointProperty::kTension); }
void CSplineTabDlg::OnContinuitySliderChange(int position) {
    SliderChanged(DC_SplinePointProperty::kContinuity, position);
}
void CSplineTabDlg::OnContinuitySliderPressed() { m_sliderHeld = true; }
void CSplineTabDlg::OnContinuitySliderMoved(int position) { SliderMoved(DC_SplinePointProperty::kContinuity, position); }
void CSplineTabDlg::OnContinuitySliderReleased() { SliderReleased(DC_SplinePointProperty::kContinuity); }
void CSplineTabDlg::OnBiasSliderChange(int position) { SliderChanged(DC_SplinePointProperty::kBias, position); }
void CSplineTabDlg::OnBiasSliderPressed() { m_sliderHeld = true; }
void CSplineTabDlg::OnBiasSliderMoved(int position) { SliderMoved(DC_SplinePointProperty::kBias, position); }
void CSplineTabDlg::OnBiasSliderReleased() { SliderReleased(DC_SplinePointProperty::kBias); }

// Applies a slider position to the model live, without a command. It may run many times in one
// drag, so each run starts again from the press value.
void CSplineTabDlg::SliderMoved(DC_SplinePointProperty property, int position) {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    if (path == nullptr || point == nullptr) return;
    const Parameter p = ParameterOf(property);
    CCatmullPoint* selected = asCatmull(point);
    // The selected point goes back to its press value before the Shift state is looked at. If
    // Shift goes down in mid-drag, the values saved then hold the point's value from before the
    // drag: pressed at 0.2 and dragged to 0.6, it is saved as 0.2.
    if (selected != nullptr) setParameter(*selected, property, *p.press);
    UpdateAllPointsMode(property, *path);
    // Position 750 gives 750 / 500 - 1 = 0.5.
    const auto value = static_cast<float>(SliderToValue(position));
    *p.current = value;
    p.field->SetValue(value);
    if (m_allPoints) {
        for (const auto& each : path->GetPoints())
            if (CCatmullPoint* catmull = asCatmull(each.get())) setParameter(*catmull, property, value);
    } else if (selected != nullptr) {
        setParameter(*selected, property, value);
    }
    // The points were written directly, so the path is invalidated before the broadcast makes the
    // views draw it again.
    path->Invalidate();
    DC_BroadcastTransformChange(GetProject(), kPathPointCode, dynamic_cast<CPersistentObjBase*>(Cell().GetCurrentLevel()));
}

// Acts when Shift has changed since the last move, and otherwise leaves everything alone. It must
// run before the new value is written, or the saved values would already contain it.
void CSplineTabDlg::UpdateAllPointsMode(DC_SplinePointProperty property, C3DFunction& path) {
    const bool shift = m_shiftHeld && m_shiftHeld();
    if (shift && !m_allPoints) {
        DC_GetCatmullParameters(path, m_savedValues, ToInt(property));
        m_allPoints = true;
    } else if (!shift && m_allPoints) {
        // Shift was let go during the drag: the points return to their saved values, the selected
        // one included, and the caller then gives the new value to the selected point alone.
        for (const SplinePointValue& saved : m_savedValues)
            if (CCatmullPoint* catmull = asCatmull(path.GetPoint(saved.pointIndex)))
                setParameter(*catmull, property, saved.value);
        path.Invalidate();
        m_savedValues.clear();
        m_allPoints = false;
    }
}

// Applies a value and submits it in one go. It serves both a change that comes without a press and
// the end of a drag, when SliderReleased calls it.
void CSplineTabDlg::SliderChanged(DC_SplinePointProperty property, int position) {
    if (m_sliderHeld) return;
    m_applyingSlider = true;
    // The destructor clears the flag on each way out, including the early return below, so later
    // refreshes are not mistaken for ones caused by the slider.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_applyingSlider};
    // Applying the position once more at the end of a drag also reads Shift again, which settles
    // whether the commit covers one point or the whole path.
    SliderMoved(property, position);
    if (Cell().GetSelectedPathPoint() == nullptr) return;
    const Parameter p = ParameterOf(property);
    // The slider's own position is preferred to the one passed in. The current value is written
    // again because the broadcast in SliderMoved can refresh the panel before this line.
    const auto value = static_cast<float>(SliderToValue(p.slider != nullptr ? p.slider->value() : position));
    *p.current = value;
    CommitSliderValue(property, value);
}

void CSplineTabDlg::SliderReleased(DC_SplinePointProperty property) {
    // The hold has to end first, since SliderChanged does nothing while it lasts. This call turns
    // the whole drag into a single command.
    m_sliderHeld = false;
    const Parameter p = ParameterOf(property);
    if (p.slider != nullptr) SliderChanged(property, p.slider->value());
}

// Puts the model back to its state before the drag and then lets a command make the change, so
// that the command starts from the old values and not from the live ones.
void CSplineTabDlg::CommitSliderValue(DC_SplinePointProperty property, float value) {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    if (path == nullptr || point == nullptr || level == nullptr) return;
    SplinePointData data;
    std::vector<SplinePointValue> values;
    std::int32_t allPoints = 0;
    if (m_allPoints) {
        // Every point gets its saved value back; the command sets the new one on all of them.
        DC_SetCatmullParameterAll(*path, m_savedValues, ToInt(property), value);
        // The command gets its own copy of the saved values, because the member is cleared at the
        // end.
        values = m_savedValues;
        allPoints = 1;
    } else {
        // All three parameters return to their press values, whichever slider was moved. The new
        // value travels in the command's data instead.
        if (CCatmullPoint* catmull = asCatmull(point)) {
            catmull->SetTension(m_pressTension);
            catmull->SetContinuity(m_pressContinuity);
            catmull->SetBias(m_pressBias);
        }
        data.pointIndex = point->GetIndex();
        data.value = value;
    }
    DC_UpdateSplinePointCommand command(GetProject(), level->GetId(), ToInt(property), allPoints, data, std::move(values),
                                        GetSceneNumber());
    (void)Submit(command, DC_UpdateSplinePointCommand::GetLabel(property));
    // The values now committed become the base for the next drag or refused entry.
    m_pressTension = m_tension;
    m_pressContinuity = m_continuity;
    m_pressBias = m_bias;
    // All-points mode ends with the commit, even when Shift is still down; the next move then
    // saves the values afresh.
    m_savedValues.clear();
    m_allPoints = false;
}

// ---- Points

void CSplineTabDlg::OnAddControlPoint() {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    if (peg == nullptr || Cell().GetSelectedPathPoint() == nullptr || Cell().GetCurrentPegLevel() == nullptr) return;
    C3DFunction* path = peg->GetMotionPath();
    if (path == nullptr) return;
    const double start = peg->GetStartFrame();
    // Last frame of the peg's pass, absolute and counted from 0: start 10 and length 20 give 29.
    // The dialog counts from 1, hence the + 1.0 and - 1.0 around it.
    const double last = start + peg->GetPassLength() - 1;
    // Opens a new dialog after each refused entry, until a point has been added or the user
    // cancels.
    for (;;) {
        AddControlPointDlg dialog(this, start + 1.0);
        if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
        const double frame = dialog.GetFrame() - 1.0;
        if (frame < start || frame > last) {
            warnKey("IDS_SUI_VALID_FRAME_NUMBER");
            continue;
        }
        const double relative = frame - start;
        std::int32_t added = -1;
        const std::int32_t kind = dialog.GetKind();
        if (kind == kLockedPointKind) {
            // The test for an existing point comes first and uses the frame cut to a whole one. An
            // entry of 12.5 is therefore reported as taken when 12 has a point, and as not whole
            // when it has none.
            if (path->HasPointAtFrame(std::floor(relative))) {
                warnKey("IDS_SUI_KEY_FRAME_ALREADY_EXIST");
            } else if (frame != std::floor(frame)) {
                warnKey("IDS_SUI_FRAME_NUMBER_INTEGER");
            } else {
                C3DPoint position;
                // The new point takes the position the peg already has at that frame.
                added = AddPathPoint(peg->GetPosition(position, frame), frame, true);
            }
        } else if (kind == kFreePointKind) {
            // A free point may lie on a fraction of a frame, so the exact frame is tested and not
            // the whole one below it.
            if (path->HasPointAtFrame(relative)) {
                warnKey("IDS_SUI_KEY_FRAME_ALREADY_EXIST");
            } else {
                C3DPoint position;
                added = AddPathPoint(peg->GetPosition(position, frame), frame, false);
            }
        }
        // A negative index is never passed on: when nothing was added, the first point is selected
        // before the dialog opens again.
        SelectPoint(std::max(added, 0));
        if (added >= 0) return;
    }
}

// Whether the point is constant or linear comes from the preferences as they stand at the call.
// The result is -1 both without a level and when the command is refused.
std::int32_t CSplineTabDlg::AddPathPoint(const C3DPoint& position, double frame, bool locked) {
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    if (level == nullptr) return -1;
    const PR_Preferences& prefs = PR_Preferences::Instance();
    DC_AddSplinePointCommand command(GetProject(), level->GetId(), position, frame, prefs.GetCreateConstantKeyFrame(),
                                     GetSceneNumber(), locked, prefs.GetUseLinearSpline(), false);
    if (!Submit(command, DC_AddSplinePointCommand::GetLabel())) return -1;
    // The index is read after the command has run successfully, since the point is created by it.
    return command.GetNewPointIndex();
}

// Uses the application's own action, so the tab's buttons do the same as that action does
// elsewhere. Nothing happens without a selected point, an action table or an action of that name.
void CSplineTabDlg::RunAction(const char* id) const {
    if (Cell().GetSelectedPathPoint() == nullptr) return;
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    if (GUT_Action* action = table != nullptr ? table->FindAction(QString::fromLatin1(id)) : nullptr)
        action->activateAction();
}

void CSplineTabDlg::OnRemoveControlPoint() { RunAction("deleteSplinePoint"); }
void CSplineTabDlg::OnNextControlPoint() { RunAction("navNextSplinePoint"); }
void CSplineTabDlg::OnPreviousControlPoint() { RunAction("navPrevSplinePoint"); }

void CSplineTabDlg::OnLockInTime(bool on) {
    AS_PegLevelBase* peg = Cell().GetCurrentPegBase();
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    const C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
    if (path == nullptr || point == nullptr) return;
    const double start = peg->GetStartFrame();
    const double frame = start + point->GetFrame();
    if (!on) {
        SubmitLockInTime(point->GetIndex(), frame, false);
    } else {
        // Tries the nearer whole frame first and then the one on the other side: 12.5 tries 13,
        // then 12, while 12.3 tries 12, then 13. Two points never get locked to the same frame
        // this way.
        const double whole = std::floor(frame);
        const bool up = frame - whole >= kRoundUpFraction;
        const double nearer = up ? whole + 1.0 : whole;
        const double other = up ? whole : whole + 1.0;
        if (!path->HasPointAtFrame(nearer - start)) {
            SubmitLockInTime(point->GetIndex(), nearer, true);
        } else if (!path->HasPointAtFrame(other - start)) {
            SubmitLockInTime(point->GetIndex(), other, true);
        } else {
            // Both whole frames are taken, so the point stays as it is and no command is
            // submitted.
            QApplication::beep();
        }
    }
    // Runs on each outcome, so the check box shows the point's real state again when the lock was
    // refused.
    RefreshPanel();
}

void CSplineTabDlg::SubmitLockInTime(std::int16_t index, double frame, bool lock) {
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    if (level == nullptr) return;
    SplinePointData data;
    data.pointIndex = index;
    // A point being locked arrives here with a whole frame, so the cast loses nothing in that
    // case.
    data.frame = static_cast<std::int32_t>(frame);
    data.lock = lock;
    DC_UpdateSplinePointCommand command(GetProject(), level->GetId(), ToInt(DC_SplinePointProperty::kLockInTime), 0, data,
                                        {}, GetSceneNumber());
    (void)Submit(command, DC_UpdateSplinePointCommand::GetLabel(DC_SplinePointProperty::kLockInTime));
}

void CSplineTabDlg::OnConstantKeyFrame(bool on) {
    C3DFunctionPoint* point = Cell().GetSelectedPathPoint();
    AS_DopeSheetLevelObj* level = Cell().GetCurrentLevel();
    if (point == nullptr || level == nullptr) return;
    // Just the index and the flag are filled in; the property passed to the command tells it which
    // part of the data to use.
    SplinePointData data;
    data.pointIndex = point->GetIndex();
    data.constantInterval = on;
    DC_UpdateSplinePointCommand command(GetProject(), level->GetId(), ToInt(DC_SplinePointProperty::kConstantInterval), 0,
                                        data, {}, GetSceneNumber());
    (void)Submit(command, DC_UpdateSplinePointCommand::GetLabel(DC_SplinePointProperty::kConstantInterval));
    RefreshPanel();
}
