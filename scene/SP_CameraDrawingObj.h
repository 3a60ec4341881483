#pragma once
#include "scene/SP_DrawingObj.h"

#include <cstdint>

class AS_CameraLevelObj;
class C3DBoundingBox;
class GR_GraphicOps;

// The scene-planning drawable of a camera level: the camera as the camera, side and top views
// show it, with the field-of-view handle of the view camera. The scene model uses only the
// bounds (for the frame compositor); drawing and the handle mapping belong to the scene
// planning, which defines them (sceneplanning/SP_CameraDrawing.cpp) with the views' pickables.
//
// Geometry, with f the field of view at the frame and t = tan(f / 2): the field rectangle
// has the half width W = 4000 t and the half height W / aspect at depth z - 4000 + 1; the
// body frame the half width 400 and the half height 400 / aspect at depth z - 400 / t.
class SP_CameraDrawingObj : public SP_DrawingObj {
public:
    // The field-of-view handle's pickable id.
    static constexpr std::int32_t kFovHandleId = 0;

    SP_CameraDrawingObj(AS_CameraLevelObj* camera, AS_CameraLevelObj* viewCamera) noexcept
        : m_camera(camera), m_viewCamera(viewCamera) {}

    // View kind 1: the camera's frame (400 either side of x, 400 over the aspect either side
    // of y) from its z back to where the field of view reaches that width, through the matrix
    // of the camera's parents at the frame. View kinds 2 and 3 empty the box; others leave it.
    void GetBounds(C3DBoundingBox& box, double frame, std::int32_t viewKind) const;

    // Draws the camera for the context's view type (1 camera, 2 side, 3 top; others nothing):
    // grey as the scene's default camera, else red when selected, else dark red.
    void Draw(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera, bool isDefaultCamera,
              bool fillFace);

    // The handle's offset from the camera's x for a field of view in degrees: 10 degrees at
    // the left end, 150 at the right end of 90 % of the field rectangle's width.
    [[nodiscard]] static double GetFovHandleOffset(double fovDegrees);
    // The inverse for a pointer's screen x, clamped to 10..150. A field seen edge-on gives no
    // width to divide by: the field of view then stays as it is.
    [[nodiscard]] double GetFovFromPointer(const GR_GraphicOps& context, double frame, double pointerX) const;

private:
    AS_CameraLevelObj* m_camera;
    AS_CameraLevelObj* m_viewCamera;

    void DrawInCameraView(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera, bool fillFace);
    void DrawBody(GR_GraphicOps& context, double frame, bool selected, bool fillFace) const;
    void DrawField(GR_GraphicOps& context, double frame, bool selected, bool isViewCamera, bool fillFace);
    void DrawFovHandle(GR_GraphicOps& context, double frame);
    void DrawInSideOrTopView(GR_GraphicOps& context, double frame, bool sideView) const;
};
