#include "commands/DC_UpdatePegCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/C3DFunction.h"
#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"

#include <array>
#include <cmath>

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

}  // namespace

DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                         PegUpdateData data, std::int32_t sceneNumber)
    : m_kind(kind), m_data(data), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

DC_UpdatePegCommand::~DC_UpdatePegCommand() {
    if (m_executed) return;
    switch (m_kind) {
    case 6: case 7: case 8: case 9: case 10: case 12: case 13:
        delete m_data.function;
        break;
    case 14: case 15:
        delete m_data.function;
        delete m_data.velocityFunction;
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

bool DC_UpdatePegCommand::IsSupportedKind(std::int32_t kind) noexcept {
    switch (kind) {
    case 0: case 1: case 2: case 3: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14:
    case 15: case 16: case 17: case 18: case 21: case 22: case 23: case 24: case 25: case 28: case 29: case 30:
    case 35: case 36:
        return true;
    default:
        return false;
    }
}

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
    case 1: r.flagA = peg.IsLoopEnabled(); break;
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
    default: break;
    }
    // Function replacements move the peg's current object into the inverse: Apply fills it.
    if (m_kind >= 6 && m_kind <= 18) r.keepEndAsIs = m_data.keepEndAsIs;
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
    default: break;
    }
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
        if (m_data.flagA) (void)peg->SetScaleY(peg->GetScaleX()->Clone(true));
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
        if (m_data.flagA) (void)peg->SetScaleY(peg->GetScaleX()->Clone(true));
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
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) {
        AS_DopeSheetUpdateData data;
        data.kind = AS_DopeSheetUpdateData::kTransformChanged;
        data.code = UpdateCode(m_kind);
        data.object = dynamic_cast<CPersistentObjBase*>(peg);
        broadcaster->NotifyObservers(nullptr, data);
    }
    return inverse;
}
