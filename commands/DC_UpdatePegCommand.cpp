#include "commands/DC_UpdatePegCommand.h"

#include "commands/DC_Command.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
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

struct KindRow {
    std::int32_t inverse;
    const char* label;
};

constexpr std::array<KindRow, DC_UpdatePegCommand::kKindCount> kKinds{{
    {0, "IDS_SC_MOVE_PEG"},                  // 0
    {1, "IDS_SC_LOOP_PEG"},                  // 1
    {2, "IDS_SC_CHANGE_LOOP_TYPE"},          // 2
    {3, "IDS_SC_CHANGE_LOOP"},               // 3
    {5, "IDS_SC_EXTEND_PEG"},                // 4
    {4, "IDS_SC_EXTEND_PEG"},                // 5
    {12, "IDS_SC_ROTATE_PEG"},               // 6
    {13, "IDS_SC_SHEAR_PEG"},                // 7
    {14, "IDS_SC_SCALE_PEG"},                // 8
    {15, "IDS_SC_SCALE_PEG"},                // 9
    {10, "IDS_SC_CHANGE_VELOCITY"},          // 10
    {16, "IDS_SC_MOVE_PIVOT_POINT"},         // 11
    {12, "IDS_SC_ROTATE_PEG"},               // 12
    {13, "IDS_SC_SHEAR_PEG"},                // 13
    {14, "IDS_SC_SCALE_PEG"},                // 14
    {15, "IDS_SC_SCALE_PEG"},                // 15
    {16, "IDS_SC_MOVE_PIVOT_POINT"},         // 16
    {18, "IDS_SC_CHANGE_MOTION"},            // 17
    {18, "IDS_SC_CHANGE_MOTION"},            // 18
    {20, "IDS_SC_TRANSFORM"},                // 19
    {20, "IDS_SC_TRANSFORM"},                // 20
    {21, "IDS_SC_SCALE_PEG"},                // 21
    {22, "IDS_SC_SCALE_PEG"},                // 22
    {23, "IDS_SC_ROTATE_PEG"},               // 23
    {24, "IDS_SC_SHEAR_PEG"},                // 24
    {25, "IDS_SC_KEEP_PROPORTIONS"},         // 25
    {27, ""},                                // 26
    {26, ""},                                // 27
    {28, ""},                                // 28
    {29, ""},                                // 29
    {30, "IDS_SC_CHANGE_PIVOT_TYPE"},        // 30
    {32, ""},                                // 31
    {31, ""},                                // 32
    {34, ""},                                // 33
    {33, ""},                                // 34
    {35, "IDS_SC_GROUP_ON_EXPORT"},          // 35
    {36, "IDS_SC_ADD_COMPOSITE_FOR_GROUP"},  // 36
    {38, "IDS_SC_ADD_REMOVE_EXPOSURE"},      // 37
    {38, "IDS_SC_ADD_REMOVE_EXPOSURE"},      // 38
    {39, "IDS_SC_CONSTANT_Z"},               // 39
}};

bool inRange(std::int32_t kind) noexcept { return kind >= 0 && kind < DC_UpdatePegCommand::kKindCount; }

std::size_t sizeOf(const CFunctionBase* function) { return function != nullptr ? function->GetSizeEstimate() : 0; }
std::size_t sizeOf(const C3DFunction* path) { return path != nullptr ? path->GetSize() : 0; }

// Installs a replacement scalar function of the component and, when the old one ended on a
// hold and the change does not keep the end as it is, makes the new one end on a hold too.
// The replaced function is handed back.
template <typename T, typename Setter>
T* replaceWithHoldRepair(AS_PegLevelBase& peg, std::int32_t component, T* object, bool keepEndAsIs, Setter set) {
    const bool endedWithHold = peg.IsLastKeySnapped(component);
    std::unique_ptr<T> old = (peg.*set)(std::unique_ptr<T>(object));
    if (endedWithHold && !keepEndAsIs) peg.SnapLastKey(component);
    return old.release();
}

CFunctionBase* cloneOf(const CFunctionBase* function) {
    return function != nullptr ? function->Clone(true).release() : nullptr;
}

C3DFunction* cloneOf(const C3DFunction* path) { return path != nullptr ? path->Clone(true).release() : nullptr; }

// Clones of the peg's seven animation objects into the record's snapshot slots.
void snapshotFunctions(const AS_PegLevelBase& peg, PegUpdateData& data) {
    data.rotationFunction = cloneOf(peg.GetRotation());
    data.skewFunction = cloneOf(peg.GetSkew());
    data.scaleEWFunction = cloneOf(peg.GetScaleX());
    data.scaleNSFunction = cloneOf(peg.GetScaleY());
    data.velocityFunction = cloneOf(peg.GetVelocity());
    data.motionPath = cloneOf(peg.GetMotionPath());
    data.pivotPath = cloneOf(peg.GetPivotPath());
}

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
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 0, std::numeric_limits<std::int16_t>::max()));
}

// The kinds whose inverse puts the loop back exactly as it was held.
bool restoresLoop(std::int32_t kind) {
    switch (kind) {
    case 1: case 3: case 4: case 5: case 26: case 27: case 28: case 31: case 32: case 37: case 38:
        return true;
    default:
        return false;
    }
}

}  // namespace

DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                         PegUpdateData data, std::int32_t sceneNumber)
    : m_kind(kind), m_data(data), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

DC_UpdatePegCommand::~DC_UpdatePegCommand() {
    if (m_executed) return;
    switch (m_kind) {
    case 6: case 7: case 8: case 10: case 12: case 13:
        delete m_data.function;
        break;
    case 9:
        delete m_data.function;
        delete m_data.scaleNSFunction;
        break;
    case 14: case 15:
        delete m_data.function;
        delete m_data.velocityFunction;
        delete m_data.scaleNSFunction;
        break;
    case 11: case 16: case 17:
        delete m_data.path;
        break;
    case 18:
        delete m_data.path;
        delete m_data.velocityFunction;
        break;
    case 25:
        delete m_data.scaleNSFunction;
        break;
    case 5: case 27: case 32: case 34: case 38:
        deleteSnapshot(m_data);
        break;
    case 19: case 20:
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

std::int32_t DC_UpdatePegCommand::InverseKind(std::int32_t kind) noexcept {
    return inRange(kind) ? kKinds[static_cast<std::size_t>(kind)].inverse : -1;
}

const char* DC_UpdatePegCommand::LabelKey(std::int32_t kind) noexcept {
    return inRange(kind) ? kKinds[static_cast<std::size_t>(kind)].label : "";
}

std::int32_t DC_UpdatePegCommand::UpdateCode(std::int32_t kind) noexcept {
    if (kind == 11 || kind == 30) return 33;
    if (kind == 17) return 32;
    return 29;
}

bool DC_UpdatePegCommand::IsSupportedKind(std::int32_t kind) noexcept { return inRange(kind); }

UT_String DC_UpdatePegCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    if (key[0] == '\0') return {};
    return UT_GetLocalizedString(key, "SceneCmd_Strings");
}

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

std::unique_ptr<DC_UpdatePegCommand> DC_UpdatePegCommand::MakeInverse(AS_PegLevelBase& peg) {
    PegUpdateData r;
    switch (m_kind) {
    case 0:
        r.offsetEW = peg.GetOffsetX();
        r.offsetNS = peg.GetOffsetY();
        r.offsetFB = peg.GetOffsetZ();
        break;
    // The held flag: the clamped read would clear it for a short animation before it is kept.
    case 1: r.flagA = peg.GetLiveSettings().loopEnabled; break;
    case 2: r.loopType = peg.GetLoopMode(); break;
    case 3: r.value = peg.GetLoopValue(); break;
    case 21: r.value = peg.GetScaleFactorX(); break;
    case 22: r.value = peg.GetScaleFactorY(); break;
    case 23: r.value = peg.GetRotationOffset(); break;
    case 24: r.value = peg.GetSkewOffset(); break;
    case 28:
        r.start = peg.GetStartFrame();
        r.length = peg.GetPassLength();
        break;
    case 30: r.flagA = peg.GetPivotAppliesToScaling(); break;
    case 8: case 14: case 17: case 18:
        r.velocityFunction = cloneOf(peg.GetVelocity());
        break;
    case 9: case 15:
        r.flagA = peg.GetProportionalScaling();
        r.velocityFunction = cloneOf(peg.GetVelocity());
        break;
    case 25:
        if (peg.GetProportionalScaling()) {
            r.flagA = true;
            r.value = 1.0;
        } else {
            r.value = peg.GetScaleFactorX();
        }
        break;
    case 35: r.flagA = peg.GetGroupOnExport(); break;
    case 36: r.flagA = peg.GetAddCompositeForGroup(); break;
    case 4:
        r.length = peg.GetPassLength();
        snapshotFunctions(peg, r);
        break;
    case 5:
        // The redo extends to what the peg now lasts: its looped length when it loops.
        r.length = peg.GetAnimationLength();
        break;
    case 19: case 20:
        r.flagA = peg.GetProportionalScaling();
        r.velocityFunction = cloneOf(peg.GetVelocity());
        break;
    case 26: case 27:
        r.start = peg.GetStartFrame();
        r.length = peg.GetPassLength();
        if (m_kind == 26) snapshotFunctions(peg, r);
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        r.secondValue = m_data.secondValue;
        break;
    case 31:
        r.value = peg.GetRotationOffset();
        r.secondValue = peg.GetSkewOffset();
        r.scaleEW = peg.GetScaleFactorX();
        r.scaleNS = peg.GetScaleFactorY();
        r.offsetEW = peg.GetOffsetX();
        r.offsetNS = peg.GetOffsetY();
        r.offsetFB = peg.GetOffsetZ();
        r.flagA = peg.GetPathFlag();
        r.flagB = peg.GetPivotAppliesToScaling();
        r.length = peg.GetProportionalScaling() ? 1 : 0;
        r.start = peg.GetPassLength();
        r.frame = peg.GetStartFrame();
        snapshotFunctions(peg, r);
        break;
    case 33: case 34:
        if (m_kind == 33) snapshotFunctions(peg, r);
        r.frame = m_data.frame;
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        r.flagC = m_data.flagC;
        break;
    case 37: case 38:
        r.length = peg.GetStartFrame();
        r.start = peg.GetPassLength();
        snapshotFunctions(peg, r);
        break;
    case 39: {
        const auto* curve = dynamic_cast<const CCatmullCurve*>(peg.GetMotionPath());
        r.flagA = curve != nullptr && curve->GetOptionFlag();
        break;
    }
    default: break;
    }
    // The loop as it is held (a clamped read would lose the stored value, and a short
    // animation's read clears the flag): the inverse puts it back as it is.
    if (restoresLoop(m_kind)) {
        const AS_PegSettings& held = peg.GetLiveSettings();
        r.exactLoop = true;
        r.flagC = held.loopEnabled;
        // A reset and its undo keep their values in the other fields: the flag alone.
        if (m_kind != 31 && m_kind != 32) {
            r.loopType = held.loopMode;
            r.value = held.loopValue;
        }
    }
    // Function replacements move the peg's current object into the inverse: Apply fills it.
    if ((m_kind >= 6 && m_kind <= 18) || m_kind == 19 || m_kind == 20) r.keepEndAsIs = m_data.keepEndAsIs;
    return std::make_unique<DC_UpdatePegCommand>(m_project, m_levelId, InverseKind(m_kind), r, m_sceneNumber);
}

void DC_UpdatePegCommand::Apply(AS_PegLevelBase& peg) {
    switch (m_kind) {
    case 0:
        peg.SetOffsetX(m_data.offsetEW);
        peg.SetOffsetY(m_data.offsetNS);
        peg.SetOffsetZ(m_data.offsetFB);
        break;
    // An animation of fewer than two frames cannot loop (the peg clears the flag when read).
    case 1: peg.SetLoopEnabled(m_data.flagA && peg.GetPassLength() >= 2); break;
    case 2: peg.SetLoopMode(m_data.loopType); break;
    case 3: peg.SetLoopValue(static_cast<std::int32_t>(m_data.value)); break;
    case 21:
        peg.SetScaleFactorX(m_data.value);
        if (peg.GetProportionalScaling()) peg.SetScaleFactorY(m_data.value);
        break;
    case 22:
        peg.SetScaleFactorY(m_data.value);
        if (peg.GetProportionalScaling()) peg.SetScaleFactorX(m_data.value);
        break;
    case 23: peg.SetRotationOffset(m_data.value); break;
    case 24: peg.SetSkewOffset(m_data.value); break;
    case 28:
        // The length first: an empty pass also puts the start frame at 0.
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(m_data.start);
        break;
    case 30: peg.SetPivotAppliesToScaling(m_data.flagA); break;
    case 35: peg.SetGroupOnExport(m_data.flagA); break;
    case 36: peg.SetAddCompositeForGroup(m_data.flagA); break;
    case 4: Extend(peg); break;
    case 5: {
        // An empty pass would also put the start frame at 0: it stays where it is.
        const std::int32_t start = peg.GetStartFrame();
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(start);
        RestoreFunctions(peg);
        break;
    }
    case 26: ChangeTiming(peg); break;
    case 27:
        peg.SetLoopEnabled(false);
        peg.SetPassLength(m_data.length);
        peg.SetStartFrame(m_data.start);
        RestoreFunctions(peg);
        peg.SetLoopMode(m_data.loopType);
        peg.SetLoopValue(static_cast<std::int32_t>(m_data.value));
        peg.SetLoopEnabled(m_data.flagC);
        break;
    case 31: Reset(peg); break;
    case 32: UndoReset(peg); break;
    case 33: ShiftKeys(peg); break;
    case 34: RestoreFunctions(peg); break;
    case 37: InsertFrames(peg); break;
    case 38:
        RestoreFunctions(peg);
        peg.SetPassLength(m_data.start);
        peg.SetStartFrame(m_data.length);
        break;
    case 39:
        if (auto* curve = dynamic_cast<CCatmullCurve*>(peg.GetMotionPath())) curve->SetConstantZ(m_data.flagA);
        break;
    default: break;
    }
    if (m_data.exactLoop) {
        AS_PegSettings settings = peg.GetLiveSettings();
        settings.loopEnabled = m_data.flagC;
        if (m_kind != 31 && m_kind != 32) {
            settings.loopMode = m_data.loopType;
            settings.loopValue = static_cast<std::int32_t>(m_data.value);
        }
        peg.SetLiveSettings(settings);
    }
}

void DC_UpdatePegCommand::RestoreFunctions(AS_PegLevelBase& peg) {
    // Each slot moves into the peg; an empty slot leaves the peg's object in place.
    auto install = [&peg](auto*& slot, auto setter) {
        if (slot == nullptr) return;
        (void)(peg.*setter)(std::unique_ptr<std::remove_reference_t<decltype(*slot)>>(slot));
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
    if (shift != 0) {
        peg.GetSharedPeg()->OffsetAllFrames(shift);
    } else {
        const std::int16_t length = functionLength(m_data.length);
        for (CFunctionBase* function : {peg.GetRotation(), peg.GetSkew(), peg.GetScaleX(), peg.GetScaleY()})
            if (function != nullptr) function->Resize(length, false, m_data.flagA, m_data.flagB);
        if (CFunctionBase* velocity = peg.GetVelocity()) velocity->Resize(length, true, m_data.flagA, m_data.flagB);
        for (C3DFunction* path : {peg.GetMotionPath(), peg.GetPivotPath()})
            if (path != nullptr) path->ChangeLength(m_data.length, m_data.flagA, m_data.flagB);
    }
    peg.SetLoopMode(m_data.loopType);
    peg.SetLoopValue(static_cast<std::int32_t>(m_data.value));
    const auto repeat = static_cast<std::int32_t>(m_data.value + 0.5);
    bool looped = false;
    switch (m_data.loopType) {
    case 0: looped = repeat > 1; break;
    case 1: looped = repeat != m_data.start + m_data.length - 1; break;
    case 2: looped = repeat != m_data.length; break;
    default: break;
    }
    peg.SetLoopEnabled(looped);
    if (C3DFunction* motion = peg.GetMotionPath()) motion->Invalidate();
}

void DC_UpdatePegCommand::InsertFrames(AS_PegLevelBase& peg) {
    const std::int32_t start = peg.GetStartFrame();
    const std::int32_t length = peg.GetPassLength();
    std::int32_t count = m_data.length;
    std::int32_t position = m_data.frame - start;
    const bool atLastFrame = m_data.frame == start + length - 1;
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
        const std::int32_t newLength = std::max(position, length + count);
        if (peg.IsLoopEnabled()) {
            peg.MakeLoopAbsolute();
            peg.SetLoopValue(peg.GetLoopValue() + newLength - length);
        }
        peg.GetSharedPeg()->SetLength(newLength, true);
    } else if (position < peg.GetAnimationLength() && peg.IsLoopEnabled()) {
        peg.MakeLoopAbsolute();
        peg.SetLoopValue(std::max(length, peg.GetLoopValue() + count));
    }
}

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
    peg.SetPathFlag(m_data.flagA);
    peg.SetPivotAppliesToScaling(m_data.flagB);
    peg.SetProportionalScaling(m_data.length != 0);
}

void DC_UpdatePegCommand::ShiftKeys(AS_PegLevelBase& peg) {
    const std::int32_t delta = m_data.frame - peg.GetStartFrame();
    if (delta == 0) return;
    if (m_data.flagA && peg.GetMotionPath() != nullptr) peg.GetMotionPath()->OffsetFrames(delta);
    if (m_data.flagB)
        for (CFunctionBase* function : {peg.GetRotation(), peg.GetSkew()})
            if (function != nullptr) function->OffsetFrames(delta);
    if (m_data.flagC)
        for (CFunctionBase* function : {peg.GetScaleX(), peg.GetScaleY()})
            if (function != nullptr) function->OffsetFrames(delta);
}

void DC_UpdatePegCommand::ReplaceTransform(AS_PegLevelBase& peg, DC_UpdatePegCommand& inverse) {
    const bool repair = m_kind == 19 && !m_data.keepEndAsIs;
    // Every ending hold is read before anything is installed.
    const bool motionHold = peg.IsLastKeySnapped(AS_PegLevelBase::kMotionPath);
    const bool rotationHold = peg.IsLastKeySnapped(AS_PegLevelBase::kRotation);
    const bool skewHold = peg.IsLastKeySnapped(AS_PegLevelBase::kSkew);
    const bool scaleXHold = peg.IsLastKeySnapped(AS_PegLevelBase::kScaleX);
    const bool scaleYHold = peg.IsLastKeySnapped(AS_PegLevelBase::kScaleY);
    peg.SetProportionalScaling(m_data.flagA);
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
    if (m_kind == 20 && m_data.velocityFunction != nullptr)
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

CFunctionBase* DC_UpdatePegCommand::ProportionalScaleY(AS_PegLevelBase& peg) {
    // An inverse carries the north-south scaling the change replaced (keyed apart from the
    // east-west one, it is no copy of it); a change copies the new east-west scaling.
    std::unique_ptr<CFunctionBase> scaleY(m_data.scaleNSFunction);
    m_data.scaleNSFunction = nullptr;
    if (scaleY == nullptr) scaleY = peg.GetScaleX()->Clone(true);
    return peg.SetScaleY(std::move(scaleY)).release();
}

std::unique_ptr<UT_Command> DC_UpdatePegCommand::Execute() {
    if (!IsSupportedKind(m_kind)) return nullptr;
    AS_PegLevelBase* peg = FindPeg();
    if (peg == nullptr) return nullptr;
    m_executed = true;
    std::unique_ptr<DC_UpdatePegCommand> inverse = MakeInverse(*peg);
    switch (m_kind) {
    case 6:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kRotation, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetRotation);
        break;
    case 7:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kSkew, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetSkew);
        break;
    case 12:
        inverse->m_data.function = peg->SetRotation(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case 13:
        inverse->m_data.function = peg->SetSkew(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case 8:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kScaleY, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetScaleY);
        break;
    case 9:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kScaleX, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetScaleX);
        if (m_data.flagA) inverse->m_data.scaleNSFunction = ProportionalScaleY(*peg);
        break;
    case 10:
        inverse->m_data.function = peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        if (C3DFunction* motion = peg->GetMotionPath()) motion->Invalidate();
        break;
    case 11:
        inverse->m_data.path = replaceWithHoldRepair(*peg, AS_PegLevelBase::kPivotPath, m_data.path,
                                                     m_data.keepEndAsIs, &AS_PegLevelBase::SetPivotPath);
        break;
    case 14:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.function = peg->SetScaleY(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case 15:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.function = peg->SetScaleX(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        if (m_data.flagA) inverse->m_data.scaleNSFunction = ProportionalScaleY(*peg);
        break;
    case 16:
        inverse->m_data.path = peg->SetPivotPath(std::unique_ptr<C3DFunction>(m_data.path)).release();
        break;
    case 17:
        inverse->m_data.path = replaceWithHoldRepair(*peg, AS_PegLevelBase::kMotionPath, m_data.path,
                                                     m_data.keepEndAsIs, &AS_PegLevelBase::SetMotionPath);
        break;
    case 18:
        (void)peg->SetVelocity(std::unique_ptr<CFunctionBase>(m_data.velocityFunction));
        inverse->m_data.path = peg->SetMotionPath(std::unique_ptr<C3DFunction>(m_data.path)).release();
        break;
    case 19: case 20:
        ReplaceTransform(*peg, *inverse);
        break;
    case 25: {
        const bool wasOn = peg->GetProportionalScaling();
        peg->SetProportionalScaling(m_data.flagA);
        if (m_data.flagA) {
            peg->SetScaleFactorX(peg->GetScaleFactorY());
            std::unique_ptr<CFunctionBase> old = peg->SetScaleY(peg->GetScaleX()->Clone(true));
            // Turned on: the inverse keeps the old north-south function to put it back.
            if (!wasOn) inverse->m_data.scaleNSFunction = old.release();
        } else {
            peg->SetScaleFactorX(m_data.value);
            if (m_data.scaleNSFunction != nullptr)
                (void)peg->SetScaleY(std::unique_ptr<CFunctionBase>(m_data.scaleNSFunction));
        }
        break;
    }
    default:
        Apply(*peg);
        break;
    }
    DC_BroadcastTransformChange(m_project, UpdateCode(m_kind), dynamic_cast<CPersistentObjBase*>(peg));
    return inverse;
}

std::unique_ptr<UT_Command> DC_ExtendPegToFrame(AS_PegLevelBase& peg, std::int32_t frame, CAnimationSetObj* project) {
    if (project == nullptr || project->GetCurrentScene() == nullptr) return nullptr;
    const std::int32_t start = peg.GetStartFrame();
    const std::int32_t length = peg.GetPassLength();
    std::int32_t newStart = start;
    std::int32_t newLength = length;
    std::int32_t shift = 0;
    if (start == 0 && length == 0) {
        newStart = frame;
        newLength = 1;
        shift = -frame;
    } else if (length < frame + 1) {
        newLength = frame + 1;
    } else if (frame < 0) {
        newStart = start + frame;
        newLength = length - frame;
        shift = -frame;
    }
    PegUpdateData data;
    std::int32_t kind = -1;
    if (newStart != start) {
        kind = 26;
        data.start = newStart;
        data.length = newLength;
        data.value = newLength;
        data.loopType = 2;
        data.secondValue = shift;
        data.flagA = false;
        data.flagB = true;
    } else if (newLength > length) {
        kind = 28;
        data.start = newStart;
        data.length = newLength;
    } else {
        return nullptr;
    }
    std::int32_t levelId = -1;
    DC_UpdatePegCommand command(project, peg.GetLevelId(levelId), kind, data,
                                project->GetCurrentScene()->GetNumber());
    return command.Execute();
}
