#pragma once
#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;

// Changes the project-wide animation properties: the frame rate and the camera size, which
// every scene gives its default camera and each of its camera levels. It belongs to no scene
// and always announces its change (kind 6). Its inverse gives every camera back its own
// former size, also cameras whose size differed from the project's.
class DC_ChangeASPropertiesCommand : public UT_Command {
public:
    DC_ChangeASPropertiesCommand(CAnimationSetObj* project, std::int32_t frameRate, std::int32_t cameraWidth,
                                 std::int32_t cameraHeight);
    ~DC_ChangeASPropertiesCommand() override;

    // Never fails.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // 28, and the cameras' former sizes an inverse holds.
    [[nodiscard]] std::uint32_t GetSize() const override;

private:
    // A camera's size: the scene's default camera (level id -1) or a camera level.
    struct CameraSize {
        std::int32_t sceneNumber = -1;
        std::int32_t levelId = -1;
        double width = 0.0;
        double height = 0.0;
    };

    [[nodiscard]] std::vector<CameraSize> TakeCameraSizes() const;
    void RestoreCameraSizes() const;

    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_frameRate = 0;
    std::int32_t m_cameraWidth = 0;
    std::int32_t m_cameraHeight = 0;
    std::vector<CameraSize> m_cameraSizes;  // empty unless the command undoes a change
};
