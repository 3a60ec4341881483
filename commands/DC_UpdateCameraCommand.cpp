#include "commands/DC_UpdateCameraCommand.h"

#include "commands/DC_Command.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "functions/CFunctionBase.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t kCodeCameraChanged = 30;
constexpr std::int32_t kCodeCurrentCamera = 35;

void broadcast(CAnimationSetObj& project, std::int32_t code, AS_DopeSheetLevelObj* level) {
    DC_BroadcastTransformChange(&project, code, level);
}

std::int16_t functionLength(std::int32_t length) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 0, std::numeric_limits<std::int16_t>::max()));
}

CFunctionBase* cloneOf(const CFunctionBase* function) {
    return function != nullptr ? function->Clone(true).release() : nullptr;
}

}  // namespace

DC_UpdateCameraCommand::DC_UpdateCameraCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                               CameraUpdateData data, UT_String name, std::int32_t sceneNumber)
    : m_kind(kind), m_project(project), m_levelId(levelId), m_sceneNumber(sceneNumber) {
    if (kind == 1) {
        m_name = std::move(name);
        delete data.function;  // a rename carries no function
    } else {
        m_data = data;
    }
}

DC_UpdateCameraCommand::~DC_UpdateCameraCommand() { delete m_data.function; }

void DC_UpdateCameraCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

std::int32_t DC_UpdateCameraCommand::InverseKind(std::int32_t kind) noexcept {
    switch (kind) {
    case 6: return 7;
    case 7: return 6;
    case 8: return 9;
    case 9: return 8;
    default: return kind >= 0 && kind < kKindCount ? kind : -1;
    }
}

const char* DC_UpdateCameraCommand::LabelKey(std::int32_t kind) noexcept {
    switch (kind) {
    case 0: return "IDS_SC_MOVE_CAMERA";
    case 1: return "IDS_SC_RENAME_CAMERA";
    case 2: case 3: return "IDS_SC_RESIZE_CAMERA";
    case 4: return "IDS_SC_ZOOM_CAMERA";
    case 6: case 7: case 8: case 9: return "IDS_SC_CHANGE_DURATION";
    default: return "";
    }
}

UT_String DC_UpdateCameraCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    if (key[0] == '\0') return {};
    return UT_GetLocalizedString(key, "SceneCmd_Strings");
}

bool DC_UpdateCameraCommand::IsNameInUse(const CAnimationSetObj* project, std::int32_t sceneNumber,
                                         std::int32_t levelId, const UT_String& name) {
    const CDopeSheetObj* scene = project != nullptr ? project->GetScene(sceneNumber) : nullptr;
    const AS_CompositionOrder* order = scene != nullptr ? scene->GetCompositionOrder() : nullptr;
    if (order == nullptr) return false;
    for (std::int32_t i = 0; i < order->GetCount(); ++i) {
        const AS_DopeSheetLevelObj* level = order->GetLevelAt(i);
        if (level == nullptr || level->GetId() == levelId) continue;
        if (UT_CompareNoCaseLocale(level->GetName(), name) == 0) return true;
    }
    return false;
}

std::unique_ptr<UT_Command> DC_UpdateCameraCommand::Execute() {
    m_executed = true;
    if (m_kind < 0 || m_kind >= kKindCount || m_project == nullptr) return nullptr;
    if (m_kind == 1 && m_checkName && IsNameInUse(m_project, m_sceneNumber, m_levelId, m_name)) return nullptr;
    CDopeSheetObj* scene = m_project->GetScene(m_sceneNumber);
    AS_CameraLevelObj* camera = scene != nullptr ? scene->FindCamera(m_levelId) : nullptr;
    if (camera == nullptr) return nullptr;

    CameraUpdateData r;
    UT_String oldName;
    switch (m_kind) {
    case 0:
        r.eastWest = camera->GetEastWest();
        r.northSouth = camera->GetNorthSouth();
        r.frontBack = camera->GetFrontBack();
        break;
    case 1: oldName = camera->GetName(); break;
    case 2: r.value = camera->GetHeight(); break;
    case 3: r.value = camera->GetWidth(); break;
    case 4:
        r.value = camera->GetStaticFieldOfView();
        r.flagA = camera->IsFieldOfViewStatic();
        r.function = cloneOf(camera->GetFieldOfViewFunction());
        break;
    case 5: r.duration = camera->GetStartFrame(); break;
    default:
        // The duration the camera has, also with a static field of view (which shows none).
        r.duration = camera->GetLength();
        r.start = camera->GetStartFrame();
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        if (m_kind == 6 || m_kind == 8) r.function = cloneOf(camera->GetFieldOfViewFunction());
        break;
    }
    auto inverse = std::make_unique<DC_UpdateCameraCommand>(m_project, m_levelId, InverseKind(m_kind), r,
                                                            std::move(oldName), m_sceneNumber);

    CFunctionBase* function = camera->GetFieldOfViewFunction();
    switch (m_kind) {
    case 0: camera->SetOffsets(m_data.eastWest, m_data.northSouth, m_data.frontBack); break;
    case 1: camera->SetName(m_name); break;
    case 2: camera->SetSize(camera->GetWidth(), m_data.value); break;
    case 3: camera->SetSize(m_data.value, camera->GetHeight()); break;
    case 4:
        camera->SetStaticFieldOfView(
            std::clamp(m_data.value, AS_CameraLevelObj::kMinFieldOfView, AS_CameraLevelObj::kMaxFieldOfView));
        camera->SetFieldOfViewStatic(m_data.flagA);
        if (function != nullptr && m_data.function != nullptr) function->CopyFrom(*m_data.function, true);
        break;
    case 5: camera->SetStartFrame(m_data.duration); break;
    default:
        if (m_kind >= 8) camera->SetStartFrame(m_data.start);
        camera->SetLength(m_data.duration);
        if (function == nullptr) break;
        if (m_kind == 6 || m_kind == 8)
            function->Resize(functionLength(m_data.duration), false, m_data.flagA, m_data.flagB);
        else if (m_data.function != nullptr)
            function->CopyFrom(*m_data.function, true);
        break;
    }
    inverse->m_checkName = false;
    broadcast(*m_project, kCodeCameraChanged, camera);
    return inverse;
}

DC_SetCurrentCameraCommand::DC_SetCurrentCameraCommand(CAnimationSetObj* project, std::int32_t sceneNumber,
                                                       std::int32_t previousCameraId, std::int32_t newCameraId)
    : m_project(project), m_sceneNumber(sceneNumber), m_contextSceneNumber(sceneNumber),
      m_previousCameraId(previousCameraId), m_newCameraId(newCameraId) {}

void DC_SetCurrentCameraCommand::RestoreContext() { ActivateCommandScene(m_contextSceneNumber); }

std::unique_ptr<UT_Command> DC_SetCurrentCameraCommand::Execute() {
    auto inverse =
        std::make_unique<DC_SetCurrentCameraCommand>(m_project, m_sceneNumber, m_newCameraId, m_previousCameraId);
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetScene(m_sceneNumber) : nullptr;
    if (scene == nullptr) return inverse;
    AS_CameraLevelObj* camera = scene->FindCamera(m_newCameraId);
    if (camera == nullptr) return inverse;
    scene->SetCurrentCamera(camera);
    if (m_project->GetCurrentScene() == scene) broadcast(*m_project, kCodeCurrentCamera, camera);
    return inverse;
}

UT_String DC_GetCameraChangeLabel() { return UT_GetLocalizedString("IDS_SC_CAMERA_CHANGE", "SceneCmd_Strings"); }
