// The software renderer's adaptor: from drawing layers to a tree of renderer layers, and from
// that tree to pixel rows.
//
// Each layer or bitmap is mapped to device pixels by one affine map per drawing (taken at
// the drawing's origin, so a perspective view scales each drawing as a whole). Strokes are
// flattened once per layer into a shared point list that both the fills (walking the
// contours' stroke sides) and the lines read. Nothing is painted until EndRender, which
// prepares the whole tree and paints it row by row into one scanline context.
#include "render/software/SR_BitMapRenderer.h"

#include "render/software/MMX_RenderSettings.h"
#include "render/software/SR_BitMapCanvas.h"
#include "render/software/SR_BitMapShader.h"
#include "render/software/SR_ConstantShader.h"
#include "render/software/SR_DrawingLayer.h"
#include "render/software/SR_FlattenLayer.h"
#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_GradientShaderDual.h"
#include "render/software/SR_GradientShaderMultiple.h"
#include "render/software/SR_ImageLayer.h"
#include "render/software/SR_PolyLine.h"
#include "render/software/SR_Polygon.h"
#include "render/software/SR_ScanlineContext.h"
#include "render/software/SR_StencilLayer.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_LineColor.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"

#include "bitmap/BM_KwyBitmap.h"
#include "color/CM_Color.h"
#include "color/CM_Texture.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_PathFlattener.h"
#include "canvas/VL_View.h"

#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

constexpr std::uint8_t kKindHairline = 3;
constexpr std::uint8_t kKindThick = 4;
constexpr float kHairlineHalfWidth = 0.5f;  // pixels: a hairline is one pixel wide at every zoom

// A 4x4 matrix in the rendering context's reading: row vectors, a x b applies a first.
using Matrix = std::array<double, 16>;

// Widens the sixteen elements in their stored order, without a transpose, so that the chained
// products and differences of ComputeDeviceMatrix run in double precision.
Matrix FromVs(const VS_Matrix4& m) {
    Matrix out{};
    for (int i = 0; i < 16; ++i) out[static_cast<std::size_t>(i)] = static_cast<double>(m.Data()[i]);
    return out;
}

Matrix Product(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a[static_cast<std::size_t>(r * 4 + k)] * b[static_cast<std::size_t>(k * 4 + c)];
            out[static_cast<std::size_t>(r * 4 + c)] = sum;
        }
    return out;
}

// The result of Apply after the division; z is read only for the drawing's origin, where
// ComputeDeviceMatrix rejects a value above 1.
struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The point (x, y, 0) through the matrix, with the perspective division.
Point3 Apply(const Matrix& m, double x, double y) {
    auto at = [&](int r, int c) { return m[static_cast<std::size_t>(r * 4 + c)]; };
    // With row vectors the fourth column yields w, which is 1 for a plain affine matrix. A w of
    // zero is not caught here: it gives infinities or NaN, which ComputeDeviceMatrix finds with
    // its isfinite tests.
    const double w = x * at(0, 3) + y * at(1, 3) + at(3, 3);
    const double px = x * at(0, 0) + y * at(1, 0) + at(3, 0);
    const double py = x * at(0, 1) + y * at(1, 1) + at(3, 1);
    const double pz = x * at(0, 2) + y * at(1, 2) + at(3, 2);
    return {px / w, py / w, pz / w};
}

SR_Color Premultiplied(CM_ColorRGBA c) {
    return SR_Color::FromBytesPremultiplied(reinterpret_cast<const std::uint8_t*>(&c));
}

// Packs both words into one number for the texture key, the high word in the upper 32 bits: high 1
// and low 2 give 0x0000000100000002. The widening comes before the shift, as a 32-bit value cannot
// be shifted by 32.
std::uint64_t KeyOf(const UT_UniqueId& id) {
    return (static_cast<std::uint64_t>(id.GetHighWord()) << 32) | id.GetLowWord();
}

// The line's colour and half width in pixels; false when the style draws no line.
bool ResolveLine(const GR_GraphicOps& ops, const GR_LineStyle& style, double pixelScale, CM_ColorRGBA& rgba,
                 float& halfWidth) {
    if (style.GetKind() == kKindHairline) {
        halfWidth = kHairlineHalfWidth;
    } else if (style.GetKind() == kKindThick) {
        halfWidth = static_cast<float>(style.GetThickness() * pixelScale);
    } else {
        return false;
    }
    rgba = GR_ResolveLineColor(ops, style.GetColorId());
    return true;
}

}  // namespace

// The budget flag is only remembered here; BeginRender acts on it, so a new renderer starts with
// the cache's own initial budget.
SR_BitMapRenderer::SR_BitMapRenderer(bool useTextureBudget, bool fragmentsEnabled, bool /*unused1*/,
                                     bool /*unused2*/, bool antialias, bool edgeSpans, bool straightAlpha)
    : m_fragmentsEnabled(fragmentsEnabled), m_useTextureBudget(useTextureBudget), m_edgeSpans(edgeSpans),
      m_antialias(antialias), m_straightAlpha(straightAlpha), m_cache(std::make_unique<SR_TextureCache>()) {}

SR_BitMapRenderer::~SR_BitMapRenderer() {
    // shaders hold texture references: layers go before the textures
    m_stack.clear();
    m_cache->DestroyAll();
}

// Shaders in collected layers refer to these textures, which is why the destructor empties the
// stack before the same call. Call this between renders, when EndRender has left the stack empty.
void SR_BitMapRenderer::FlushTextures() { m_cache->DestroyAll(); }

// Null when there is no canvas or it is of another kind. RenderLayer and RenderBitmap then collect
// nothing, and EndRender paints nothing but still clears up.
SR_BitMapCanvas* SR_BitMapRenderer::GetBitMapCanvas() const { return dynamic_cast<SR_BitMapCanvas*>(GetCanvas()); }

// Builds the affine map from drawing to pixels out of two matrices: the world-to-screen one fixes
// where the origin lands and how large the drawing is, the camera and view one gives its
// directions. False means that the drawing cannot be mapped, and callers then leave it out; the
// output is only filled in on success.
bool SR_BitMapRenderer::ComputeDeviceMatrix(const GR_GraphicOps& ops, const SR_BitMapCanvas& canvas, DeviceMatrix& out) {
    VS_Matrix4 modelView;
    canvas.GetModelViewMatrix(modelView);
    const Matrix mv = FromVs(modelView);
    const Matrix t = Product(mv, FromVs(ops.GetWorldToScreenMatrix()));
    const Point3 o = Apply(t, 0.0, 0.0);
    // The comparison is negated as a whole so that NaN fails it too. An origin with a depth beyond
    // 1 drops the whole drawing, even if parts of it would lie nearer.
    if (!(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z)) || o.z > 1.0) return false;

    VS_Matrix4 view = VS_Matrix4::MakeIdentity();
    if (ops.GetView() != nullptr) ops.GetView()->GetViewMatrix(view);
    const double w = canvas.GetWidth();
    const double h = canvas.GetHeight();
    // Takes -1..1 coordinates to pixels and turns y downwards. On a 200 x 100 canvas (-1, 1)
    // becomes (0, 0) and (1, -1) becomes (200, 100).
    Matrix pixels{w / 2, 0, 0, 0, 0, -h / 2, 0, 0, 0, 0, 1, 0, w / 2, h / 2, 0, 1};
    const Matrix a = Product(Product(Product(mv, FromVs(ops.GetCameraMatrix())), FromVs(view)), pixels);

    const Point3 t11 = Apply(t, 1.0, 1.0);
    const Point3 a0 = Apply(a, 0.0, 0.0);
    const Point3 a11 = Apply(a, 1.0, 1.0);
    const double aLength = std::hypot(a11.x - a0.x, a11.y - a0.y);
    // The scale correction is the length of the drawing's unit diagonal on screen divided by its
    // length through the camera matrix. If the diagonal measures 3 pixels one way and 2 the other,
    // v is 1.5. A camera length of zero makes v infinite or NaN, which the next test refuses.
    const double v = std::hypot(t11.x - o.x, t11.y - o.y) / aLength;
    if (!(std::isfinite(v) && v > 0.0)) return false;

    // M(p) = o + v * (linear part of A)(p)
    const Point3 ax = Apply(a, 1.0, 0.0);
    const Point3 ay = Apply(a, 0.0, 1.0);
    // Subtracting the mapped origin removes the translation, leaving the images of the two unit
    // vectors: x in m00 and m10, y in m01 and m11.
    const double m00 = v * (ax.x - a0.x);
    const double m10 = v * (ax.y - a0.y);
    const double m01 = v * (ay.x - a0.x);
    const double m11 = v * (ay.y - a0.y);
    const double det = m00 * m11 - m01 * m10;
    // toDrawing below divides by the determinant, so a drawing flattened to a line or a point ends
    // here.
    if (!(std::isfinite(det) && det != 0.0)) return false;
    out.toDevice = SR_Matrix4d({m00, m10, 0, 0, m01, m11, 0, 0, 0, 0, 1, 0, o.x, o.y, 0, 1});
    const double i00 = m11 / det;
    const double i01 = -m01 / det;
    const double i10 = -m10 / det;
    const double i11 = m00 / det;
    // The inverse of the linear part, followed by the origin run through it and negated, so that
    // the device position of the drawing's origin maps back to (0, 0). Shaders use this map to
    // find the drawing point under a pixel.
    out.toDrawing = SR_Matrix4d({i00, i10, 0, 0, i01, i11, 0, 0, 0, 0, 1, 0, -(i00 * o.x + i01 * o.y),
                                 -(i10 * o.x + i11 * o.y), 0, 1});
    // The sign of the determinant tells whether the map mirrors. With y pointing down in pixels,
    // an upright drawing has a negative determinant and is not reversed; a mirrored one is
    // positive.
    out.reversed = det > 0.0;
    // The length in pixels of the drawing's unit y vector. Line widths use this single factor, so
    // under uneven scaling they follow the y direction alone.
    out.pixelScale = std::hypot(m01, m11);
    return true;
}

void SR_BitMapRenderer::ApplyColorTransform(const GR_GraphicOps& ops, SR_Shader& shader) {
    const GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
    if (transform == nullptr || transform->IsIdentity()) return;
    const auto& m = transform->GetMultipliers();
    const auto& o = transform->GetOffsets();
    // Multipliers of one and offsets of zero change nothing, so the shader is told only of the
    // part that has an effect.
    if (m[0] != 1.0f || m[1] != 1.0f || m[2] != 1.0f || m[3] != 1.0f) shader.SetColorMultiplier(m[0], m[1], m[2], m[3]);
    if (o[0] != 0.0f || o[1] != 0.0f || o[2] != 0.0f || o[3] != 0.0f)
        shader.SetColorOffset(o[0], o[1], o[2], o[3] / 255.0f);
}

// Chooses the shader by what the colour id resolves to: texture, gradient, or else a plain colour.
// A null result tells RenderLayer to leave the fill out. The shaders work from device pixels back
// to texture space, hence the inverted fill matrix together with device.toDrawing.
std::unique_ptr<SR_Shader> SR_BitMapRenderer::MakeFillShader(GR_GraphicOps& ops, const GR_Color& fill,
                                                             const DeviceMatrix& device) {
    const CM_FoundColor found = ops.LookupColor(fill.GetColorId());
    std::unique_ptr<SR_Shader> shader;
    if (const auto* texture = dynamic_cast<const CM_Texture*>(found.color)) {
        GR_Matrix2d toTexture;
        BM_UncompressedBitmap* bitmap = texture->GetBitmap(found.version);
        // a texture that cannot be mapped or has no picture is left out
        if (bitmap == nullptr || !toTexture.Invert(fill.GetTextureMatrix())) return nullptr;
        // Fill textures are keyed by colour id with a null bitmap, whereas RenderBitmap uses the
        // bitmap's address with id 0, so the two kinds of entry stay apart in the shared cache.
        shader = std::make_unique<SR_BitMapShader>(toTexture, device.toDrawing,
                                                   SR_TextureKey{nullptr, KeyOf(fill.GetColorId())}, bitmap,
                                                   texture->IsTiled(found.version), m_cache->GetBudget() > 0, *m_cache);
    } else if (const auto* color = dynamic_cast<const CM_Color*>(found.color);
               color != nullptr && color->GetGradientType() != CM_Color::kSolid) {
        const auto stops = color->GetGradientStops(found.version);
        GR_Matrix2d toTexture;
        if (!toTexture.Invert(fill.GetTextureMatrix())) {
            // A gradient matrix without an inverse has no position for a pixel, so the fill
            // becomes a single colour: the first stop's, or the colour's own value if there are no
            // stops.
            const CM_ColorRGBA first = stops.empty() ? color->GetColorValue(found.version) : stops.front().color;
            return std::make_unique<SR_ConstantShader>(Premultiplied(first));
        }
        std::vector<SR_GradientStop> list;
        list.reserve(stops.size());
        // Stops are handed over without premultiplying, unlike the constant colours, which go
        // through Premultiplied.
        for (const CM_GradientData& stop : stops)
            list.push_back({SR_Color::FromBytes(reinterpret_cast<const std::uint8_t*>(&stop.color)),
                            static_cast<float>(stop.position)});
        const bool radial = color->GetGradientType() == CM_Color::kRadial;
        // Three or more stops take the general shader; lists of up to two, an empty one included,
        // take the dual one.
        if (list.size() > 2) shader = std::make_unique<SR_GradientShaderMultiple>(toTexture, device.toDrawing, list, radial);
        else shader = std::make_unique<SR_GradientShaderDual>(toTexture, device.toDrawing, list, radial);
    } else {
        return std::make_unique<SR_ConstantShader>(Premultiplied(ops.GetDrawColor(fill.GetColorId())));
    }
    // Only textures and gradients get here. The constant shaders have returned already, without a
    // transform being applied to them.
    ApplyColorTransform(ops, *shader);
    return shader;
}

// Collects one drawing layer in three steps: flatten the strokes, build a polygon for each filled
// contour, then add the lines. It only appends to the container on top of the stack, so it must
// run between BeginRender and EndRender; without a container it does nothing.
void SR_BitMapRenderer::RenderLayer(GR_GraphicOps& ops, GR_Layer* layer) {
    SR_BitMapCanvas* canvas = GetBitMapCanvas();
    if (canvas == nullptr || layer == nullptr || m_stack.empty()) return;
    DeviceMatrix device;
    if (!ComputeDeviceMatrix(ops, *canvas, device)) return;

    // Every stroke flattened once, in stroke order, into the shared list.
    double scale = ops.GetTessellationScale();
    // High quality turns the scale into a power of two above the given scale and at most twice it:
    // 3.0 doubles to 6.0 and becomes 4.0, while 1.5 doubles to 3.0 and becomes 2.0. Nearby zoom
    // levels thus flatten curves at the same scale.
    if (ops.IsHighQuality()) {
        // clearing the mantissa rounds a positive value down to a power of two
        const auto doubled = static_cast<float>(2.0 * scale);
        scale = std::bit_cast<float>(std::bit_cast<std::uint32_t>(doubled) & 0xff800000u);
    }
    m_flatten.SetScale(scale);
    m_points.clear();
    // A stroke's stretch of m_points, kept as indices because the list may move in memory while
    // later strokes are appended. The points stay in drawing coordinates and are mapped to the
    // device where they are used.
    struct Span {
        std::int32_t first = 0;
        std::int32_t count = 0;
    };
    std::unordered_map<const GR_VectorStroke*, Span> spans;
    const int strokeCount = layer->GetStrokeCount();
    spans.reserve(static_cast<std::size_t>(strokeCount));
    for (int i = 0; i < strokeCount; ++i) {
        const GR_VectorStroke* stroke = layer->GetStroke(i);
        Span span;
        span.first = static_cast<std::int32_t>(m_points.size());
        span.count = GR_PathFlattener::Flatten(m_flatten, stroke->GetPath(), m_points);
        spans[stroke] = span;
    }
    // A stroke that was not flattened yields an empty span, which the contour walk and the line
    // pass both skip.
    auto spanOf = [&](const GR_VectorStroke* stroke) {
        const auto found = spans.find(stroke);
        return found != spans.end() ? found->second : Span{};
    };

    // Must come before GetContours is read below, as the fills are built from those contours.
    layer->UpdateTopology();
    auto drawingLayer = std::make_unique<SR_DrawingLayer>();
    std::vector<SR_Polygon::Point> contour;
    auto addContour = [&](SR_Polygon& polygon, const GR_Contour& c) {
        contour.clear();
        c.ForEachSide([&](const GR_StrokeSide& side) {
            const Span span = spanOf(side.GetStroke());
            if (span.count <= 0) return;
            auto add = [&](std::int32_t index) {
                const GR_Point2d p = device.Map(m_points[static_cast<std::size_t>(index)]);
                contour.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
            };
            // Each side leaves out the last point in its walking direction, since the next side
            // starts there and the point would otherwise be doubled. For a span at 10 with 4
            // points, side 1 adds 10, 11, 12 and the other side adds 13, 12, 11. A span of one
            // point adds nothing.
            if (side.GetSide() == 1) {
                for (std::int32_t j = 0; j + 1 < span.count; ++j) add(span.first + j);
            } else {
                for (std::int32_t j = span.count - 1; j >= 1; --j) add(span.first + j);
            }
        });
        // Two points or fewer enclose no area. The test comes before BeginContour, so a rejected
        // contour leaves the polygon untouched.
        if (contour.size() <= 2) return false;
        polygon.BeginContour(contour.size());
        for (const SR_Polygon::Point& p : contour) polygon.AddPoint(p.x, p.y);
        polygon.EndContour();
        return true;
    };
    for (GR_Contour* c : layer->GetContours()) {
        // Outer contours get no fill of their own; they take part below, as the borders of
        // components nested within a filled contour.
        if (c == nullptr || c->IsOuterContour()) continue;
        const GR_Color* fill = c->GetFirstSide().GetFillColor();
        if (fill == nullptr || fill->GetColorId() == GR_Color::NoColorId()) continue;
        std::unique_ptr<SR_Shader> shader = MakeFillShader(ops, *fill, device);
        if (!shader) continue;
        auto polygon = std::make_unique<SR_Polygon>(device.reversed, std::move(shader));
        if (!addContour(*polygon, *c)) continue;
        // The borders of nested components join the same polygon, so it is filled with all its
        // contours considered together. A border too small to count is dropped without losing the
        // fill.
        for (const GR_Component* nested : c->GetNestedComponents()) {
            const GR_Contour* outer = nested != nullptr ? nested->GetOuterContour() : nullptr;
            if (outer != nullptr) (void)addContour(*polygon, *outer);
        }
        drawingLayer->AddFill(std::move(polygon));
    }

    // While a mask is being defined only the fills shape it; strokes are left out.
    if (!m_stack.back()->IsDefiningMask()) {
        for (int i = 0; i < strokeCount; ++i) {
            const GR_VectorStroke* stroke = layer->GetStroke(i);
            CM_ColorRGBA rgba;
            float halfWidth = 0.0f;
            if (!ResolveLine(ops, stroke->GetLineStyle(), device.pixelScale, rgba, halfWidth)) continue;
            const Span span = spanOf(stroke);
            if (span.count <= 0) continue;
            // Lines are gathered by their unpremultiplied colour, so strokes that resolve to the
            // same four bytes share one group, whichever style they came from.
            SR_DrawingLayer::LineGroup& group =
                drawingLayer->FindOrAddLineGroup(SR_DrawingLayer::ColorKey(rgba.r, rgba.g, rgba.b, rgba.a));
            group.color = Premultiplied(rgba);
            auto line = std::make_unique<SR_PolyLine>(halfWidth, nullptr);
            line->ReservePoints(static_cast<std::size_t>(span.count));
            // Here the last point is included, unlike in the contour walk: a stroke's line stands
            // by itself and must reach its end.
            for (std::int32_t j = 0; j < span.count; ++j) {
                const GR_Point2d p = device.Map(m_points[static_cast<std::size_t>(span.first + j)]);
                line->AddPoint({static_cast<float>(p.x), static_cast<float>(p.y)});
            }
            group.lines.push_back(std::move(line));
        }
    }
    m_stack.back()->AddLayer(std::move(drawingLayer));
}

// Places the bitmap as a rectangle centred on the drawing's origin, kBitmapDrawingWidth wide and
// with the bitmap's proportions: a 200 x 100 picture gets a ratio of 0.5 and is half as high as it
// is wide. Its pixel count affects the proportions, not the width.
void SR_BitMapRenderer::RenderBitmap(GR_GraphicOps& ops, BM_KwyBitmap* bitmap) {
    SR_BitMapCanvas* canvas = GetBitMapCanvas();
    if (canvas == nullptr || bitmap == nullptr || m_stack.empty()) return;
    DeviceMatrix device;
    if (!ComputeDeviceMatrix(ops, *canvas, device)) return;
    const double width = bitmap->GetWidth();
    const double height = bitmap->GetHeight();
    // Guards the division against a width of zero.
    const double ratio = width != 0.0 ? height / width : height;
    const double halfWidth = kBitmapDrawingWidth / 2;
    const double halfHeight = halfWidth * ratio;

    GR_Matrix2d toTexture;
    // Scales the rectangle to unit size and then shifts it by a half, so its corners fall on 0 and
    // 1 in texture space.
    toTexture.Scale(1.0 / kBitmapDrawingWidth, 1.0 / (2.0 * halfHeight));
    toTexture.Translate(GR_Point2d(0.5, 0.5));
    auto shader = std::make_unique<SR_BitMapShader>(toTexture, device.toDrawing, SR_TextureKey{bitmap, 0},
                                                    bitmap->GetPixelMap(), false, m_cache->GetBudget() > 0, *m_cache);
    ApplyColorTransform(ops, *shader);
    auto polygon = std::make_unique<SR_Polygon>(false, std::move(shader));
    polygon->BeginContour();
    for (const GR_Point2d corner : {GR_Point2d(-halfWidth, -halfHeight), GR_Point2d(-halfWidth, halfHeight),
                                    GR_Point2d(halfWidth, halfHeight), GR_Point2d(halfWidth, -halfHeight)}) {
        const GR_Point2d p = device.Map(corner);
        polygon->AddPoint(static_cast<float>(p.x), static_cast<float>(p.y));
    }
    polygon->EndContour();
    auto drawingLayer = std::make_unique<SR_DrawingLayer>();
    drawingLayer->AddFill(std::move(polygon));
    m_stack.back()->AddLayer(std::move(drawingLayer));
}

void SR_BitMapRenderer::RenderScreenImage(std::shared_ptr<const SR_ScreenImage> image) {
    if (image == nullptr || image->IsBlank() || m_stack.empty()) return;
    // Before anything is collected the picture lies behind the whole render: it goes straight
    // into the canvas, over which the rows are composited at the end.
    SR_BitMapCanvas* canvas = GetBitMapCanvas();
    // BlendScreenImage comes last because it changes the canvas; the tests before it establish
    // that nothing has been collected and no mask or object group is open. If the canvas refuses,
    // the image is still held here and becomes an ordinary layer.
    if (!m_straightAlpha && canvas != nullptr && m_stack.size() == 1 && m_stack.back()->GetLayers().empty() &&
        canvas->BlendScreenImage(*image))
        return;
    m_stack.back()->AddLayer(std::make_unique<SR_ImageLayer>(std::move(image)));
}

void SR_BitMapRenderer::RenderDeviceLayer(std::unique_ptr<SR_DrawingLayer> layer) {
    if (layer == nullptr || m_stack.empty()) return;
    m_stack.back()->AddLayer(std::move(layer));
}

void SR_BitMapRenderer::RenderTextLayer(GR_GraphicOps& ops, GR_TextLayer* layer) {
    if (layer == nullptr) return;
    GR_VectorDrawingObj* drawing = layer->GetDrawing();
    GR_LayerNode* node = drawing != nullptr ? drawing->GetLastLayerNode() : nullptr;
    GR_Layer* outlines = node != nullptr ? node->GetLayer() : nullptr;
    if (outlines == nullptr) return;
    // RenderLayer reads the model matrix through the canvas and ops, so the text's placement is
    // added for this one call and the saved matrix put back for whatever is drawn next.
    const VS_Matrix4 saved = ops.GetModelMatrix();
    ops.ConcatModelTransform(layer->GetPlacement());
    RenderLayer(ops, outlines);
    ops.SetModelMatrix(saved);
}

// Opens a stencil container that receives the layers that follow: first those defining the mask
// and, after EndMaskDefinition, those seen through it. PopMask closes it.
void SR_BitMapRenderer::BeginMask(bool /*invert*/) { m_stack.push_back(std::make_unique<SR_StencilLayer>()); }

void SR_BitMapRenderer::EndMaskDefinition() {
    if (auto* stencil = m_stack.empty() ? nullptr : dynamic_cast<SR_StencilLayer*>(m_stack.back().get()))
        stencil->EndDefinition();
}

void SR_BitMapRenderer::PopMask() {
    // A container is closed only if it is of the matching kind and has a parent to go into, so an
    // unmatched call leaves the stack as it is.
    if (m_stack.size() < 2 || dynamic_cast<SR_StencilLayer*>(m_stack.back().get()) == nullptr) return;
    // Ownership is released from the stack entry before pop_back, which would otherwise destroy
    // the container along with its layers. It then becomes a single layer of its parent, at the
    // place in the order where it was closed.
    std::unique_ptr<SR_Layer> layer(static_cast<SR_StencilLayer*>(m_stack.back().release()));
    m_stack.pop_back();
    m_stack.back()->AddLayer(std::move(layer));
}

// Opens a group whose layers are collected apart from the rest; EndObjectMask hands it to its
// parent as one layer, in the same way as PopMask.
void SR_BitMapRenderer::BeginObjectMask(GR_GraphicOps& /*ops*/) { m_stack.push_back(std::make_unique<SR_FlattenLayer>()); }

void SR_BitMapRenderer::EndObjectMask(GR_GraphicOps& /*ops*/) {
    if (m_stack.size() < 2 || dynamic_cast<SR_FlattenLayer*>(m_stack.back().get()) == nullptr) return;
    std::unique_ptr<SR_Layer> layer(static_cast<SR_FlattenLayer*>(m_stack.back().release()));
    m_stack.pop_back();
    m_stack.back()->AddLayer(std::move(layer));
}

void SR_BitMapRenderer::BeginRender() {
    // The budget has to be set before anything is collected: the texture shaders are told at
    // construction whether it is above zero, and EndRender derives filteredTextures from it.
    if (m_useTextureBudget && MMX_GetTextureAntiAliasing())
        m_cache->SetBudget(SR_TextureCache::ConfiguredBudget());
    // The bottom container, which takes everything outside masks and groups and is what EndRender
    // prepares and paints.
    m_stack.push_back(std::make_unique<SR_LayerContainer>());
}

void SR_BitMapRenderer::EndRender() {
    SR_BitMapCanvas* canvas = GetBitMapCanvas();
    if (canvas != nullptr && !m_stack.empty()) {
        const std::int32_t width = canvas->GetWidth();
        const std::int32_t height = canvas->GetHeight();
        SR_RenderOptions options;
        options.edgeSpans = m_edgeSpans ? 1 : 0;
        options.filteredTextures = m_cache->GetBudget() > 0 ? 1 : 0;
        options.straightAlpha = m_straightAlpha ? 1 : 0;
        SR_LayerContainer& top = *m_stack.back();
        top.Prepare(*canvas, options);
        if (width > 0 && height > 0) {
            // The context is kept from one render to the next and rebuilt only when the width or
            // one of its two modes changes. A change of height needs no rebuild, as rows are
            // painted one at a time.
            if (m_context && (m_context->GetWidth() != width || m_context->IsFragmentsEnabled() != m_fragmentsEnabled ||
                              m_context->IsAntialiased() != m_antialias)) {
                // The context holds a plain pointer to the pool, so it goes first.
                m_context.reset();
                m_pool.reset();
            }
            if (m_context) {
                m_context->Restart(0);
            } else {
                if (m_fragmentsEnabled) m_pool = std::make_unique<SR_FragmentPool>(width);
                m_context = std::make_unique<SR_ScanlineContext>(width, 0, m_fragmentsEnabled, m_antialias, m_pool.get());
            }
            SR_ScanlineContext& context = *m_context;
            context.SetEvenSpans(m_evenSpans);
            // Shaded spans are used only if the renderer has them switched on and the canvas
            // accepts these options. Beyond that, a canvas may also give the address of its rows,
            // which the context then receives together with the stride.
            if (m_shadedSpans && canvas->TakesShadedSpans(options)) {
                context.SetShadedSpans(true);
                std::uint8_t* first = nullptr;
                std::ptrdiff_t stride = 0;
                if (canvas->GetShadedRows(options, first, stride)) context.SetShadedRows(first, stride);
            }
            // whether the last row painted was wholly covered, without fragments or thinned
            // samples, and the rows since were copies of it
            bool aboveWhole = false;
            for (std::int32_t y = 0; y < height; ++y) {
                if (aboveWhole) {
                    // the rows from y on that come out as the row above
                    const std::int32_t last = std::min(top.GetLastRowSameAsAbove(y), height - 1);
                    // If row 4 was painted and GetLastRowSameAsAbove(5) gives 9, the canvas copies
                    // the five rows 5 to 9 and the loop goes on at 10, with aboveWhole still true
                    // because row 9 equals row 4. A result below y, or a refusal by the canvas,
                    // leads to normal painting.
                    if (last >= y && canvas->CopyRowAbove(options, y, last - y + 1)) {
                        y = last;
                        continue;
                    }
                }
                context.ResetRow(y);
                top.PaintRow(context);
                canvas->WriteRow(options, y, context);
                // Copying is right only if the row's result did not depend on the pixels beneath
                // it, since those may differ from row to row. One uncovered pixel, fragment chain
                // or thinned sample therefore rules it out for the next row.
                aboveWhole = m_sameRows && context.IsRowFull() && !context.AreChainsAllocated() && !context.IsRowThinned();
            }
        }
    }
    // Runs even without a canvas, so the next BeginRender starts from an empty stack. The layers
    // go before the purge because their shaders hold references to cached textures.
    m_stack.clear();
    m_cache->Purge();
}
