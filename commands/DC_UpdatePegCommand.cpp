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
template <typename Setter>
std::unique_ptr<CFunctionBase> replaceWithHoldRepair(AS_PegLevelBase& peg, std::int32_t component,
                                                     CFunctionBase* function, bool keepEndAsIs, Setter set) {
    const bool endedWithHold = peg.IsLastKeySnapped(component);
    std::unique_ptr<CFunctionBase> old = (peg.*set)(std::unique_ptr<CFunctionBase>(function));
    if (endedWithHold && !keepEndAsIs) peg.SnapLastKey(component);
    return old;
}

}  // namespace

DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                         PegUpdateData data, std::int32_t sceneNumber)
    : m_kind(kind), m_data(data), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

DC_UpdatePegCommand::~DC_UpdatePegCommand() {
    if (m_executed) return;
    switch (m_kind) {
    case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15:
        delete m_data.function;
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
    case 0: case 1: case 2: case 3: case 6: case 7: case 12: case 13: case 21: case 22: case 23: case 24:
    case 28: case 29: case 30: case 35: case 36:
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
    CDopeSheetObj* scene = m_project->GetCurrentScene();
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
    case 1: peg.SetLoopEnabled(m_data.flagA); break;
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
        peg.SetStartFrame(m_data.start);
        peg.SetPassLength(m_data.length);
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
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetRotation)
                                       .release();
        break;
    case 7:
        inverse->m_data.function = replaceWithHoldRepair(*peg, AS_PegLevelBase::kSkew, m_data.function,
                                                         m_data.keepEndAsIs, &AS_PegLevelBase::SetSkew)
                                       .release();
        break;
    case 12:
        inverse->m_data.function = peg->SetRotation(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
    case 13:
        inverse->m_data.function = peg->SetSkew(std::unique_ptr<CFunctionBase>(m_data.function)).release();
        break;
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
