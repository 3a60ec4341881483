/*
 * Edits a peg level's animation functions, paths, static values, timing and loop through one
 * command class. Execute finds the peg, has MakeInverse record the old state, then swaps functions
 * itself or passes the kind to Apply, and broadcasts last. A table gives each kind its inverse and
 * label. Functions travel as raw pointers that the command owns until Execute moves them into the
 * peg. The meaning of a record's fields changes with the kind, so MakeInverse, Apply and the
 * destructor must agree on them.
 */
#include "commands/DC_UpdatePegCommand.h"

#include "commands/DC_Command.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_LoopMode.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/CCatmullCurve.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

namespace {

using Kind = DC_PegChange;

// The broadcast codes of transform changes.
constexpr std::int32_t kCodePegChanged = 29;
constexpr std::int32_t kCodeMotionPathChanged = 32;
constexpr std::int32_t kCodePivotChanged = 33;

// One row per kind: the kind that undoes it and the key of its undo label, empty where the kind
// has no label.
struct KindRow {
    Kind kind;
    Kind inverse;
    const char* label;
};

// A kind that may repair an ending hold, such as kRotationFunction, has an as-is kind for its
// inverse, and that one is its own inverse. So the undo and every later redo install the functions
// as they were held, with no second repair. Kinds that work from parameters, such as kExtend,
// alternate with an undo kind that restores a snapshot. kInsertFrames runs once: its undo kind
// inverts to itself, and redo swaps snapshots too.
constexpr std::array<KindRow, DC_UpdatePegCommand::kKindCount> kKinds{{
    {Kind::kOffsets, Kind::kOffsets, "IDS_SC_MOVE_PEG"},
    {Kind::kLooped, Kind::kLooped, "IDS_SC_LOOP_PEG"},
    {Kind::kLoopType, Kind::kLoopType, "IDS_SC_CHANGE_LOOP_TYPE"},
    {Kind::kLoopValue, Kind::kLoopValue, "IDS_SC_CHANGE_LOOP"},
    {Kind::kExtend, Kind::kUndoExtend, "IDS_SC_EXTEND_PEG"},
    {Kind::kUndoExtend, Kind::kExtend, "IDS_SC_EXTEND_PEG"},
    {Kind::kRotationFunction, Kind::kRotationFunctionAsIs, "IDS_SC_ROTATE_PEG"},
    {Kind::kSkewFunction, Kind::kSkewFunctionAsIs, "IDS_SC_SHEAR_PEG"},
    {Kind::kScaleNSFunction, Kind::kScaleNSFunctionAndVelocity, "IDS_SC_SCALE_PEG"},
    {Kind::kScaleEWFunction, Kind::kScaleEWFunctionAndVelocity, "IDS_SC_SCALE_PEG"},
    {Kind::kVelocityFunction, Kind::kVelocityFunction, "IDS_SC_CHANGE_VELOCITY"},
    {Kind::kPivotPath, Kind::kPivotPathAsIs, "IDS_SC_MOVE_PIVOT_POINT"},
    {Kind::kRotationFunctionAsIs, Kind::kRotationFunctionAsIs, "IDS_SC_ROTATE_PEG"},
    {Kind::kSkewFunctionAsIs, Kind::kSkewFunctionAsIs, "IDS_SC_SHEAR_PEG"},
    {Kind::kScaleNSFunctionAndVelocity, Kind::kScaleNSFunctionAndVelocity, "IDS_SC_SCALE_PEG"},
    {Kind::kScaleEWFunctionAndVelocity, Kind::kScaleEWFunctionAndVelocity, "IDS_SC_SCALE_PEG"},
    {Kind::kPivotPathAsIs, Kind::kPivotPathAsIs, "IDS_SC_MOVE_PIVOT_POINT"},
    {Kind::kMotionPath, Kind::kMotionPathAndVelocity, "IDS_SC_CHANGE_MOTION"},
    {Kind::kMotionPathAndVelocity, Kind::kMotionPathAndVelocity, "IDS_SC_CHANGE_MOTION"},
    {Kind::kWholeTransform, Kind::kWholeTransformAsIs, "IDS_SC_TRANSFORM"},
    {Kind::kWholeTransformAsIs, Kind::kWholeTransformAsIs, "IDS_SC_TRANSFORM"},
    {Kind::kStaticScaleEW, Kind::kStaticScaleEW, "IDS_SC_SCALE_PEG"},
    {Kind::kStaticScaleNS, Kind::kStaticScaleNS, "IDS_SC_SCALE_PEG"},
    {Kind::kStaticRotation, Kind::kStaticRotation, "IDS_SC_ROTATE_PEG"},
    {Kind::kStaticSkew, Kind::kStaticSkew, "IDS_SC_SHEAR_PEG"},
    {Kind::kKeepProportions, Kind::kKeepProportions, "IDS_SC_KEEP_PROPORTIONS"},
    {Kind::kTiming, Kind::kUndoTiming, ""},
    {Kind::kUndoTiming, Kind::kTiming, ""},
    {Kind::kStartAndLength, Kind::kStartAndLength, ""},
    {Kind::kNothing, Kind::kNothing, ""},
    {Kind::kPivotAppliesToScaling, Kind::kPivotAppliesToScaling, "IDS_SC_CHANGE_PIVOT_TYPE"},
    {Kind::kReset, Kind::kUndoReset, ""},
    {Kind::kUndoReset, Kind::kReset, ""},
    {Kind::kShiftKeys, Kind::kUndoShiftKeys, ""},
    {Kind::kUndoShiftKeys, Kind::kShiftKeys, ""},
    {Kind::kGroupOnExport, Kind::kGroupOnExport, "IDS_SC_GROUP_ON_EXPORT"},
    {Kind::kAddCompositeForGroup, Kind::kAddCompositeForGroup, "IDS_SC_ADD_COMPOSITE_FOR_GROUP"},
    {Kind::kInsertFrames, Kind::kUndoInsertFrames, "IDS_SC_ADD_REMOVE_EXPOSURE"},
    {Kind::kUndoInsertFrames, Kind::kUndoInsertFrames, "IDS_SC_ADD_REMOVE_EXPOSURE"},
    {Kind::kConstantZ, Kind::kConstantZ, "IDS_SC_CONSTANT_Z"},
}};

// Lookups index the table with the kind's number, so a row out of place would give a wrong inverse
// or label without any error. The check runs at compile time. It also catches a row left out: the
// array is then filled up with zeroed rows, whose kind 0 does not match their position.
constexpr bool rowsInKindOrder() {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
    return true;
}
static_assert(rowsInKindOrder(), "a kind's row sits at its value");

bool inRange(std::int32_t kind) noexcept { return kind >= 0 && kind < DC_UpdatePegCommand::kKindCount; }

// Null counts as 0, so GetSize can add up every slot without knowing which ones the kind uses.
std::size_t sizeOf(const CFunctionBase* function) { return function != nullptr ? function->GetSizeEstimate() : 0; }
std::size_t sizeOf(const C3DFunction* path) { return path != nullptr ? path->GetSize() : 0; }

// Installs a replacement scalar function of the component and, when the old one ended on a
// hold and the change does not keep the end as it is, makes the new one end on a hold too.
// The replaced function is handed back.
template <typename T, typename Setter>
T* replaceWithHoldRepair(AS_PegLevelBase& peg, std::int32_t component, T* object, bool keepEndAsIs, Setter set) {
    // Asked before the setter runs, because afterwards the peg would answer for the new function.
    // With keepEndAsIs the new function's own ending stands, whatever the old one had.
    const bool endedWithHold = peg.IsLastKeySnapped(component);
    std::unique_ptr<T> old = (peg.*set)(std::unique_ptr<T>(object));
    if (endedWithHold && !keepEndAsIs) peg.SnapLastKey(component);
    return old.release();
}

// Released to a raw pointer because the record holds plain pointers; the command that gets the
// record must install or delete the clone. A null function gives a null slot, which
// RestoreFunctions skips.
CFunctionBase* releasedCloneOf(const CFunctionBase* function) {
    return function != nullptr ? function->Clone(true).release() : nullptr;
}

C3DFunction* releasedCloneOf(const C3DFunction* path) {
    return path != nullptr ? path->Clone(true).release() : nullptr;
}

// Clones of the peg's seven animation objects into the record's snapshot slots.
void snapshotFunctions(const AS_PegLevelBase& peg, PegUpdateData& data) {
    data.rotationFunction = releasedCloneOf(peg.GetRotation());
    data.skewFunction = releasedCloneOf(peg.GetSkew());
    data.scaleEWFunction = releasedCloneOf(peg.GetScaleX());
    data.scaleNSFunction = releasedCloneOf(peg.GetScaleY());
    data.velocityFunction = releasedCloneOf(peg.GetVelocity());
    data.motionPath = releasedCloneOf(peg.GetMotionPath());
    data.pivotPath = releasedCloneOf(peg.GetPivotPath());
}

// Frees the same seven slots that snapshotFunctions fills. The two lists have to match, or a clone
// would leak when an undo is dropped without having run.
void deleteSnapshot(PegUpdateData& data) {
    delete data.rotationFunction;
    delete data.skewFunction;
    delete data.scaleEWFunction;
    delete data.scaleNSFunction;
    delete data.velocityFunction;
    delete data.motionPath;
    delete data.pivotPath;
}

// Function resizes take 16-bit lengths.
std::int16_t functionLength(std::int32_t length) {
    // Clamped to 0 through 32767. A plain cast of 40000 would wrap to -25536; here it becomes
    // 32767, and a negative length becomes 0.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 0, std::numeric_limits<std::int16_t>::max()));
}

// The kinds whose inverse puts the loop back exactly as it was held.
bool restoresLoop(Kind kind) {
    // kLoopType is not in the list: its inverse carries the old mode and sets it with SetLoopMode,
    // leaving the loop's flag and value alone.
    switch (kind) {
    case Kind::kLooped: case Kind::kLoopValue: case Kind::kExtend: case Kind::kUndoExtend:
    case Kind::kTiming: case Kind::kUndoTiming: case Kind::kStartAndLength: case Kind::kReset:
    case Kind::kUndoReset: case Kind::kInsertFrames: case Kind::kUndoInsertFrames:
        return true;
    default:
        return false;
    }
}

}  // namespace

DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, DC_PegChange kind,
                                         PegUpdateData data, std::int32_t sceneNumber)
    : m_kind(kind), m_data(data), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

// The number is stored unchecked. One outside the table matches no case in the destructor, and
// Execute returns null for it before it looks anything up.
DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                         PegUpdateData data, std::int32_t sceneNumber)
    : DC_UpdatePegCommand(project, levelId, static_cast<DC_PegChange>(kind), data, sceneNumber) {}

DC_UpdatePegCommand::~DC_UpdatePegCommand() {
    // Once Execute has gone ahead, the objects may belong to the peg, and deleting them here would
    // destroy functions in use. A command that never ran, or found no peg, still owns what it
    // carries; so does an inverse dropped from the history, which holds the replaced objects. The
    // cases name the slots each kind owns, so a kind that gains a slot needs its delete here.
    // Empty slots do no harm, as deleting null does nothing.
    if (m_executed) return;
    switch (m_kind) {
    case Kind::kRotationFunction: case Kind::kSkewFunction: case Kind::kScaleNSFunction:
    case Kind::kVelocityFunction: case Kind::kRotationFunctionAsIs: case Kind::kSkewFunctionAsIs:
        delete m_data.function;
        break;
    case Kind::kScaleEWFunction:
        delete m_data.function;
        delete m_data.scaleNSFunction;
        break;
    case Kind::kScaleNSFunctionAndVelocity: case Kind::kScaleEWFunctionAndVelocity:
        delete m_data.function;
        delete m_data.velocityFunction;
        delete m_data.scaleNSFunction;
        break;
    case Kind::kPivotPath: case Kind::kPivotPathAsIs: case Kind::kMotionPath:
        delete m_data.path;
        break;
    case Kind::kMotionPathAndVelocity:
        delete m_data.path;
        delete m_data.velocityFunction;
        break;
    case Kind::kKeepProportions:
        delete m_data.scaleNSFunction;
        break;
    // The undo kinds carry a full snapshot of the peg's functions and paths, unlike their forward
    // kinds, which carry only numbers and flags and own nothing.
    case Kind::kUndoExtend: case Kind::kUndoTiming: case Kind::kUndoReset: case Kind::kUndoShiftKeys:
    case Kind::kUndoInsertFrames:
        deleteSnapshot(m_data);
        break;
    case Kind::kWholeTransform: case Kind::kWholeTransformAsIs:
        delete m_data.motionPath;
        delete m_data.rotationFunction;
        delete m_data.skewFunction;
        delete m_data.scaleEWFunction;
        delete m_data.scaleNSFunction;
        delete m_data.velocityFunction;
        break;
    default:
        break;
    }
}

// The inverse comes straight from the table: kRotationFunction gives kRotationFunctionAsIs,
// kExtend gives kUndoExtend, and a number outside the table gives -1.
std::int32_t DC_UpdatePegCommand::InverseKind(std::int32_t kind) noexcept {
    return inRange(kind) ? ToInt(kKinds[static_cast<std::size_t>(kind)].inverse) : -1;
}

const char* DC_UpdatePegCommand::LabelKey(std::int32_t kind) noexcept {
    return inRange(kind) ? kKinds[static_cast<std::size_t>(kind)].label : "";
}

// Observers get a code of their own for a pivot change and for a motion path change. Everything
// else falls to the general peg code, including the as-is and undo kinds that put such a path
// back.
std::int32_t DC_UpdatePegCommand::UpdateCode(std::int32_t kind) noexcept {
    switch (static_cast<Kind>(kind)) {
    case Kind::kPivotPath:
    case Kind::kPivotAppliesToScaling:
        return kCodePivotChanged;
    case Kind::kMotionPath:
        return kCodeMotionPathChanged;
    default:
        return kCodePegChanged;
    }
}

bool DC_UpdatePegCommand::IsSupportedKind(std::int32_t kind) noexcept { return inRange(kind); }

// Kinds with an empty key, such as kTiming and kReset, and unknown kinds get an empty label
// without a lookup.
UT_String DC_UpdatePegCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    if (key[0] == '\0') return {};
    return UT_GetLocalizedString(key, "SceneCmd_Strings");
}

// A fixed base plus the estimates of all objects carried, so an undo that holds a snapshot of long
// functions counts for more than one that holds a few numbers.
std::uint32_t DC_UpdatePegCommand::GetSize() const {
    std::size_t size = 448 + sizeOf(m_data.function) + sizeOf(m_data.path) + sizeOf(m_data.motionPath) +
                       sizeOf(m_data.pivotPath) + sizeOf(m_data.rotationFunction) + sizeOf(m_data.skewFunction) +
                       sizeOf(m_data.scaleEWFunction) + sizeOf(m_data.scaleNSFunction) +
                       sizeOf(m_data.velocityFunction);
    return static_cast<std::uint32_t>(size);
}

void DC_UpdatePegCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

AS_PegLevelBase* DC_UpdatePegCommand::FindPeg() const {
    if (m_project == nullptr) return nullptr;
    // The scene of the command's number, which RestoreContext makes current before undo and
    // redo: a recorded change never reaches a level of the same id in another scene.
    CDopeSheetObj* scene = m_project->GetScene(m_sceneNumber);
    if (scene == nullptr) return nullptr;
    AS_DopeSheetLevelObj* level = scene->GetLevel(m_levelId);
    return level != nullptr ? AS_GetPegSide(level) : nullptr;
}

// Records what the coming change will overwrite, so it must run before the peg is touched.
// Functions are cloned where the change edits the peg's objects in place, as Extend and ShiftKeys
// do. Where a function is swapped out whole, its slot stays empty here and Execute fills it with
// the replaced object.
std::unique_ptr<DC_UpdatePegCommand> DC_UpdatePegCommand::MakeInverse(AS_PegLevelBase& peg) {
    PegUpdateData r;
    switch (m_kind) {
    case Kind::kOffsets:
        r.offsetEW = peg.GetOffsetX();
        r.offsetNS = peg.GetOffsetY();
        r.offsetFB = peg.GetOffsetZ();
        break;
    // The held flag: the clamped read would clear it for a short animation before it is kept.
    case Kind::kLooped: r.enabled = peg.GetLiveSettings().loopEnabled; break;
    case Kind::kLoopType: r.loopType = peg.GetLoopMode(); break;
    case Kind::kLoopValue: r.value = peg.GetLoopValue(); break;
    case Kind::kStaticScaleEW: r.value = peg.GetScaleFactorX(); break;
    case Kind::kStaticScaleNS: r.value = peg.GetScaleFactorY(); break;
    case Kind::kStaticRotation: r.value = peg.GetRotationOffset(); break;
    case Kind::kStaticSkew: r.value = peg.GetSkewOffset(); break;
    case Kind::kStartAndLength:
        r.start = peg.GetStartFrame();
        r.length = peg.GetPassLength();
        break;
    case Kind::kPivotAppliesToScaling: r.enabled = peg.GetPivotAppliesToScaling(); break;
    // The inverse of these kinds is one that installs a velocity as well, so the current one has
    // to go along. It is a clone, since the peg keeps its own velocity through the change.
    case Kind::kScaleNSFunction: case Kind::kScaleNSFunctionAndVelocity: case Kind::kMotionPath:
    case Kind::kMotionPathAndVelocity:
        r.velocityFunction = releasedCloneOf(peg.GetVelocity());
        break;
    case Kind::kScaleEWFunction: case Kind::kScaleEWFunctionAndVelocity:
        r.proportional = peg.GetProportionalScaling();
        r.velocityFunction = releasedCloneOf(peg.GetVelocity());
        break;
    // The value is read only by a command that turns proportions off. It is therefore the
    // east-west scale to return to if the flag was off; if the flag was on, the 1.0 goes unread.
    case Kind::kKeepProportions:
        if (peg.GetProportionalScaling()) {
            r.proportional = true;
            r.value = 1.0;
        } else {
            r.value = peg.GetScaleFactorX();
        }
        break;
    case Kind::kGroupOnExport: r.enabled = peg.GetGroupOnExport(); break;
    case Kind::kAddCompositeForGroup: r.enabled = peg.GetAddCompositeForGroup(); break;
    // Extending resizes the functions in place, and shortening them again need not bring back the
    // same keys, so the undo gets clones of them all together with the old length.
    case Kind::kExtend:
        r.length = peg.GetPassLength();
        snapshotFunctions(peg, r);
        break;
    case Kind::kUndoExtend:
        // The redo extends to what the peg now lasts: its looped length when it loops.
        r.length = peg.GetAnimationLength();
        break;
    case Kind::kWholeTransform: case Kind::kWholeTransformAsIs:
        r.proportional = peg.GetProportionalScaling();
        r.velocityFunction = releasedCloneOf(peg.GetVelocity());
        break;
    // The snapshot is needed only to undo a timing change; redo works the change out again. For
    // that, stretch, atStart and the shift in secondValue pass through the undo unchanged and come
    // back in its own inverse. The loop mode and value are filled in further down.
    case Kind::kTiming: case Kind::kUndoTiming:
        r.start = peg.GetStartFrame();
        r.length = peg.GetPassLength();
        if (m_kind == Kind::kTiming) snapshotFunctions(peg, r);
        r.stretch = m_data.stretch;
        r.atStart = m_data.atStart;
        r.secondValue = m_data.secondValue;
        break;
    // The reset borrows fields under other names, and UndoReset reads them the same way: value is
    // the rotation, secondValue the skew, start the pass length, frame the start frame, and length
    // is 1 if proportional scaling was on and 0 if not. Renaming or reusing one of them here means
    // changing it there too.
    case Kind::kReset:
        r.value = peg.GetRotationOffset();
        r.secondValue = peg.GetSkewOffset();
        r.scaleEW = peg.GetScaleFactorX();
        r.scaleNS = peg.GetScaleFactorY();
        r.offsetEW = peg.GetOffsetX();
        r.offsetNS = peg.GetOffsetY();
        r.offsetFB = peg.GetOffsetZ();
        r.pathFlag = peg.GetPathFlag();
        r.pivotAppliesToScaling = peg.GetPivotAppliesToScaling();
        r.length = peg.GetProportionalScaling() ? 1 : 0;
        r.start = peg.GetPassLength();
        r.frame = peg.GetStartFrame();
        snapshotFunctions(peg, r);
        break;
    // Only the forward shift needs clones for its undo. The undo hands the target frame and the
    // three choices on, so redo can repeat the shift from them.
    case Kind::kShiftKeys: case Kind::kUndoShiftKeys:
        if (m_kind == Kind::kShiftKeys) snapshotFunctions(peg, r);
        r.frame = m_data.frame;
        r.shiftMotion = m_data.shiftMotion;
        r.shiftRotationAndSkew = m_data.shiftRotationAndSkew;
        r.shiftScales = m_data.shiftScales;
        break;
    // The two numbers sit crosswise: length holds the start frame and start holds the pass length,
    // and Apply reads them back that way. Undo and redo both take a fresh snapshot, since a redo
    // restores the result and does not insert the frames again.
    case Kind::kInsertFrames: case Kind::kUndoInsertFrames:
        r.length = peg.GetStartFrame();
        r.start = peg.GetPassLength();
        snapshotFunctions(peg, r);
        break;
    case Kind::kConstantZ: {
        const auto* curve = dynamic_cast<const CCatmullCurve*>(peg.GetMotionPath());
        r.enabled = curve != nullptr && curve->GetOptionFlag();
        break;
    }
    default: break;
    }
    // The loop as it is held (a clamped read would lose the stored value, and a short
    // animation's read clears the flag): the inverse puts it back as it is.
    if (restoresLoop(m_kind)) {
        // This runs after the switch and replaces what it put in value, for instance the loop
        // value read through the getter for kLoopValue. The undo of a timing change relies on it
        // as well: its old loop mode and value come from nowhere else.
        const AS_PegSettings& held = peg.GetLiveSettings();
        r.exactLoop = true;
        r.loopEnabled = held.loopEnabled;
        // A reset and its undo keep their values in the other fields: the flag alone.
        if (m_kind != Kind::kReset && m_kind != Kind::kUndoReset) {
            r.loopType = held.loopMode;
            r.value = held.loopValue;
        }
    }
    // Function replacements move the peg's current object into the inverse: Apply fills it.
    if (ToInt(m_kind) >= ToInt(Kind::kRotationFunction) && ToInt(m_kind) <= ToInt(Kind::kWholeTransformAsIs))
        r.keepEndAsIs = m_data.keepEndAsIs;
    return std::make_unique<DC_UpdatePegCommand>(m_project, m_levelId, kKinds[static_cast<std::size_t>(m_kind)].inverse,
                                                 r, m_sceneNumber);
}

// Handles the kinds that set plain values, edit the peg's functions in place or restore a
// snapshot; the kinds that hand replaced objects to the inverse stay in Execute. A kind with no
// case in either place, such as kNothing, changes nothing but is still broadcast and still gets an
// inverse.
void DC_UpdatePegCommand::Apply(AS_PegLevelBase& peg) {
    switch (m_kind) {
    case Kind::kOffsets:
        peg.SetOffsetX(m_data.offsetEW);
        peg.SetOffsetY(m_data.offsetNS);
        peg.SetOffsetZ(m_data.offsetFB);
        break;
    // An animation of fewer than two frames cannot loop (the peg clears the flag when read).
    case Kind::kLooped: peg.SetLoopEnabled(m_data.enabled && peg.GetPassLength() >= 2); break;
    case Kind::kLoopType: peg.SetLoopMode(m_data.loopType); break;
    case Kind::kLoopValue: peg.SetLoopValue(static_cast<std::int32_t>(m_data.value)); break;
    // With proportional scaling on, both static scales take the same value, sign included: -2 for
    // east-west makes north-south -2 too.
    case Kind::kStaticScaleEW:
        peg.SetScaleFactorX(m_data.value);
        if (peg.GetProportionalScaling()) peg.SetScaleFactorY(m_data.value);
        break;
    case Kind::kStaticScaleNS:
        peg.SetScaleFactorY(m_data.value);
        if (peg.GetProportionalScaling()) peg.SetScaleFactorX(m_data.value);
        break;
    case Kind::kStaticRotation: peg.SetRotationOffset(m_data.value); break;
    case Kind::kStaticSkew: peg.SetSkewOffset(m_data.value); break;
    case Kind::kStartAndLength:
        // The length first: an empty pass also puts the start frame at 0.
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(m_data.start);
        break;
    case Kind::kPivotAppliesToScaling: peg.SetPivotAppliesToScaling(m_data.enabled); break;
    case Kind::kGroupOnExport: peg.SetGroupOnExport(m_data.enabled); break;
    case Kind::kAddCompositeForGroup: peg.SetAddCompositeForGroup(m_data.enabled); break;
    case Kind::kExtend: Extend(peg); break;
    case Kind::kUndoExtend: {
        // An empty pass would also put the start frame at 0: it stays where it is.
        const std::int32_t start = peg.GetStartFrame();
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(start);
        RestoreFunctions(peg);
        break;
    }
    case Kind::kTiming: ChangeTiming(peg); break;
    // The length comes before the start frame for the same reason as in ChangeTiming, and the loop
    // flag goes on last, after the length, functions, mode and value it applies to are back.
    case Kind::kUndoTiming:
        peg.SetLoopEnabled(false);
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(m_data.start);
        RestoreFunctions(peg);
        peg.SetLoopMode(m_data.loopType);
        peg.SetLoopValue(static_cast<std::int32_t>(m_data.value));
        peg.SetLoopEnabled(m_data.loopEnabled);
        break;
    case Kind::kReset: Reset(peg); break;
    case Kind::kUndoReset: UndoReset(peg); break;
    case Kind::kShiftKeys: ShiftKeys(peg); break;
    case Kind::kUndoShiftKeys: RestoreFunctions(peg); break;
    case Kind::kInsertFrames: InsertFrames(peg); break;
    // The fields are crossed as MakeInverse stored them: start is the pass length and length the
    // start frame. The start frame is set last, so an empty pass cannot leave it at 0.
    case Kind::kUndoInsertFrames:
        RestoreFunctions(peg);
        peg.SetPassLength(m_data.start);
        peg.SetStartFrame(m_data.length);
        break;
    case Kind::kConstantZ:
        if (auto* curve = dynamic_cast<CCatmullCurve*>(peg.GetMotionPath())) curve->SetConstantZ(m_data.enabled);
        break;
    default: break;
    }
    // Comes after the switch so that it has the last word on the loop, whatever the setters above
    // made of it. The live settings are copied, changed in the loop fields only and written back,
    // which leaves the other settings alone. For a reset and its undo, value holds a rotation and
    // must not be taken for a loop value.
    if (m_data.exactLoop) {
        AS_PegSettings settings = peg.GetLiveSettings();
        settings.loopEnabled = m_data.loopEnabled;
        if (m_kind != Kind::kReset && m_kind != Kind::kUndoReset) {
            settings.loopMode = m_data.loopType;
            settings.loopValue = static_cast<std::int32_t>(m_data.value);
        }
        peg.SetLiveSettings(settings);
    }
}

// Puts a snapshot into the peg. The objects it replaces come back from the setters and are
// destroyed at once, so an inverse that needs them must have cloned them beforehand, as
// MakeInverse does for kUndoInsertFrames.
void DC_UpdatePegCommand::RestoreFunctions(AS_PegLevelBase& peg) {
    // Each slot moves into the peg; an empty slot leaves the peg's object in place.
    auto install = [&peg](auto*& slot, auto setter) {
        if (slot == nullptr) return;
        (void)(peg.*setter)(std::unique_ptr<std::remove_reference_t<decltype(*slot)>>(slot));
        // Emptied because the peg now owns the object and the record must not point at it any
        // more.
        slot = nullptr;
    };
    install(m_data.rotationFunction, &AS_PegLevelBase::SetRotation);
    install(m_data.skewFunction, &AS_PegLevelBase::SetSkew);
    install(m_data.scaleEWFunction, &AS_PegLevelBase::SetScaleX);
    install(m_data.scaleNSFunction, &AS_PegLevelBase::SetScaleY);
    install(m_data.velocityFunction, &AS_PegLevelBase::SetVelocity);
    install(m_data.motionPath, &AS_PegLevelBase::SetMotionPath);
    install(m_data.pivotPath, &AS_PegLevelBase::SetPivotPath);
}

// A looping peg grows by its loop alone: the loop is made absolute first, so that the wanted
// length can serve as its value, and the functions keep their keys. Without a loop, the pass
// itself gets the new length and the functions and paths are resized to match. The scalar
// functions take the clamped 16-bit length, the paths the full one.
void DC_UpdatePegCommand::Extend(AS_PegLevelBase& peg) {
    if (peg.IsLoopEnabled()) {
        peg.MakeLoopAbsolute();
        peg.SetLoopValue(m_data.length);
        return;
    }
    peg.SetPassLength(m_data.length);
    const std::int16_t length = functionLength(m_data.length);
    for (CFunctionBase* function : {peg.GetRotation(), peg.GetSkew(), peg.GetScaleX(), peg.GetScaleY()})
        if (function != nullptr) function->Resize(length, false, false, false);
    if (CFunctionBase* velocity = peg.GetVelocity()) velocity->Resize(length, true, false, false);
    for (C3DFunction* path : {peg.GetMotionPath(), peg.GetPivotPath()})
        if (path != nullptr) path->Resize(m_data.length, false);
}

void DC_UpdatePegCommand::ChangeTiming(AS_PegLevelBase& peg) {
    peg.SetLoopEnabled(false);
    // The length first: an empty pass also puts the start frame at 0.
    peg.SetPassLength(m_data.length);
    peg.SetStartFrame(m_data.start);
    const auto shift = static_cast<std::int32_t>(m_data.secondValue);
    // A shift other than 0 moves all frames of the shared peg by that amount and leaves the
    // functions unresized; stretch and atStart count only when the shift is 0. DC_ExtendPegToFrame
    // uses the shift when frames are added in front, so that existing keys move along with the
    // earlier start.
    if (shift != 0) {
        peg.GetSharedPeg()->OffsetAllFrames(shift);
    } else {
        const bool stretch = m_data.stretch;
        const bool atStart = m_data.atStart;
        const std::int16_t length = functionLength(m_data.length);
        for (CFunctionBase* function : {peg.GetRotation(), peg.GetSkew(), peg.GetScaleX(), peg.GetScaleY()})
            if (function != nullptr) function->Resize(length, false, stretch, atStart);
        if (CFunctionBase* velocity = peg.GetVelocity()) velocity->Resize(length, true, stretch, atStart);
        for (C3DFunction* path : {peg.GetMotionPath(), peg.GetPivotPath()})
            if (path != nullptr) path->ChangeLength(m_data.length, stretch, atStart);
    }
    peg.SetLoopMode(m_data.loopType);
    peg.SetLoopValue(static_cast<std::int32_t>(m_data.value));
    // Whether the peg loops follows from the value, rounded to the nearest whole number; a value
    // that covers just one pass means no loop. With start 10 and length 5, a repeat count of 1, an
    // end frame of 14 or a frame count of 5 all leave the loop off, while a count of 2, frame 20
    // or 12 frames turn it on. An unknown mode leaves it off.
    const auto repeat = static_cast<std::int32_t>(m_data.value + 0.5);
    bool looped = false;
    switch (static_cast<AS_LoopMode>(m_data.loopType)) {
    case AS_LoopMode::kRepeatCount: looped = repeat > 1; break;
    case AS_LoopMode::kUntilFrame: looped = repeat != m_data.start + m_data.length - 1; break;
    case AS_LoopMode::kFrameCount: looped = repeat != m_data.length; break;
    default: break;
    }
    peg.SetLoopEnabled(looped);
    if (C3DFunction* motion = peg.GetMotionPath()) motion->Invalidate();
}

// Adds frames at a scene frame, or takes them out when the length carried is negative. Position
// counts from the peg's start. Four places behave differently: before the peg, inside the pass, in
// the looped repeats after it, and past the end, where nothing changes.
void DC_UpdatePegCommand::InsertFrames(AS_PegLevelBase& peg) {
    const std::int32_t start = peg.GetStartFrame();
    const std::int32_t length = peg.GetPassLength();
    std::int32_t count = m_data.length;
    std::int32_t position = m_data.frame - start;
    const bool atLastFrame = m_data.frame == start + length - 1;
    // Take a peg that starts at 10. Adding 3 frames at 4 moves the start to 13 and is done.
    // Removing 3 at 4 moves it to 7. Removing 10 at 4 covers frames 4 to 13: the start stops at 4,
    // and the 4 frames that overlapped the peg remain, so position becomes 0 and count -4 for the
    // steps below. A removal that ends right before the peg leaves a count of 0 and stops there.
    if (position < 0) {
        // Before the peg: it moves; a removal reaching into it removes the overlap.
        peg.SetStartFrame(std::max(m_data.frame, start + count));
        if (count < 0) {
            const std::int32_t overlap = std::min(0, count - position);
            position = std::min(0, position - count);
            count = overlap;
        }
        if (position < 0) return;
    }
    if (count == 0) return;
    if (position < length) {
        // New frames go in after the position, hence the 1. A removal begins at the position
        // itself, except where a key sits there with none on the next frame: it then begins one
        // frame later and passes over that key. On the peg's last frame it begins at the position
        // in any case. Every function and path is asked separately, as their keys differ.
        auto offsetOf = [&](bool keyAtPosition, bool keyAfter) {
            if (count > 0) return 1;
            return !atLastFrame && keyAtPosition && !keyAfter ? 1 : 0;
        };
        for (C3DFunction* path : {peg.GetMotionPath(), peg.GetPivotPath()}) {
            if (path == nullptr) continue;
            const int at = position + offsetOf(path->HasPointAtFrame(position), path->HasPointAtFrame(position + 1));
            path->InsertFrames(at, count);
        }
        for (CFunctionBase* function :
             {peg.GetRotation(), peg.GetSkew(), peg.GetScaleX(), peg.GetScaleY(), peg.GetVelocity()}) {
            if (function == nullptr) continue;
            const int at = position + offsetOf(function->IsKeyFrame(position), function->IsKeyFrame(position + 1));
            function->ShiftKeys(at, count);
            function->RenumberKeys();
        }
        if (atLastFrame && count >= 1) {
            // The added frames hold the last value.
            for (C3DFunction* path : {peg.GetMotionPath(), peg.GetPivotPath()})
                if (path != nullptr) path->CopyKey(position, position + 1, false);
            for (CFunctionBase* function : {peg.GetScaleX(), peg.GetScaleY(), peg.GetRotation(), peg.GetSkew()})
                if (function != nullptr) (void)function->CopyValueToFrame(position, position + 1, false);
        }
        // A removal cannot take more frames than lie between the position and the end. With length
        // 10, position 8 and count -5, the plain sum would be 5, but only frames 8 and 9 are there
        // to remove, so the new length is 8.
        const std::int32_t newLength = std::max(position, length + count);
        if (peg.IsLoopEnabled()) {
            peg.MakeLoopAbsolute();
            // The loop's value changes by as many frames as the pass did, which keeps the looped
            // part after it as long as before. It uses the real change in length, which may be
            // smaller than count.
            peg.SetLoopValue(peg.GetLoopValue() + newLength - length);
        }
        peg.GetSharedPeg()->SetLength(newLength, true);
    } else if (position < peg.GetAnimationLength() && peg.IsLoopEnabled()) {
        // Here the frame lies in the repeats, so the pass and its keys stay and only the loop's
        // value changes. It does not drop below the length of one pass: with length 10 and value
        // 30, removing 25 frames gives 10, not 5.
        peg.MakeLoopAbsolute();
        peg.SetLoopValue(std::max(length, peg.GetLoopValue() + count));
    }
}

// Brings the shared peg and all static values back to neutral: scales of 1, everything else 0 or
// off. MakeInverse has to run first, as nothing set here can be worked out again afterwards.
void DC_UpdatePegCommand::Reset(AS_PegLevelBase& peg) {
    peg.GetSharedPeg()->Reset(0, true);
    peg.SetStartFrame(0);
    peg.SetRotationOffset(0.0);
    peg.SetSkewOffset(0.0);
    peg.SetScaleFactorX(1.0);
    peg.SetScaleFactorY(1.0);
    peg.SetOffsetX(0.0);
    peg.SetOffsetY(0.0);
    peg.SetOffsetZ(0.0);
    peg.SetPathFlag(false);
    peg.SetPivotAppliesToScaling(false);
    peg.SetProportionalScaling(false);
}

// Reads the borrowed fields that MakeInverse filled for a reset: start is the old pass length,
// frame the old start frame, and a length other than 0 means proportional scaling was on. The
// shared peg gets its old length before the saved functions go in.
void DC_UpdatePegCommand::UndoReset(AS_PegLevelBase& peg) {
    peg.GetSharedPeg()->Reset(m_data.start, false);
    peg.SetStartFrame(m_data.frame);
    RestoreFunctions(peg);
    peg.SetRotationOffset(m_data.value);
    peg.SetSkewOffset(m_data.secondValue);
    peg.SetScaleFactorX(m_data.scaleEW);
    peg.SetScaleFactorY(m_data.scaleNS);
    peg.SetOffsetX(m_data.offsetEW);
    peg.SetOffsetY(m_data.offsetNS);
    peg.SetOffsetZ(m_data.offsetFB);
    peg.SetPathFlag(m_data.pathFlag);
    peg.SetPivotAppliesToScaling(m_data.pivotAppliesToScaling);
    peg.SetProportionalScaling(m_data.length != 0);
}

// Moves keys by the distance from the peg's start to the carried frame: with a start of 10 and
// frame 12, the chosen keys move by 2. The start frame itself stays, as do the pivot path and the
// velocity. Since the undo leaves the start alone too, redo arrives at the same distance.
void DC_UpdatePegCommand::ShiftKeys(AS_PegLevelBase& peg) {
    const std::int32_t delta = m_data.frame - peg.GetStartFrame();
    if (delta == 0) return;
    if (m_data.shiftMotion && peg.GetMotionPath() != nullptr) peg.GetMotionPath()->OffsetFrames(delta);
    if (m_data.shiftRotationAndSkew)
        for (CFunctionBase* function : {peg.GetRotation(), peg.GetSkew()})
            if (function != nullptr) function->OffsetFrames(delta);
    if (m_data.shiftScales)
        for (CFunctionBase* function : {peg.GetScaleX(), peg.GetScaleY()})
            if (function != nullptr) function->OffsetFrames(delta);
}

void DC_UpdatePegCommand::ReplaceTransform(AS_PegLevelBase& peg, DC_UpdatePegCommand& inverse) {
    // Only the forward kind repairs ending holds, and only if the caller did not ask to keep the
    // ends. The as-is kind brings back functions whose ends were settled before, so snapping them
    // again could alter them.
    const bool repair = m_kind == Kind::kWholeTransform && !m_data.keepEndAsIs;
    // Every ending hold is read before anything is installed.
    const bool motionHold = peg.IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
    const bool rotationHold = peg.IsLastKeySnapped(AS_PegLevelBase::kRotation);
    const bool skewHold = peg.IsLastKeySnapped(AS_PegLevelBase::kSkew);
    const bool scaleXHold = peg.IsLastKeySnapped(AS_PegLevelBase::kScaleX);
    const bool scaleYHold = peg.IsLastKeySnapped(AS_PegLevelBase::kScaleY);
    peg.SetProportionalScaling(m_data.proportional);
    // Replaced objects go straight into the same slots of the inverse, which by now holds the old
    // proportions flag and a clone of the velocity from MakeInverse.
    PegUpdateData& out = inverse.m_data;
    // An empty slot keeps the peg's object (and the inverse then replaces nothing either).
    auto install = [&peg](auto*& slot, auto*& old, auto setter) {
        if (slot == nullptr) return;
        old = (peg.*setter)(std::unique_ptr<std::remove_reference_t<decltype(*slot)>>(slot)).release();
        slot = nullptr;
    };
    install(m_data.motionPath, out.motionPath, &AS_PegLevelBase::SetMotionPath);
    install(m_data.rotationFunction, out.rotationFunction, &AS_PegLevelBase::SetRotation);
    install(m_data.skewFunction, out.skewFunction, &AS_PegLevelBase::SetSkew);
    install(m_data.scaleEWFunction, out.scaleEWFunction, &AS_PegLevelBase::SetScaleX);
    install(m_data.scaleNSFunction, out.scaleNSFunction, &AS_PegLevelBase::SetScaleY);
    if (m_kind == Kind::kWholeTransformAsIs && m_data.velocityFunction != nullptr)
        (void)peg.SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
    else
        delete m_data.velocityFunction;  // a whole transform installs no velocity
    m_data.velocityFunction = nullptr;
    if (!repair) return;
    if (motionHold) peg.SnapLastKey(AS_PegLevelBase::kMotionPath);
    if (rotationHold) peg.SnapLastKey(AS_PegLevelBase::kRotation);
    if (skewHold) peg.SnapLastKey(AS_PegLevelBase::kSkew);
    if (scaleYHold) peg.SnapLastKey(AS_PegLevelBase::kScaleY);
    if (scaleXHold) peg.SnapLastKey(AS_PegLevelBase::kScaleX);
}

// Call this after the new east-west function is installed: when no north-south function is
// carried, it clones the one the peg holds at that moment. The replaced north-south function is
// returned as a raw pointer for the inverse to own, and that is how an undo comes to carry one.
CFunctionBase* DC_UpdatePegCommand::ProportionalScaleY(AS_PegLevelBase& peg) {
    // An inverse carries the north-south scaling the change replaced (keyed apart from the
    // east-west one, it is no copy of it); a change copies the new east-west scaling.
    std::unique_ptr<CFunctionBase> scaleY(m_data.scaleNSFunction);
    m_data.scaleNSFunction = nullptr;
    if (scaleY == nullptr) scaleY = peg.GetScaleX()->Clone(true);
    return peg.SetScaleY(std::move(scaleY)).release();
}

std::unique_ptr<UT_Command> DC_UpdatePegCommand::Execute() {
    // Both early returns leave m_executed off, so a command that could not run still frees its
    // functions in the destructor.
    if (!IsSupportedKind(ToInt(m_kind))) return nullptr;
    AS_PegLevelBase* peg = FindPeg();
    if (peg == nullptr) return nullptr;
    // Set before any object moves into the peg; from here on the destructor deletes nothing.
    m_executed = true;
    std::unique_ptr<DC_UpdatePegCommand> inverse = MakeInverse(*peg);
    switch (m_kind) {
    case Kind::kRotationFunction:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kRotation, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetRotation);
        break;
    case Kind::kSkewFunction:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kSkew, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetSkew);
        break;
    case Kind::kRotationFunctionAsIs:
        inverse->m_data.function = peg->SetRotation(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case Kind::kSkewFunctionAsIs:
        inverse->m_data.function = peg->SetSkew(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case Kind::kScaleNSFunction:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kScaleY, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetScaleY);
        break;
    case Kind::kScaleEWFunction:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kScaleX, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetScaleX);
        // With proportional scaling, north-south follows the east-west function installed just
        // above, so the two steps cannot change places.
        if (m_data.proportional) inverse->m_data.scaleNSFunction = ProportionalScaleY(*peg);
        break;
    case Kind::kVelocityFunction:
        inverse->m_data.function = peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        if (C3DFunction* motion = peg->GetMotionPath()) motion->Invalidate();
        break;
    case Kind::kPivotPath:
        inverse->m_data.path = replaceWithHoldRepair(*peg, AS_PegLevelBase::kPivotPath, m_data.path,
                                                     m_data.keepEndAsIs, &AS_PegLevelBase::SetPivotPath);
        break;
    case Kind::kScaleNSFunctionAndVelocity:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.function = peg->SetScaleY(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case Kind::kScaleEWFunctionAndVelocity:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.function = peg->SetScaleX(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        if (m_data.proportional) inverse->m_data.scaleNSFunction = ProportionalScaleY(*peg);
        break;
    case Kind::kPivotPathAsIs:
        inverse->m_data.path = peg->SetPivotPath(std::unique_ptr<C3DFunction>(m_data.path)).release();
        break;
    case Kind::kMotionPath:
        inverse->m_data.path = replaceWithHoldRepair(*peg, AS_PegLevelBase::kMotionPath, m_data.path,
                                                     m_data.keepEndAsIs, &AS_PegLevelBase::SetMotionPath);
        break;
    case Kind::kMotionPathAndVelocity:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.path = peg->SetMotionPath(std::unique_ptr<C3DFunction>(m_data.path)).release();
        break;
    case Kind::kWholeTransform: case Kind::kWholeTransformAsIs:
        ReplaceTransform(*peg, *inverse);
        break;
    case Kind::kKeepProportions: {
        const bool wasOn = peg->GetProportionalScaling();
        peg->SetProportionalScaling(m_data.proportional);
        if (m_data.proportional) {
            // The static and the animated scale follow in opposite directions: the east-west
            // factor takes the north-south one, while the north-south function becomes a clone of
            // the east-west one.
            peg->SetScaleFactorX(peg->GetScaleFactorY());
            std::unique_ptr<CFunctionBase> old = peg->SetScaleY(peg->GetScaleX()->Clone(true));
            // Turned on: the inverse keeps the old north-south function to put it back.
            if (!wasOn) inverse->m_data.scaleNSFunction = old.release();
        } else {
            peg->SetScaleFactorX(m_data.value);
            // A carried north-south function means this is the undo of turning proportions on.
            // Without one, the peg's function stays and only the static east-west scale changes.
            if (m_data.scaleNSFunction != nullptr)
                (void)peg->SetScaleY(std::unique_ptr<CFunctionBase>(m_data.scaleNSFunction));
        }
        break;
    }
    default:
        Apply(*peg);
        break;
    }
    // Sent after the change is complete, so that observers read the new state. It goes out for
    // every kind that found its peg, even if the values came out the same.
    DC_BroadcastTransformChange(m_project, UpdateCode(ToInt(m_kind)), dynamic_cast<CPersistentObjBase*>(peg));
    return inverse;
}

// Makes a peg long enough to hold a frame counted from its start, where a negative frame lies
// before it. The result is the inverse of the change already made, ready to be recorded as its
// undo. Null means that no change was made.
std::unique_ptr<UT_Command> DC_ExtendPegToFrame(AS_PegLevelBase& peg, std::int32_t frame, CAnimationSetObj* project) {
    if (project == nullptr || project->GetCurrentScene() == nullptr) return nullptr;
    const std::int32_t start = peg.GetStartFrame();
    const std::int32_t length = peg.GetPassLength();
    std::int32_t newStart = start;
    std::int32_t newLength = length;
    std::int32_t shift = 0;
    // An empty peg at 0 becomes one frame long at the wanted frame. If that frame is 0, the start
    // does not change and the plain start-and-length kind below does the work.
    if (start == 0 && length == 0) {
        newStart = frame;
        newLength = 1;
        shift = -frame;
    } else if (length < frame + 1) {
        // Frames count from 0, so frame 14 needs a length of 15; a peg of length 10 grows by 5.
        newLength = frame + 1;
    } else if (frame < 0) {
        // The start moves back and the end stays: with start 10, length 5 and frame -3, the start
        // becomes 7 and the length 8, and the shift of 3 keeps the old keys at their scene frames.
        newStart = start + frame;
        newLength = length - frame;
        shift = -frame;
    }
    PegUpdateData data;
    Kind kind = Kind::kNothing;
    // A moved start needs the timing kind, since only that one also shifts the keys. Its value is
    // a frame count equal to the new length, which ChangeTiming takes to mean no loop.
    if (newStart != start) {
        kind = Kind::kTiming;
        data.start = newStart;
        data.length = newLength;
        data.value = newLength;
        data.loopType = ToInt(AS_LoopMode::kFrameCount);
        data.secondValue = shift;
        data.stretch = false;
        data.atStart = true;
    } else if (newLength > length) {
        kind = Kind::kStartAndLength;
        data.start = newStart;
        data.length = newLength;
    } else {
        return nullptr;
    }
    std::int32_t levelId = -1;
    // The command lives only for this call. It finds the peg again by level id in the current
    // scene, so the peg passed in has to belong to that scene. Only the inverse outlives it.
    DC_UpdatePegCommand command(project, peg.GetLevelId(levelId), kind, data,
                                project->GetCurrentScene()->GetNumber());
    return command.Execute();
}
