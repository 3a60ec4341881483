/*
 * Edits the rotation, scale, pivot and motion curves of a peg and returns from each Execute the
 * command that reverses the edit. Key edits and the adding or deleting of points are undone with
 * whole curves copied beforehand, changes to a point's properties with the old values. The peg is
 * looked up in each run, and a run that finds it ends with a broadcast. An inverse reads the
 * present state, so it must be built before the change; only a restoring key edit fills its
 * inverse while it swaps the curves.
 */
#include "commands/DC_SplineCommands.h"

#include "commands/DC_Command.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/CCatmullCurve.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"

namespace {

using Property = DC_SplinePointProperty;

// Codes sent with the broadcast: the first for key edits, the second for adding or changing a
// motion-path point, the third for deleting one.
constexpr std::int32_t kCodeKey = 29;
constexpr std::int32_t kCodePoint = 32;
constexpr std::int32_t kCodeRemovePoint = 34;

// The peg is passed on as its persistent base, found by a cast at run time; a peg without that
// base gives a null pointer.
void broadcastPegChange(CAnimationSetObj* project, AS_PegLevelBase& peg, std::int32_t code) {
    DC_BroadcastTransformChange(project, code, dynamic_cast<CPersistentObjBase*>(&peg));
}

// Sets or removes one key of a scalar function (see DC_UpdateSplineCommand).
void applyKey(CFunctionBase* function, std::int16_t index, bool remove, double value, double frame) {
    // A peg may lack the function; the edit then does nothing, and inverseKey likewise leaves the
    // value it was given.
    if (function == nullptr) return;
    // Index -1 means that the key is named by its frame. The remove flag counts only in that case;
    // with a real index the key's value is set even if remove is true.
    if (index == -1 && remove) {
        (void)function->RemoveKeyAt(frame);
        return;
    }
    if (index == -1) {
        // A new key first takes the value the function already has at that frame. It needs to
        // exist before its index can be looked up, and the wanted value is then set through the
        // same call as for an old key. The preferences decide the kind of key.
        if (!function->IsKeyFrame(frame)) {
            const PR_Preferences& preferences = PR_Preferences::Instance();
            function->AddKey(preferences.GetUseLinearSpline(), preferences.GetCreateConstantKeyFrame(), frame,
                             function->Evaluate(frame), false);
        }
        index = function->GetKeyIndexAt(frame);
    }
    (void)function->SetKeyValue(index, value);
}

// The inverse's remove flag and value for one scalar function.
void inverseKey(const CFunctionBase* function, std::int16_t index, double frame, bool& remove, double& value) {
    // For a key named by frame, the way back depends on what is there now: with no key at frame 12
    // the inverse removes one, while with a key there it keeps remove false and takes the present
    // value. For a key named by index, the value comes from the key itself.
    remove = false;
    if (function == nullptr) return;
    if (index == -1) {
        if (!function->IsKeyFrame(frame))
            remove = true;
        else
            value = function->Evaluate(frame);
    } else if (const CFunctionPoint* key = function->GetKey(index)) {
        value = key->GetValue();
    }
}

// A missing path or function gives a null copy, which the restoring runs take as nothing to put
// back.
std::unique_ptr<C3DFunction> clonePath(const C3DFunction* path) { return path != nullptr ? path->Clone(true) : nullptr; }
std::unique_ptr<CFunctionBase> cloneFunction(const CFunctionBase* f) { return f != nullptr ? f->Clone(true) : nullptr; }

// Null when the point is of another class, so callers test the result before they read or set a
// parameter.
CCatmullPoint* catmullPoint(const C3DFunction& path, int index) {
    return dynamic_cast<CCatmullPoint*>(path.GetPoint(index));
}

// A type other than bias or tension reads the continuity, and setCatmullValue pairs the types in
// the same way, so that a value read can be written back with the same type.
float catmullValue(const CCatmullPoint& point, std::int32_t type) {
    switch (static_cast<Property>(type)) {
    case Property::kBias: return point.GetBias();
    case Property::kTension: return point.GetTension();
    default: return point.GetContinuity();
    }
}

void setCatmullValue(CCatmullPoint& point, std::int32_t type, float value) {
    switch (static_cast<Property>(type)) {
    case Property::kBias: point.SetBias(value); break;
    case Property::kTension: point.SetTension(value); break;
    default: point.SetContinuity(value); break;
    }
}

}  // namespace

// Gives null as soon as the project, scene or level isn't found. The commands hold numbers instead
// of a peg pointer and call this at each run, so a level that has gone makes Execute return null.
AS_PegLevelBase* DC_FindPegOfLevel(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId) {
    if (project == nullptr) return nullptr;
    CDopeSheetObj* scene = project->GetScene(sceneNumber);
    if (scene == nullptr) return nullptr;
    AS_DopeSheetLevelObj* level = scene->GetLevel(levelId);
    return level != nullptr ? AS_GetPegSide(level) : nullptr;
}

// ---- DC_UpdateSplineCommand

DC_UpdateSplineCommand::DC_UpdateSplineCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                               const SplineKeyData& data, std::int32_t sceneNumber)
    : m_project(project), m_levelId(levelId), m_kind(kind), m_data(data), m_sceneNumber(sceneNumber) {}

void DC_UpdateSplineCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

// The three scale kinds share one label. An unknown kind gives an empty key, for which GetLabel
// returns an empty string without a lookup.
const char* DC_UpdateSplineCommand::LabelKey(std::int32_t kind) noexcept {
    switch (static_cast<DC_SplineKey>(kind)) {
    case DC_SplineKey::kRotation: return "IDS_SC_ROTATE_PEG";
    case DC_SplineKey::kPivot: return "IDS_SC_MOVE_PIVOT_POINT";
    case DC_SplineKey::kScales:
    case DC_SplineKey::kScaleEW:
    case DC_SplineKey::kScaleNS: return "IDS_SC_SCALE_PEG";
    default: return "";
    }
}

UT_String DC_UpdateSplineCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    return key[0] == '\0' ? UT_String() : UT_GetLocalizedString(key, "SceneCmd_Strings");
}

DC_UpdateSplineCommand::~DC_UpdateSplineCommand() = default;

std::unique_ptr<UT_Command> DC_UpdateSplineCommand::Execute() {
    AS_PegLevelBase* peg = DC_FindPegOfLevel(m_project, m_sceneNumber, m_levelId);
    if (peg == nullptr) return nullptr;
    // The undo and redo path. Each setter takes the stored curve and returns the one it replaced,
    // which goes into the inverse, so the two states are swapped back and forth without further
    // copies. The moves leave this command's own curves empty; the next step has to come from the
    // returned inverse.
    if (m_restore) {
        auto inverse = std::make_unique<DC_UpdateSplineCommand>(m_project, m_levelId, m_kind, m_data, m_sceneNumber);
        inverse->m_restore = true;
        if (m_rotation) inverse->m_rotation = peg->SetRotation(std::move(m_rotation));
        if (m_scaleY) inverse->m_scaleY = peg->SetScaleY(std::move(m_scaleY));
        if (m_scaleX) inverse->m_scaleX = peg->SetScaleX(std::move(m_scaleX));
        if (m_pivotPath) inverse->m_pivotPath = peg->SetPivotPath(std::move(m_pivotPath));
        broadcastPegChange(m_project, *peg, kCodeKey);
        return inverse;
    }
    // Curve frames count from the peg's start: scene frame 15 on a peg starting at 5 is frame 10
    // of the curve.
    const double frame = m_data.frame - peg->GetStartFrame();
    const auto key = static_cast<DC_SplineKey>(m_kind);
    const bool rotation = key == DC_SplineKey::kRotation;
    const bool pivot = key == DC_SplineKey::kPivot;
    // The combined kind sets both flags, so one command edits the two scale functions, each with
    // its own index, value and remove flag.
    const bool scaleNS = key == DC_SplineKey::kScales || key == DC_SplineKey::kScaleNS;
    const bool scaleEW = key == DC_SplineKey::kScales || key == DC_SplineKey::kScaleEW;

    SplineKeyData r = m_data;
    if (rotation) inverseKey(peg->GetRotation(), m_data.keyIndex, frame, r.remove, r.rotation);
    if (scaleNS) inverseKey(peg->GetScaleY(), m_data.scaleNSIndex, frame, r.removeNS, r.scaleNS);
    if (scaleEW) inverseKey(peg->GetScaleX(), m_data.scaleEWIndex, frame, r.removeEW, r.scaleEW);
    C3DFunction* pivotPath = pivot ? peg->GetPivotPath() : nullptr;
    if (pivotPath != nullptr) {
        r.remove = false;
        // The same choice as in inverseKey, for a point of the path: no point at the frame means
        // removal, otherwise the present position is kept.
        if (m_data.keyIndex == -1) {
            if (!pivotPath->HasPointAtFrame(frame))
                r.remove = true;
            else
                r.pivot = pivotPath->Evaluate(frame);
        } else if (const C3DFunctionPoint* point = pivotPath->GetPoint(m_data.keyIndex)) {
            r.pivot = point->GetPosition();
        }
    }
    auto inverse = std::make_unique<DC_UpdateSplineCommand>(m_project, m_levelId, m_kind, r, m_sceneNumber);
    // Makes the inverse put back whole curves. Setting a single value back would not undo other
    // effects that adding or removing a key has on the curve.
    inverse->m_restore = true;
    // Only the curves this kind edits are copied, and before applyKey touches them. Those left
    // null are skipped on restoring, so undoing a rotation doesn't disturb the scales.
    if (rotation) inverse->m_rotation = cloneFunction(peg->GetRotation());
    if (scaleNS) inverse->m_scaleY = cloneFunction(peg->GetScaleY());
    if (scaleEW) inverse->m_scaleX = cloneFunction(peg->GetScaleX());
    if (pivotPath != nullptr) inverse->m_pivotPath = clonePath(pivotPath);

    if (rotation) applyKey(peg->GetRotation(), m_data.keyIndex, m_data.remove, m_data.rotation, frame);
    if (scaleNS) applyKey(peg->GetScaleY(), m_data.scaleNSIndex, m_data.removeNS, m_data.scaleNS, frame);
    if (scaleEW) applyKey(peg->GetScaleX(), m_data.scaleEWIndex, m_data.removeEW, m_data.scaleEW, frame);
    if (pivotPath != nullptr) {
        std::int16_t index = m_data.keyIndex;
        // Follows applyKey: index -1 with remove deletes by frame, while any other request ends in
        // setting a position.
        if (index == -1 && m_data.remove) {
            (void)pivotPath->DeletePointAtFrame(frame);
        } else {
            if (index == -1) {
                if (!pivotPath->HasPointAtFrame(frame)) {
                    C3DPointInsertion record;
                    record.frame = frame;
                    // The new point starts on the path where it already runs at this frame; the
                    // requested pivot is set afterwards, once the index is known.
                    record.position = pivotPath->Evaluate(frame);
                    record.keyFrame = true;
                    pivotPath->SetKeyAtFrame(record);
                }
                index = pivotPath->FindPointAtFrame(frame);
            }
            // The lookup by frame may give no point, and a negative index must not reach the path.
            if (index >= 0) (void)pivotPath->SetPointPosition(index, m_data.pivot);
        }
    }
    broadcastPegChange(m_project, *peg, kCodeKey);
    return inverse;
}

// ---- DC_AddSplinePointCommand

DC_AddSplinePointCommand::DC_AddSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId,
                                                   const C3DPoint& position, double frame, bool constant,
                                                   std::int32_t sceneNumber, bool keyFrame, bool third,
                                                   bool restoreMode)
    : m_restoreMode(restoreMode), m_position(std::make_unique<C3DPoint>(position)), m_frame(frame),
      m_constant(constant), m_keyFrame(keyFrame), m_third(third), m_project(project), m_levelId(levelId),
      m_sceneNumber(sceneNumber) {
    // The snapshot is taken on construction, not in Execute. A restoring command must therefore be
    // made before the path changes, which is why Execute builds its inverse ahead of the
    // insertion.
    if (m_restoreMode) {
        if (AS_PegLevelBase* peg = DC_FindPegOfLevel(project, sceneNumber, levelId)) {
            m_pathSnapshot = clonePath(peg->GetMotionPath());
            m_velocitySnapshot = cloneFunction(peg->GetVelocity());
        }
    }
}

DC_AddSplinePointCommand::~DC_AddSplinePointCommand() = default;

void DC_AddSplinePointCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

UT_String DC_AddSplinePointCommand::GetLabel() { return UT_GetLocalizedString("IDS_SC_ADD_POINT", "SceneCmd_Strings"); }

// The mode flips with each inverse: an inserting command returns a restoring one with snapshots,
// and that one returns an inserting one, so redo inserts the point again from the kept position,
// frame and flags.
std::unique_ptr<UT_Command> DC_AddSplinePointCommand::Execute() {
    AS_PegLevelBase* peg = DC_FindPegOfLevel(m_project, m_sceneNumber, m_levelId);
    if (peg == nullptr) return nullptr;
    m_executed = true;
    // The inverse snapshots the path and velocity as they are now, before the insertion.
    auto inverse = std::make_unique<DC_AddSplinePointCommand>(m_project, m_levelId, *m_position, m_frame, m_constant,
                                                              m_sceneNumber, m_keyFrame, m_third, !m_restoreMode);
    // The application's selection of the peg's points follows: the added point selected, and
    // on undo no point (the index would name another one).
    AS_CellIteratorObservable* cell = AS_CellIteratorObservable::FindGlobal();
    const AS_DopeSheetLevelObj* current = cell != nullptr && !cell->IsSelectionEmpty() ? cell->GetCurrentLevel() : nullptr;
    // The selection follows only if the current level is the one being edited; a selection on
    // another level is left alone.
    if (current != nullptr && current->GetId() != m_levelId) current = nullptr;
    if (m_restoreMode) {
        // A snapshot is null if the peg had no such curve when it was taken; the present curve
        // then stays.
        if (m_pathSnapshot != nullptr) (void)peg->SetMotionPath(std::move(m_pathSnapshot));
        if (m_velocitySnapshot != nullptr) (void)peg->SetVelocity(std::move(m_velocitySnapshot));
        if (current != nullptr && cell->GetSelectedPathPointIndex() >= 0) cell->SelectLevel(*current);
    } else if (C3DFunction* path = peg->GetMotionPath()) {
        // Asked before the insertion, which may change which key is last, and used afterwards to
        // snap the last key again.
        const bool endedWithHold = peg->IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
        C3DPointInsertion record;
        record.constant = m_constant;
        record.keyFrame = m_keyFrame;
        record.position = *m_position;
        // Scene frame 30 on a peg that starts at 10 is stored as 20.
        record.frame = m_frame - peg->GetStartFrame();
        path->InsertPoint(record);
        // InsertPoint reports the new point's place in the record, so the index is valid only
        // after the call; it is what the selection below needs.
        m_newIndex = record.index;
        // Inserting a point can change what the velocity has to cover, so its range is updated
        // before the last key is snapped.
        if (AS_CommonPegLevel* shared = peg->GetSharedPeg()) (void)shared->UpdateVelocityRange(true);
        if (endedWithHold) peg->SnapLastKey(AS_PegLevelBase::kMotionPath);
        if (current != nullptr && m_newIndex >= 0) (void)cell->SelectPathPoint(*current, m_newIndex);
    }
    broadcastPegChange(m_project, *peg, kCodePoint);
    return inverse;
}

// ---- DC_DeleteSplinePointCommand

DC_DeleteSplinePointCommand::DC_DeleteSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId,
                                                         std::int16_t pointIndex, std::int32_t sceneNumber,
                                                         bool restoreMode)
    : m_restoreMode(restoreMode), m_pointIndex(pointIndex), m_project(project), m_levelId(levelId),
      m_sceneNumber(sceneNumber) {
    // Only the motion path is copied, because deleting a point here doesn't touch the velocity.
    if (m_restoreMode) {
        if (AS_PegLevelBase* peg = DC_FindPegOfLevel(project, sceneNumber, levelId))
            m_pathSnapshot = clonePath(peg->GetMotionPath());
    }
}

DC_DeleteSplinePointCommand::~DC_DeleteSplinePointCommand() = default;

void DC_DeleteSplinePointCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

UT_String DC_DeleteSplinePointCommand::GetLabel() {
    return UT_GetLocalizedString("IDS_SC_REMOVE_POINT", "SceneCmd_Strings");
}

// Alternates as the insertion does: deleting returns a restoring command, and restoring returns
// one that deletes the same index again. That index fits because the snapshot brings back the path
// it was meant for.
std::unique_ptr<UT_Command> DC_DeleteSplinePointCommand::Execute() {
    AS_PegLevelBase* peg = DC_FindPegOfLevel(m_project, m_sceneNumber, m_levelId);
    if (peg == nullptr) return nullptr;
    m_executed = true;
    auto inverse = std::make_unique<DC_DeleteSplinePointCommand>(m_project, m_levelId, m_pointIndex, m_sceneNumber,
                                                                 !m_restoreMode);
    if (m_restoreMode) {
        if (m_pathSnapshot != nullptr) (void)peg->SetMotionPath(std::move(m_pathSnapshot));
    } else if (C3DFunction* path = peg->GetMotionPath()) {
        // An index without a point deletes nothing, yet the run still rebuilds, broadcasts and
        // returns an inverse.
        if (path->GetPoint(m_pointIndex) != nullptr) path->DeletePoint(m_pointIndex);
    }
    // The path is recomputed after a removal; a snapshot goes back exactly as it was taken.
    if (C3DFunction* path = peg->GetMotionPath(); path != nullptr && !m_restoreMode) path->Rebuild(false);
    broadcastPegChange(m_project, *peg, kCodeRemovePoint);
    return inverse;
}

// ---- DC_UpdateSplinePointCommand

DC_UpdateSplinePointCommand::DC_UpdateSplinePointCommand(CAnimationSetObj* project, std::int32_t levelId,
                                                         std::int32_t type, std::int32_t allPoints,
                                                         const SplinePointData& point,
                                                         std::vector<SplinePointValue> values,
                                                         std::int32_t sceneNumber)
    : m_project(project), m_levelId(levelId), m_type(type), m_allPoints(allPoints), m_point(point),
      m_values(std::move(values)), m_sceneNumber(sceneNumber) {}

void DC_UpdateSplinePointCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

// Indexed by the property's number, so the order must match DC_SplinePointProperty: type 2 gives
// the tension key. Types below 0 or above 6 give an empty key.
const char* DC_UpdateSplinePointCommand::LabelKey(std::int32_t type) noexcept {
    static constexpr const char* kKeys[] = {"IDS_SC_MOVE_POINT",     "IDS_SC_CHANGE_BIAS",    "IDS_SC_CHANGE_TENSION",
                                            "IDS_SC_CHANGE_CONTINUITY", "IDS_SC_LOCK_IN_TIME", "IDS_SC_LOCK_IN_SPACE",
                                            "IDS_SC_CONSTANT_INTERVAL"};
    return type >= 0 && type < static_cast<std::int32_t>(std::size(kKeys)) ? kKeys[type] : "";
}

UT_String DC_UpdateSplinePointCommand::GetLabel(std::int32_t type) {
    const char* key = LabelKey(type);
    return key[0] == '\0' ? UT_String() : UT_GetLocalizedString(key, "SceneCmd_Strings");
}

std::unique_ptr<UT_Command> DC_UpdateSplinePointCommand::Execute() {
    AS_PegLevelBase* peg = DC_FindPegOfLevel(m_project, m_sceneNumber, m_levelId);
    if (peg == nullptr) return nullptr;
    C3DFunction* path = peg->GetMotionPath();
    // Starts as a copy of the request, so that the index, the frame and the fields this type
    // doesn't use carry over; the switch then replaces what the edit is about to overwrite.
    SplinePointData r = m_point;
    std::vector<SplinePointValue> values = m_values;
    const C3DFunctionPoint* point = path != nullptr ? path->GetPoint(m_point.pointIndex) : nullptr;
    const auto property = static_cast<Property>(m_type);
    switch (property) {
    case Property::kPosition:
        if (point != nullptr) r.position = point->GetPosition();
        break;
    case Property::kBias: case Property::kTension: case Property::kContinuity:
        // With all points chosen, the list is refilled with each point's present value and the
        // inverse writes that list back. Otherwise a single value is enough.
        if (m_allPoints != 0 && path != nullptr) {
            DC_GetCatmullParameters(*path, values, m_type);
        } else {
            const CCatmullPoint* catmull = path != nullptr ? catmullPoint(*path, m_point.pointIndex) : nullptr;
            r.value = catmull != nullptr ? catmullValue(*catmull, m_type) : 0.0F;
        }
        break;
    // The inverses carry the point's setting as it is (not merely the flag inverted, which
    // would change a point whose setting the command left as it was) and its exact frame.
    case Property::kLockInTime: case Property::kLockInSpace:
        if (point != nullptr)
            r.lock = property == Property::kLockInTime ? point->IsKeyFrame() : point->IsFrameFixed();
        else
            r.lock = !m_point.lock;
        // The frame is kept too, since the lock calls below are given a frame and may move the
        // point.
        if (point != nullptr) r.restoreFrame = point->GetFrame();
        break;
    case Property::kConstantInterval:
        r.constantInterval = point != nullptr ? point->IsConstant() : !m_point.constantInterval;
        break;
    default: break;
    }
    auto inverse = std::make_unique<DC_UpdateSplinePointCommand>(m_project, m_levelId, m_type, m_allPoints, r,
                                                                 std::move(values), m_sceneNumber);
    if (path != nullptr) {
        const double frame = m_point.frame - peg->GetStartFrame();
        switch (property) {
        case Property::kPosition: {
            const bool endedWithHold = peg->IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
            // Moving the last point itself must not be followed by a snap, which would act on the
            // key just placed. Of four points, index 3 is the last and is left as set; after
            // moving index 1 the snap is renewed if there was one.
            const bool last = static_cast<std::size_t>(m_point.pointIndex) + 1 >= path->GetPoints().size();
            if (point != nullptr) (void)path->SetPointPosition(m_point.pointIndex, m_point.position);
            if (!last && endedWithHold) peg->SnapLastKey(AS_PegLevelBase::kMotionPath);
            break;
        }
        case Property::kBias: case Property::kTension: case Property::kContinuity:
            if (m_allPoints != 0) {
                for (const SplinePointValue& entry : m_values)
                    if (CCatmullPoint* catmull = catmullPoint(*path, entry.pointIndex))
                        setCatmullValue(*catmull, m_type, entry.value);
            } else if (CCatmullPoint* catmull = catmullPoint(*path, m_point.pointIndex)) {
                setCatmullValue(*catmull, m_type, m_point.value);
            }
            // The values were written straight into the points, so the path has to be told that
            // what it worked out from them is out of date.
            path->Invalidate();
            break;
        case Property::kLockInTime: case Property::kLockInSpace:
            if (property == Property::kLockInTime)
                path->SetKeyFrame(m_point.pointIndex, frame, m_point.lock);
            else
                path->SetFrameFixed(m_point.pointIndex, frame, m_point.lock);
            // Runs after the lock call so that the recorded frame wins. It was read from the point
            // and counts from the peg's start already, so the start isn't subtracted again; a
            // negative value leaves the frame alone.
            if (m_point.restoreFrame >= 0.0)
                if (C3DFunctionPoint* target = path->GetPoint(m_point.pointIndex)) target->SetFrame(m_point.restoreFrame);
            break;
        case Property::kConstantInterval:
            // Only a Catmull curve has this setting; a path of another class keeps its intervals.
            if (auto* curve = dynamic_cast<CCatmullCurve*>(path)) curve->SetPointConstant(m_point.pointIndex, m_point.constantInterval);
            path->Invalidate();
            break;
        default: break;
        }
    }
    broadcastPegChange(m_project, *peg, kCodePoint);
    return inverse;
}

// Refills the list with one entry for each point, in path order. A point that isn't a Catmull
// point still gets an entry, with value 0, so that position in the list and point index agree;
// writing such an entry back later is skipped.
void DC_GetCatmullParameters(const C3DFunction& path, std::vector<SplinePointValue>& values, std::int32_t type) {
    values.clear();
    for (std::size_t i = 0; i < path.GetPoints().size(); ++i) {
        const CCatmullPoint* point = catmullPoint(path, static_cast<int>(i));
        values.push_back({static_cast<std::int16_t>(i), point != nullptr ? catmullValue(*point, type) : 0.0F});
    }
}

void DC_SetCatmullParameterAll(C3DFunction& path, std::vector<SplinePointValue>& values, std::int32_t type,
                               float value) {
    // Entries are matched by their stored index, and one that doesn't lead to a Catmull point is
    // passed over.
    for (const SplinePointValue& entry : values)
        if (CCatmullPoint* point = catmullPoint(path, entry.pointIndex)) setCatmullValue(*point, type, entry.value);
    values.clear();
    for (std::size_t i = 0; i < path.GetPoints().size(); ++i) values.push_back({static_cast<std::int16_t>(i), value});
    path.Invalidate();
}
