/*
 * Gives the frame compositor the camera's extent: for view kind 1, two opposite corners in the
 * camera's own space, then the parents' matrix.
 */
#include "scene/SP_CameraDrawingObj.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"

#include "canvas/C3DBoundingBox.h"

#include <cmath>
#include <numbers>

void SP_CameraDrawingObj::GetBounds(C3DBoundingBox& box, double frame, std::int32_t viewKind) const {
    if (viewKind == 2 || viewKind == 3) {
        box.Reset();
        return;
    }
    if (viewKind != 1 || m_camera == nullptr) return;
    const double x = m_camera->GetEastWest();
    const double y = m_camera->GetNorthSouth();
    const double z = m_camera->GetFrontBack();
    const double aspect = m_camera->GetWidth() / m_camera->GetHeight();
    // Halves the angle and turns it into radians in one step. At 90 degrees the tangent is 1, so
    // the far corner below lies at z - 400; a narrower field puts it further back.
    const double halfAngle = m_camera->GetFieldOfView(frame) * std::numbers::pi / 360.0;
    box.AddPoint(VS_Vec3{static_cast<float>(x + 400.0), static_cast<float>(y + 400.0 / aspect), static_cast<float>(z)});
    box.AddPoint(VS_Vec3{static_cast<float>(x - 400.0), static_cast<float>(y - 400.0 / aspect),
                         static_cast<float>(z - 400.0 / std::tan(halfAngle))});
    VS_Matrix4 parents;
    AS_ComputeLevelMatrix(nullptr, static_cast<std::int32_t>(frame), m_camera->GetId(), kLevelMatrixPlacement, parents,
                          -1);
    box.Transform(parents);
}
