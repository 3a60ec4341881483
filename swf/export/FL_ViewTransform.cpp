/*
 * Builds the chain that carries a movie point to its place in the movie: movie to drawing units,
 * the level's matrix, the view, and device back to movie. Both placement methods only prepare the
 * view matrix; Through multiplies the chain and FromProduct reduces it to 2-D. Points are row
 * vectors, so products apply from left to right and the translation sits in row 3.
 */
#include "swf/export/FL_ViewTransform.h"

#include "render/views/VL_Views.h"

#include "canvas/C3DBoundingBox.h"

namespace {

constexpr float kDrawingToDevice = 0.0004f;  // 2 / 5000: the drawing field into -1..1

VS_Matrix4 Product(const VS_Matrix4& a, const VS_Matrix4& b) {
    VS_Matrix4 out;
    out.SetProduct(a, b);
    return out;
}

}  // namespace

// The aspect is a divisor in both conversions, so anything not above 0 becomes 1.
FL_ViewTransform::FL_ViewTransform(AS_CameraLevelObj* camera, AS_CompositionOrder* order, double aspect)
    : m_camera(camera), m_order(order), m_aspect(aspect > 0.0 ? aspect : 1.0) {}

VS_Matrix4 FL_ViewTransform::MovieToDrawing(double aspect) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    // At aspect 2 the movie's corner (0, 0) moves to (-0.5, -0.25) and scales to (-2500, 1250);
    // the minus sign turns y upwards.
    m.Translate3(-0.5f, static_cast<float>(-0.5 / aspect), 0.0f);
    m.Scale(static_cast<float>(kDrawingUnitsPerMovie), static_cast<float>(-kDrawingUnitsPerMovie), 1.0f);
    return m;
}

VS_Matrix4 FL_ViewTransform::DeviceToMovie(double aspect) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    // The inverse order, scale before shift: at aspect 2 the device corner (-1, 1) becomes (-0.5,
    // -0.25) and then (0, 0).
    m.Scale(0.5f, static_cast<float>(-0.5 / aspect), 1.0f);
    m.Translate3(0.5f, static_cast<float>(0.5 / aspect), 0.0f);
    return m;
}

std::optional<flaMatrix> FL_ViewTransform::FromProduct(const VS_Matrix4& m) {
    const float w = m.At(3, 3);
    // Written as a negation so that a NaN w gives no placement either.
    if (!(w >= kMinimumW)) return std::nullopt;
    return flaMatrix(m.At(0, 0) / w, m.At(0, 1) / w, m.At(1, 0) / w, m.At(1, 1) / w, m.At(3, 0) / w, m.At(3, 1) / w);
}

std::optional<flaMatrix> FL_ViewTransform::Through(const VS_Matrix4& level, const VS_Matrix4& view) const {
    const VS_Matrix4 m = Product(Product(Product(MovieToDrawing(m_aspect), level), view), DeviceToMovie(m_aspect));
    return FromProduct(m);
}

std::optional<flaMatrix> FL_ViewTransform::CameraPlacement(const VS_Matrix4& level, double frame,
                                                           const C3DBoundingBox& sceneBounds) const {
    if (m_camera == nullptr) return std::nullopt;
    VL_CameraView view;
    view.SetCameraElement(m_camera);
    view.SetCompositionOrder(m_order);
    C3DBoundingBox depths;
    // Only the depth range goes to the camera; x and y stay 0. An empty scene box leaves this one
    // empty too.
    if (!sceneBounds.IsEmpty())
        depths.AddPoints(VS_Vec3{0.0f, 0.0f, sceneBounds.GetMin().z}, VS_Vec3{0.0f, 0.0f, sceneBounds.GetMax().z});
    view.SetSceneBounds(depths);
    view.SetAspectRatio(m_aspect);
    // The camera's frame across the movie's width, as the Camera view and the movie export
    // frame it: no shrinking for a wide movie.
    view.SetReferenceAspect(m_aspect);
    view.UpdateZoom();
    VS_Matrix4 modelView;
    view.GetModelViewMatrix(modelView, frame);
    VS_Matrix4 projection;
    view.GetProjectionMatrix(projection, frame);
    return Through(level, Product(modelView, projection));
}

std::optional<flaMatrix> FL_ViewTransform::DrawingViewPlacement(const VS_Matrix4& level,
                                                                const VL_DrawingView& view) const {
    // Worked on as a copy, so the caller's view keeps its own aspect.
    VL_DrawingView copy(view);
    copy.SetAspectRatio(m_aspect);
    // The whole field across the movie's width: no shrinking for a wide movie.
    copy.SetReferenceAspect(m_aspect);
    VS_Matrix4 viewMatrix;
    copy.GetViewMatrix(viewMatrix);
    VS_Matrix4 toDevice = VS_Matrix4::MakeIdentity();
    toDevice.Scale(kDrawingToDevice, kDrawingToDevice, 1.0f);
    return Through(level, Product(toDevice, viewMatrix));
}
