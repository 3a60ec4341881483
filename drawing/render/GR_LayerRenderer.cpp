#include "drawing/render/GR_LayerRenderer.h"

#include "drawing/render/ColorTransform.h"
#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_LineColor.h"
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
#include "drawing/access/GR_SameStyleWalk.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_Texture.h"
#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_PathFlattener.h"
#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_CanvasRecord.h"
#include "canvas/VS_TextureRegistry.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <utility>
#include <span>

static_assert(sizeof(GR_Point2d) == 2 * sizeof(double), "the point buffer is handed over as pairs of doubles");
static_assert(sizeof(GR_VectorStroke) >= 64, "strokes never share a cache line, nor a slot of the stroke tables");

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

// Circle vectors closer than this (as the sine of the angle) to an end of an arc are left to
// the segment's own corners.
constexpr double kArcEps = 1e-9;

// Strokes ahead in a chain whose points are fetched before they are drawn.
constexpr std::size_t kPointLookahead = 4;

// Sorts the items by their 64-bit keys, stably: a radix sort over the key bytes that differ
// between them, for the tens of thousands of strokes or regions a large layer holds (a
// comparison sort there pays a mispredicted branch at every other comparison). `scratch` is
// work space.
template <class T, class Key>
void RadixSort(std::vector<T>& items, std::vector<T>& scratch, Key key) {
    std::uint64_t all = ~std::uint64_t{0};
    std::uint64_t any = 0;
    for (const T& item : items) {
        all &= key(item);
        any |= key(item);
    }
    const std::uint64_t differing = all ^ any;
    scratch.resize(items.size());
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differing >> shift) & 0xffu) == 0) continue;
        std::size_t counts[257] = {};
        for (const T& item : items) ++counts[((key(item) >> shift) & 0xffu) + 1];
        for (std::size_t b = 1; b < 257; ++b) counts[b] += counts[b - 1];
        for (const T& item : items) scratch[counts[(key(item) >> shift) & 0xffu]++] = item;
        items.swap(scratch);
    }
}

// Below this many items a comparison sort is cheaper than the radix sort's passes.
constexpr std::size_t kComparisonSortLimit = 256;

// Sorts the strokes by address (all distinct).
void SortByAddress(std::vector<GR_VectorStroke*>& strokes, std::vector<GR_VectorStroke*>& scratch) {
    if (strokes.size() <= kComparisonSortLimit) {
        std::sort(strokes.begin(), strokes.end());
        return;
    }
    RadixSort(strokes, scratch, [](const GR_VectorStroke* stroke) {
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stroke));
    });
}

// A triangle fan being built: its vertices go to the canvas in one call. A fan holds at most
// two half-turn caps and four corners, or a whole circle.
struct Fan {
    static constexpr std::size_t kCapacity = 2 * (GR_LayerRenderer::kCircleCount + 2) + 8;
    VS_Vec3 vertices[kCapacity];
    std::size_t count = 0;

    void Add(GR_Point2d p) { vertices[count++] = ToVec(p); }
};

// Adds the circle's vectors (scaled by w around the centre) that pass the test, in
// counter-clockwise order from the first one after an excluded one. The vectors passing form
// one run round the circle, shorter than the whole of it.
template <class Inside>
void EmitCircleRun(Fan& fan, GR_Point2d centre, double w, const std::vector<GR_Point2d>& circle, Inside inside) {
    const int n = static_cast<int>(circle.size());
    // Up to 27 vectors: a mask of those inside, then the run's start.
    std::uint32_t mask = 0;
    for (int j = 0; j < n; ++j)
        if (inside(circle[static_cast<std::size_t>(j)])) mask |= 1u << j;
    if (mask == 0) return;
    const std::uint32_t all = (n >= 32 ? 0u : 1u << n) - 1u;
    if (mask == all) return;  // not an arc
    // The run starts where an inside vector follows an outside one.
    const std::uint32_t previous = ((mask << 1) | (mask >> (n - 1))) & all;
    const int first = std::countr_zero(mask & ~previous);
    for (int j = first, count = std::popcount(mask); count > 0; --count, j = j + 1 == n ? 0 : j + 1)
        fan.Add(Along(centre, circle[static_cast<std::size_t>(j)], w));
}

// The circle's vectors strictly inside the half turn counter-clockwise from `from`.
void EmitHalfTurn(Fan& fan, GR_Point2d centre, double w, const std::vector<GR_Point2d>& circle, GR_Point2d from) {
    EmitCircleRun(fan, centre, w, circle, [from](GR_Point2d v) { return Cross(from, v) > kArcEps; });
}

// The circle's vectors strictly inside the counter-clockwise turn from `from` to `to`, less
// than a half turn.
void EmitTurn(Fan& fan, GR_Point2d centre, double w, const std::vector<GR_Point2d>& circle, GR_Point2d from,
              GR_Point2d to) {
    EmitCircleRun(fan, centre, w, circle,
                  [from, to](GR_Point2d v) { return Cross(from, v) > kArcEps && Cross(v, to) > kArcEps; });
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
    m_spans.Reset(0);
    m_fill.valid = false;
    m_lodKey = LodKey(ops);
}

template <class Value>
void GR_LayerRenderer::StrokeTable<Value>::Reset(std::size_t expected) {
    std::size_t size = 64;
    while (size < 2 * expected) size *= 2;
    if (m_slots.size() != size) {
        m_slots.assign(size, Slot{});
    } else if (m_count != 0) {
        std::fill(m_slots.begin(), m_slots.end(), Slot{});
    }
    m_count = 0;
}

template <class Value>
std::size_t GR_LayerRenderer::StrokeTable<Value>::HomeOf(const GR_VectorStroke* stroke) const noexcept {
    // Strokes made one after the other lie close in memory, and a build visits them in about
    // that order: the address in cache lines keeps neighbours in neighbouring slots (two
    // strokes never share a line, so they never share a slot within a window of the table's
    // size), and Fibonacci hashing of the window number gives each window its own offset.
    const auto line = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stroke)) >> 6;
    const int bits = std::countr_zero(m_slots.size());
    return static_cast<std::size_t>(line + (line >> bits) * 0x9E3779B97F4A7C15ull) & (m_slots.size() - 1);
}

template <class Value>
void GR_LayerRenderer::StrokeTable<Value>::Prefetch(const GR_VectorStroke* stroke) const noexcept {
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[HomeOf(stroke)]);
}

template <class Value>
typename GR_LayerRenderer::StrokeTable<Value>::Slot& GR_LayerRenderer::StrokeTable<Value>::SlotOf(
    const GR_VectorStroke* stroke) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = HomeOf(stroke);
    while (m_slots[i].stroke != nullptr && m_slots[i].stroke != stroke) i = (i + 1) & mask;
    return m_slots[i];
}

template <class Value>
Value& GR_LayerRenderer::StrokeTable<Value>::Insert(const GR_VectorStroke* stroke, bool& added) {
    if (m_slots.empty()) Reset(0);
    Slot* slot = &SlotOf(stroke);
    added = slot->stroke != stroke;
    if (!added) return slot->value;
    // Keep the table at most half full.
    if (2 * (m_count + 1) > m_slots.size()) {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& entry : old)
            if (entry.stroke != nullptr) SlotOf(entry.stroke) = entry;
        slot = &SlotOf(stroke);
    }
    slot->stroke = stroke;
    ++m_count;
    return slot->value;
}

template <class Value>
Value* GR_LayerRenderer::StrokeTable<Value>::Find(const GR_VectorStroke* stroke) {
    if (m_slots.empty()) return nullptr;
    Slot& slot = SlotOf(stroke);
    return slot.stroke == stroke ? &slot.value : nullptr;
}

void GR_LayerRenderer::Render(GR_GraphicOps& ops, GR_Layer* layer) {
    VS_Canvas* canvas = ops.GetCanvas();
    if (canvas == nullptr || layer == nullptr) return;
    const double depth = canvas->GetOriginDepth();
    if (!(depth >= -1.0 && depth <= 1.0)) return;
    if (ops.GetRenderPass() == 4 && layer->GetAttribute() == 3) return;

    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    // The layer's display object is shared by every canvas that draws the layer, on whatever
    // thread: it is found, built and its colours refreshed under the registry's lock, and
    // only drawn (which leaves it as it is) outside it.
    std::unique_lock held = registry.Hold();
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
        object->SetColorStamp(CM_Palette::GetEditGeneration());
        registry.Insert(key, VS_ShaderRef(object), lod);
    }
    // Picking left other colours in the object, the palette's colours were edited, or a
    // colour id resolves to another entry since the colours were looked up (a palette or a
    // colour added or removed, which tells no view).
    if (object->GetKeyColorsChanged() || object->AreColorsStale() ||
        object->GetColorStamp() != CM_Palette::GetEditGeneration()) {
        GR_ColorTransformScope scope(ops);
        scope.Set(&GR_GraphicNormalColorTransform::GetIdentity());
        const std::int32_t picking = ops.GetPickingMode();
        ops.SetPickingMode(GR_GraphicOps::kPickNone);
        RefreshKeyColors(ops, layer, *object);
        ops.SetPickingMode(picking);
    }
    const std::int32_t extra = ops.GetSceneRenderFlag(2) ? 0 : kDrawNoSceneRender;
    if (ops.GetPickingMode() == GR_GraphicOps::kPickNone) held.unlock();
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
    m_spans.Reset(static_cast<std::size_t>(layer->GetStrokeCount()));
    std::int32_t counter = 0;
    std::vector<Region> regions;
    m_outline.clear();
    CollectFillRegions(layer, regions, counter, drawFills ? &ops : nullptr, minimumArea);
    if (drawLines) GroupStrokes(layer);
    ReserveObject(ops, regions.size(), drawFills, drawLines);

    if (drawFills) {
        canvas->SetBlendModeRecordable(0);
        canvas->SetIndexBase();
        for (const Region& region : regions) DrawFillRegion(ops, region, minimumArea);
        canvas->AddPoints2D(m_points.empty() ? nullptr : &m_points.front().x,
                              static_cast<std::int32_t>(m_points.size()));
        canvas->ClearIndexBase();
    }
    if (drawLines) {
        bool clipOpen = false;
        std::size_t begin = 0;
        for (const std::size_t end : m_chainEnds) {
            const std::int32_t key = ++counter;
            // The strokes of a chain have equal line styles: resolved once for all of them.
            CM_ColorRGBA rgba;
            bool hairline = false;
            double width = 0.0;
            const GR_LineStyle& style = m_chainStrokes[begin]->GetLineStyle();
            const bool drawsLine = ResolveLineStyle(ops, style, rgba, hairline, width);
            for (std::size_t c = std::exchange(begin, end); c < end; ++c) {
                // Strokes in address order have their points all over the point buffer: those
                // of a stroke a few places on are asked for ahead.
                if (c + kPointLookahead < end) {
                    const Span* ahead = m_spans.Find(m_chainStrokes[c + kPointLookahead]);
                    if (ahead != nullptr && ahead->count > 0) {
                        const GR_Point2d* points = m_points.data() + ahead->first;
                        __builtin_prefetch(points);
                        __builtin_prefetch(points + ahead->count - 1);
                    }
                }
                GR_VectorStroke* stroke = m_chainStrokes[c];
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

void GR_LayerRenderer::CollectFillRegions(GR_Layer* layer, std::vector<Region>& regions, std::int32_t& counter,
                                          const GR_GraphicOps* flattenFor, double minimumArea) {
    layer->UpdateTopology();
    std::vector<Region>& collected = m_collected;
    collected.clear();
    const std::span<GR_Contour* const> contours = layer->GetContours();
    for (std::size_t c = 0; c < contours.size(); ++c) {
        // The contours lie apart in memory: the one after next is asked for ahead.
        if (c + 2 < contours.size()) __builtin_prefetch(contours[c + 2]);
        GR_Contour* contour = contours[c];
        if (contour == nullptr || contour->IsOuterContour()) continue;
        // The region's colour is its first side's (no reference taken: the layer holds it).
        const GR_Color* color = contour->GetFirstSide().GetFillColor();
        if (color == nullptr) continue;
        Region& region = collected.emplace_back();
        region.contour = contour;
        region.key = ++counter;
        region.colorId = color->GetColorId();
        region.fill = color;
        if (flattenFor == nullptr) continue;
        if (!IsRegionVisible(*flattenFor, contour, minimumArea)) {
            region.outlineFirst = -2;
            continue;
        }
        const std::size_t first = m_outline.size();
        GatherOutline(*contour);
        region.outlineFirst = static_cast<std::int32_t>(first);
        region.outlineCount = static_cast<std::int32_t>(m_outline.size() - first);
        region.box = contour->GetBoundingBox();
        region.nested = !contour->GetNestedComponents().empty();
    }
    // Ordered by colour id (high word signed, then low word), regions of one colour staying in
    // layer order: neighbours in the layer share strokes, so building them one after the other
    // finds those strokes' data still in cache. Sorted as (key, position) pairs, the regions
    // themselves moved once.
    std::vector<std::pair<std::uint64_t, std::size_t>>& order = m_regionOrder;
    order.clear();
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const UT_UniqueId& id = collected[i].colorId;
        const std::uint64_t key = (static_cast<std::uint64_t>(id.GetHighWord() ^ 0x80000000u) << 32) | id.GetLowWord();
        order.emplace_back(key, i);
    }
    // The pairs come in position order, so a stable sort by key alone orders them as pairs.
    if (order.size() <= kComparisonSortLimit)
        std::sort(order.begin(), order.end());
    else
        RadixSort(order, m_regionOrderScratch, [](const std::pair<std::uint64_t, std::size_t>& e) { return e.first; });
    regions.reserve(regions.size() + collected.size());
    for (const auto& entry : order) regions.push_back(collected[entry.second]);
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
    if (region.outlineFirst == -2 || (region.outlineFirst == -1 && !IsRegionVisible(ops, region.contour, minimumArea)))
        return;
    const std::int32_t flags = IsNoColor(region.colorId) ? kGroupPickOnly : kGroupFill;
    m_vertexIndexMap.clear();
    GR_TriVertexList& list = m_triangulator.GetVertexList();
    list.Clear();
    if (region.outlineFirst >= 0)
        EmitOutline(static_cast<std::size_t>(region.outlineFirst), static_cast<std::size_t>(region.outlineCount));
    else
        AddContourOutline(*region.contour);
    if (list.GetCount() <= 2) return;
    const bool gathered = region.outlineFirst >= 0;
    if (!gathered || region.nested) {
        for (const GR_Component* nested : region.contour->GetNestedComponents()) {
            const GR_Contour* outer = nested != nullptr ? nested->GetOuterContour() : nullptr;
            if (outer != nullptr && IsRegionVisible(ops, outer, minimumArea)) AddContourOutline(*outer);
        }
    }
    m_triangulator.Triangulate();
    const int count = list.GetCount();
    m_vertexIndexMap.resize(static_cast<std::size_t>(count), -1);
    for (int v = count - m_triangulator.GetAddedVertexCount(); v < count; ++v) {
        m_vertexIndexMap[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(m_points.size());
        m_points.push_back(list.GetVertex(v).GetPoint());
    }
    const GR_BoundingBox& box = gathered ? region.box : region.contour->GetBoundingBox();
    VS_Canvas& canvas = *ops.GetCanvas();
    canvas.BeginGroup(ToVec(box.GetMin()), ToVec(box.GetMax()), region.key, flags);
    EmitFill(ops, box, region.colorId, region.fill);
    canvas.EndGroup();
}

void GR_LayerRenderer::AddContourOutline(const GR_Contour& contour) {
    const std::size_t first = m_outline.size();
    GatherOutline(contour);
    EmitOutline(first, m_outline.size() - first);
    m_outline.resize(first);
}

void GR_LayerRenderer::GatherOutline(const GR_Contour& contour) {
    // The sides first, asking for each stroke's path and span slot on the way: a large layer
    // keeps neither in cache, and fetched together they arrive while the sides are walked.
    m_sides.clear();
    contour.ForEachSide([&](const GR_StrokeSide& side) {
        m_sides.push_back(side);
        if (const GR_VectorStroke* stroke = side.GetStroke()) {
            __builtin_prefetch(stroke->GetSharedPath().get());
            m_spans.Prefetch(stroke);
        }
    });
    // The contour reaches side 1 of a stroke along its path and side 0 against it; each
    // stroke's last point in that direction is the next one's first.
    for (const GR_StrokeSide& side : m_sides) {
        const Span span = FlattenStroke(side.GetStroke());
        if (span.count <= 0) continue;
        const GR_Point2d* p = m_points.data() + span.first;
        if (side.GetSide() == 1) {
            for (std::int32_t j = 0; j + 1 < span.count; ++j) m_outline.push_back({p[j], span.first + j});
        } else {
            for (std::int32_t j = span.count - 1; j >= 1; --j) m_outline.push_back({p[j], span.first + j});
        }
    }
}

void GR_LayerRenderer::EmitOutline(std::size_t first, std::size_t count) {
    if (count <= 2) return;
    GR_TriVertexList& list = m_triangulator.GetVertexList();
    list.BeginContour();
    for (const OutlinePoint* p = m_outline.data() + first, *end = p + count; p != end; ++p) {
        const int before = list.GetCount();
        const int vertex = list.AddVertex(p->point);
        if (list.GetCount() == before) continue;
        const auto at = static_cast<std::size_t>(vertex);
        if (at < m_vertexIndexMap.size()) {
            m_vertexIndexMap[at] = p->index;
        } else {
            // New vertices come in order: the map grows by one.
            m_vertexIndexMap.resize(at, -1);
            m_vertexIndexMap.push_back(p->index);
        }
    }
    list.EndContour();
}

GR_LayerRenderer::Span GR_LayerRenderer::FlattenStroke(const GR_VectorStroke* stroke) {
    if (stroke == nullptr) return {};
    bool added = false;
    Span& span = m_spans.Insert(stroke, added);
    if (!added) return span;
    m_flatten.SetScale(m_lodKey);
    span.first = static_cast<std::int32_t>(m_points.size());
    span.count = GR_PathFlattener::Flatten(m_flatten, stroke->GetPath(), m_points);
    return span;
}

void GR_LayerRenderer::EmitFill(GR_GraphicOps& ops, const GR_BoundingBox& contourBox, const UT_UniqueId& colorId,
                                const GR_Color* reference) {
    if (m_triangulator.GetVertexList().GetCount() == 0) return;
    // Regions of one colour follow each other: the palette is asked once for each run.
    if (!m_fill.valid || !(m_fill.colorId == colorId)) {
        const CM_FoundColor found = ops.LookupColor(colorId);
        m_fill = {true, colorId, CM_ColorRGBA(0, 0, 0, 0), 0};
        if (const auto* color = dynamic_cast<const CM_Color*>(found.color)) {
            m_fill.value = color->GetColorValue(found.version);
            if (color->GetGradientType() != CM_Color::kSolid) m_fill.shaderKey = color->GetRenderKey();
        } else if (const auto* texture = dynamic_cast<const CM_Texture*>(found.color)) {
            m_fill.shaderKey = texture->GetRenderKey(found.version);
        }
    }
    const CM_ColorRGBA value = m_fill.value;
    const std::int32_t shaderKey = m_fill.shaderKey;
    GR_BoundingBox box = contourBox;
    const GR_Point2d boxMin = box.GetMin();
    if (!box.IsEmpty()) box.Inflate(0.1);

    GR_Matrix2d mapping;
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
    const std::int32_t* map = m_vertexIndexMap.data();
    const std::size_t mapSize = m_vertexIndexMap.size();
    auto index = [map, mapSize](std::int32_t v) {
        return v >= 0 && static_cast<std::size_t>(v) < mapSize ? map[static_cast<std::size_t>(v)] : -1;
    };
    const auto& triangles = m_triangulator.GetTriangles();
    m_triangleIndices.resize(3 * triangles.size());
    std::int32_t* out = m_triangleIndices.data();
    for (const GR_TriTriangle& t : triangles) {
        const std::int32_t a = index(t.a);
        const std::int32_t b = index(t.b);
        const std::int32_t c = index(t.c);
        if (a < 0 || b < 0 || c < 0) continue;
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out += 3;
    }
    canvas.AddIndices(m_triangleIndices.data(), static_cast<std::size_t>(out - m_triangleIndices.data()));
    canvas.EndPrimitive();
}

void GR_LayerRenderer::GroupStrokes(GR_Layer* layer) {
    m_chainStrokes.clear();
    m_chainEnds.clear();
    const int count = layer->GetStrokeCount();
    m_marks.Reset(static_cast<std::size_t>(count));
    std::uint32_t stamp = 0;
    bool added = false;
    for (int i = 0; i < count; ++i) {
        GR_VectorStroke* stroke = layer->GetStroke(i);
        const std::uint8_t kind = stroke->GetLineStyle().GetKind();
        if (kind != kKindInvisible && kind != kKindHairline && kind != kKindThick) continue;
        if ((m_marks.Insert(stroke, added) & kTaken) != 0) continue;
        // The strokes reached from this one, once each: marked with this walk's stamp.
        ++stamp;
        m_walk.clear();
        GR_WalkSameStyleStrokes(
            stroke,
            [this, stamp](GR_StrokeSide met, const GR_LineStyle* style) {
                GR_VectorStroke* other = met.GetStroke();
                bool fresh = false;
                std::uint32_t& mark = m_marks.Insert(other, fresh);
                // Met in a ring being walked: that ring needs no walk from this stroke's end.
                const std::uint32_t walked = style == nullptr ? 0u : met.GetSide() == 0 ? kWalkedStart : kWalkedEnd;
                // A stroke met again is passed over before its style is read.
                if ((mark & kStampMask) == stamp) {
                    mark |= walked;
                    return false;
                }
                if (style != nullptr && !(other->GetLineStyle() == *style)) return false;
                mark = (mark & kTaken) | stamp | walked;
                m_walk.push_back(other);
                return true;
            },
            [this](GR_StrokeSide end) {
                const std::uint32_t* mark = m_marks.Find(end.GetStroke());
                return mark == nullptr || (*mark & (end.GetSide() == 0 ? kWalkedStart : kWalkedEnd)) == 0;
            },
            m_walkPending);
        // The first stroke leads; the others follow in address order, each in one chain only.
        SortByAddress(m_walk, m_walkPending);
        m_chainStrokes.push_back(stroke);
        *m_marks.Find(stroke) |= kTaken;
        for (GR_VectorStroke* other : m_walk) {
            if (other == stroke || other->GetLayer() != layer) continue;
            std::uint32_t& mark = *m_marks.Find(other);
            if ((mark & kTaken) != 0) continue;
            mark |= kTaken;
            m_chainStrokes.push_back(other);
        }
        m_chainEnds.push_back(m_chainStrokes.size());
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
    if (draws) rgba = GR_ResolveLineColor(ops, style.GetColorId());
    return draws;
}

void GR_LayerRenderer::DrawStroke(GR_GraphicOps& ops, Span span, CM_ColorRGBA rgba, bool hairline, double width,
                                  std::int32_t key, std::int32_t groupFlags) {
    if (span.count <= 0) return;
    VS_Canvas& canvas = *ops.GetCanvas();
    const float pixelWidth = PixelWidth(hairline, width);
    if (hairline) width = 1.0;
    const GR_Point2d* p = m_points.data() + span.first;
    const std::int32_t n = span.count;
    GR_BoundingBox box;
    box.AddPoint(p[0]);
    if (n > 1) {
        double xMin = p[0].x, yMin = p[0].y, xMax = p[0].x, yMax = p[0].y;
        for (std::int32_t i = 1; i < n; ++i) {
            if (xMin >= p[i].x) xMin = p[i].x;
            if (yMin >= p[i].y) yMin = p[i].y;
            if (xMax <= p[i].x) xMax = p[i].x;
            if (yMax <= p[i].y) yMax = p[i].y;
        }
        box = GR_BoundingBox(xMin, yMin, xMax, yMax);
    }
    box.Inflate(2.0 * width);
    canvas.BeginGroup(ToVec(box.GetMin()), ToVec(box.GetMax()), key, groupFlags);
    canvas.AddColor(rgba);
    if (pixelWidth <= kLineStripLimit) {
        canvas.BeginLineStrip();
        m_strip.resize(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) m_strip[static_cast<std::size_t>(i)] = ToVec(p[i]);
        canvas.AddVertices(m_strip.data(), m_strip.size());
        canvas.EndPrimitive();
    } else {
        DrawWidePolyline(canvas, p, n, width,
                         GetCircle(std::clamp(static_cast<int>(pixelWidth * 0.25f), 0, kCircleCount - 1)));
    }
    canvas.EndGroup();
}

void GR_LayerRenderer::DrawWidePolyline(VS_Canvas& canvas, const GR_Point2d* p, std::int32_t n, double w,
                                        const std::vector<GR_Point2d>& circle) {
    // Segment s runs from p[s] to p[s + 1]; its direction is worked out once and handed on.
    struct Direction {
        double length = 0.0;
        GR_Point2d u;  // unit direction
        GR_Point2d e;  // left normal
        GR_Point2d h;  // right normal
    };
    auto directionOf = [p](std::int32_t s) {
        Direction out;
        const GR_Point2d d = Sub(p[s + 1], p[s]);
        out.length = std::hypot(d.x, d.y);
        if (out.length != 0.0) {
            out.u = {d.x / out.length, d.y / out.length};
            out.e = {-out.u.y, out.u.x};
            out.h = {-out.e.x, -out.e.y};
        }
        return out;
    };
    if (!UT_ASSERT(circle.size() <= static_cast<std::size_t>(kCircleCount + 2))) return;
    Fan fan;
    auto fullCircle = [&](GR_Point2d centre) {
        for (const GR_Point2d& v : circle) fan.Add(Along(centre, v, w));
    };
    const std::int32_t k = n - 1;
    if (k < 1) return;
    Direction next = directionOf(0);
    for (std::int32_t s = 0; s < k; ++s) {
        const Direction at = next;
        const GR_Point2d a = p[s];
        const GR_Point2d b = p[s + 1];
        fan.count = 0;
        if (s == 0 || s == k - 1) {
            // The first and last segments: round caps, at the start only on the first.
            if (at.length == 0.0) {
                fullCircle(b);
            } else {
                EmitHalfTurn(fan, b, w, circle, at.h);
                fan.Add(Along(b, at.e, w));
                fan.Add(Along(a, at.e, w));
                if (s == 0) EmitHalfTurn(fan, a, w, circle, at.e);
                fan.Add(Along(a, at.h, w));
                fan.Add(Along(b, at.h, w));
            }
            if (s + 1 < k) next = directionOf(s + 1);
        } else {
            // A middle segment with the round join at its end.
            next = directionOf(s + 1);
            if (at.length == 0.0) {
                fullCircle(b);
            } else {
                fan.Add(Along(a, at.h, w));
                fan.Add(Along(b, at.h, w));
                const GR_Point2d d2 = Sub(p[s + 2], b);
                const double turn = Cross(Sub(a, b), d2);
                if (next.length > 0.0 && turn != 0.0) {
                    if (turn < 0.0) {
                        // A left turn: the join lies on the right, from this segment's right
                        // normal to the next one's.
                        EmitTurn(fan, b, w, circle, at.h, next.h);
                    } else {
                        // A right turn: the join lies on the left, from the next segment's left
                        // normal to this one's.
                        EmitTurn(fan, b, w, circle, next.e, at.e);
                    }
                }
                fan.Add(Along(b, at.e, w));
                fan.Add(Along(a, at.e, w));
            }
        }
        canvas.BeginTriangleFan();
        canvas.AddVertices(fan.vertices, fan.count);
        canvas.EndPrimitive();
    }
}

float GR_LayerRenderer::PixelWidth(bool hairline, double width) const {
    return hairline ? 1.0f : std::fabs(static_cast<float>(m_lodKey * width * 2.0));
}

void GR_LayerRenderer::ReserveObject(GR_GraphicOps& ops, std::size_t regionCount, bool fills, bool lines) {
    std::size_t vertices = 0;
    std::size_t colors = 0;
    std::size_t indices = 0;
    std::size_t bytes = 0;
    if (fills) {
        // A region of p outline points gives about p triangles over the shared point buffer,
        // in a group with its texture-fill brackets and one colour.
        const std::size_t outlinePoints = m_outline.size();
        vertices += m_points.size();
        indices += 3 * outlinePoints;
        colors += regionCount;
        bytes += regionCount * (VS_CanvasRecord::SizeOf(VS_CanvasRecord::kGroup) +
                                VS_CanvasRecord::SizeOf(VS_CanvasRecord::kEndGroup) +
                                VS_CanvasRecord::SizeOf(VS_CanvasRecord::kTextureFill) +
                                VS_CanvasRecord::SizeOf(VS_CanvasObjBuilder::kIndexedTriangles) +
                                VS_CanvasRecord::SizeOf(VS_CanvasRecord::kDrawTextureFill));
    }
    if (lines) {
        const std::size_t groupBytes =
            VS_CanvasRecord::SizeOf(VS_CanvasRecord::kGroup) + VS_CanvasRecord::SizeOf(VS_CanvasRecord::kEndGroup);
        const std::size_t stripBytes = VS_CanvasRecord::SizeOf(VS_CanvasObjBuilder::kLineStrip);
        const std::size_t fanBytes = VS_CanvasRecord::SizeOf(VS_CanvasObjBuilder::kTriangleFan);
        std::size_t begin = 0;
        for (const std::size_t end : m_chainEnds) {
            CM_ColorRGBA rgba;
            bool hairline = false;
            double width = 0.0;
            const GR_LineStyle& style = m_chainStrokes[begin]->GetLineStyle();
            const bool drawn = ResolveLineStyle(ops, style, rgba, hairline, width) || style.GetKind() == kKindInvisible;
            const float pixelWidth = PixelWidth(hairline, width);
            // Up to half the circle's vectors in a half-turn cap; joins of flattened curves turn
            // little, a few of them.
            const std::size_t n = GetCircle(std::clamp(static_cast<int>(pixelWidth * 0.25f), 0, kCircleCount - 1)).size();
            for (std::size_t c = std::exchange(begin, end); drawn && c < end; ++c) {
                const Span* span = m_spans.Find(m_chainStrokes[c]);
                // Strokes outside the fills are flattened later: a guess of their points.
                const std::size_t points = span != nullptr ? static_cast<std::size_t>(std::max(span->count, 0)) : 8;
                if (points == 0) continue;
                bytes += groupBytes;
                if (pixelWidth <= kLineStripLimit) {
                    vertices += points;
                    colors += 1;
                    bytes += stripBytes;
                } else {
                    const std::size_t k = std::max<std::size_t>(points - 1, 1);
                    vertices += 4 * k + (k == 1 ? 2 : 3) * ((n + 1) / 2) + (k > 2 ? k - 2 : 0) * ((n + 6) / 8);
                    colors += k;
                    bytes += k * fanBytes;
                }
            }
        }
    }
    // A little over: an array that runs out doubles.
    ops.GetCanvas()->ReserveRecording(vertices + vertices / 16, colors + colors / 16, indices + indices / 16,
                                      bytes + bytes / 16 + 4096);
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
    GroupStrokes(layer);
    std::size_t begin = 0;
    for (const std::size_t end : m_chainEnds) {
        const std::int32_t key = ++counter;
        for (std::size_t c = std::exchange(begin, end); c < end; ++c) {
            const GR_VectorStroke* stroke = m_chainStrokes[c];
            CM_ColorRGBA rgba;
            if (HasKeyedLine(ops, *stroke, rgba)) table.push_back({key, rgba, 0});
        }
    }
    ops.GetCanvas()->RecolorObject(object, std::move(table));
    object.SetKeyColorsChanged(false);
    object.SetColorsStale(false);
    object.SetColorStamp(CM_Palette::GetEditGeneration());
}

void GR_LayerRenderer::ApplyElementPicking(GR_GraphicOps& ops, GR_Layer* layer, VS_CanvasObj& object) {
    if (layer == nullptr || ops.GetCanvas() == nullptr) return;
    const CM_ColorRGBA pick = ops.TransformRgba(CM_ColorRGBA(0, 0, 0, 0));
    std::int32_t counter = 0;
    std::vector<Region> regions;
    CollectFillRegions(layer, regions, counter);
    GroupStrokes(layer);
    std::vector<VS_KeyColor> table;
    const std::int32_t keys = counter + static_cast<std::int32_t>(m_chainEnds.size());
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
    GroupStrokes(layer);
    std::size_t begin = 0;
    for (const std::size_t end : m_chainEnds) {
        const std::int32_t key = ++counter;
        for (std::size_t c = std::exchange(begin, end); c < end; ++c) {
            GR_VectorStroke* stroke = m_chainStrokes[c];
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
    m_spans.Reset(0);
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
