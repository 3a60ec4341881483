// Key edits of a peg side at a frame: add, remove, straighten and hold keys of the motion
// path and the rotation, scale and skew functions. Each edit notes the whole animation of the
// peg first (functions, paths, start, length, loop) and its undo puts that back, so that the
// curves around an added or removed key come back exactly.
#include "commands/SP_KeyframeCommands.h"

#include "commands/DC_Command.h"
#include "commands/DC_UpdatePegCommand.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DFunctionPoint.h"
#include "functions/CFunctionBase.h"
#include "functions/CFunctionPoint.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_ComplexCommand.h"

#include <functional>
#include <utility>

namespace {

// The broadcast code of a key change (the views redraw the peg and its marks).
constexpr std::int32_t kCodeKeysChanged = 29;
// The straight segment shape of the spline functions.
constexpr int kStraightSegment = 0;

std::unique_ptr<CFunctionBase> cloneOf(const CFunctionBase* f) { return f != nullptr ? f->Clone(true) : nullptr; }
std::unique_ptr<C3DFunction> cloneOf(const C3DFunction* p) { return p != nullptr ? p->Clone(true) : nullptr; }

AS_PegLevelBase* findPeg(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId) {
    if (project == nullptr) return nullptr;
    CDopeSheetObj* scene = project->GetScene(sceneNumber);
    AS_DopeSheetLevelObj* level = scene != nullptr ? scene->GetLevel(levelId) : nullptr;
    return level != nullptr ? AS_GetPegSide(level) : nullptr;
}

// Everything a key edit may change of a peg side, and putting it back.
class PegSnapshotCommand : public UT_Command {
public:
    PegSnapshotCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId)
        : m_project(project), m_sceneNumber(sceneNumber), m_levelId(levelId) {}

    void Take(const AS_PegLevelBase& peg) {
        m_rotation = cloneOf(peg.GetRotation());
        m_skew = cloneOf(peg.GetSkew());
        m_scaleX = cloneOf(peg.GetScaleX());
        m_scaleY = cloneOf(peg.GetScaleY());
        m_velocity = cloneOf(peg.GetVelocity());
        m_motionPath = cloneOf(peg.GetMotionPath());
        m_pivotPath = cloneOf(peg.GetPivotPath());
        m_passLength = peg.GetPassLength();
        m_start = peg.GetStartFrame();
        m_loopEnabled = peg.IsLoopEnabled();
        m_loopMode = peg.GetLoopMode();
        m_loopValue = peg.GetLoopValue();
    }

    void RestoreContext() override { ActivateCommandScene(m_sceneNumber); }

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override {
        AS_PegLevelBase* peg = findPeg(m_project, m_sceneNumber, m_levelId);
        if (peg == nullptr) return nullptr;
        auto inverse = std::make_unique<PegSnapshotCommand>(m_project, m_sceneNumber, m_levelId);
        inverse->Take(*peg);
        if (m_rotation) (void)peg->SetRotation(std::move(m_rotation));
        if (m_skew) (void)peg->SetSkew(std::move(m_skew));
        if (m_scaleX) (void)peg->SetScaleX(std::move(m_scaleX));
        if (m_scaleY) (void)peg->SetScaleY(std::move(m_scaleY));
        if (m_velocity) (void)peg->SetVelocity(std::move(m_velocity));
        if (m_motionPath) (void)peg->SetMotionPath(std::move(m_motionPath));
        if (m_pivotPath) (void)peg->SetPivotPath(std::move(m_pivotPath));
        peg->SetPassLength(m_passLength);
        peg->SetStartFrame(m_start);
        peg->SetLoopMode(m_loopMode);
        peg->SetLoopValue(m_loopValue);
        peg->SetLoopEnabled(m_loopEnabled);
        DC_BroadcastTransformChange(m_project, kCodeKeysChanged, dynamic_cast<CPersistentObjBase*>(peg));
        return inverse;
    }

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_sceneNumber = -1;
    std::int32_t m_levelId = -1;
    std::unique_ptr<CFunctionBase> m_rotation;
    std::unique_ptr<CFunctionBase> m_skew;
    std::unique_ptr<CFunctionBase> m_scaleX;
    std::unique_ptr<CFunctionBase> m_scaleY;
    std::unique_ptr<CFunctionBase> m_velocity;
    std::unique_ptr<C3DFunction> m_motionPath;
    std::unique_ptr<C3DFunction> m_pivotPath;
    std::int32_t m_passLength = 0;
    std::int32_t m_start = 0;
    bool m_loopEnabled = false;
    std::int32_t m_loopMode = 0;
    std::int32_t m_loopValue = 1;
};

bool addKey(CFunctionBase* function, double frame, bool hold) {
    if (function == nullptr || function->IsKeyFrame(frame)) return false;
    function->AddKey(PR_Preferences::Instance().GetUseLinearSpline(), hold, frame, function->Evaluate(frame), true);
    return function->IsKeyFrame(frame);
}

bool addPathKey(C3DFunction* path, double frame, bool hold) {
    if (path == nullptr) return false;
    const std::int16_t existing = path->FindPointAtFrame(frame);
    if (existing != -1) {
        const C3DFunctionPoint* point = path->GetPoint(existing);
        if (point == nullptr || point->IsKeyFrame()) return false;
        path->SetKeyFrame(point->GetIndex(), frame, true);
        return true;
    }
    C3DPointInsertion record;
    record.frame = frame;
    record.position = path->Evaluate(frame);
    record.keyFrame = true;
    record.constant = hold;
    path->SetKeyAtFrame(record);
    const std::int16_t at = path->FindPointAtFrame(frame);
    if (at == -1) return false;
    if (const C3DFunctionPoint* point = path->GetPoint(at)) path->SetKeyFrame(point->GetIndex(), frame, true);
    path->Invalidate();
    return true;
}

bool removePathKey(C3DFunction* path, double frame) {
    if (path == nullptr) return false;
    const bool removed = path->DeletePointAtFrame(frame);
    if (removed) path->Invalidate();
    return removed;
}

// The list position of the key at the frame; -1 when none.
int keyPosition(const CFunctionBase& function, double frame) {
    const CFunctionBase::KeyView keys = function.GetKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i]->GetFrame() == frame) return static_cast<int>(i);
    return -1;
}

bool straighten(CFunctionBase* function, double frame, bool left, bool right) {
    if (function == nullptr) return false;
    const int at = keyPosition(*function, frame);
    if (at < 0) return false;
    const CFunctionBase::KeyView keys = function->GetKeys();
    bool changed = false;
    if (left && at > 0) {
        function->SetSegmentShape(keys[static_cast<std::size_t>(at - 1)]->GetIndex(), kStraightSegment);
        changed = true;
    }
    if (right && static_cast<std::size_t>(at) + 1 < keys.size()) {
        function->SetSegmentShape(keys[static_cast<std::size_t>(at)]->GetIndex(), kStraightSegment);
        changed = true;
    }
    return changed;
}

bool holdSegment(CFunctionBase* function, double frame, bool constant) {
    if (function == nullptr) return false;
    const CFunctionPoint* key = function->FindSegmentStartKey(frame);
    if (key == nullptr || key->IsHold() == constant) return false;
    (void)function->SetHold(key->GetIndex(), constant);
    return true;
}

bool holdPathSegment(C3DFunction* path, double frame, bool constant) {
    if (path == nullptr || frame < 0) return false;
    C3DFunctionPoint* point = path->LastKeyAtOrBefore(static_cast<int>(frame));
    if (point == nullptr || point->IsConstant() == constant) return false;
    point->SetConstant(constant);
    path->Invalidate();
    return true;
}

std::int32_t levelIdOfEntry(CAnimationSetObj* project, std::int32_t entry) {
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    const AS_DopeSheetLevelObj* level = order != nullptr ? order->GetLevelAt(entry) : nullptr;
    return level != nullptr ? level->GetId() : -1;
}

std::unique_ptr<UT_Command> runEdit(CAnimationSetObj* project, std::int32_t entry, SP_KeyEdit edit,
                                    std::int32_t frame, SP_KeyChannels channels,
                                    const std::function<void(SP_PegKeysCommand&)>& setUp) {
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    const std::int32_t levelId = levelIdOfEntry(project, entry);
    if (scene == nullptr || levelId < 0) return nullptr;
    SP_PegKeysCommand command(project, scene->GetNumber(), levelId, edit, frame, channels);
    if (setUp) setUp(command);
    return command.Execute();
}

}  // namespace

SP_PegKeysCommand::SP_PegKeysCommand(CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId,
                                     SP_KeyEdit edit, std::int32_t frame, SP_KeyChannels channels)
    : m_project(project), m_sceneNumber(sceneNumber), m_levelId(levelId), m_edit(edit), m_frame(frame),
      m_channels(channels) {}

SP_PegKeysCommand::~SP_PegKeysCommand() = default;

void SP_PegKeysCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

std::unique_ptr<UT_Command> SP_PegKeysCommand::Execute() {
    AS_PegLevelBase* peg = findPeg(m_project, m_sceneNumber, m_levelId);
    if (peg == nullptr) return nullptr;
    auto undo = std::make_unique<PegSnapshotCommand>(m_project, m_sceneNumber, m_levelId);
    undo->Take(*peg);
    if (!Apply(*peg)) return nullptr;
    DC_BroadcastTransformChange(m_project, kCodeKeysChanged, dynamic_cast<CPersistentObjBase*>(peg));
    return undo;
}

bool SP_PegKeysCommand::Apply(AS_PegLevelBase& peg) {
    switch (m_edit) {
    case SP_KeyEdit::kAdd: {
        // The peg's animation first reaches the frame (a peg without frames starts there).
        std::unique_ptr<UT_Command> extended = DC_ExtendPegToFrame(peg, m_frame - peg.GetStartFrame(), m_project);
        const double frame = m_frame - peg.GetStartFrame();
        bool changed = extended != nullptr;
        if (m_channels.position) changed |= addPathKey(peg.GetMotionPath(), frame, m_holdNewKeys);
        if (m_channels.rotation) changed |= addKey(peg.GetRotation(), frame, m_holdNewKeys);
        if (m_channels.scaling) {
            changed |= addKey(peg.GetScaleX(), frame, m_holdNewKeys);
            changed |= addKey(peg.GetScaleY(), frame, m_holdNewKeys);
        }
        if (m_channels.skew) changed |= addKey(peg.GetSkew(), frame, m_holdNewKeys);
        return changed;
    }
    case SP_KeyEdit::kRemove: {
        const double frame = m_frame - peg.GetStartFrame();
        bool changed = false;
        if (m_channels.position) changed |= removePathKey(peg.GetMotionPath(), frame);
        if (m_channels.rotation && peg.GetRotation() != nullptr) changed |= peg.GetRotation()->RemoveKeyAt(frame);
        if (m_channels.scaling) {
            if (peg.GetScaleX() != nullptr) changed |= peg.GetScaleX()->RemoveKeyAt(frame);
            if (peg.GetScaleY() != nullptr) changed |= peg.GetScaleY()->RemoveKeyAt(frame);
        }
        if (m_channels.skew && peg.GetSkew() != nullptr) changed |= peg.GetSkew()->RemoveKeyAt(frame);
        return changed;
    }
    case SP_KeyEdit::kUniform: {
        const double frame = m_frame - peg.GetStartFrame();
        bool changed = false;
        if (m_channels.position) changed |= straighten(peg.GetVelocity(), frame, m_left, m_right);
        if (m_channels.rotation) changed |= straighten(peg.GetRotation(), frame, m_left, m_right);
        if (m_channels.scaling) {
            changed |= straighten(peg.GetScaleX(), frame, m_left, m_right);
            changed |= straighten(peg.GetScaleY(), frame, m_left, m_right);
        }
        if (m_channels.skew) changed |= straighten(peg.GetSkew(), frame, m_left, m_right);
        return changed;
    }
    case SP_KeyEdit::kConstant: {
        const double frame = m_frame;
        bool changed = false;
        if (m_channels.position) changed |= holdPathSegment(peg.GetMotionPath(), frame, m_constant);
        if (m_channels.rotation) changed |= holdSegment(peg.GetRotation(), frame, m_constant);
        if (m_channels.scaling) {
            changed |= holdSegment(peg.GetScaleX(), frame, m_constant);
            changed |= holdSegment(peg.GetScaleY(), frame, m_constant);
        }
        if (m_channels.skew) changed |= holdSegment(peg.GetSkew(), frame, m_constant);
        return changed;
    }
    }
    return false;
}

std::unique_ptr<UT_Command> SP_AddKeyframeCommand(CAnimationSetObj* project, std::int32_t frame, std::int32_t entry,
                                                  SP_KeyChannels channels, bool holdNewKeys) {
    return runEdit(project, entry, SP_KeyEdit::kAdd, frame, channels,
                   [holdNewKeys](SP_PegKeysCommand& command) { command.SetHoldNewKeys(holdNewKeys); });
}

std::unique_ptr<UT_Command> SP_RemoveKeyframeCommand(CAnimationSetObj* project, std::int32_t frame,
                                                     std::int32_t entry, SP_KeyChannels channels) {
    return runEdit(project, entry, SP_KeyEdit::kRemove, frame, channels, {});
}

std::unique_ptr<UT_Command> SP_UniformKeyframeCommand(CAnimationSetObj* project, std::int32_t frame,
                                                      std::int32_t entry, bool left, bool right, bool position,
                                                      bool rotation, bool scaling) {
    const SP_KeyChannels channels{position, rotation, scaling, false};
    return runEdit(project, entry, SP_KeyEdit::kUniform, frame, channels,
                   [left, right](SP_PegKeysCommand& command) { command.SetSides(left, right); });
}

void SP_SetConstantInterval(CAnimationSetObj* project, std::int32_t levelId, std::int32_t frame, bool constant,
                            SP_KeyChannels channels, UT_ComplexCommand& complex) {
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return;
    auto command = std::make_unique<SP_PegKeysCommand>(project, scene->GetNumber(), levelId, SP_KeyEdit::kConstant,
                                                       frame, channels);
    command->SetConstant(constant);
    complex.Add(std::move(command));
}
