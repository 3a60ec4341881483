#pragma once
#include "drawing/render/GR_ScreenPixel.h"

#include "drawing/GR_ColorLookup.h"

#include "color/CM_PaletteList.h"
#include "geometry/GR_BoundingBox.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"
#include "platform/CM_ColorRGBA.h"
#include "platform/UT_UniqueId.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_RenderContext.h"
#include "canvas/VS_Vec3.h"

#include <array>
#include <cstdint>
#include <utility>

class GR_GraphicOpsColorTransform;
class GR_PickingColorTransform;
class GR_RendererAdaptor;
class VL_View;
class VS_Canvas;

// The rendering context handed to every renderer, drawing object, overlay and canvas tool:
// the canvas drawn on, the view, the renderer adaptor, an integer viewport, ten matrices
// (six of them products or inverses recomputed on first use after a setter marked them),
// the colour transform, the palette list that resolves colour ids, and the quality, picking
// and render-pass settings. It maps between model (a drawing), world (the scene), screen
// (canvas pixels) and the view's camera plane. Matrices follow VS_Matrix4's row-vector
// reading: a x b applies a first. A plain value that owns nothing; tools copy one and change
// the copy.
class GR_GraphicOps : public GR_ColorLookup, public VS_RenderContext {
public:
    // Dirty bits of the derived matrices.
    static constexpr std::uint8_t kDirtyViewport = 0x01;         // M0 device to screen
    static constexpr std::uint8_t kDirtyInverseViewport = 0x02;  // M1
    static constexpr std::uint8_t kDirtyInverseModel = 0x04;     // M5
    static constexpr std::uint8_t kDirtyWorldToScreen = 0x08;    // M6
    static constexpr std::uint8_t kDirtyScreenToWorld = 0x10;    // M7
    static constexpr std::uint8_t kDirtyModelToScreen = 0x20;    // M8 and the model origin on screen
    static constexpr std::uint8_t kDirtyScreenToModel = 0x40;    // M9
    static constexpr std::uint8_t kDirtyTessellation = 0x80;
    static constexpr std::uint8_t kMarkViewport = 0xfb;
    static constexpr std::uint8_t kMarkProjection = 0xf8;
    static constexpr std::uint8_t kMarkModel = 0xe4;

    // Picking modes.
    static constexpr std::int32_t kPickNone = 0;
    static constexpr std::int32_t kPickElements = 1;
    static constexpr std::int32_t kPickParts = 2;

    explicit GR_GraphicOps(GR_RendererAdaptor* adaptor = nullptr);

    void SetHighQuality(bool on) noexcept { m_highQuality = on; }
    [[nodiscard]] bool IsHighQuality() const noexcept { return m_highQuality; }
    // 1 while a drawing level's drawing is drawn, 4 while a clip mask's content is.
    void SetRenderPass(std::int32_t code) noexcept { m_renderPass = code; }
    [[nodiscard]] std::int32_t GetRenderPass() const noexcept { return m_renderPass; }
    void SetPickingMode(std::int32_t mode) noexcept { m_pickingMode = mode; }
    [[nodiscard]] std::int32_t GetPickingMode() const noexcept { return m_pickingMode; }
    [[nodiscard]] std::uint8_t GetDirtyFlags() const noexcept { return m_dirty; }
    // The three scene-render flags (index 0 to 2): one-colour drawing levels, the tree order
    // of vector drawings, and the scene renderer's own pass.
    void SetSceneRenderFlag(int index, bool on);
    [[nodiscard]] bool GetSceneRenderFlag(int index) const;

    // ---- Viewport and matrices.
    void SetViewport(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    [[nodiscard]] std::array<std::int32_t, 4> GetViewport() const noexcept { return {m_x0, m_y0, m_x1, m_y1}; }
    // Each loads camera x projection into the bound canvas as its projection.
    void SetProjectionMatrix(const VS_Matrix4& matrix);
    [[nodiscard]] const VS_Matrix4& GetProjectionMatrix() const noexcept { return m_projection; }
    void SetCameraMatrix(const VS_Matrix4& matrix);
    [[nodiscard]] const VS_Matrix4& GetCameraMatrix() const noexcept { return m_camera; }
    // Loads the model matrix into the bound canvas as its model-view.
    void SetModelMatrix(const VS_Matrix4& matrix);
    [[nodiscard]] const VS_Matrix4& GetModelMatrix() const noexcept { return m_model; }
    // model = T x model, with T the 2-D matrix as a 4x4.
    void ConcatModelTransform(const GR_Matrix2d& transform);
    [[nodiscard]] const VS_Matrix4& GetWorldToScreenMatrix() const;
    [[nodiscard]] const VS_Matrix4& GetScreenToWorldMatrix() const;
    [[nodiscard]] const VS_Matrix4& GetModelToScreenMatrix() const;
    [[nodiscard]] const VS_Matrix4& GetScreenToModelMatrix() const;
    [[nodiscard]] const VS_Matrix4& GetInverseModelMatrix() const;
    // The model origin on screen, z being its depth.
    [[nodiscard]] VS_Vec3 GetModelOriginOnScreen() const;

    // ---- Bindings.
    // Binds the canvas (also to the adaptor); a canvas that is not null receives the
    // projection and model-view. Returns the canvas bound before.
    VS_Canvas* SetCanvas(VS_Canvas* canvas);
    [[nodiscard]] VS_Canvas* GetCanvas() const noexcept override { return m_canvas; }
    // Set by the canvas's object mask: a vector drawing then draws its layers front to back.
    void SetMaskMode(bool on) override { m_maskMode = on; }
    [[nodiscard]] bool IsMaskMode() const noexcept { return m_maskMode; }
    // The stops of the colour's version this context draws: the version its palette lookup
    // gives for the colour's id, else the colour's first version. False only without a version.
    [[nodiscard]] bool GetGradient(const CM_Color& color, VS_Gradient& gradient) const override;
    void SetView(VL_View* view) noexcept { m_view = view; }
    [[nodiscard]] VL_View* GetView() const noexcept { return m_view; }
    // 1 camera, 2 side, 3 top, 4 drawing; 0 without a view.
    [[nodiscard]] std::int32_t GetViewType() const;
    [[nodiscard]] GR_RendererAdaptor* GetRendererAdaptor() const noexcept { return m_adaptor; }
    // Returns the previous list and palette context.
    std::pair<CM_PaletteList*, std::int32_t> SetPaletteList(CM_PaletteList* list, std::int32_t paletteContext);
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] std::int32_t GetPaletteContext() const noexcept { return m_paletteContext; }
    [[nodiscard]] const CM_PaletteListInterface* GetColorList() const override { return m_paletteList; }
    [[nodiscard]] std::int32_t GetColorContext() const override { return m_paletteContext; }

    // ---- Colours.
    // Returns the previous transform; null installs the process-wide identity.
    GR_GraphicOpsColorTransform* SetColorTransform(GR_GraphicOpsColorTransform* transform);
    [[nodiscard]] GR_GraphicOpsColorTransform* GetColorTransform() const noexcept { return m_colorTransform; }
    [[nodiscard]] bool IsDefaultColorTransform() const noexcept;
    [[nodiscard]] GR_PickingColorTransform* GetPickingColorTransform() const;
    // The colour object and version of an id; nothing found (null colour) without a list.
    [[nodiscard]] CM_FoundColor LookupColor(const UT_UniqueId& colorId) const;
    [[nodiscard]] CM_ColorRGBA GetDrawColor(const UT_UniqueId& colorId) const;
    // Picking mode 0: the colour, opaque, through the transform; otherwise the current
    // picking colour.
    [[nodiscard]] CM_ColorRGBA TransformRgba(CM_ColorRGBA rgba) const;

    // ---- Mappings. Points enter with z = 0; screen points taken back to the model lie at
    // the depth of the model origin, so they land on the model plane.
    [[nodiscard]] GR_Point2d WorldToScreen(GR_Point2d p) const;
    [[nodiscard]] GR_ScreenPixel WorldToScreenPixel(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d WorldVectorToScreen(GR_Point2d v) const;
    [[nodiscard]] VS_Vec3 WorldToScreen3d(const VS_Vec3& p) const;
    [[nodiscard]] GR_BoundingBox WorldBoxToScreenBox(const GR_BoundingBox& box) const;
    [[nodiscard]] GR_Point2d ScreenToWorld(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d ScreenToWorld(GR_ScreenPixel p) const;
    [[nodiscard]] GR_Point2d ScreenVectorToWorld(GR_Point2d v) const;
    [[nodiscard]] VS_Vec3 ScreenToWorld3d(const VS_Vec3& p) const;
    [[nodiscard]] GR_BoundingBox ScreenBoxToWorldBox(const GR_BoundingBox& box) const;
    [[nodiscard]] GR_Point2d ModelToScreen(GR_Point2d p) const;
    [[nodiscard]] GR_ScreenPixel ModelToScreenPixel(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d ModelVectorToScreen(GR_Point2d v) const;
    [[nodiscard]] GR_BoundingBox ModelBoxToScreenBox(const GR_BoundingBox& box) const;
    [[nodiscard]] GR_Point2d ScreenToModel(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d ScreenToModel(GR_ScreenPixel p) const;
    [[nodiscard]] GR_Point2d ScreenVectorToModel(GR_Point2d v) const;
    [[nodiscard]] GR_BoundingBox ScreenBoxToModelBox(const GR_BoundingBox& box) const;
    [[nodiscard]] GR_Point2d ModelToWorld(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d ModelVectorToWorld(GR_Point2d v) const;
    [[nodiscard]] GR_BoundingBox ModelBoxToWorldBox(const GR_BoundingBox& box) const;
    [[nodiscard]] GR_Point2d WorldToModel(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d WorldVectorToModel(GR_Point2d v) const;
    [[nodiscard]] GR_BoundingBox WorldBoxToModelBox(const GR_BoundingBox& box) const;
    // Through the inverse viewport and the inverse of the view's view matrix (none: identity).
    [[nodiscard]] GR_Point2d ScreenToCamera(GR_Point2d p) const;
    [[nodiscard]] GR_Point2d ScreenVectorToCamera(GR_Point2d v) const;
    [[nodiscard]] GR_Point2d CameraToScreen(GR_Point2d p) const;

    // model-to-screen x T x screen-to-model, as a 2-D matrix.
    [[nodiscard]] GR_Matrix2d ScreenTransformToModel(const GR_Matrix2d& transform) const;
    // model x T x inverse model.
    [[nodiscard]] VS_Matrix4 WorldTransformToModel(const VS_Matrix4& transform) const;

    // Lengths: the unit diagonal (0.70710677, 0.70710677) mapped, its length times l.
    [[nodiscard]] double WorldLengthToScreen(double l) const;
    [[nodiscard]] double ScreenLengthToWorld(double l) const;
    [[nodiscard]] double ScreenLengthToModel(double l) const;
    [[nodiscard]] double ModelLengthToScreen(double l) const;

    // 1.25 times the screen length of a model unit diagonal, at most 4.
    [[nodiscard]] double GetTessellationScale() const;

private:
    void RefreshViewport() const;
    void RefreshInverseViewport() const;
    void RefreshInverseModel() const;
    void RefreshWorldToScreen() const;
    void RefreshScreenToWorld() const;
    void RefreshModelToScreen() const;
    void RefreshScreenToModel() const;
    void PushProjection() const;
    void PushModelView() const;
    [[nodiscard]] VS_Matrix4 GetViewMatrixOrIdentity() const;

    bool m_highQuality = true;
    std::int32_t m_renderPass = 0;
    std::int32_t m_pickingMode = kPickNone;
    mutable std::uint8_t m_dirty = 0xff;
    std::int32_t m_x0 = -100;
    std::int32_t m_y0 = -100;
    std::int32_t m_x1 = 100;
    std::int32_t m_y1 = 100;
    mutable VS_Matrix4 m_viewport = VS_Matrix4::MakeIdentity();         // M0
    mutable VS_Matrix4 m_inverseViewport = VS_Matrix4::MakeIdentity();  // M1
    VS_Matrix4 m_projection = VS_Matrix4::MakeIdentity();               // M2
    VS_Matrix4 m_camera = VS_Matrix4::MakeIdentity();                   // M3
    VS_Matrix4 m_model = VS_Matrix4::MakeIdentity();                    // M4
    mutable VS_Matrix4 m_inverseModel = VS_Matrix4::MakeIdentity();     // M5
    mutable VS_Matrix4 m_worldToScreen = VS_Matrix4::MakeIdentity();    // M6
    mutable VS_Matrix4 m_screenToWorld = VS_Matrix4::MakeIdentity();    // M7
    mutable VS_Matrix4 m_modelToScreen = VS_Matrix4::MakeIdentity();    // M8
    mutable VS_Matrix4 m_screenToModel = VS_Matrix4::MakeIdentity();    // M9
    VL_View* m_view = nullptr;
    VS_Canvas* m_canvas = nullptr;
    bool m_maskMode = false;
    GR_GraphicOpsColorTransform* m_colorTransform = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    std::int32_t m_paletteContext = -1;
    GR_RendererAdaptor* m_adaptor = nullptr;
    mutable double m_tessellationScale = 0.0;
    mutable VS_Vec3 m_modelOrigin;
    std::array<bool, 3> m_sceneRenderFlags{};
};
