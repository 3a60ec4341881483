// Layer merge.
//
// The drawing's layers, bottom first, are read into four boxes each (lines, fills,
// translucent fills, all content) and a line colour shared by all their lines. For each pair
// (i above j) the first rule that applies adds an edge from i to j: weight 1 when i's
// translucent fills overlap j's fills, when i's fills overlap j's lines, or when their lines
// overlap and do not share one colour; weight 0 when their content overlaps at all. Edges
// only run downwards, so the graph has no cycle. Levels come from a topological pass that
// starts at the nodes without outgoing edges: each node finished at level m lifts every
// node above it to at least m + weight, so a node's level is the heaviest chain below it and
// every level from 0 to the highest is used. The strokes then move, in one change of the
// access, into one new top layer per level. Boxes are compared with their edge flags, so
// layers that only touch along an open edge do not constrain each other.
#include "drawing/edit/GR_Merge.h"

#include "drawing/render/GR_GraphicOps.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "color/CM_BaseColorObj.h"

#include "geometry/GR_BoundingBox.h"

#include "platform/UT_Assert.h"
#include "platform/UT_UniqueId.h"

#include <algorithm>
#include <optional>

namespace {

// What the merge reads of one layer.
struct LayerData {
    UT_UniqueId lineColor;
    GR_BoundingBox lineBox;
    GR_BoundingBox fillBox;
    GR_BoundingBox translucentBox;
    GR_BoundingBox contentBox;
};

// A fill the layers below show through: its colour, resolved in the rendering context, is
// not opaque (a gradient stop with alpha below 255 in the version in use; a texture is never
// taken as opaque). Without a rendering context or palette list nothing resolves, and every
// fill counts as opaque.
bool isTranslucent(const GR_Color& color, const GR_GraphicOps* graphicOps) {
    if (graphicOps == nullptr) return false;
    const CM_FoundColor found = graphicOps->LookupColor(color.GetColorId());
    return found.color != nullptr && !found.color->IsOpaque(found.version);
}

LayerData readLayer(GR_Layer& layer, const GR_GraphicOps* graphicOps) {
    LayerData data;
    data.lineColor = layer.GetCommonLineColorId();
    data.lineBox = layer.GetLineBoundingBox();
    data.fillBox = layer.GetFilledBoundingBox();
    for (const GR_Contour* contour : layer.GetContours()) {
        if (contour->IsOuterContour()) continue;
        const GR_Color* color = contour->GetFirstSide().GetFillColor();
        if (color != nullptr && isTranslucent(*color, graphicOps)) data.translucentBox.Unite(contour->GetBoundingBox());
    }
    data.contentBox = data.lineBox;
    data.contentBox.Unite(data.fillBox);
    return data;
}

// The weight of the edge from the upper layer to the lower one; none when they may share a
// layer in any order.
std::optional<std::int32_t> edgeWeight(const LayerData& upper, const LayerData& lower) {
    if (upper.translucentBox.Intersects(lower.fillBox)) return 1;
    if (upper.fillBox.Intersects(lower.lineBox)) return 1;
    const bool sameLineColor = upper.lineColor != GR_Color::NoColorId() && upper.lineColor == lower.lineColor;
    if (!sameLineColor && upper.lineBox.Intersects(lower.lineBox)) return 1;
    if (upper.contentBox.Intersects(lower.contentBox)) return 0;
    return std::nullopt;
}

}  // namespace

// ---- graph -------------------------------------------------------------------------------

void GR_Merge::Graph::Clear() {
    m_nodeOfLayer.clear();
    m_nodes.clear();
}

GR_Merge::Graph::Node* GR_Merge::Graph::AddNode(GR_Layer* layer) {
    if (Node* existing = GetNode(layer)) return existing;
    auto node = std::make_unique<Node>();
    node->layers.insert(layer);
    Node* added = node.get();
    m_nodes.push_back(std::move(node));
    m_nodeOfLayer[layer] = added;
    return added;
}

GR_Merge::Graph::Node* GR_Merge::Graph::GetNode(const GR_Layer* layer) const {
    const auto found = m_nodeOfLayer.find(layer);
    return found != m_nodeOfLayer.end() ? found->second : nullptr;
}

void GR_Merge::Graph::AddEdge(Node* from, Node* to, std::int32_t weight) {
    if (!UT_ASSERT(from != nullptr && to != nullptr && from != to)) return;
    const auto [out, added] = from->outgoing.emplace(to, weight);
    if (!added) out->second = std::max(out->second, weight);
    to->incoming[from] = out->second;
}

// ---- merge -------------------------------------------------------------------------------

GR_Merge::GR_Merge(GR_DrawingAccess* access) : m_access(access) {}

GR_Merge::~GR_Merge() = default;

void GR_Merge::Merge(StrokeMap* strokeMap) {
    if (m_access == nullptr || m_access->GetDrawing() == nullptr) return;
    if (!UT_ASSERT_MSG(!m_access->IsInChange(), "the merge brackets its own change")) return;
    ComputeLevels();
    MoveStrokes(strokeMap);
    m_graph.Clear();
    m_levels.clear();
}

void GR_Merge::ComputeLevels() {
    m_graph.Clear();
    m_levels.clear();
    const GR_VectorDrawingObj* drawing = m_access != nullptr ? m_access->GetDrawing() : nullptr;
    if (drawing == nullptr) return;

    std::vector<GR_Layer*> layers;
    for (const GR_LayerNode* node = drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (layer != nullptr && m_graph.GetNode(layer) == nullptr) {
            (void)m_graph.AddNode(layer);
            layers.push_back(layer);
        }
    }
    BuildGraph(layers);

    // Topological pass from the bottom of every chain.
    std::map<const Graph::Node*, std::size_t> pending;
    std::map<const Graph::Node*, std::int32_t> level;
    std::vector<Graph::Node*> stack;
    for (const auto& node : m_graph.GetNodes()) {
        pending[node.get()] = node->outgoing.size();
        level[node.get()] = 0;
        if (node->outgoing.empty()) stack.push_back(node.get());
    }
    std::int32_t highest = -1;
    while (!stack.empty()) {
        Graph::Node* node = stack.back();
        stack.pop_back();
        node->done = 1;
        const std::int32_t m = level[node];
        highest = std::max(highest, m);
        for (const auto& [above, weight] : node->incoming) {
            level[above] = std::max(level[above], m + weight);
            if (--pending[above] == 0) stack.push_back(above);
        }
    }
    // Each level keeps its layers in the drawing's layer order, so that a merge is repeatable.
    m_levels.resize(static_cast<std::size_t>(highest + 1));
    for (GR_Layer* layer : layers) {
        const Graph::Node* node = m_graph.GetNode(layer);
        if (!UT_ASSERT_MSG(node->done != 0, "the layer graph has no cycle")) continue;
        m_levels[static_cast<std::size_t>(level[node])].push_back(layer);
    }
}

void GR_Merge::BuildGraph(const std::vector<GR_Layer*>& layers) {
    const GR_GraphicOps* graphicOps = m_access->GetGraphicOps();
    std::vector<LayerData> data;
    data.reserve(layers.size());
    for (GR_Layer* layer : layers) data.push_back(readLayer(*layer, graphicOps));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (const std::optional<std::int32_t> weight = edgeWeight(data[i], data[j]))
                m_graph.AddEdge(m_graph.GetNode(layers[i]), m_graph.GetNode(layers[j]), *weight);
        }
    }
}

void GR_Merge::MoveStrokes(StrokeMap* strokeMap) {
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (const std::vector<GR_Layer*>& levelLayers : m_levels) {
        std::int16_t attribute = levelLayers.empty() ? 0 : levelLayers.front()->GetAttribute();
        for (const GR_Layer* layer : levelLayers)
            if (layer->GetAttribute() != attribute) attribute = 0;
        GR_Layer* target = m_access->InsertLayerAfter(attribute, nullptr);
        if (!UT_ASSERT_MSG(target != nullptr, "a layer can always be added on top")) break;
        for (GR_Layer* layer : levelLayers) {
            // Moves take effect at the end of the change: the list stays as it is meanwhile.
            for (int i = 0; i < layer->GetStrokeCount(); ++i) {
                GR_VectorStroke* stroke = layer->GetStroke(i);
                GR_VectorStroke* replacement = nullptr;
                if (strokeMap != nullptr) {
                    GR_ColoredBezierPath2d scratch;
                    const GR_ColoredBezierPath2d* mapped = strokeMap->Map(scratch, stroke);
                    if (mapped != nullptr) replacement = m_access->CreateStroke(mapped, layer);
                }
                // A stroke whose replacement cannot be made moves as it is rather than vanish.
                if (replacement == nullptr) {
                    m_access->MoveStrokeToLayer(stroke, target);
                    continue;
                }
                m_access->MoveStrokeToLayer(replacement, target);
                m_access->RemoveStroke(stroke);
            }
        }
    }
    m_access->EndChange();
}
