#pragma once
#include "swf/flaMatrix.h"

#include "canvas/VS_Matrix4.h"

#include <optional>

class AS_CameraLevelObj;
class AS_CompositionOrder;
class C3DBoundingBox;
class VL_DrawingView;

// Turns a level's 4x4 matrix at a frame into the 2-D matrix of its placement in the movie,
// through the scene's camera or through a plain drawing view. Placements are in movie-normalised
// coordinates: x from 0 to 1 across the movie, y from 0 to 1 / aspect downwards; drawing units
// relate to them by x_d = 5000 (x - 0.5), y_d = -5000 (y - 0.5 / aspect). Made by the movie
// builder at the start of every frame range; the camera and order are not owned.
class FL_ViewTransform {
public:
    static constexpr double kDrawingUnitsPerMovie = 5000.0;
    // Below this w the level is at or behind the camera: no placement.
    static constexpr float kMinimumW = 0.05f;

    FL_ViewTransform(AS_CameraLevelObj* camera, AS_CompositionOrder* order, double aspect);

    // Through the camera at the frame; sceneBounds: the composed frame's box, which sets the
    // camera's near and far planes. None without a camera or when the level is not shown.
    [[nodiscard]] std::optional<flaMatrix> CameraPlacement(const VS_Matrix4& level, double frame,
                                                           const C3DBoundingBox& sceneBounds) const;
    // Through a copy of the drawing view set to the movie's aspect.
    [[nodiscard]] std::optional<flaMatrix> DrawingViewPlacement(const VS_Matrix4& level,
                                                                const VL_DrawingView& view) const;

    // Movie-normalised coordinates into drawing units.
    [[nodiscard]] static VS_Matrix4 MovieToDrawing(double aspect);
    // Normalised device coordinates (-1..1, y up) into movie-normalised coordinates.
    [[nodiscard]] static VS_Matrix4 DeviceToMovie(double aspect);
    // The placement of a product matrix: none when w = m33 is below kMinimumW, otherwise
    // (m00, m01, m10, m11, m30, m31) / w.
    [[nodiscard]] static std::optional<flaMatrix> FromProduct(const VS_Matrix4& m);

    [[nodiscard]] AS_CameraLevelObj* GetCamera() const noexcept { return m_camera; }
    [[nodiscard]] double GetAspect() const noexcept { return m_aspect; }

private:
    [[nodiscard]] std::optional<flaMatrix> Through(const VS_Matrix4& level, const VS_Matrix4& view) const;

    AS_CameraLevelObj* m_camera = nullptr;   // not owned
    AS_CompositionOrder* m_order = nullptr;  // not owned
    double m_aspect = 1.0;
};
