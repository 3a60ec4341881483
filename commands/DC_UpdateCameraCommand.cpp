/*
 * Changes one property of a camera level, or the current camera of a scene, and hands back a
 * command that reverses it. DC_UpdateCameraCommand is driven by its kind: Execute uses it once to
 * record the old values and again to apply the new ones, so a new kind needs a case in both
 * switches as well as in InverseKind and LabelKey. Cameras are found by scene number and level id
 * on each execution, not held by pointer. A field-of-view function travels as a raw pointer inside
 * the change data and belongs to the command that holds it.
 */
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

using K = DC_CameraChange;

constexpr std::int32_t kCodeCameraChanged = 30;
constexpr std::int32_t kCodeCurrentCamera = 35;

void broadcastCameraChange(CAnimationSetObj& project, std::int32_t code, AS_DopeSheetLevelObj* level) {
    DC_BroadcastTransformChange(&project, code, level);
}

// Brings a length into the 16-bit range the function's Resize is given: 40000 becomes 32767 and -5
// becomes 0, where a bare cast could turn a large length negative.
std::int16_t functionLength(std::int32_t length) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(length, 0, std::numeric_limits<std::int16_t>::max()));
}

// The caller takes ownership of the clone. In this code it goes into the change data of an
// inverse, whose destructor deletes it.
CFunctionBase* releasedCloneOf(const CFunctionBase* function) {
    return function != nullptr ? function->Clone(true).release() : nullptr;
}

}  // namespace

// Takes ownership of data.function whatever the kind. For a rename it is deleted at once and
// m_data keeps its defaults; otherwise the destructor deletes it.
DC_UpdateCameraCommand::DC_UpdateCameraCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                               CameraUpdateData data, UT_String name, std::int32_t sceneNumber)
    : m_kind(kind), m_project(project), m_levelId(levelId), m_sceneNumber(sceneNumber) {
    if (kind == ToInt(K::kName)) {
        m_name = std::move(name);
        delete data.function;  // a rename carries no function
    } else {
        m_data = data;
    }
}

DC_UpdateCameraCommand::~DC_UpdateCameraCommand() { delete m_data.function; }

void DC_UpdateCameraCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

// Most kinds reverse themselves, since writing the old value is the same operation as writing the
// new one. The duration kinds come in pairs because going forward resizes the field-of-view
// function, while going back copies the saved one. An out-of-range kind gives -1, which Execute
// refuses.
std::int32_t DC_UpdateCameraCommand::InverseKind(std::int32_t kind) noexcept {
    switch (static_cast<K>(kind)) {
    case K::kDuration: return ToInt(K::kUndoDuration);
    case K::kUndoDuration: return ToInt(K::kDuration);
    case K::kStartAndDuration: return ToInt(K::kUndoStartAndDuration);
    case K::kUndoStartAndDuration: return ToInt(K::kStartAndDuration);
    default: return kind >= 0 && kind < kKindCount ? kind : -1;
    }
}

// Never returns null: a kind without a label of its own, such as kStartFrame, gives an empty key,
// which GetLabel turns into an empty string without a lookup.
const char* DC_UpdateCameraCommand::LabelKey(std::int32_t kind) noexcept {
    switch (static_cast<K>(kind)) {
    case K::kPosition: return "IDS_SC_MOVE_CAMERA";
    case K::kName: return "IDS_SC_RENAME_CAMERA";
    case K::kHeight: case K::kWidth: return "IDS_SC_RESIZE_CAMERA";
    case K::kFieldOfView: return "IDS_SC_ZOOM_CAMERA";
    case K::kDuration:
    case K::kUndoDuration:
    case K::kStartAndDuration:
    case K::kUndoStartAndDuration: return "IDS_SC_CHANGE_DURATION";
    default: return "";
    }
}

UT_String DC_UpdateCameraCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    if (key[0] == '\0') return {};
    return UT_GetLocalizedString(key, "SceneCmd_Strings");
}

// Compares with every level in the scene's composition order, not only with cameras, and ignores
// case. The level being renamed is skipped, so changing its own name from "Camera" to "camera" is
// no clash. A missing scene or order counts as no clash.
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
    // Set ahead of the checks, so an execution that is refused counts as executed too.
    m_executed = true;
    if (m_kind < 0 || m_kind >= kKindCount || m_project == nullptr) return nullptr;
    const auto change = static_cast<K>(m_kind);
    // The duration changes that resize the field-of-view function (their inverses copy it back).
    const bool resizes = change == K::kDuration || change == K::kStartAndDuration;
    if (change == K::kName && m_checkName && IsNameInUse(m_project, m_sceneNumber, m_levelId, m_name)) return nullptr;
    CDopeSheetObj* scene = m_project->GetScene(m_sceneNumber);
    AS_CameraLevelObj* camera = scene != nullptr ? scene->FindCamera(m_levelId) : nullptr;
    if (camera == nullptr) return nullptr;

    // Collects the values the camera has now, before anything is written to it; they become the
    // data of the inverse.
    CameraUpdateData r;
    UT_String oldName;
    switch (change) {
    case K::kPosition:
        r.eastWest = camera->GetEastWest();
        r.northSouth = camera->GetNorthSouth();
        r.frontBack = camera->GetFrontBack();
        break;
    case K::kName: oldName = camera->GetName(); break;
    case K::kHeight: r.value = camera->GetHeight(); break;
    case K::kWidth: r.value = camera->GetWidth(); break;
    case K::kFieldOfView:
        r.value = camera->GetStaticFieldOfView();
        r.staticFieldOfView = camera->IsFieldOfViewStatic();
        r.function = releasedCloneOf(camera->GetFieldOfViewFunction());
        break;
    // The start frame travels in the duration field for this kind, and the applying switch below
    // reads it from there.
    case K::kStartFrame: r.duration = camera->GetStartFrame(); break;
    default:
        // The duration the camera has, also with a static field of view (which shows none).
        r.duration = camera->GetLength();
        r.start = camera->GetStartFrame();
        r.stretch = m_data.stretch;
        r.atStart = m_data.atStart;
        // Only a resizing change needs the old function saved. The inverse of an undo kind resizes
        // again from the stretch and atStart values passed along above.
        if (resizes) r.function = releasedCloneOf(camera->GetFieldOfViewFunction());
        break;
    }
    // The inverse now owns the function in r, so r must not delete it or pass it on again.
    auto inverse = std::make_unique<DC_UpdateCameraCommand>(m_project, m_levelId, InverseKind(m_kind), r,
                                                            std::move(oldName), m_sceneNumber);

    CFunctionBase* function = camera->GetFieldOfViewFunction();
    switch (change) {
    case K::kPosition: camera->SetOffsets(m_data.eastWest, m_data.northSouth, m_data.frontBack); break;
    case K::kName: camera->SetName(m_name); break;
    // SetSize takes both dimensions, so the one that is not changing is passed back as it is.
    case K::kHeight: camera->SetSize(camera->GetWidth(), m_data.value); break;
    case K::kWidth: camera->SetSize(m_data.value, camera->GetHeight()); break;
    case K::kFieldOfView:
        camera->SetStaticFieldOfView(
            std::clamp(m_data.value, AS_CameraLevelObj::kMinFieldOfView, AS_CameraLevelObj::kMaxFieldOfView));
        camera->SetFieldOfViewStatic(m_data.staticFieldOfView);
        // The contents are copied into the camera's own function, and this command keeps its copy.
        // If either side is missing, the camera's function stays as it was.
        if (function != nullptr && m_data.function != nullptr) function->CopyFrom(*m_data.function, true);
        break;
    case K::kStartFrame: camera->SetStartFrame(m_data.duration); break;
    default:
        if (change == K::kStartAndDuration || change == K::kUndoStartAndDuration)
            camera->SetStartFrame(m_data.start);
        camera->SetLength(m_data.duration);
        if (function == nullptr) break;
        // Going from length 24 to 30 with kDuration resizes the function to 30, and the inverse
        // holds kUndoDuration, 24 and a clone of the old function. Executing that sets the length
        // to 24 and copies the clone back instead of resizing, so the function returns as it was
        // before the change.
        if (resizes)
            function->Resize(functionLength(m_data.duration), false, m_data.stretch, m_data.atStart);
        else if (m_data.function != nullptr)
            function->CopyFrom(*m_data.function, true);
        break;
    }
    // Taking back a rename must not be refused because another level has picked up the old name in
    // the meantime.
    inverse->m_checkName = false;
    broadcastCameraChange(*m_project, kCodeCameraChanged, camera);
    return inverse;
}

DC_SetCurrentCameraCommand::DC_SetCurrentCameraCommand(CAnimationSetObj* project, std::int32_t sceneNumber,
                                                       std::int32_t previousCameraId, std::int32_t newCameraId)
    : m_project(project), m_sceneNumber(sceneNumber), m_contextSceneNumber(sceneNumber),
      m_previousCameraId(previousCameraId), m_newCameraId(newCameraId) {}

void DC_SetCurrentCameraCommand::RestoreContext() { ActivateCommandScene(m_contextSceneNumber); }

// The inverse is the same command with the two ids swapped: previous 3 and new 5 become previous 5
// and new 3. It is returned even when the scene or camera is not found and nothing changed, unlike
// in DC_UpdateCameraCommand, where a missing camera gives null.
std::unique_ptr<UT_Command> DC_SetCurrentCameraCommand::Execute() {
    auto inverse =
        std::make_unique<DC_SetCurrentCameraCommand>(m_project, m_sceneNumber, m_newCameraId, m_previousCameraId);
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetScene(m_sceneNumber) : nullptr;
    if (scene == nullptr) return inverse;
    AS_CameraLevelObj* camera = scene->FindCamera(m_newCameraId);
    if (camera == nullptr) return inverse;
    scene->SetCurrentCamera(camera);
    // The scene's current camera is set in any case, but the change is broadcast only when that
    // scene is the project's current one.
    if (m_project->GetCurrentScene() == scene) broadcastCameraChange(*m_project, kCodeCurrentCamera, camera);
    return inverse;
}

UT_String DC_GetCameraChangeLabel() { return UT_GetLocalizedString("IDS_SC_CAMERA_CHANGE", "SceneCmd_Strings"); }
