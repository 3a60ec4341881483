/*
 * Converts points, vectors, boxes and lengths between model, world, screen and camera space, and
 * resolves drawing colours, for one rendering context. Setters store the viewport, projection,
 * camera and model and mark the matrices derived from them in m_dirty; the getters rebuild a
 * marked matrix on demand through the Refresh methods, which first refresh what they build on.
 * Projection, camera and model are also pushed to the bound canvas at once. Colours go from the
 * palette list through the colour transform in force. Drawings reach a context through a bridge
 * that the constructor installs.
 */
#include "drawing/render/GR_GraphicOps.h"

#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "drawing/GR_DrawingRenderBridge.h"

#include "color/CM_Color.h"
#include "platform/UT_Assert.h"
#include "canvas/VL_View.h"
#include "canvas/VS_Canvas.h"

#include <cmath>

namespace {

// The unit diagonal whose mapped length measures a length scale, in single precision for
// the length conversions and in double for the tessellation scale.
constexpr float kDiagonalFloat = 0.70710677f;
constexpr double kDiagonalDouble = 0.7071067811865475;
// The tessellation scale is a model unit's screen size times this, at most kMaxTessellation.
constexpr double kTessellationFactor = 1.25;
constexpr double kMaxTessellation = 4.0;

struct Mapped {
    double x, y, z;
};

// The point through m in double precision, with the divide by w.
Mapped mapPoint(const VS_Matrix4& m, double x, double y, double z) {
    // Points are row vectors: the translation sits in elements 12 to 14 and the fourth column
    // gives w. For an affine matrix w is 1, so the divide matters just for a perspective.
    const float* v = m.Data();
    const double w = v[3] * x + v[7] * y + v[11] * z + v[15];
    return {(v[0] * x + v[4] * y + v[8] * z + v[12]) / w, (v[1] * x + v[5] * y + v[9] * z + v[13]) / w,
            (v[2] * x + v[6] * y + v[10] * z + v[14]) / w};
}

GR_Point2d point(const VS_Matrix4& m, GR_Point2d p, double z = 0.0) {
    const Mapped r = mapPoint(m, p.x, p.y, z);
    return {r.x, r.y};
}

GR_Point2d vector(const VS_Matrix4& m, GR_Point2d v, double z = 0.0) {
    // The difference of two mapped points cancels the translation: under a scale by 2 and a shift
    // by 10, the vector (3, 0) gives 16 - 10 = 6 in x.
    const Mapped r = mapPoint(m, v.x, v.y, z);
    const Mapped o = mapPoint(m, 0.0, 0.0, z);
    return {r.x - o.x, r.y - o.y};
}

VS_Vec3 point3(const VS_Matrix4& m, const VS_Vec3& p) {
    const Mapped r = mapPoint(m, p.x, p.y, p.z);
    return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
}

template <typename Map>
GR_BoundingBox box(const GR_BoundingBox& in, Map map) {
    GR_BoundingBox out;
    if (in.IsEmpty()) return out;
    out.AddPoint(map(GR_Point2d(in.GetXMin(), in.GetYMin())));
    out.AddPoint(map(GR_Point2d(in.GetXMax(), in.GetYMax())));
    // All four corners count, because a rotation can turn the box: at 45 degrees the corners (0,
    // 0) and (1, 1) of a unit box land on one vertical line, and the other two give the width.
    out.AddPoint(map(GR_Point2d(in.GetXMin(), in.GetYMax())));
    out.AddPoint(map(GR_Point2d(in.GetXMax(), in.GetYMin())));
    return out;
}

GR_ScreenPixel roundPixel(GR_Point2d p) {
    // Floor after adding a half rounds the same way on both sides of zero: 2.5 becomes 3 and -2.5
    // becomes -2, where a cast alone would cut towards zero.
    return {static_cast<std::int32_t>(std::floor(p.x + 0.5)), static_cast<std::int32_t>(std::floor(p.y + 0.5))};
}

// Scales l by what a unit diagonal becomes, which averages uneven axes: with scales 3 and 1 the
// diagonal maps to about (2.12, 0.71), length 2.24, so a length of 10 gives about 22.4.
double diagonalLength(const VS_Matrix4& m, double l) {
    const GR_Point2d v = vector(m, GR_Point2d(kDiagonalFloat, kDiagonalFloat));
    return std::hypot(v.x, v.y) * l;
}

VS_Matrix4 inverseOf(const VS_Matrix4& m) {
    VS_Matrix4 inverse = VS_Matrix4::MakeIdentity();
    const bool inverted = inverse.Invert(m);
    UT_ASSERT(inverted);
    static_cast<void>(inverted);
    return inverse;
}

VS_Matrix4 fromMatrix2d(const GR_Matrix2d& t) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.Set(0, 0, static_cast<float>(t.GetA()));
    m.Set(0, 1, static_cast<float>(t.GetB()));
    m.Set(1, 0, static_cast<float>(t.GetC()));
    m.Set(1, 1, static_cast<float>(t.GetD()));
    m.Set(3, 0, static_cast<float>(t.GetTx()));
    m.Set(3, 1, static_cast<float>(t.GetTy()));
    return m;
}

// The left factor acts first on a point, so a chain reads from left to right in the order of the
// spaces it crosses.
VS_Matrix4 product(const VS_Matrix4& a, const VS_Matrix4& b) {
    VS_Matrix4 m;
    m.SetProduct(a, b);
    return m;
}

}  // namespace

namespace {

// What drawings call through their render operations: this context's adaptor and mappings.
class GraphicOpsDrawingBridge final : public GR_DrawingRenderBridge {
public:
    void RenderLayer(GR_GraphicOps& context, GR_Layer* layer) const override {
        if (GR_RendererAdaptor* adaptor = context.GetRendererAdaptor()) adaptor->RenderLayer(context, layer);
    }
    void RenderTextLayer(GR_GraphicOps& context, GR_TextLayer* layer) const override {
        if (GR_RendererAdaptor* adaptor = context.GetRendererAdaptor()) adaptor->RenderTextLayer(context, layer);
    }
    void RenderBitmap(GR_GraphicOps& context, BM_KwyBitmap* bitmap) const override {
        if (GR_RendererAdaptor* adaptor = context.GetRendererAdaptor()) adaptor->RenderBitmap(context, bitmap);
    }
    void RenderBitmapFrame(GR_GraphicOps& context, BM_KwyBitmap* bitmap, CM_ColorRGBA rgba) const override {
        if (GR_RendererAdaptor* adaptor = context.GetRendererAdaptor())
            adaptor->RenderBitmapFrame(context, bitmap, rgba);
    }
    [[nodiscard]] bool GetSceneRenderFlag(const GR_GraphicOps& context, int index) const override {
        return context.GetSceneRenderFlag(index);
    }
    [[nodiscard]] GR_BoundingBox WorldBoxToScreenBox(const GR_GraphicOps& context,
                                                     const GR_BoundingBox& box) const override {
        return context.WorldBoxToScreenBox(box);
    }
    [[nodiscard]] const GR_ColorLookup* GetColorLookup(const GR_GraphicOps& context) const override {
        // The context itself serves as the lookup, so the pointer is valid just as long as the
        // context.
        return &context;
    }
};

void installDrawingBridge() {
    // Function-local statics install the bridge once, on the first call, and keep it alive to the
    // end of the program, as the installed pointer needs.
    static const GraphicOpsDrawingBridge bridge;
    static const bool installed = (GR_DrawingRenderBridge::Install(&bridge), true);
    (void)installed;
}

}  // namespace

GR_GraphicOps::GR_GraphicOps(GR_RendererAdaptor* adaptor)
    : m_colorTransform(&GR_GraphicNormalColorTransform::GetIdentity()), m_adaptor(adaptor) {
    // Drawings reach contexts only through the bridge; a context existing means it is there.
    installDrawingBridge();
}

void GR_GraphicOps::SetSceneRenderFlag(int index, bool on) { m_sceneRenderFlags.at(index) = on; }

bool GR_GraphicOps::GetSceneRenderFlag(int index) const { return m_sceneRenderFlags.at(index); }

// Takes two corners, not a size. Unlike the matrix setters it tells the canvas nothing; it just
// marks the matrices that depend on the corners.
void GR_GraphicOps::SetViewport(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_dirty |= kMarkViewport;
}

void GR_GraphicOps::SetProjectionMatrix(const VS_Matrix4& matrix) {
    m_projection = matrix;
    m_dirty |= kMarkProjection;
    PushProjection();
}

void GR_GraphicOps::SetCameraMatrix(const VS_Matrix4& matrix) {
    m_camera = matrix;
    m_dirty |= kMarkProjection;
    PushProjection();
}

void GR_GraphicOps::SetModelMatrix(const VS_Matrix4& matrix) {
    m_model = matrix;
    m_dirty |= kMarkModel;
    PushModelView();
}

void GR_GraphicOps::ConcatModelTransform(const GR_Matrix2d& transform) {
    // The transform goes on the left, so it acts in the model's own space, before the current
    // model: with a model that scales by 2, a shift by 5 takes x = 1 to 6 and then 12, not to 7.
    m_model = product(fromMatrix2d(transform), m_model);
    m_dirty |= kMarkModel;
    PushModelView();
}

void GR_GraphicOps::PushProjection() const {
    // The canvas gets camera and projection as one matrix and the model as the other, so a camera
    // change has to push the projection, not the model-view.
    if (m_canvas != nullptr) m_canvas->SetProjectionMatrix(product(m_camera, m_projection));
}

void GR_GraphicOps::PushModelView() const {
    if (m_canvas != nullptr) m_canvas->SetModelViewMatrix(m_model);
}

// This and the other Refresh methods are const but write cached matrices and m_dirty, so even
// const calls on one context must not run in two threads at once.
void GR_GraphicOps::RefreshViewport() const {
    if ((m_dirty & kDirtyViewport) == 0) return;
    const double halfWidth = (static_cast<double>(m_x1) - m_x0) / 2;
    // Taken as y0 - y1, so it is negative when y grows downwards: for corners (0, 0) and (200,
    // 100) the scale is (100, -50) and the shift (100, 50), which takes (-1, 1) to (0, 0) and (1,
    // -1) to (200, 100).
    const double halfHeight = (static_cast<double>(m_y0) - m_y1) / 2;
    m_viewport.SetIdentity();
    m_viewport.Scale(static_cast<float>(halfWidth), static_cast<float>(halfHeight), 1.0f);
    m_viewport.Translate3(static_cast<float>(halfWidth + m_x0), static_cast<float>(-halfHeight + m_y0), 0.0f);
    m_dirty &= ~kDirtyViewport;
}

void GR_GraphicOps::RefreshInverseViewport() const {
    if ((m_dirty & kDirtyInverseViewport) == 0) return;
    const double width = static_cast<double>(m_x1) - m_x0;
    const double height = static_cast<double>(m_y1) - m_y0;
    m_inverseViewport.SetIdentity();
    // Undoes RefreshViewport in reverse order, shift first and then scale. Width and height are
    // divisors and must not be zero.
    m_inverseViewport.Translate3(static_cast<float>(-(width / 2 + m_x0)), static_cast<float>(-(height / 2 + m_y0)),
                                 0.0f);
    m_inverseViewport.Scale(static_cast<float>(2 / width), static_cast<float>(-2 / height), 1.0f);
    m_dirty &= ~kDirtyInverseViewport;
}

void GR_GraphicOps::RefreshInverseModel() const {
    if ((m_dirty & kDirtyInverseModel) == 0) return;
    m_inverseModel = inverseOf(m_model);
    m_dirty &= ~kDirtyInverseModel;
}

void GR_GraphicOps::RefreshWorldToScreen() const {
    if ((m_dirty & kDirtyWorldToScreen) == 0) return;
    RefreshViewport();
    m_worldToScreen = product(product(m_camera, m_projection), m_viewport);
    m_dirty &= ~kDirtyWorldToScreen;
}

void GR_GraphicOps::RefreshScreenToWorld() const {
    if ((m_dirty & kDirtyScreenToWorld) == 0) return;
    RefreshInverseViewport();
    m_screenToWorld = product(product(m_inverseViewport, inverseOf(m_projection)), inverseOf(m_camera));
    m_dirty &= ~kDirtyScreenToWorld;
}

void GR_GraphicOps::RefreshModelToScreen() const {
    if ((m_dirty & kDirtyModelToScreen) == 0) return;
    RefreshWorldToScreen();
    m_modelToScreen = product(m_model, m_worldToScreen);
    // The model origin's screen position is kept with the matrix because ScreenToModel takes its
    // depth from it.
    m_modelOrigin = point3(m_modelToScreen, VS_Vec3{});
    m_dirty &= ~kDirtyModelToScreen;
}

void GR_GraphicOps::RefreshScreenToModel() const {
    // Runs before the dirty test, because callers of GetScreenToModelMatrix go on to read
    // m_modelOrigin and m_modelToScreen directly, which must be current even when the inverse is.
    RefreshModelToScreen();
    if ((m_dirty & kDirtyScreenToModel) == 0) return;
    RefreshScreenToWorld();
    RefreshInverseModel();
    m_screenToModel = product(m_screenToWorld, m_inverseModel);
    m_dirty &= ~kDirtyScreenToModel;
}

// The matrix getters return references to the caches, so a held reference shows new contents after
// a setter and the next refresh; copy the matrix to keep it.
const VS_Matrix4& GR_GraphicOps::GetWorldToScreenMatrix() const {
    RefreshWorldToScreen();
    return m_worldToScreen;
}

const VS_Matrix4& GR_GraphicOps::GetScreenToWorldMatrix() const {
    RefreshScreenToWorld();
    return m_screenToWorld;
}

const VS_Matrix4& GR_GraphicOps::GetModelToScreenMatrix() const {
    RefreshModelToScreen();
    return m_modelToScreen;
}

const VS_Matrix4& GR_GraphicOps::GetScreenToModelMatrix() const {
    RefreshScreenToModel();
    return m_screenToModel;
}

const VS_Matrix4& GR_GraphicOps::GetInverseModelMatrix() const {
    RefreshInverseModel();
    return m_inverseModel;
}

VS_Vec3 GR_GraphicOps::GetModelOriginOnScreen() const {
    RefreshModelToScreen();
    return m_modelOrigin;
}

VS_Canvas* GR_GraphicOps::SetCanvas(VS_Canvas* canvas) {
    VS_Canvas* previous = m_canvas;
    m_canvas = canvas;
    if (m_adaptor != nullptr) m_adaptor->SetCanvas(canvas);
    // The setters could push nothing while no canvas was bound, so a newly bound one receives both
    // matrices here. A null canvas just unbinds.
    if (canvas != nullptr) {
        RefreshModelToScreen();
        PushProjection();
        PushModelView();
    }
    return previous;
}

std::int32_t GR_GraphicOps::GetViewType() const { return m_view != nullptr ? m_view->GetViewType() : 0; }

std::pair<CM_PaletteList*, std::int32_t> GR_GraphicOps::SetPaletteList(CM_PaletteList* list,
                                                                       std::int32_t paletteContext) {
    const std::pair<CM_PaletteList*, std::int32_t> previous{m_paletteList, m_paletteContext};
    m_paletteList = list;
    m_paletteContext = paletteContext;
    return previous;
}

GR_GraphicOpsColorTransform* GR_GraphicOps::SetColorTransform(GR_GraphicOpsColorTransform* transform) {
    GR_GraphicOpsColorTransform* previous = m_colorTransform;
    // Null selects the identity, which keeps m_colorTransform non-null; the colour methods below
    // use it without a test.
    m_colorTransform = transform != nullptr ? transform : &GR_GraphicNormalColorTransform::GetIdentity();
    return previous;
}

bool GR_GraphicOps::IsDefaultColorTransform() const noexcept {
    // Compares addresses: another transform with identity parameters does not count as the
    // default.
    return m_colorTransform == &GR_GraphicNormalColorTransform::GetIdentity();
}

GR_PickingColorTransform* GR_GraphicOps::GetPickingColorTransform() const {
    return dynamic_cast<GR_PickingColorTransform*>(m_colorTransform);
}

CM_FoundColor GR_GraphicOps::LookupColor(const UT_UniqueId& colorId) const {
    if (m_paletteList == nullptr) return {};
    return m_paletteList->FindColor(m_paletteContext, colorId);
}

bool GR_GraphicOps::GetGradient(const CM_Color& color, VS_Gradient& gradient) const {
    UT_UniqueId version;
    const CM_FoundColor found = LookupColor(color.GetId());
    // Takes the version from the current palette lookup if that finds this very object; a
    // different colour object under the same id does not count, and the first version of the
    // colour given is used then.
    if (found.color == &color) {
        version = found.version;
    } else {
        const auto& versions = color.GetVersions();
        // Nothing has been written to gradient yet, so the caller's one is unchanged on failure.
        if (versions.empty()) return false;
        version = versions.begin()->first;
    }
    gradient.kind = color.GetGradientType();
    gradient.colorAtStart = color.GetColorAt(version, 0.0);
    gradient.stops.clear();
    for (const CM_GradientData& stop : color.GetGradientStops(version))
        gradient.stops.push_back(VS_GradientStop{stop.position, stop.color});
    return true;
}

CM_ColorRGBA GR_GraphicOps::GetDrawColor(const UT_UniqueId& colorId) const {
    return m_colorTransform->TransformColorRecord(LookupColor(colorId));
}

CM_ColorRGBA GR_GraphicOps::TransformRgba(CM_ColorRGBA rgba) const {
    // In picking mode the colour asked for is replaced by the picking colour, provided a picking
    // transform is installed; otherwise the mode has no effect here and the colour is transformed
    // as usual.
    if (m_pickingMode != kPickNone) {
        if (const GR_PickingColorTransform* picking = GetPickingColorTransform()) return picking->GetPickingColor();
    }
    return m_colorTransform->TransformRgb(rgba);
}

GR_Point2d GR_GraphicOps::WorldToScreen(GR_Point2d p) const { return point(GetWorldToScreenMatrix(), p); }
GR_ScreenPixel GR_GraphicOps::WorldToScreenPixel(GR_Point2d p) const { return roundPixel(WorldToScreen(p)); }
GR_Point2d GR_GraphicOps::WorldVectorToScreen(GR_Point2d v) const { return vector(GetWorldToScreenMatrix(), v); }
VS_Vec3 GR_GraphicOps::WorldToScreen3d(const VS_Vec3& p) const { return point3(GetWorldToScreenMatrix(), p); }
GR_BoundingBox GR_GraphicOps::WorldBoxToScreenBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return WorldToScreen(p); });
}

GR_Point2d GR_GraphicOps::ScreenToWorld(GR_Point2d p) const { return point(GetScreenToWorldMatrix(), p); }
GR_Point2d GR_GraphicOps::ScreenToWorld(GR_ScreenPixel p) const { return ScreenToWorld(GR_Point2d(p.x, p.y)); }
GR_Point2d GR_GraphicOps::ScreenVectorToWorld(GR_Point2d v) const { return vector(GetScreenToWorldMatrix(), v); }
VS_Vec3 GR_GraphicOps::ScreenToWorld3d(const VS_Vec3& p) const { return point3(GetScreenToWorldMatrix(), p); }
GR_BoundingBox GR_GraphicOps::ScreenBoxToWorldBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return ScreenToWorld(p); });
}

GR_Point2d GR_GraphicOps::ModelToScreen(GR_Point2d p) const { return point(GetModelToScreenMatrix(), p); }
GR_ScreenPixel GR_GraphicOps::ModelToScreenPixel(GR_Point2d p) const { return roundPixel(ModelToScreen(p)); }
GR_Point2d GR_GraphicOps::ModelVectorToScreen(GR_Point2d v) const { return vector(GetModelToScreenMatrix(), v); }
GR_BoundingBox GR_GraphicOps::ModelBoxToScreenBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return ModelToScreen(p); });
}

GR_Point2d GR_GraphicOps::ScreenToModel(GR_Point2d p) const {
    // Fetched first, since the call also refreshes m_modelOrigin. A 2D screen point has no depth
    // of its own, so it is given that of the model's origin.
    const VS_Matrix4& m = GetScreenToModelMatrix();
    return point(m, p, m_modelOrigin.z);
}
GR_Point2d GR_GraphicOps::ScreenToModel(GR_ScreenPixel p) const { return ScreenToModel(GR_Point2d(p.x, p.y)); }
GR_Point2d GR_GraphicOps::ScreenVectorToModel(GR_Point2d v) const {
    const VS_Matrix4& m = GetScreenToModelMatrix();
    return vector(m, v, m_modelOrigin.z);
}
GR_BoundingBox GR_GraphicOps::ScreenBoxToModelBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return ScreenToModel(p); });
}

GR_Point2d GR_GraphicOps::ModelToWorld(GR_Point2d p) const { return point(m_model, p); }
GR_Point2d GR_GraphicOps::ModelVectorToWorld(GR_Point2d v) const { return vector(m_model, v); }
GR_BoundingBox GR_GraphicOps::ModelBoxToWorldBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return ModelToWorld(p); });
}

GR_Point2d GR_GraphicOps::WorldToModel(GR_Point2d p) const { return point(GetInverseModelMatrix(), p); }
GR_Point2d GR_GraphicOps::WorldVectorToModel(GR_Point2d v) const { return vector(GetInverseModelMatrix(), v); }
GR_BoundingBox GR_GraphicOps::WorldBoxToModelBox(const GR_BoundingBox& b) const {
    return box(b, [this](GR_Point2d p) { return WorldToModel(p); });
}

VS_Matrix4 GR_GraphicOps::GetViewMatrixOrIdentity() const {
    VS_Matrix4 view = VS_Matrix4::MakeIdentity();
    if (m_view != nullptr) m_view->GetViewMatrix(view);
    return view;
}

GR_Point2d GR_GraphicOps::ScreenToCamera(GR_Point2d p) const {
    RefreshInverseViewport();
    // Goes through the view's matrix, not m_camera and m_projection, and inverts it anew on each
    // call.
    return point(product(m_inverseViewport, inverseOf(GetViewMatrixOrIdentity())), p);
}

GR_Point2d GR_GraphicOps::ScreenVectorToCamera(GR_Point2d v) const {
    RefreshInverseViewport();
    return vector(product(m_inverseViewport, inverseOf(GetViewMatrixOrIdentity())), v);
}

GR_Point2d GR_GraphicOps::CameraToScreen(GR_Point2d p) const {
    RefreshViewport();
    return point(product(GetViewMatrixOrIdentity(), m_viewport), p);
}

GR_Matrix2d GR_GraphicOps::ScreenTransformToModel(const GR_Matrix2d& transform) const {
    const VS_Matrix4& toModel = GetScreenToModelMatrix();
    // Model to screen, the transform there, and back: if a model unit covers 2 pixels, a shift by
    // 10 pixels becomes one by 5 units. GetScreenToModelMatrix has refreshed m_modelToScreen too,
    // so it can be read directly.
    const VS_Matrix4 m = product(product(m_modelToScreen, fromMatrix2d(transform)), toModel);
    // Just the 2D affine part is kept; the entries for z and w are dropped.
    return GR_Matrix2d(m.At(0, 0), m.At(0, 1), m.At(1, 0), m.At(1, 1), m.At(3, 0), m.At(3, 1));
}

VS_Matrix4 GR_GraphicOps::WorldTransformToModel(const VS_Matrix4& transform) const {
    // The same pattern for a world transform: model to world, the transform, world to model.
    return product(product(m_model, transform), GetInverseModelMatrix());
}

double GR_GraphicOps::WorldLengthToScreen(double l) const { return diagonalLength(GetWorldToScreenMatrix(), l); }
double GR_GraphicOps::ScreenLengthToWorld(double l) const { return diagonalLength(GetScreenToWorldMatrix(), l); }
double GR_GraphicOps::ScreenLengthToModel(double l) const { return diagonalLength(GetScreenToModelMatrix(), l); }
double GR_GraphicOps::ModelLengthToScreen(double l) const { return diagonalLength(GetModelToScreenMatrix(), l); }

double GR_GraphicOps::GetTessellationScale() const {
    if ((m_dirty & kDirtyTessellation) != 0) {
        const GR_Point2d v = vector(GetModelToScreenMatrix(), GR_Point2d(kDiagonalDouble, kDiagonalDouble));
        // A model unit 2 pixels long gives 2.5; one of 10 pixels would give 12.5 and is held at 4.
        m_tessellationScale = std::fmin(kTessellationFactor * std::hypot(v.x, v.y), kMaxTessellation);
        m_dirty &= ~kDirtyTessellation;
    }
    return m_tessellationScale;
}
