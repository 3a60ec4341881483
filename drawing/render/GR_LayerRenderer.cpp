#include "drawing/render/GR_LayerRenderer.h"

#include "drawing/render/ColorTransform.h"
#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_PathFlattener.h"
#include "render/canvas/VS_Canvas.h"
#include "render/canvas/VS_CanvasObj.h"
#include "render/canvas/VS_TextureRegistry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <set>
#include <unordered_set>

static_assert(sizeof(GR_Point2d) == 2 * sizeof(double), "the point buffer is handed over as pairs of doubles");

namespace {
constexpr CM_ColorRGBA kInvisibleLineColor{64, 128, 255, 255};
constexpr std::uint8_t kKindInvisible = 2;
constexpr std::uint8_t kKindHairline = 3;
constexpr std::uint8_t kKindThick = 4;
constexpr float kLineStripLimit = 1.2f;

VS_Vec3 ToVec(GR_Point2d p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0f}; }

GR_Point2d Sub(GR_Point2d a, GR_Point2d b) { return {a.x - b.x, a.y - b.y}; }
GR_Point2d Along(GR_Point2d p, GR_Point2d d, double w) { return {p.x + d.x * w, p.y + d.y * w}; }
double Cross(GR_Point2d a, GR_Point2d b) { return a.x * b.y - a.y * b.x; }

bool IsNoColor(const UT_UniqueId& id) { return id == UT_UniqueId(-1); }

// Emits the circle's vectors (scaled by w around the centre) lying strictly inside the
// counter-clockwise sweep from `from` to `from` turned by `sweep` radians, in that order.
void EmitArc(VS_Canvas& canvas, GR_Point2d centre, double w, const std::vector<GR_Point2d>& circle, GR_Point2d from,
             double sweep) {
    const int n = static_cast<int>(circle.size());
    if (n == 0 || sweep <= 0.0) return;
    const double step = 2.0 * std::numbers::pi / n;
    double start = std::atan2(from.y, from.x);
    if (start < 0.0) start += 2.0 * std::numbers::pi;
    // The first table vector after `from`, then every one up to the end of the sweep.
    int j = static_cast<int>(std::floor(start / step)) + 1;
    constexpr double kEps = 1e-9;
    double offset = j * step - start;
    if (offset < kEps) {
        ++j;
        offset += step;
    }
    for (; offset < sweep - kEps; ++j, offset += step) {
        const GR_Point2d v = circle[static_cast<std::size_t>(j % n)];
        canvas.AddVertex(ToVec(Along(centre, v, w)));
    }
}
}  // namespace

bool GR_CompareFillColorIds(const UT_UniqueId& a, const UT_UniqueId& b) noexcept {
    const auto ha = static_cast<std::int32_t>(a.GetHighWord());
    const auto hb = static_cast<std::int32_t>(b.GetHighWord());
    if (ha != hb) return ha < hb;
    return a.GetLowWord() < b.GetLowWord();
}

GR_LayerRenderer::GR_LayerRenderer() = default;
GR_LayerRenderer::~GR_LayerRenderer() = default;

const std::vector<GR_Point2d>& GR_LayerRenderer::GetCircle(int i) {
    static const std::vector<std::vector<GR_Point2d>> circles = [] {
        std::vector<std::vector<GR_Point2d>> table(kCircleCount);
        for (int c = 0; c < kCircleCount; ++c) {
            const int n = c + 3;
            for (int j = 0; j < n; ++j) {
                const double a = 2.0 * std::numbers::pi * j / n;
                table[static_cast<std::size_t>(c)].emplace_back(std::cos(a), std::sin(a));
            }
        }
        return table;
    }();
    return circles[static_cast<std::size_t>(std::clamp(i, 0, kCircleCount - 1))];
}

float GR_LayerRenderer::LodKey(const GR_GraphicOps& ops) {
    float scale = static_cast<float>(ops.GetTessellationScale());
    if (!ops.IsHighQuality()) scale *= 0.8f;
    // Clearing the mantissa rounds a positive value down to a power of two.
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(scale) & 0xff800000u);
}

void GR_LayerRenderer::Prepare(const GR_GraphicOps& ops) {
    m_triangulator.GetVertexList().Clear();
    m_points.clear();
    ResetSpans(0);
    m_lodKey = LodKey(ops);
}

void GR_LayerRenderer::ResetSpans(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    if (m_spans.size() != size) {
        m_spans.assign(size, SpanSlot{});
    } else if (m_spanCount != 0) {
        std::fill(m_spans.begin(), m_spans.end(), SpanSlot{});
    }
    m_spanCount = 0;
}

GR_LayerRenderer::SpanSlot& GR_LayerRenderer::SlotOf(const GR_VectorStroke* stroke) {
    const std::size_t mask = m_spans.size() - 1;
    // Fibonacci hashing: the high bits of the product spread neighbouring addresses.
    const std::uint64_t product = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stroke)) *
                                  0x9E3779B97F4A7C15ull;
    std::size_t i = static_cast<std::size_t>(product >> (64 - std::countr_zero(m_spans.size()))) & mask;
    while (m_spans[i].stroke != nullptr && m_spans[i].stroke != stroke) i = (i + 1) & mask;
    return m_spans[i];
}

void GR_LayerRenderer::Render(GR_GraphicOps& ops, GR_Layer* layer) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || layer == nullptr) return;
    const double depth = canvas->GetOriginDepth();
    if (!(depth >= -1.0 && depth <= 1.0)) return;
    if (ops.GetRenderPass() == 4 && layer->GetAttribute() == 3) return;

    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const auto key = static_cast<std::int32_t>(layer->GetTextureKey());
    const float lod = LodKey(ops);
    const float tolerance = ops.IsHighQuality() ? 1.0f : 3.0f;
    const VS_ShaderRef found = registry.FindMatch(key, lod, tolerance);
    UT_SharePtr<VS_CanvasObj> object(dynamic_cast<VS_CanvasObj*>(found.Get()));
    if (found && (!object || object->IsMemoryReleased())) {
        registry.RemoveKey(key);
        object = nullptr;
    }
    if (!object) {
        object = BuildDisplayObject(ops, layer, true, true, kMinimumRegionArea);
        if (!object) return;
        registry.Insert(key, VS_ShaderRef(object), lod);
    }
    // Picking left other colours in the object, or the palette's colours were edited.
    if (object->GetKeyColorsChanged() || object->AreColorsStale()) {
        GR_ColorTransformScope scope(ops);
        scope.Set(&GR_GraphicNormalColorTransform::GetIdentity());
        const std::int32_t picking = ops.GetPickingMode();
        ops.SetPickingMode(GR_GraphicOps::kPickNone);
        RefreshKeyColors(ops, layer, *object);
        ops.SetPickingMode(picking);
    }
    const std::int32_t extra = ops.GetSceneRenderFlag(2) ? 0 : kDrawNoSceneRender;
    switch (ops.GetPickingMode()) {
    case GR_GraphicOps::kPickParts:
        ApplyPartPicking(ops, layer, *object);
        object->SetKeyColorsChanged(true);
        object->Draw(ops, nullptr, false, {}, {}, kDrawPicking);
        break;
    case GR_GraphicOps::kPickElements:
        ApplyElementPicking(ops, layer, *object);
        object->SetKeyColorsChanged(true);
        object->Draw(ops, nullptr, false, {}, {}, kDrawPicking);
        break;
    default: {
        GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
        if (transform == nullptr || transform->IsIdentity()) {
            object->Draw(ops, nullptr, false, {}, {}, kDrawPlain + extra);
        } else {
            ColorTransform adapter(*transform);
            object->Draw(ops, &adapter, false, {}, {}, kDrawTransformed + extra);
        }
        break;
    }
    }
}

UT_SharePtr<VS_CanvasObj> GR_LayerRenderer::BuildDisplayObject(GR_GraphicOps& ops, GR_Layer* layer, bool drawFills,
                                                               bool drawLines, double minimumArea) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || layer == nullptr) return {};
    GR_ColorTransformScope scope(ops);
    scope.Set(&GR_GraphicNormalColorTransform::GetIdentity());
    const std::int32_t picking = ops.GetPickingMode();
    ops.SetPickingMode(GR_GraphicOps::kPickNone);

    canvas->BeginObject(false);
    Prepare(ops);
    ResetSpans(static_cast<std::size_t>(layer->GetStrokeCount()));
    std::int32_t counter = 0;
    std::vector<Region> regions;
    CollectFillRegions(layer, regions, counter);

    if (drawFills) {
        canvas->SetBlendModeRecordable(0);
        canvas->SetIndexBase();
        for (const Region& region : regions) DrawFillRegion(ops, region, minimumArea);
        canvas->AddPoints2D(m_points.empty() ? nullptr : &m_points.front().x,
                              static_cast<std::int32_t>(m_points.size()));
        canvas->ClearIndexBase();
    }
    if (drawLines) {
        m_strokeBox.Reset();
        std::vector<std::vector<GR_VectorStroke*>> chains;
        GroupStrokes(layer, chains);
        bool clipOpen = false;
        for (const auto& chain : chains) {
            const std::int32_t key = ++counter;
            // The strokes of a chain have equal line styles: resolved once for all of them.
            CM_ColorRGBA rgba;
            bool hairline = false;
            double width = 0.0;
            const GR_LineStyle& style = chain.front()->GetLineStyle();
            const bool drawsLine = ResolveLineStyle(ops, style, rgba, hairline, width);
            for (GR_VectorStroke* stroke : chain) {
                if (drawsLine) {
                    if (style.GetKind() == kKindThick && !clipOpen) {
                        canvas->BeginClipRecordable(false);
                        clipOpen = true;
                    }
                    DrawStroke(ops, FlattenStroke(stroke), rgba, hairline, width, key, kGroupLine);
                } else if (style.GetKind() == kKindInvisible) {
                    DrawStroke(ops, FlattenStroke(stroke), rgba, false, width, key, kGroupPickOnly);
                }
            }
        }
        if (clipOpen) {
            canvas->EndClipDefinitionRecordable();
            canvas->EndClipRecordable();
        }
    }
    ops.SetPickingMode(picking);
    return canvas->EndObject();
}

void GR_LayerRenderer::CollectFillRegions(GR_Layer* layer, std::vector<Region>& regions, std::int32_t& counter) {
    layer->UpdateTopology();
    for (GR_Contour* contour : layer->GetContours()) {
        if (contour == nullptr || contour->IsOuterContour()) continue;
        // The region's colour is its first side's (no reference taken: the layer holds it).
        const GR_Color* color = contour->GetFirstSide().GetFillColor();
        if (color == nullptr) continue;
        regions.push_back({contour, ++counter, color->GetColorId()});
    }
    // Regions of one colour stay in layer order: neighbours in the layer share strokes, so
    // building them one after the other finds those strokes' data still in cache.
    std::stable_sort(regions.begin(), regions.end(),
                     [](const Region& a, const Region& b) { return GR_CompareFillColorIds(a.colorId, b.colorId); });
}

bool GR_LayerRenderer::IsRegionVisible(const GR_GraphicOps& ops, const GR_Contour* contour, double minimumArea) {
    if (contour == nullptr) return false;
    const GR_Component* component = contour->GetComponent();
    if (!contour->IsOuterContour() && (component == nullptr || component->GetContainer() == nullptr)) return true;
    const double s = ops.ModelLengthToScreen(1.0);
    const GR_BoundingBox& box = contour->GetBoundingBox();
    const double area = box.IsEmpty() ? 0.0 : box.GetWidth() * box.GetHeight();
    return minimumArea < s * s * area;
}

void GR_LayerRenderer::DrawFillRegion(GR_GraphicOps& ops, const Region& region, double minimumArea) {
    if (!IsRegionVisible(ops, region.contour, minimumArea)) return;
    const std::int32_t flags = IsNoColor(region.colorId) ? kGroupPickOnly : kGroupFill;
    m_vertexIndexMap.clear();
    GR_TriVertexList& list = m_triangulator.GetVertexList();
    list.Clear();
    AddContourOutline(*region.contour);
    if (list.GetCount() <= 2) return;
    for (const GR_Component* nested : region.contour->GetNestedComponents()) {
        const GR_Contour* outer = nested != nullptr ? nested->GetOuterContour() : nullptr;
        if (outer != nullptr && IsRegionVisible(ops, outer, minimumArea)) AddContourOutline(*outer);
    }
    m_triangulator.Triangulate();
    const int count = list.GetCount();
    m_vertexIndexMap.resize(static_cast<std::size_t>(count), -1);
    for (int v = count - m_triangulator.GetAddedVertexCount(); v < count; ++v) {
        m_vertexIndexMap[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(m_points.size());
        m_points.push_back(list.GetVertex(v).GetPoint());
    }
    const GR_BoundingBox& box = region.contour->GetBoundingBox();
    VS_Canvas& canvas = *ops.GetCanvas();
    canvas.BeginGroup(ToVec(box.GetMin()), ToVec(box.GetMax()), region.key, flags);
    EmitFill(ops, *region.contour, region.colorId);
    canvas.EndGroup();
}

void GR_LayerRenderer::AddContourOutline(const GR_Contour& contour) {
    m_sides.clear();
    m_sideSpans.clear();
    std::int64_t total = 0;
    contour.ForEachSide([&](const GR_StrokeSide& side) {
        m_sides.push_back(side);
        m_sideSpans.push_back(FlattenStroke(side.GetStroke()));
        if (m_sideSpans.back().count > 0) total += m_sideSpans.back().count - 1;
    });
    if (total <= 2) return;
    GR_TriVertexList& list = m_triangulator.GetVertexList();
    list.BeginContour();
    auto add = [&](std::int32_t index) {
        const int before = list.GetCount();
        const int vertex = list.AddVertex(m_points[static_cast<std::size_t>(index)]);
        if (list.GetCount() == before) return;
        if (m_vertexIndexMap.size() <= static_cast<std::size_t>(vertex))
            m_vertexIndexMap.resize(static_cast<std::size_t>(vertex) + 1, -1);
        m_vertexIndexMap[static_cast<std::size_t>(vertex)] = index;
    };
    // The contour reaches side 1 of a stroke along its path and side 0 against it; each
    // stroke's last point in that direction is the next one's first.
    for (std::size_t s = 0; s < m_sides.size(); ++s) {
        const Span span = m_sideSpans[s];
        if (span.count <= 0) continue;
        if (m_sides[s].GetSide() == 1) {
            for (std::int32_t j = 0; j + 1 < span.count; ++j) add(span.first + j);
        } else {
            for (std::int32_t j = span.count - 1; j >= 1; --j) add(span.first + j);
        }
    }
    list.EndContour();
}

GR_LayerRenderer::Span GR_LayerRenderer::FlattenStroke(const GR_VectorStroke* stroke) {
    if (stroke == nullptr) return {};
    if (m_spans.empty()) ResetSpans(0);
    SpanSlot* slot = &SlotOf(stroke);
    if (slot->stroke == stroke) return slot->span;
    // Keep the table at most half full.
    if (2 * (m_spanCount + 1) > m_spans.size()) {
        std::vector<SpanSlot> old(2 * m_spans.size());
        old.swap(m_spans);
        for (const SpanSlot& entry : old)
            if (entry.stroke != nullptr) SlotOf(entry.stroke) = entry;
        slot = &SlotOf(stroke);
    }
    m_flatten.SetScale(m_lodKey);
    Span span;
    span.first = static_cast<std::int32_t>(m_points.size());
    span.count = GR_PathFlattener::Flatten(m_flatten, stroke->GetPath(), m_points);
    slot->stroke = stroke;
    slot->span = span;
    ++m_spanCount;
    return span;
}

void GR_LayerRenderer::EmitFill(GR_GraphicOps& ops, const GR_Contour& contour, const UT_UniqueId& colorId) {
    if (m_triangulator.GetVertexList().GetCount() == 0) return;
    const CM_FoundColor found = ops.LookupColor(colorId);
    CM_ColorRGBA value(0, 0, 0, 0);
    std::int32_t shaderKey = 0;
    if (const auto* color = dynamic_cast<const CM_Color*>(found.color)) {
        value = color->GetColorValue(found.version);
        if (color->GetGradientType() != CM_Color::kSolid) shaderKey = color->GetRenderKey();
    } else if (const auto* texture = dynamic_cast<const CM_Texture*>(found.color)) {
        shaderKey = texture->GetRenderKey(found.version);
    }
    GR_BoundingBox box = contour.GetBoundingBox();
    const GR_Point2d boxMin = box.GetMin();
    if (!box.IsEmpty()) box.Inflate(0.1);

    GR_Matrix2d mapping;
    const GR_Color* reference = contour.GetFirstSide().GetFillColor();
    if (reference != nullptr && reference->IsMapped()) {
        mapping = reference->GetTextureMatrix();
    } else {
        mapping.Scale(5000.0, 3500.0);
        mapping.Translate(boxMin);
    }
    GR_Matrix2d inverse;
    GR_BoundingBox textureBox;
    if (inverse.Invert(mapping)) {
        for (GR_Point2d corner : {box.GetMin(), box.GetMax(), GR_Point2d(box.GetXMin(), box.GetYMax()),
                                  GR_Point2d(box.GetXMax(), box.GetYMin())})
            textureBox.AddPoint(inverse.TransformPoint(corner));
    }
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    matrix.Set(0, 0, static_cast<float>(mapping.GetA()));
    matrix.Set(0, 1, static_cast<float>(mapping.GetB()));
    matrix.Set(1, 0, static_cast<float>(mapping.GetC()));
    matrix.Set(1, 1, static_cast<float>(mapping.GetD()));
    matrix.Set(3, 0, static_cast<float>(mapping.GetTx()));
    matrix.Set(3, 1, static_cast<float>(mapping.GetTy()));

    VS_Canvas& canvas = *ops.GetCanvas();
    canvas.AddColor(value);
    canvas.RecordBeginTextureFill(ToVec(textureBox.GetMin()), ToVec(textureBox.GetMax()), shaderKey, 0, matrix);
    EmitTriangles(ops, value);
    canvas.RecordDrawTextureFill();
}

void GR_LayerRenderer::EmitTriangles(GR_GraphicOps& ops, CM_ColorRGBA color) {
    VS_Canvas& canvas = *ops.GetCanvas();
    canvas.BeginIndexedTriangles();
    canvas.AddColor(color);
    auto index = [this](std::int32_t v) {
        return v >= 0 && static_cast<std::size_t>(v) < m_vertexIndexMap.size()
                   ? m_vertexIndexMap[static_cast<std::size_t>(v)]
                   : -1;
    };
    for (const GR_TriTriangle& t : m_triangulator.GetTriangles()) {
        const std::int32_t a = index(t.a);
        const std::int32_t b = index(t.b);
        const std::int32_t c = index(t.c);
        if (a < 0 || b < 0 || c < 0) continue;
        canvas.AddIndex(a);
        canvas.AddIndex(b);
        canvas.AddIndex(c);
    }
    canvas.EndPrimitive();
}

void GR_LayerRenderer::GroupStrokes(GR_Layer* layer, std::vector<std::vector<GR_VectorStroke*>>& chains) {
    chains.clear();
    std::unordered_set<GR_VectorStroke*> taken;
    taken.reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    std::set<GR_VectorStroke*> chain;
    const int count = layer->GetStrokeCount();
    for (int i = 0; i < count; ++i) {
        GR_VectorStroke* stroke = layer->GetStroke(i);
        const std::uint8_t kind = stroke->GetLineStyle().GetKind();
        if (kind != kKindInvisible && kind != kKindHairline && kind != kKindThick) continue;
        if (taken.contains(stroke)) continue;
        chain.clear();
        GR_DrawingAccess::CollectSameStyleStrokes(stroke, chain);
        std::vector<GR_VectorStroke*>& out = chains.emplace_back();
        out.push_back(stroke);
        taken.insert(stroke);
        for (GR_VectorStroke* other : chain)
            if (other != stroke && other->GetLayer() == layer && taken.insert(other).second) out.push_back(other);
    }
}

bool GR_LayerRenderer::ResolveLineStyle(const GR_GraphicOps& ops, const GR_LineStyle& style, CM_ColorRGBA& rgba,
                                        bool& hairline, double& width) const {
    width = ops.ScreenLengthToModel(1.0);
    hairline = false;
    rgba = kInvisibleLineColor;
    bool draws = false;
    if (style.GetKind() == kKindHairline) {
        hairline = true;
        draws = true;
    } else if (style.GetKind() == kKindThick) {
        width = style.GetThickness();
        draws = true;
    }
    if (ops.GetPickingMode() == GR_GraphicOps::kPickParts) {
        rgba = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 0));
        return draws;
    }
    if (draws) {
        const CM_FoundColor found = ops.LookupColor(style.GetColorId());
        const auto* color = dynamic_cast<const CM_Color*>(found.color);
        if (found.color != nullptr && found.color->IsTexture()) {
            rgba = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 255));
            rgba.a = 255;
        } else if (color != nullptr && color->GetGradientType() != CM_Color::kSolid) {
            const CM_ColorRGBA first = color->GetColorAt(found.version, 0.0);
            rgba = ops.TransformRgba(first);
            rgba.a = first.a;
        } else {
            rgba = ops.GetDrawColor(style.GetColorId());
        }
    }
    return draws;
}

void GR_LayerRenderer::DrawStroke(GR_GraphicOps& ops, Span span, CM_ColorRGBA rgba, bool hairline, double width,
                                  std::int32_t key, std::int32_t groupFlags) {
    if (span.count <= 0) return;
    VS_Canvas& canvas = *ops.GetCanvas();
    float pixelWidth = 1.0f;
    if (hairline)
        width = 1.0;
    else
        pixelWidth = std::fabs(static_cast<float>(m_lodKey * width * 2.0));
    const GR_Point2d* p = m_points.data() + span.first;
    const std::int32_t n = span.count;
    GR_BoundingBox box;
    for (std::int32_t i = 0; i < n; ++i) box.AddPoint(p[i]);
    if (!box.IsEmpty()) box.Inflate(2.0 * width);
    m_strokeBox.Unite(box);
    canvas.BeginGroup(ToVec(box.GetMin()), ToVec(box.GetMax()), key, groupFlags);
    canvas.AddColor(rgba);
    if (pixelWidth <= kLineStripLimit) {
        canvas.BeginLineStrip();
        for (std::int32_t i = 0; i < n; ++i) canvas.AddVertex(ToVec(p[i]));
        canvas.EndPrimitive();
    } else {
        const auto& circle = GetCircle(std::clamp(static_cast<int>(pixelWidth * 0.25f), 0, kCircleCount - 1));
        // Copies: the point buffer does not move while drawing, but the indices read clearer.
        const std::int32_t k = n - 1;
        if (k >= 1) DrawSegment(ops, p[0], p[1], width, circle, true);
        for (std::int32_t j = 2; j <= k - 1; ++j) DrawJoinedSegment(ops, p[j - 1], p[j], p[j + 1], width, circle);
        if (k >= 2) DrawSegment(ops, p[k - 1], p[k], width, circle, false);
    }
    canvas.EndGroup();
}

void GR_LayerRenderer::DrawSegment(GR_GraphicOps& ops, GR_Point2d a, GR_Point2d b, double w,
                                   const std::vector<GR_Point2d>& circle, bool startCap) {
    VS_Canvas& canvas = *ops.GetCanvas();
    canvas.BeginTriangleFan();
    const GR_Point2d d = Sub(b, a);
    const double length = std::hypot(d.x, d.y);
    if (length == 0.0) {
        for (const GR_Point2d& v : circle) canvas.AddVertex(ToVec(Along(b, v, w)));
    } else {
        const GR_Point2d u{d.x / length, d.y / length};
        const GR_Point2d e{-u.y, u.x};
        const GR_Point2d h{-e.x, -e.y};
        EmitArc(canvas, b, w, circle, h, std::numbers::pi);
        canvas.AddVertex(ToVec(Along(b, e, w)));
        canvas.AddVertex(ToVec(Along(a, e, w)));
        if (startCap) EmitArc(canvas, a, w, circle, e, std::numbers::pi);
        canvas.AddVertex(ToVec(Along(a, h, w)));
        canvas.AddVertex(ToVec(Along(b, h, w)));
    }
    canvas.EndPrimitive();
}

void GR_LayerRenderer::DrawJoinedSegment(GR_GraphicOps& ops, GR_Point2d p0, GR_Point2d p1, GR_Point2d p2, double w,
                                         const std::vector<GR_Point2d>& circle) {
    VS_Canvas& canvas = *ops.GetCanvas();
    const GR_Point2d d = Sub(p1, p0);
    const double length = std::hypot(d.x, d.y);
    canvas.BeginTriangleFan();
    if (length == 0.0) {
        for (const GR_Point2d& v : circle) canvas.AddVertex(ToVec(Along(p1, v, w)));
        canvas.EndPrimitive();
        return;
    }
    const GR_Point2d u{d.x / length, d.y / length};
    const GR_Point2d e{-u.y, u.x};
    const GR_Point2d h{-e.x, -e.y};
    canvas.AddVertex(ToVec(Along(p0, h, w)));
    canvas.AddVertex(ToVec(Along(p1, h, w)));
    const GR_Point2d d2 = Sub(p2, p1);
    const double length2 = std::hypot(d2.x, d2.y);
    const double turn = Cross(Sub(p0, p1), d2);
    if (length2 > 0.0 && turn != 0.0) {
        const GR_Point2d u2{d2.x / length2, d2.y / length2};
        const double angle = std::acos(std::clamp(u.x * u2.x + u.y * u2.y, -1.0, 1.0));
        if (turn < 0.0) {
            // A left turn: the join lies on the right, from this segment's right normal on.
            EmitArc(canvas, p1, w, circle, h, angle);
        } else {
            // A right turn: the join lies on the left, up to this segment's left normal.
            const GR_Point2d e2{-u2.y, u2.x};
            EmitArc(canvas, p1, w, circle, e2, angle);
        }
    }
    canvas.AddVertex(ToVec(Along(p1, e, w)));
    canvas.AddVertex(ToVec(Along(p0, e, w)));
    canvas.EndPrimitive();
}

bool GR_LayerRenderer::HasKeyedLine(const GR_GraphicOps& ops, const GR_VectorStroke& stroke, CM_ColorRGBA& rgba) const {
    bool hairline = false;
    double width = 0.0;
    const GR_LineStyle& style = stroke.GetLineStyle();
    if (ResolveLineStyle(ops, style, rgba, hairline, width)) return true;
    return style == GR_LineStyle(kKindInvisible, UT_UniqueId(0), 1.0f);
}

void GR_LayerRenderer::RefreshKeyColors(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object) {
    if (layer == nullptr || ops.GetCanvas() == nullptr) return;
    std::int32_t counter = 0;
    std::vector<Region> regions;
    CollectFillRegions(layer, regions, counter);
    std::vector<VS_KeyColor> table;
    for (const Region& region : regions) {
        const CM_FoundColor found = ops.LookupColor(region.colorId);
        VS_KeyColor entry;
        entry.key = region.key;
        entry.color = CM_ColorRGBA(0, 0, 0, 0);
        if (const auto* color = dynamic_cast<const CM_Color*>(found.color)) {
            entry.color = color->GetColorValue(found.version);
            if (color->GetGradientType() != CM_Color::kSolid) entry.shaderKey = color->GetRenderKey();
        } else if (const auto* texture = dynamic_cast<const CM_Texture*>(found.color)) {
            entry.shaderKey = texture->GetRenderKey(found.version);
        }
        table.push_back(entry);
    }
    std::vector<std::vector<GR_VectorStroke*>> chains;
    GroupStrokes(layer, chains);
    for (const auto& chain : chains) {
        const std::int32_t key = ++counter;
        for (const GR_VectorStroke* stroke : chain) {
            CM_ColorRGBA rgba;
            if (HasKeyedLine(ops, *stroke, rgba)) table.push_back({key, rgba, 0});
        }
    }
    ops.GetCanvas()->RecolorObject(object, std::move(table));
    object.SetKeyColorsChanged(false);
    object.SetColorsStale(false);
}

void GR_LayerRenderer::ApplyElementPicking(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object) {
    if (layer == nullptr || ops.GetCanvas() == nullptr) return;
    const CM_ColorRGBA pick = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 0));
    std::int32_t counter = 0;
    std::vector<Region> regions;
    CollectFillRegions(layer, regions, counter);
    std::vector<std::vector<GR_VectorStroke*>> chains;
    GroupStrokes(layer, chains);
    std::vector<VS_KeyColor> table;
    const std::int32_t keys = counter + static_cast<std::int32_t>(chains.size());
    for (std::int32_t key = 1; key <= keys; ++key) table.push_back({key, pick, 0});
    ops.GetCanvas()->RecolorObject(object, std::move(table));
}

void GR_LayerRenderer::ApplyPartPicking(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object) {
    if (layer == nullptr || ops.GetCanvas() == nullptr) return;
    GR_PickingColorTransform* picking = ops.GetPickingColorTransform();
    const CM_ColorRGBA previous = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 0));
    std::int32_t counter = 0;
    std::vector<Region> regions;
    CollectFillRegions(layer, regions, counter);
    std::vector<VS_KeyColor> table;
    for (const Region& region : regions) {
        CM_ColorRGBA color = previous;
        if (picking != nullptr) {
            const CM_ColorRGBA before =
                picking->RegisterPickable(std::make_unique<GR_SolidContourData>(region.contour, layer));
            color = picking->GetPickingColor();
            picking->SetCurrentColor(before);
        }
        table.push_back({region.key, color, 0});
    }
    std::vector<std::vector<GR_VectorStroke*>> chains;
    GroupStrokes(layer, chains);
    for (const auto& chain : chains) {
        const std::int32_t key = ++counter;
        for (GR_VectorStroke* stroke : chain) {
            CM_ColorRGBA unused;
            if (!HasKeyedLine(ops, *stroke, unused)) continue;
            CM_ColorRGBA color = previous;
            if (picking != nullptr) {
                const CM_ColorRGBA before =
                    picking->RegisterPickable(std::make_unique<GR_StyledStrokeData>(stroke, layer));
                color = picking->GetPickingColor();
                picking->SetCurrentColor(before);
            }
            table.push_back({key, color, 0});
        }
    }
    ops.GetCanvas()->RecolorObject(object, std::move(table));
}

void GR_LayerRenderer::DrawPath(GR_GraphicOps& ops, const GR_BezierPath2d& path, CM_ColorRGBA rgba, bool hairline,
                                double width, double flatteningScale) {
    if (ops.GetCanvas() == nullptr) return;
    m_points.clear();
    ResetSpans(0);
    m_lodKey = LodKey(ops);
    m_flatten.SetScale(m_lodKey * flatteningScale);
    Span span;
    span.count = GR_PathFlattener::Flatten(m_flatten, path, m_points);
    DrawStroke(ops, span, rgba, hairline, width, 0, kGroupFeedback);
}

void GR_LayerRenderer::DrawPathWithLineStyle(GR_GraphicOps& ops, const GR_BezierPath2d& path,
                                             const GR_LineStyle& style, double flatteningScale) {
    CM_ColorRGBA rgba(0, 0, 0, 255);
    bool hairline = false;
    double width = 0.0;
    ResolveLineStyle(ops, style, rgba, hairline, width);
    rgba.a = 255;
    DrawPath(ops, path, rgba, hairline, width, flatteningScale);
}

void GR_LayerRenderer::DrawStrokeCentreLine(GR_GraphicOps& ops, const GR_VectorStroke& stroke, CM_ColorRGBA rgba) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    canvas->SetLineWidth(1.0f);
    canvas->AddColor(rgba);
    std::vector<GR_Point2d> points;
    m_flatten.SetScale(LodKey(ops));
    GR_PathFlattener::Flatten(m_flatten, stroke.GetPath(), points);
    canvas->BeginLineStrip();
    for (GR_Point2d p : points) canvas->AddVertex(ToVec(p));
    canvas->EndPrimitive();
}

void GR_LayerRenderer::DrawContourOutline(GR_GraphicOps& ops, const GR_Contour& contour, CM_ColorRGBA rgba) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr) return;
    canvas->SetLineWidth(1.0f);
    canvas->AddColor(ops.TransformRgba(rgba));
    m_flatten.SetScale(LodKey(ops));
    std::vector<GR_Point2d> points;
    for (const GR_StrokeSide& side : contour.GetSides()) {
        points.clear();
        GR_PathFlattener::Flatten(m_flatten, side.GetStroke()->GetPath(), points);
        canvas->BeginLineStrip();
        for (GR_Point2d p : points) canvas->AddVertex(ToVec(p));
        canvas->EndPrimitive();
    }
}
