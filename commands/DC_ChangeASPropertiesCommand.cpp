/*
 * Changes the project's frame rate and camera size and keeps what is needed to go back. Execute
 * first builds its inverse from the current values and camera sizes, then applies its own values,
 * then puts back the sizes it holds, and announces the change last. Cameras are remembered by
 * scene number and level id and looked up again on each run, so no camera pointer is kept.
 */
#include "commands/DC_ChangeASPropertiesCommand.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

namespace {

constexpr std::uint32_t kSize = 28;

// The camera of the entry, or the scene's default camera for level id -1; null when gone.
[[nodiscard]] AS_CameraLevelObj* findCamera(const CDopeSheetObj& scene, std::int32_t levelId) {
    if (levelId < 0) return scene.GetDefaultCamera();
    for (std::int32_t i = 0; i < scene.GetLevelCount(); ++i) {
        const AS_SceneLevelEntry& entry = scene.GetEntry(i);
        // The first entry with this id decides: if its level is no camera, the result is null.
        if (entry.level != nullptr && entry.level->GetId() == levelId)
            return dynamic_cast<AS_CameraLevelObj*>(entry.level.get());
    }
    return nullptr;
}

}  // namespace

DC_ChangeASPropertiesCommand::DC_ChangeASPropertiesCommand(CAnimationSetObj* project, std::int32_t frameRate,
                                                           std::int32_t cameraWidth, std::int32_t cameraHeight)
    : m_project(project), m_frameRate(frameRate), m_cameraWidth(cameraWidth), m_cameraHeight(cameraHeight) {}

DC_ChangeASPropertiesCommand::~DC_ChangeASPropertiesCommand() = default;

std::uint32_t DC_ChangeASPropertiesCommand::GetSize() const {
    return kSize + static_cast<std::uint32_t>(m_cameraSizes.size() * sizeof(CameraSize));
}

std::vector<DC_ChangeASPropertiesCommand::CameraSize> DC_ChangeASPropertiesCommand::TakeCameraSizes() const {
    std::vector<CameraSize> sizes;
    for (const CDopeSheetObj* scene : m_project->GetSceneOrder()) {
        if (const AS_CameraLevelObj* camera = scene->GetDefaultCamera())
            sizes.push_back({scene->GetNumber(), -1, camera->GetWidth(), camera->GetHeight()});
        // Entries are visited whether or not they are marked removed, so a camera level that was
        // set aside has its size recorded too.
        for (std::int32_t i = 0; i < scene->GetLevelCount(); ++i) {
            const auto* camera = dynamic_cast<const AS_CameraLevelObj*>(scene->GetEntry(i).level.get());
            if (camera != nullptr) sizes.push_back({scene->GetNumber(), camera->GetId(), camera->GetWidth(), camera->GetHeight()});
        }
    }
    return sizes;
}

void DC_ChangeASPropertiesCommand::RestoreCameraSizes() const {
    for (const CameraSize& size : m_cameraSizes) {
        const CDopeSheetObj* scene = m_project->GetScene(size.sceneNumber);
        // A scene or camera that is gone is skipped, and the others still get their sizes.
        AS_CameraLevelObj* camera = scene != nullptr ? findCamera(*scene, size.levelId) : nullptr;
        if (camera != nullptr) camera->SetSize(size.width, size.height);
    }
}

std::unique_ptr<UT_Command> DC_ChangeASPropertiesCommand::Execute() {
    if (m_project == nullptr) return nullptr;
    auto inverse = std::make_unique<DC_ChangeASPropertiesCommand>(m_project, m_project->GetFrameRate(),
                                                                  m_project->GetCameraWidth(),
                                                                  m_project->GetCameraHeight());
    // Has to come before SetAnimationProperties, which overwrites the camera sizes. With a project
    // width of 640 and one camera at 800, a change to 1280 saves both; the undo sets 640 and then
    // gives that camera its 800 back.
    inverse->m_cameraSizes = TakeCameraSizes();
    m_project->SetAnimationProperties(m_frameRate, m_cameraWidth, m_cameraHeight);
    // An undo: each camera takes the size it had, not the project's.
    RestoreCameraSizes();
    if (AS_DopeSheetNotifProxy* broadcaster = m_project->GetNotifProxy()) broadcaster->NotifyProjectPropertiesChange(nullptr);
    return inverse;
}
