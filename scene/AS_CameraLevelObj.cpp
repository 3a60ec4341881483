#include "scene/AS_CameraLevelObj.h"

#include "scene/DD_DragDataStore.h"

#include "scene/AS_CommonCameraLevel.h"

AS_CameraLevelObj::AS_CameraLevelObj() : AS_ClonableLevel(nullptr, 0, kCamera) {}

AS_CameraLevelObj::AS_CameraLevelObj(std::int32_t id, AS_CommonCameraLevel* camera)
    : AS_ClonableLevel(camera, id, kCamera) {}

std::unique_ptr<AS_CameraLevelObj> AS_CameraLevelObj::Create(const UT_String& name, std::int32_t id,
                                                             std::int32_t /*configuration*/, double width,
                                                             double height) {
    auto camera = std::make_unique<AS_CameraLevelObj>(id, new AS_CommonCameraLevel(name, id));
    camera->SetSize(width, height);
    return camera;
}

AS_CommonCameraLevel* AS_CameraLevelObj::GetCamera() const noexcept {
    return dynamic_cast<AS_CommonCameraLevel*>(GetContent());
}

double AS_CameraLevelObj::GetWidth() const noexcept {
    return GetCamera() != nullptr ? GetCamera()->GetWidth() : AS_CommonCameraLevel::kDefaultWidth;
}

double AS_CameraLevelObj::GetHeight() const noexcept {
    return GetCamera() != nullptr ? GetCamera()->GetHeight() : AS_CommonCameraLevel::kDefaultHeight;
}

void AS_CameraLevelObj::SetSize(double width, double height) noexcept {
    if (AS_CommonCameraLevel* camera = GetCamera()) camera->SetSize(width, height);
}

std::unique_ptr<DD_DragDataStore> AS_CameraLevelObj::CreateDragData() { return nullptr; }

std::unique_ptr<CPersistentObjBase> AS_CameraLevelObj::CopyCells(const AS_CopyCellsArgs& /*args*/) { return nullptr; }
