// Key edits of a peg side at a frame: adding keys (with holds beside them), removing keys,
// making keys uniform with their neighbours and setting their constant-interval flag. Every
// edit works on copies of the functions and installs each changed copy through one peg update
// (DC_UpdatePegCommand), whose undo goes into the complex command the caller records.
#include "commands/SP_KeyframeCommands.h"

#include "commands/DC_PegChange.h"
#include "commands/DC_UpdatePegCommand.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_LoopMode.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"
#include "functions/CUIControlPoint.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_ComplexCommand.h"

#include <algorithm>
#include <cmath>

namespace sp_keyframes {

// The scene notification of a key change: kind and code.
constexpr std::int32_t kKeysChangedKind = 5;
constexpr std::int32_t kKeysChangedCode = 29;
// A key index nobody gave a key.
constexpr std::int16_t kUndefinedIndex = 65535 - 65536;

// What the edits need of the level: the project, its scene number, the level and its peg side.
struct PegTarget {
    // The pointers here are borrowed and the edits don't delete them. A default-built target, with
    // everything null or -1, stands for "nothing to edit".
    CAnimationSetObj* project = nullptr;
    std::int32_t sceneNumber = -1;
    AS_DopeSheetLevelObj* level = nullptr;
    // Callers test this pointer alone to decide whether there is work: it is null both when the
    // project, scene or level is missing and when the level has no peg side.
    AS_PegLevelBase* peg = nullptr;
    // Stays -1 when there is no peg to ask; the peg updates name their level by this number, not
    // by pointer.
    std::int32_t levelId = -1;
};

// The cell given, else the global one.
const AS_CellIterator* cellOr(const AS_CellIterator* cell) {
    // May still be null when no global cell exists, so callers check the result before using it.
    return cell != nullptr ? cell : AS_CellIteratorObservable::FindGlobal();
}

// Resolves the project first, because the scene fallback asks it for its current scene. If the
// project, scene or level is still missing, the result is the empty target rather than a
// half-filled one.
PegTarget targetOf(AS_DopeSheetLevelObj* level, CAnimationSetObj* project, const CDopeSheetObj* scene) {
    PegTarget target;
    target.project = project != nullptr ? project : GetCurrentAnimationSet();
    if (scene == nullptr && target.project != nullptr) scene = target.project->GetCurrentScene();
    if (target.project == nullptr || scene == nullptr || level == nullptr) return {};
    target.sceneNumber = scene->GetNumber();
    target.level = level;
    target.peg = AS_GetPegSide(level);
    if (target.peg != nullptr) (void)target.peg->GetLevelId(target.levelId);
    return target;
}

// Turns a composition-order entry into a target. The order comes from the cell, so with no cell or
// no order the level is null and targetOf answers with the empty target.
PegTarget targetAtEntry(std::int32_t entry, CAnimationSetObj* project, const AS_CellIterator* cell) {
    const AS_CellIterator* current = cellOr(cell);
    const AS_CompositionOrder* order = current != nullptr ? current->GetCompositionOrder() : nullptr;
    return targetOf(order != nullptr ? order->GetLevelAt(entry) : nullptr, project,
                    current != nullptr ? current->GetScene() : nullptr);
}

// Both preferences are read at each call, so a changed setting applies to the next key added.
bool useLinearSpline() { return PR_Preferences::Instance().GetUseLinearSpline(); }
bool createConstantKey() { return PR_Preferences::Instance().GetCreateConstantKeyFrame(); }

// Executes the update at once and keeps what Execute returns. Because the peg has already changed
// on return, a builder that reads the peg again sees the result of its earlier updates.
void perform(const PegTarget& target, DC_PegChange kind, const PegUpdateData& data, UT_ComplexCommand& complex) {
    DC_UpdatePegCommand command(target.project, target.levelId, kind, data, target.sceneNumber);
    complex.Add(command.Execute());
}

// Hands a changed copy to the peg. A null copy, from a channel without a function, is skipped
// without adding anything to the complex command.
void performFunction(const PegTarget& target, std::unique_ptr<CFunctionBase> copy, DC_PegChange kind, bool isLast,
                     UT_ComplexCommand& complex) {
    if (copy == nullptr) return;
    PegUpdateData data;
    data.function = copy.release();  // the command owns it until it installs it
    // True when the edited frame is the peg's last one; the removal builder passes false for every
    // channel.
    data.keepEndAsIs = isLast;
    perform(target, kind, data, complex);
}

// The counterpart of performFunction for 3D paths: the copy travels in data.path instead of
// data.function.
void performPath(const PegTarget& target, std::unique_ptr<C3DFunction> copy, DC_PegChange kind, bool isLast,
                 UT_ComplexCommand& complex) {
    if (copy == nullptr) return;
    PegUpdateData data;
    data.path = copy.release();
    data.keepEndAsIs = isLast;
    perform(target, kind, data, complex);
}

// Null stays null, which lets the builders treat an absent channel as nothing to do.
std::unique_ptr<CFunctionBase> copyOf(const CFunctionBase* f) { return f != nullptr ? f->Clone(true) : nullptr; }
std::unique_ptr<C3DFunction> copyOf(const C3DFunction* p) { return p != nullptr ? p->Clone(true) : nullptr; }

// Observers are told which level changed through the object field. Without a project or a proxy
// the edit still stands and the notification is dropped.
void notifyKeysChanged(const PegTarget& target) {
    if (target.project == nullptr || target.project->GetNotifProxy() == nullptr) return;
    AS_DopeSheetUpdateData update;
    update.kind = kKeysChangedKind;
    update.code = kKeysChangedCode;
    update.object = target.level;
    target.project->GetNotifProxy()->NotifyObservers(nullptr, update);
}

// The list position of the key at the frame; -1 when none.
int keyAt(const CFunctionBase& f, double frame) {
    // The comparison is exact. The edits pass whole frames, so a key lying at 4.5 is not found
    // when asking for 4 or 5.
    const CFunctionBase::KeyView keys = f.GetKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i]->GetFrame() == frame) return static_cast<int>(i);
    return -1;
}

// The key at a list position; the list is read again after every change.
const CFunctionPoint* key(const CFunctionBase& f, int at) {
    // A position of -1 is accepted and gives null, so the result of keyAt can be passed straight
    // in.
    const CFunctionBase::KeyView keys = f.GetKeys();
    return at >= 0 && static_cast<std::size_t>(at) < keys.size() ? keys[static_cast<std::size_t>(at)] : nullptr;
}

int keyCount(const CFunctionBase& f) { return static_cast<int>(f.GetKeys().size()); }

// Puts the key's outgoing (right) or incoming (left) handle onto the key itself.
void collapseHandle(CFunctionBase& f, int at, bool right) {
    // List positions and key indices are different things here: the position finds the key, but
    // EditKey wants the key's own index.
    const CFunctionPoint* k = key(f, at);
    if (k == nullptr) return;
    (void)f.EditKey(k->GetIndex(), [right](CFunctionPoint& point) {
        // A key may lack the handle on that side, in which case it is left as it is.
        CUIControlPoint* handle = right ? point.GetOutHandle() : point.GetInHandle();
        if (handle != nullptr) handle->SetPosition(C2DPoint(point.GetFrame(), point.GetValue()));
    });
}

// A new key takes the value the function already has at that frame, so the edit starts from the
// current value. An existing key is not touched. Callers look the key up again afterwards and stop
// if it isn't there.
void ensureKey(CFunctionBase& f, double frame) {
    if (keyAt(f, frame) >= 0) return;
    f.AddKey(useLinearSpline(), createConstantKey(), frame, f.Evaluate(frame), false);
}

bool samePosition(const C3DFunctionPoint& a, const C3DFunctionPoint& b) {
    return a.GetPosition().x == b.GetPosition().x && a.GetPosition().y == b.GetPosition().y &&
           a.GetPosition().z == b.GetPosition().z;
}

// Inserts a key-frame point at the frame; its list position.
int insertPathPoint(C3DFunction& path, double frame, const C3DPoint& position, bool constant) {
    // The point is described in a record and then looked up by frame, because its list position is
    // known only after the insertion. A result below zero means no point was found there.
    C3DPointInsertion record;
    record.frame = frame;
    record.position = position;
    record.constant = constant;
    record.keyFrame = true;
    path.InsertPoint(record);
    const int at = path.FindPointAtFrame(frame);
    if (C3DFunctionPoint* point = path.GetPoint(at)) {
        // The constant and key-frame flags are checked or set on the point actually found at the
        // frame, so it ends up with both as asked even if the insertion left them otherwise.
        point->SetConstant(constant);
        if (!point->IsKeyFrame()) path.SetKeyFrame(point->GetIndex(), frame, true);
    }
    path.Invalidate();
    return at;
}

int pointCount(const C3DFunction& path) { return static_cast<int>(path.GetPoints().size()); }

// A peg of a scalar function in the uniform and constant edits: the kind of its update.
struct FunctionSlot {
    CFunctionBase* (AS_PegLevelBase::*get)() const;
    DC_PegChange kind;
};

}  // namespace sp_keyframes

namespace keyframes = sp_keyframes;

// ---- Steps.

void SP_AddKeyToFunction(CFunctionBase& f, std::int32_t frame, bool left, bool right) {
    // Confines a change to one frame by adding a key next to it that carries the neighbour's
    // value. With keys 0:0, 10:5 and 20:9, frame 10 with both sides gives 0:0, 9:0, 10:5, 11:9 and
    // 20:9, so the value is flat from 0 to 9 and from 11 to 20.
    const double a = frame;
    keyframes::ensureKey(f, a);
    int i = keyframes::keyAt(f, a);
    if (i < 0) return;
    // The last key has no neighbour to the right to take a value from, so nothing is added there.
    if (right && i < keyframes::keyCount(f) - 1) {
        const CFunctionPoint* n = keyframes::key(f, i + 1);
        // Needs a free frame between the two keys: with keys at 10 and 11 the neighbour already
        // sits where the hold key would go.
        if (a + 1 < n->GetFrame()) {
            // Copied out before the edits below, since n points into a key list read before they
            // change the function.
            const double value = n->GetValue();
            // The handles facing each other across the old segment are collapsed before it is
            // split, and then both handles of the new key, so that no handle bends the stretch
            // that should be flat.
            keyframes::collapseHandle(f, i, true);
            keyframes::collapseHandle(f, i + 1, false);
            f.AddKey(keyframes::useLinearSpline(), keyframes::createConstantKey(), a + 1, value, false);
            const int added = keyframes::keyAt(f, a + 1);
            keyframes::collapseHandle(f, added, false);
            keyframes::collapseHandle(f, added, true);
        }
    }
    // The position is read again because the right side may have changed the list.
    i = keyframes::keyAt(f, a);
    if (left && i > 0) {
        const CFunctionPoint* p = keyframes::key(f, i - 1);
        // Mirrors the right side: the previous key must lie at least two frames back, so from
        // frame 10 a key at 9 leaves no room while one at 8 does.
        if (a - 1 > p->GetFrame()) {
            const double value = p->GetValue();
            keyframes::collapseHandle(f, i, false);
            keyframes::collapseHandle(f, i - 1, true);
            f.AddKey(keyframes::useLinearSpline(), keyframes::createConstantKey(), a - 1, value, false);
            const int added = keyframes::keyAt(f, a - 1);
            keyframes::collapseHandle(f, added, false);
            keyframes::collapseHandle(f, added, true);
        }
    }
}

// Works like SP_AddKeyToFunction but without handles to collapse. The constantInterval flag
// reaches only a point created at the frame itself: an existing point there keeps its own flag,
// and hold points copy position and flag from the neighbour they extend.
void SP_AddKeyToPath(C3DFunction& path, std::int32_t frame, bool left, bool right, bool constantInterval) {
    const double a = frame;
    int i = path.FindPointAtFrame(a);
    if (i < 0) i = keyframes::insertPathPoint(path, a, path.Evaluate(a), constantInterval);
    if (i < 0) return;
    if (right && i < keyframes::pointCount(path) - 1) {
        const C3DFunctionPoint* n = path.GetPoint(i + 1);
        if (a + 1 < n->GetFrame()) (void)keyframes::insertPathPoint(path, a + 1, n->GetPosition(), n->IsConstant());
    }
    // Looked up again, since the right side may have inserted a point.
    i = path.FindPointAtFrame(a);
    if (left && i > 0) {
        const C3DFunctionPoint* p = path.GetPoint(i - 1);
        if (a - 1 > p->GetFrame()) (void)keyframes::insertPathPoint(path, a - 1, p->GetPosition(), p->IsConstant());
    }
}

// Spreads the value at the frame outwards until it meets a key that differs. With keys 0:2, 10:5,
// 20:5 and 30:8, frame 10 with both sides removes the key at 20, sets 30 to 5 and sets 0 to 5.
// Keys beyond the first differing one are left alone.
void SP_UniformFunction(CFunctionBase& f, std::int32_t frame, bool left, bool right) {
    const double a = frame;
    keyframes::ensureKey(f, a);
    int i = keyframes::keyAt(f, a);
    if (i < 0) return;
    const double value = keyframes::key(f, i)->GetValue();
    if (right) {
        // The neighbour is looked up at i + 1 on every pass and i never moves, because removing
        // that key brings the next one into its place.
        while (i + 1 < keyframes::keyCount(f)) {
            const CFunctionPoint* n = keyframes::key(f, i + 1);
            if (n->GetValue() != value) {
                (void)f.SetKeyValue(n->GetIndex(), value);
                // Done after the value is set, because a collapsed handle is placed at the key's
                // current value; the other order would leave it at the old one.
                keyframes::collapseHandle(f, i + 1, false);
                keyframes::collapseHandle(f, i, true);
                break;
            }
            // The function's last key is kept even when it already has the value, so the function
            // keeps its end.
            if (i + 2 == keyframes::keyCount(f)) break;
            f.RemoveKey(n->GetIndex());
        }
    }
    if (left) {
        // Walking down needs no correction after a removal: the keys before j keep their
        // positions, and the key at the frame slides down to j, which is j + 1 on the next pass.
        for (int j = i - 1; j >= 0; --j) {
            const CFunctionPoint* p = keyframes::key(f, j);
            if (p->GetValue() != value) {
                (void)f.SetKeyValue(p->GetIndex(), value);
                keyframes::collapseHandle(f, j, true);
                keyframes::collapseHandle(f, j + 1, false);
                break;
            }
            // The first key is kept for the same reason as the last one on the right.
            if (j == 0) break;
            f.RemoveKey(p->GetIndex());
        }
    }
}

// The path form of SP_UniformFunction: equal points next to the frame are deleted and the first
// different one ends the walk. A point created here at the frame is not constant.
void SP_UniformPath(C3DFunction& path, std::int32_t frame, bool left, bool right) {
    const double a = frame;
    int i = path.FindPointAtFrame(a);
    if (i < 0) i = keyframes::insertPathPoint(path, a, path.Evaluate(a), false);
    if (i < 0) return;
    // Kept as a copy, since the points are moved and deleted while it is still compared against.
    const C3DPoint position = path.GetPoint(i)->GetPosition();
    // The point at j against the point at the frame: a different key frame takes its
    // position, a different plain point goes; true when the walk stops there.
    const auto differs = [&](int j) {
        C3DFunctionPoint* n = path.GetPoint(j);
        // Exact comparison on all three axes; a difference in depth alone counts as a different
        // position.
        if (n->GetPosition().x == position.x && n->GetPosition().y == position.y && n->GetPosition().z == position.z)
            return false;
        // SetPointPosition is given the list position, while DeletePoint is given the point's own
        // index; the two must not be swapped.
        if (n->IsKeyFrame())
            (void)path.SetPointPosition(static_cast<std::int16_t>(j), position);
        else
            path.DeletePoint(n->GetIndex());
        return true;
    };
    if (right) {
        // The loop has no step of its own, as deleting the point at j moves the following one
        // there. It ends at a different point or at the path's last point, which is kept.
        for (int j = i + 1; j < keyframes::pointCount(path);) {
            if (differs(j) || j == keyframes::pointCount(path) - 1) break;
            path.DeletePoint(path.GetPoint(j)->GetIndex());
        }
    }
    if (left) {
        // Starts from a fresh lookup of the frame and goes down to the first point, which is kept
        // even if its position is equal.
        for (int j = path.FindPointAtFrame(a) - 1; j >= 0; --j) {
            if (differs(j) || j == 0) break;
            path.DeletePoint(path.GetPoint(j)->GetIndex());
        }
    }
    // Covers the moves and deletions above in one go, once both walks are finished.
    path.Invalidate();
}

// ---- Builders.

std::unique_ptr<UT_ComplexCommand> SP_AddKeyframes(std::int32_t frame, std::int32_t column, bool atFrame, bool left,
                                                   bool right, bool motion, bool rotation, bool scale, bool skew,
                                                   bool velocity, bool pivot, bool constantInterval,
                                                   CAnimationSetObj* project, const AS_CellIterator* current) {
    const AS_CellIterator* given = keyframes::cellOr(current);
    if (given == nullptr) return nullptr;
    // Works on a copy, so selecting the column below does not move the caller's cell or the global
    // one.
    AS_CellIterator cell(*given);
    cell.SelectRange(AS_CellIterator::kGlobalViewKind, frame, column, frame, column);
    cell.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, column);
    const keyframes::PegTarget target = keyframes::targetOf(cell.GetCurrentLevel(), project, cell.GetScene());
    if (target.peg == nullptr) return nullptr;
    AS_PegLevelBase& peg = *target.peg;
    const std::int32_t first = peg.GetStartFrame();
    // Last frame included: a peg starting at 5 with a length of 10 ends at 14.
    const std::int32_t last = first + peg.GetPassLength() - 1;
    // Set when the frame is at or beyond either end of the peg. The hold key on the outer side is
    // then dropped, and the velocity function is handled below even if it wasn't chosen.
    bool boundary = false;
    if (frame <= first) {
        boundary = true;
        left = false;
    }
    if (frame >= last) {
        boundary = true;
        right = false;
    }
    // The atFrame flag matters only here: a hold key alone still gets a key at the frame, because
    // both steps create that one first. Asking only for a left key at the peg's first frame ends
    // here with null.
    if (!atFrame && !left && !right) return nullptr;
    // Tested for equality, so a frame beyond the end does not count as the last one.
    const bool isLast = frame == last;
    std::int32_t local = frame - first;
    auto complex = std::make_unique<UT_ComplexCommand>();
    // A frame before the peg is handled before any function is copied, so the copies come from the
    // extended peg. With a start of 5 and frame 2, local is -3; once the peg has been extended,
    // the key belongs at its frame 0.
    if (local < 0) {
        complex->Add(DC_ExtendPegToFrame(peg, local, target.project));
        local = 0;
    }
    // Captures by reference, so it uses local, left and right as corrected above. Each call
    // copies, edits and installs one function before the next is read.
    const auto scalar = [&](const CFunctionBase* f, DC_PegChange kind) {
        std::unique_ptr<CFunctionBase> copy = keyframes::copyOf(f);
        if (copy == nullptr) return;
        SP_AddKeyToFunction(*copy, local, left, right);
        keyframes::performFunction(target, std::move(copy), kind, isLast, *complex);
    };
    const auto path = [&](const C3DFunction* p, DC_PegChange kind) {
        std::unique_ptr<C3DFunction> copy = keyframes::copyOf(p);
        if (copy == nullptr) return;
        SP_AddKeyToPath(*copy, local, left, right, constantInterval);
        keyframes::performPath(target, std::move(copy), kind, isLast, *complex);
    };
    if (rotation) scalar(peg.GetRotation(), DC_PegChange::kRotationFunction);
    if (scale) {
        scalar(peg.GetScaleX(), DC_PegChange::kScaleEWFunction);
        scalar(peg.GetScaleY(), DC_PegChange::kScaleNSFunction);
    }
    if (motion) path(peg.GetMotionPath(), DC_PegChange::kMotionPath);
    if (skew) scalar(peg.GetSkew(), DC_PegChange::kSkewFunction);
    // At a boundary the velocity function gets an update even when velocity wasn't chosen, but a
    // key is added to it only when it was.
    if (velocity || boundary) {
        std::unique_ptr<CFunctionBase> copy = keyframes::copyOf(peg.GetVelocity());
        if (copy != nullptr) {
            if (velocity) SP_AddKeyToFunction(*copy, local, left, right);
            if (boundary && !keyframes::useLinearSpline()) {
                // The shape is set through the key that begins the segment leading to this one:
                // for list position 3 that is key 2, and for position 0 it is key 0 itself.
                // Without a key at the frame no shape is changed.
                const int index = keyframes::keyAt(*copy, local);
                if (index >= 0)
                    if (const CFunctionPoint* segment = keyframes::key(*copy, std::max(index - 1, 0)))
                        copy->SetSegmentShape(segment->GetIndex(), 1);
            }
            keyframes::performFunction(target, std::move(copy), DC_PegChange::kVelocityFunction, isLast, *complex);
        }
    }
    if (pivot) path(peg.GetPivotPath(), DC_PegChange::kPivotPath);
    // Called again with the key's frame, which takes in a frame past the end: start 5, length 10
    // and frame 20 pass 15 here. It runs after the key updates, so the keys are installed first.
    complex->Add(DC_ExtendPegToFrame(peg, local, target.project));
    keyframes::notifyKeysChanged(target);
    return complex;
}

// Works in two stages: the keys are removed and the changed copies installed, then the peg's range
// is trimmed if the frame was its first or last. Frames outside the peg give null, as there can be
// no key to remove.
std::unique_ptr<UT_ComplexCommand> SP_RemoveKeyframes(std::int32_t frame, std::int32_t entry, bool motion,
                                                      bool rotation, bool scale, bool skew, bool velocity, bool pivot,
                                                      CAnimationSetObj* project, const AS_CellIterator* cell) {
    const keyframes::PegTarget target = keyframes::targetAtEntry(entry, project, cell);
    if (target.peg == nullptr) return nullptr;
    AS_PegLevelBase& peg = *target.peg;
    const std::int32_t first = peg.GetStartFrame();
    const std::int32_t last = first + peg.GetPassLength() - 1;
    if (frame < first || frame > last) return nullptr;
    const bool isFirst = frame == first;
    const bool isLastFrame = frame == last;
    const std::int32_t local = frame - first;
    auto complex = std::make_unique<UT_ComplexCommand>();
    // The copy is installed whether or not a key was found at the frame, so a chosen channel that
    // has a function adds an undo command in either case.
    const auto scalar = [&](const CFunctionBase* f, DC_PegChange kind) {
        std::unique_ptr<CFunctionBase> copy = keyframes::copyOf(f);
        if (copy == nullptr) return;
        (void)copy->RemoveKeyAt(local);
        keyframes::performFunction(target, std::move(copy), kind, false, *complex);
    };
    // The lockEnds flag is set for the motion path and not for the pivot path. LockEnds runs after
    // the deletion, so it sees the remaining points; the frame it reports is not used.
    const auto path = [&](const C3DFunction* p, DC_PegChange kind, bool lockEnds) {
        std::unique_ptr<C3DFunction> copy = keyframes::copyOf(p);
        if (copy == nullptr) return;
        if (copy->DeletePointAtFrame(local)) copy->Invalidate();
        if (lockEnds) {
            int lastPointFrame = 0;
            (void)copy->LockEnds(lastPointFrame);
        }
        keyframes::performPath(target, std::move(copy), kind, false, *complex);
    };
    if (motion) path(peg.GetMotionPath(), DC_PegChange::kMotionPath, true);
    if (rotation) scalar(peg.GetRotation(), DC_PegChange::kRotationFunction);
    if (scale) {
        scalar(peg.GetScaleX(), DC_PegChange::kScaleEWFunction);
        scalar(peg.GetScaleY(), DC_PegChange::kScaleNSFunction);
    }
    if (skew) scalar(peg.GetSkew(), DC_PegChange::kSkewFunction);
    if (velocity) scalar(peg.GetVelocity(), DC_PegChange::kVelocityFunction);
    if (pivot) path(peg.GetPivotPath(), DC_PegChange::kPivotPath, false);
    // Asked only after the removals have been performed, so the first and last key frames below
    // are those of the keys that remain.
    const AS_CommonPegLevel* shared = peg.GetSharedPeg();
    if (isFirst && shared != nullptr) {
        // Counted from the peg's start. Zero means a key still sits on the first frame, perhaps in
        // a channel that wasn't chosen, and the range stays as it is.
        const std::int32_t k = shared->GetFirstKeyFrame(false);
        PegUpdateData data;
        // No key remains, so the update goes out with its start and length at the defaults of
        // PegUpdateData.
        if (k == -1) {
            keyframes::perform(target, DC_PegChange::kStartAndLength, data, *complex);
        } else if (k > 0) {
            // The start moves and the end stays. For frames 10 to 29 with the first remaining key
            // at 4, the start becomes 14, the length 29 - 4 - 10 + 1 = 16 and secondValue -4.
            data.start = first + k;
            data.length = last - k - first + 1;
            data.secondValue = -k;
            // Without looping the mode is a frame count equal to the new length; an enabled loop
            // keeps the peg's own mode and value instead.
            data.loopType = static_cast<std::int32_t>(AS_LoopMode::kFrameCount);
            data.value = data.length;
            if (peg.IsLoopEnabled()) {
                data.loopType = peg.GetLoopMode();
                data.value = peg.GetLoopValue();
            }
            keyframes::perform(target, DC_PegChange::kTiming, data, *complex);
        }
    } else if (isLastFrame && shared != nullptr) {
        // Reached only when the frame isn't also the first one, so a peg of one frame is handled
        // by the branch above.
        const std::int32_t k = shared->GetLastKeyFrame(false);
        PegUpdateData data;
        if (k == -1) {
            keyframes::perform(target, DC_PegChange::kStartAndLength, data, *complex);
        } else if (first + k < last) {
            // The start stays and the end moves back to the last remaining key. For frames 10 to
            // 29 with that key at 12, the length becomes 13, covering 10 to 22.
            data.start = first;
            data.length = k + 1;
            keyframes::perform(target, DC_PegChange::kStartAndLength, data, *complex);
        }
    }
    keyframes::notifyKeysChanged(target);
    return complex;
}

// Runs the uniform step on a copy of each chosen channel and installs the copies at once. Unlike
// adding, it never lengthens the peg: a frame outside it gives null.
std::unique_ptr<UT_ComplexCommand> SP_UniformKeyframes(std::int32_t frame, std::int32_t entry, bool left, bool right,
                                                       bool motion, bool rotation, bool scale,
                                                       CAnimationSetObj* project, const AS_CellIterator* cell) {
    const keyframes::PegTarget target = keyframes::targetAtEntry(entry, project, cell);
    if (target.peg == nullptr) return nullptr;
    AS_PegLevelBase& peg = *target.peg;
    const std::int32_t first = peg.GetStartFrame();
    const std::int32_t last = first + peg.GetPassLength() - 1;
    if (frame < first || frame > last) return nullptr;
    // An end frame has no keys of the peg beyond it, so that side is dropped. At the first frame
    // with both sides asked for, only the right one remains; with only the left, the result is
    // null.
    if (left && frame <= first) left = false;
    if (right && frame >= last) right = false;
    if (!left && !right) return nullptr;
    const bool isLast = frame == last;
    const std::int32_t local = frame - first;
    auto complex = std::make_unique<UT_ComplexCommand>();
    const auto scalar = [&](const CFunctionBase* f, DC_PegChange kind) {
        std::unique_ptr<CFunctionBase> copy = keyframes::copyOf(f);
        if (copy == nullptr) return;
        SP_UniformFunction(*copy, local, left, right);
        keyframes::performFunction(target, std::move(copy), kind, isLast, *complex);
    };
    if (rotation) scalar(peg.GetRotation(), DC_PegChange::kRotationFunction);
    if (scale) {
        scalar(peg.GetScaleX(), DC_PegChange::kScaleEWFunction);
        scalar(peg.GetScaleY(), DC_PegChange::kScaleNSFunction);
    }
    if (motion) {
        if (std::unique_ptr<C3DFunction> copy = keyframes::copyOf(peg.GetMotionPath())) {
            SP_UniformPath(*copy, local, left, right);
            keyframes::performPath(target, std::move(copy), DC_PegChange::kMotionPath, isLast, *complex);
        }
        if (rotation && scale) scalar(peg.GetSkew(), DC_PegChange::kSkewFunction);
    }
    return complex;
}

// Flags existing keys only: a channel without a key at the frame is skipped and none is created.
// Unlike the builders, it takes the peg directly and uses the project's current scene.
void SP_SetConstantInterval(AS_PegLevelBase& peg, std::int32_t localFrame, bool constant, bool motion, bool rotation,
                            bool scale, bool skew, UT_ComplexCommand& command, CAnimationSetObj* project) {
    if (localFrame < 0) return;
    keyframes::PegTarget target;
    target.project = project != nullptr ? project : GetCurrentAnimationSet();
    const CDopeSheetObj* scene = target.project != nullptr ? target.project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return;
    target.sceneNumber = scene->GetNumber();
    target.peg = &peg;
    (void)peg.GetLevelId(target.levelId);
    // Queues the update instead of executing it, so the peg keeps its present functions until the
    // caller runs the command.
    const auto add = [&](PegUpdateData data, DC_PegChange kind) {
        command.Add(std::make_unique<DC_UpdatePegCommand>(target.project, target.levelId, kind, data, target.sceneNumber));
    };
    const auto functionKey = [&](const CFunctionBase* f, DC_PegChange kind) {
        if (f == nullptr) return;
        const int at = keyframes::keyAt(*f, localFrame);
        const CFunctionPoint* k = keyframes::key(*f, at);
        // A key without a defined index can't be addressed by SetHold, so it is passed over before
        // a copy is made.
        if (k == nullptr || k->GetIndex() == keyframes::kUndefinedIndex) return;
        // Cloned after the checks. The index read from the original key is used on the clone,
        // which holds the same keys.
        std::unique_ptr<CFunctionBase> copy = f->Clone(true);
        (void)copy->SetHold(k->GetIndex(), constant);
        PegUpdateData data;
        data.function = copy.release();
        add(data, kind);
    };
    if (motion) {
        if (const C3DFunction* path = peg.GetMotionPath()) {
            // The lookup is done on the original path, and the same list position is then used on
            // the clone.
            const int at = path->FindPointAtFrame(localFrame);
            const C3DFunctionPoint* point = path->GetPoint(at);
            if (point != nullptr && point->GetIndex() != keyframes::kUndefinedIndex) {
                std::unique_ptr<C3DFunction> copy = path->Clone(true);
                copy->GetPoint(at)->SetConstant(constant);
                // Needed after changing the point directly, as the path itself was not involved in
                // that change.
                copy->Invalidate();
                PegUpdateData data;
                data.path = copy.release();
                add(data, DC_PegChange::kMotionPath);
            }
        }
    }
    if (rotation) functionKey(peg.GetRotation(), DC_PegChange::kRotationFunction);
    if (scale) {
        functionKey(peg.GetScaleY(), DC_PegChange::kScaleNSFunction);
        functionKey(peg.GetScaleX(), DC_PegChange::kScaleEWFunction);
    }
    if (skew) functionKey(peg.GetSkew(), DC_PegChange::kSkewFunction);
}
