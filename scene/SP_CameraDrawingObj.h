#pragma once
#include <cstdint>

class AS_CameraLevelObj;
class C3DBoundingBox;

// The scene-planning drawable of a camera level, as far as the scene model needs it: the
// space the camera frames. Made on the camera for one call.
class SP_CameraDrawingObj {
public:
    SP_CameraDrawingObj(AS_CameraLevelObj* camera, AS_CameraLevelObj* viewCamera) noexcept
        : m_camera(camera), m_viewCamera(viewCamera) {}

    // View kind 1: the camera's frame (400 either side of x, 400 over the aspect either side
    // of y) from its z back to where the field of view reaches that width, through the matrix
    // of the camera's parents at the frame. View kinds 2 and 3 empty the box; others leave it.
    void GetBounds(C3DBoundingBox& box, double frame, std::int32_t viewKind) const;

private:
    AS_CameraLevelObj* m_camera;
    [[maybe_unused]] AS_CameraLevelObj* m_viewCamera;  // drawing marks the camera the view looks through
};
