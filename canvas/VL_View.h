#pragma once
#include "canvas/C3DBoundingBox.h"
#include "canvas/VS_Matrix4.h"

#include <cstdint>

class AS_CameraLevelObj;
class AS_CompositionOrder;
class GR_GraphicOps;

// A view projection: turns the user's way of looking at a canvas (pan, zoom step, rotation,
// window aspect) and, for the scene views, the scene's extent and the current camera into the
// projection and model-view matrices a canvas draws with. The view matrix acts in normalised
// device coordinates after the projection. Zoom changes only mark the view dirty; the next
// UpdateZoom clamps the step and recomputes the factor.
//
// The operations that take a rendering context (SetupRenderContext, ZoomToRect, ZoomAtPoint)
// are built with the views (render/views), which sit above the rendering context.
class VL_View {
public:
    static constexpr std::int32_t kCameraView = 1;
    static constexpr std::int32_t kSideView = 2;
    static constexpr std::int32_t kTopView = 3;
    static constexpr std::int32_t kDrawingView = 4;

    // One way of looking; a view keeps the current one and a second one SwapState exchanges.
    struct State {
        double panX = 0.0;
        double panY = 0.0;
        double minAngle = 1.0;
        double maxAngle = 150.0;
        double resetAngle = 30.0;
        std::int32_t minZoomStep = -14;
        std::int32_t maxZoomStep = 14;
        std::int32_t zoomStep = 0;
        double baseFactor = 0.99;
        double rotation = 0.0;  // degrees
    };

    VL_View() = default;
    VL_View(const VL_View& other) = default;
    VL_View& operator=(const VL_View&) = delete;
    virtual ~VL_View() = default;

    [[nodiscard]] virtual std::int32_t GetViewType() const = 0;
    // Red in the lowest byte. The base gives white; the views give their own.
    [[nodiscard]] virtual std::uint32_t GetBackgroundColor() const { return 0xffffffffU; }
    // The base gives the identity for both; the views give their own.
    virtual void GetProjectionMatrix(VS_Matrix4& out, double /*frame*/) { out.SetIdentity(); }
    virtual void GetModelViewMatrix(VS_Matrix4& out, double /*frame*/) { out.SetIdentity(); }
    virtual void GetViewMatrix(VS_Matrix4& out) const = 0;
    virtual void ZoomOut();
    virtual void ZoomIn();

    // ---- Zoom.
    void UpdateZoom();
    [[nodiscard]] double GetZoomFactor();
    void ZoomBy(double factor);
    // The rectangle (screen pixels x1, y1, x2, y2) comes to fill the context's viewport; a
    // rectangle of zero width or height changes nothing.
    void ZoomToRect(GR_GraphicOps& context, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Zooms one step keeping the screen point over the same place.
    void ZoomAtPoint(GR_GraphicOps& context, double x, double y, bool in, double frame);
    void ZoomInAt(GR_GraphicOps& context, double x, double y, double frame) { ZoomAtPoint(context, x, y, true, frame); }
    void ZoomOutAt(GR_GraphicOps& context, double x, double y, double frame) { ZoomAtPoint(context, x, y, false, frame); }
    void ResetZoom();
    void Reset();

    // ---- Pan, rotation, state.
    void Pan(double dx, double dy);
    void SetPan(double x, double y) noexcept;
    void GetPan(double& x, double& y) const noexcept;
    void ClearPan() noexcept { SetPan(0.0, 0.0); }
    void SetRotation(double degrees) noexcept { m_state.rotation = degrees; }
    [[nodiscard]] double GetRotation() const noexcept { return m_state.rotation; }
    void SwapState() noexcept;
    [[nodiscard]] State& GetState() noexcept { return m_state; }
    [[nodiscard]] const State& GetState() const noexcept { return m_state; }
    [[nodiscard]] State& GetSecondState() noexcept { return m_second; }
    [[nodiscard]] bool IsDirty() const noexcept { return m_dirty; }
    void MarkDirty() noexcept { m_dirty = true; }

    // ---- What the owner keeps up to date.
    void SetAspectRatio(double aspect) noexcept { m_aspect = aspect; }
    [[nodiscard]] double GetAspectRatio() const noexcept { return m_aspect; }
    void SetReferenceAspect(double aspect) noexcept { m_referenceAspect = aspect; }
    [[nodiscard]] double GetReferenceAspect() const noexcept { return m_referenceAspect; }
    void SetCameraElement(AS_CameraLevelObj* camera) noexcept { m_camera = camera; }
    [[nodiscard]] AS_CameraLevelObj* GetCameraElement() const noexcept { return m_camera; }
    void SetCompositionOrder(AS_CompositionOrder* order) noexcept { m_order = order; }
    [[nodiscard]] AS_CompositionOrder* GetCompositionOrder() const noexcept { return m_order; }
    void SetSceneBounds(const C3DBoundingBox& bounds) noexcept { m_bounds = bounds; }
    [[nodiscard]] const C3DBoundingBox& GetSceneBounds() const noexcept { return m_bounds; }

    // Updates the zoom, makes the context's view this one and loads the projection and the
    // model-view at the frame into it.
    void SetupRenderContext(GR_GraphicOps& context, double frame);

protected:
    // The drawing and camera views' view matrix: pan, zoom, rotation, aspect, reference aspect.
    void GetRotatedViewMatrix(VS_Matrix4& out) const;
    // The top and side views' one: pan, then zoom.
    void GetPlainViewMatrix(VS_Matrix4& out) const;
    [[nodiscard]] double GetCachedZoomFactor() const noexcept { return m_zoomFactor; }

private:
    C3DBoundingBox m_bounds;
    AS_CameraLevelObj* m_camera = nullptr;
    AS_CompositionOrder* m_order = nullptr;
    double m_aspect = 1.0;
    double m_referenceAspect = 1.0;
    bool m_dirty = true;
    double m_zoomFactor = 1.0;
    State m_state;
    State m_second;
};
