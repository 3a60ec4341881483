#pragma once
#include "canvas/VL_View.h"

#include <cstdint>

// The drawing view's projection: one drawing of the given field size, centred, in a
// square of normalised device units; the model-view is the identity.
class VL_DrawingView : public VL_View {
public:
    VL_DrawingView();
    VL_DrawingView(const VL_DrawingView& other) = default;

    [[nodiscard]] std::int32_t GetViewType() const override { return kDrawingView; }
    // The preference "drawingViewBGColor" of "UIColors".
    [[nodiscard]] std::uint32_t GetBackgroundColor() const override;
    void GetProjectionMatrix(VS_Matrix4& out, double frame) override;
    void GetModelViewMatrix(VS_Matrix4& out, double frame) override;
    void GetViewMatrix(VS_Matrix4& out) const override { GetRotatedViewMatrix(out); }

    void SetFieldSize(std::int32_t size) noexcept { m_fieldSize = size; }
    [[nodiscard]] std::int32_t GetFieldSize() const noexcept { return m_fieldSize; }
    void SetDrawingOffset(double x, double y) noexcept {
        m_offsetX = x;
        m_offsetY = y;
    }

private:
    std::int32_t m_fieldSize = 0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
};

// The camera view: the scene through its current camera level, in perspective.
class VL_CameraView : public VL_View {
public:
    VL_CameraView() = default;
    // Writes the base factor into both state records.
    explicit VL_CameraView(double baseFactor);
    VL_CameraView(const VL_CameraView& other) = default;

    [[nodiscard]] std::int32_t GetViewType() const override { return kCameraView; }
    [[nodiscard]] std::uint32_t GetBackgroundColor() const override;
    // A frustum round the scene bounds as the camera sees them, opened by the camera's angle
    // clamped to the view's angle range, then the view matrix. Identity without a camera.
    void GetProjectionMatrix(VS_Matrix4& out, double frame) override;
    // A look down -z from the camera's position, after the camera's parents in a
    // scene-planning composition order. Identity without a camera.
    void GetModelViewMatrix(VS_Matrix4& out, double frame) override;
    void GetViewMatrix(VS_Matrix4& out) const override { GetRotatedViewMatrix(out); }
};

// The scene-planning side view: orthographic, looking along -x.
class VL_SideView : public VL_View {
public:
    static constexpr double kHalfExtent = 5000.0;

    VL_SideView() = default;
    VL_SideView(const VL_SideView& other) = default;

    [[nodiscard]] std::int32_t GetViewType() const override { return kSideView; }
    [[nodiscard]] std::uint32_t GetBackgroundColor() const override;
    void GetProjectionMatrix(VS_Matrix4& out, double frame) override;
    void GetModelViewMatrix(VS_Matrix4& out, double frame) override;
    void GetViewMatrix(VS_Matrix4& out) const override { GetPlainViewMatrix(out); }
    // The far plane of the projection: twice the scene's depth along x plus 1001, at least 2002.
    [[nodiscard]] double GetFarPlane() const;
};

// The scene-planning top view: orthographic, looking down -y.
class VL_TopView : public VL_View {
public:
    static constexpr double kHalfExtent = 5000.0;

    VL_TopView() = default;
    VL_TopView(const VL_TopView& other) = default;

    [[nodiscard]] std::int32_t GetViewType() const override { return kTopView; }
    [[nodiscard]] std::uint32_t GetBackgroundColor() const override;
    void GetProjectionMatrix(VS_Matrix4& out, double frame) override;
    void GetModelViewMatrix(VS_Matrix4& out, double frame) override;
    void GetViewMatrix(VS_Matrix4& out) const override { GetPlainViewMatrix(out); }
    [[nodiscard]] double GetFarPlane() const;
};

// Near and far planes and the half width at the near plane of the camera view's frustum.
struct VL_CameraFrustum {
    double nearZ = 1.0;
    double farZ = 4500.0;
    double halfWidth = 0.0;
};
// The camera view's frustum for a model-view, the scene bounds and a camera angle (degrees,
// clamped to [minAngle, maxAngle]).
[[nodiscard]] VL_CameraFrustum VL_ComputeCameraFrustum(const VS_Matrix4& modelView, const C3DBoundingBox& bounds,
                                                       double angle, double minAngle, double maxAngle);
