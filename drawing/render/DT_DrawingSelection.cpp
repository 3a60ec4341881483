/*
 * Turns picks of contours, strokes, text layers and tree nodes into entries of a layer map and a
 * text list, which the query, measuring and drawing methods then read. The pick methods first
 * compare the layer's node with its top node: a layer inside a group is handed to SelectSubtree,
 * which takes in everything under the top node, and other picks touch one entry alone. Both
 * containers hold raw pointers that later calls dereference, so the objects must outlive their
 * entries. Code that may create an entry without filling it ends with EraseEmptyEntry, because
 * IsEmpty looks only at whether the map has entries.
 */
#include "drawing/render/DT_DrawingSelection.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"
#include "drawing/render/GR_SolidContourData.h"
#include "drawing/render/GR_StyledStrokeData.h"
#include "drawing/render/GR_TextLayerData.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/text/GR_TextLayer.h"

#include "geometry/GR_BezierPath2d.h"

#include <algorithm>
#include <cmath>

namespace {

// Strokes that draw nothing of their own (kinds 0 and 1) are selected only through a pick.
bool isEligible(const GR_VectorStroke& stroke) noexcept {
    // The snapshot reader repeats this kind test when it restores strokes, so a change to the
    // range belongs in both places.
    const std::uint8_t kind = stroke.GetLineStyle().GetKind();
    return kind >= 2 && kind <= 4;
}

// An outer contour never counts as a region of its own: the area it faces belongs to the contour
// containing the component, which SelectStrokes looks up.
bool isFilled(GR_Contour& contour) { return !contour.IsOuterContour() && contour.GetFillColor() != nullptr; }

UT_Node* nodeOf(const GR_Layer& layer) noexcept { return layer.GetNode(); }

// A layer without a node counts as top level. A false result therefore also means that the node is
// not null, and callers rely on that when they dereference GetTopNode's result.
bool isTopLevel(UT_Node* node) noexcept { return node == nullptr || DT_DrawingSelection::GetTopNode(node) == node; }

// Returns the node itself when it has no children, so a walk can also start from a single leaf.
// The node must not be null.
UT_Node* deepestFirstChild(UT_Node* node) noexcept {
    while (node->GetFirstChild() != nullptr) node = node->GetFirstChild();
    return node;
}

// A node counts as under itself, which lets SelectSubtree accept a lone leaf as its own subtree.
bool isUnder(const UT_Node* node, const UT_Node* ancestor) noexcept {
    for (; node != nullptr; node = node->GetParent())
        if (node == ancestor) return true;
    return false;
}

// Adds the stroke itself explicitly, so at least one stroke always reaches the target set. The
// separate set keeps strokes selected earlier out of the collecting call.
void collectConnected(GR_VectorStroke* stroke, std::set<GR_VectorStroke*>& into) {
    std::set<GR_VectorStroke*> connected;
    GR_DrawingAccess::CollectSameStyleStrokes(stroke, connected);
    connected.insert(stroke);
    into.insert(connected.begin(), connected.end());
}

}  // namespace

// Climbs until the parent is the root, recognised by having no parent. With root > A > B > layer,
// the walk goes from layer to B to A and stops there, because A's parent has no parent.
UT_Node* DT_DrawingSelection::GetTopNode(UT_Node* node) noexcept {
    if (node == nullptr) return nullptr;
    while (node->GetParent() != nullptr && node->GetParent()->GetParent() != nullptr) node = node->GetParent();
    return node;
}

void DT_DrawingSelection::Clear() {
    m_layers.clear();
    m_texts.clear();
}

bool DT_DrawingSelection::HasContours() const {
    return std::any_of(m_layers.begin(), m_layers.end(), [](const auto& entry) { return !entry.second.contours.empty(); });
}

bool DT_DrawingSelection::HasStrokes() const {
    return std::any_of(m_layers.begin(), m_layers.end(), [](const auto& entry) { return !entry.second.strokes.empty(); });
}

bool DT_DrawingSelection::HasGroupedLayers() const {
    return std::any_of(m_layers.begin(), m_layers.end(), [](const auto& entry) { return !isTopLevel(nodeOf(*entry.first)); });
}

// The cast only matches the map's key type; the layer is not changed. The returned pointer is
// valid until that entry is erased.
const DT_LayerSelection* DT_DrawingSelection::FindLayer(const GR_Layer* layer) const {
    const auto found = m_layers.find(const_cast<GR_Layer*>(layer));
    return found != m_layers.end() ? &found->second : nullptr;
}

// Does nothing for a layer without an entry or with a filled one, so it can follow any change to
// an entry. References to the entry must not be used afterwards.
void DT_DrawingSelection::EraseEmptyEntry(GR_Layer* layer) {
    const auto found = m_layers.find(layer);
    if (found != m_layers.end() && found->second.IsEmpty()) m_layers.erase(found);
}

void DT_DrawingSelection::AddTextLayer(GR_TextLayer* textLayer) {
    if (std::find(m_texts.begin(), m_texts.end(), textLayer) == m_texts.end()) m_texts.push_back(textLayer);
}

// Adds to what the entry already holds and ignores grouping. SelectSubtree depends on that: going
// through SelectNode instead would lead a grouped layer back to SelectSubtree without end.
void DT_DrawingSelection::SelectWholeLayer(GR_Layer& layer) {
    DT_LayerSelection& entry = m_layers[&layer];
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        GR_VectorStroke* stroke = layer.GetStroke(i);
        if (isEligible(*stroke)) entry.strokes.insert(stroke);
    }
    for (GR_Contour* contour : layer.GetContours())
        if (isFilled(*contour)) entry.contours.insert(contour);
    EraseEmptyEntry(&layer);
}

bool DT_DrawingSelection::SelectNode(GR_Layer& layer) {
    UT_Node* node = nodeOf(layer);
    if (isTopLevel(node)) SelectWholeLayer(layer);
    else (void)SelectSubtree(*GetTopNode(node));
    return true;
}

bool DT_DrawingSelection::SelectTextLayer(GR_TextLayer& textLayer) {
    UT_Node* node = textLayer.GetNode();
    if (!isTopLevel(node)) return SelectSubtree(*GetTopNode(node));
    AddTextLayer(&textLayer);
    return true;
}

bool DT_DrawingSelection::SelectSubtree(UT_Node& node) {
    bool met = false;
    // NextLeaf can run on past the subtree, so each leaf is checked to be still under the node;
    // the first one outside ends the walk.
    for (UT_Node* leaf = deepestFirstChild(&node); leaf != nullptr && isUnder(leaf, &node); leaf = leaf->NextLeaf()) {
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(leaf)) {
            if (layerNode->GetLayer() == nullptr) continue;
            SelectWholeLayer(*layerNode->GetLayer());
            // Set even when SelectWholeLayer found nothing to select, so a true result means that
            // a layer was met, not that the selection grew.
            met = true;
        } else if (auto* textNode = dynamic_cast<GR_TextNode*>(leaf)) {
            if (textNode->GetTextLayer() == nullptr) continue;
            AddTextLayer(textNode->GetTextLayer());
            met = true;
        }
    }
    return met;
}

bool DT_DrawingSelection::SelectObject(const GR_ManipulableObj& object) {
    if (const auto* contour = dynamic_cast<const GR_SolidContourData*>(&object)) {
        GR_Layer* layer = contour->GetLayer();
        // Tested before the map is indexed, since indexing with a missing layer or contour would
        // create an entry that names nothing.
        if (layer == nullptr || contour->GetContour() == nullptr) return false;
        if (!isTopLevel(nodeOf(*layer))) return SelectSubtree(*GetTopNode(nodeOf(*layer)));
        m_layers[layer].contours.insert(contour->GetContour());
        return true;
    }
    if (const auto* stroke = dynamic_cast<const GR_StyledStrokeData*>(&object)) {
        GR_Layer* layer = stroke->GetLayer();
        if (layer == nullptr || stroke->GetStroke() == nullptr) return false;
        if (!isTopLevel(nodeOf(*layer))) return SelectSubtree(*GetTopNode(nodeOf(*layer)));
        // No EraseEmptyEntry is needed here, because collectConnected always adds the picked
        // stroke.
        collectConnected(stroke->GetStroke(), m_layers[layer].strokes);
        return true;
    }
    if (const auto* text = dynamic_cast<const GR_TextLayerData*>(&object)) {
        if (text->GetTextLayer() == nullptr) return false;
        return SelectTextLayer(*text->GetTextLayer());
    }
    return false;
}

void DT_DrawingSelection::SelectStrokes(const std::set<GR_VectorStroke*>& strokes) {
    // Groups are gathered first and selected after the loop, so a group touched by many strokes is
    // walked only once.
    std::vector<UT_Node*> groups;
    for (GR_VectorStroke* stroke : strokes) {
        GR_Layer* layer = stroke != nullptr ? stroke->GetLayer() : nullptr;
        if (layer == nullptr) continue;
        if (UT_Node* node = nodeOf(*layer); !isTopLevel(node)) {
            UT_Node* top = GetTopNode(node);
            if (std::find(groups.begin(), groups.end(), top) == groups.end()) groups.push_back(top);
            continue;
        }
        // Created before it is known whether the stroke gives anything; the EraseEmptyEntry at the
        // end of the pass removes it again if not.
        DT_LayerSelection& entry = m_layers[layer];
        if (isEligible(*stroke)) collectConnected(stroke, entry.strokes);
        for (int side = 0; side < 2; ++side) {
            // A stroke between two filled regions selects both. For a filled disc inside a filled
            // square, one side of the circle gives the disc; the other gives the disc's outer
            // contour, which is replaced by the square containing it.
            GR_Contour* contour = layer->GetContourOfSide(GR_StrokeSide(stroke, side));
            if (contour == nullptr || contour->GetFillColor() == nullptr) continue;
            if (contour->IsOuterContour()) {
                // The region around an island is the one its outer side faces.
                const GR_Component* component = contour->GetComponent();
                contour = component != nullptr ? component->GetContainer() : nullptr;
            }
            if (contour != nullptr) entry.contours.insert(contour);
        }
        // A stroke that selects nothing leaves no entry behind.
        EraseEmptyEntry(layer);
    }
    for (UT_Node* group : groups) (void)SelectSubtree(*group);
}

bool DT_DrawingSelection::DeselectObject(const GR_ManipulableObj& object) {
    GR_Layer* layer = nullptr;
    GR_Contour* contour = nullptr;
    GR_VectorStroke* stroke = nullptr;
    if (const auto* contourData = dynamic_cast<const GR_SolidContourData*>(&object)) {
        layer = contourData->GetLayer();
        contour = contourData->GetContour();
    } else if (const auto* strokeData = dynamic_cast<const GR_StyledStrokeData*>(&object)) {
        layer = strokeData->GetLayer();
        stroke = strokeData->GetStroke();
    } else if (const auto* text = dynamic_cast<const GR_TextLayerData*>(&object)) {
        return RemoveTextLayer(text->GetTextLayer());
    }
    // An object of another kind leaves the layer null and ends here too, as does one whose layer
    // has no entry.
    const auto found = layer != nullptr ? m_layers.find(layer) : m_layers.end();
    if (found == m_layers.end()) return false;
    if (UT_Node* node = nodeOf(*layer); !isTopLevel(node)) {
        UT_Node* top = GetTopNode(node);
        bool removed = false;
        for (auto it = m_layers.begin(); it != m_layers.end();) {
            // Entries of layers without a node survive, since their top node is null and the one
            // compared with is not. Erasing yields the next iterator, so the loop advances by
            // itself only when it keeps an entry.
            if (GetTopNode(nodeOf(*it->first)) == top) {
                it = m_layers.erase(it);
                removed = true;
            } else {
                ++it;
            }
        }
        return removed;
    }
    bool removed = false;
    if (contour != nullptr) {
        removed = found->second.contours.erase(contour) > 0;
    } else if (stroke != nullptr) {
        std::set<GR_VectorStroke*> connected;
        // Mirrors SelectObject: a stroke that was picked together with its continuation is removed
        // together with it.
        collectConnected(stroke, connected);
        // The erase stands left of the || so that it runs for every stroke. With the operands
        // swapped, the first success would short-circuit the rest and leave them selected.
        for (GR_VectorStroke* s : connected) removed = found->second.strokes.erase(s) > 0 || removed;
    }
    EraseEmptyEntry(layer);
    return removed;
}

bool DT_DrawingSelection::RemoveTextLayer(GR_TextLayer* textLayer) {
    const auto found = std::find(m_texts.begin(), m_texts.end(), textLayer);
    if (found == m_texts.end()) return false;
    m_texts.erase(found);
    return true;
}

bool DT_DrawingSelection::IsObjectSelected(const GR_ManipulableObj& object) const {
    if (const auto* contour = dynamic_cast<const GR_SolidContourData*>(&object))
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [&](const auto& entry) { return entry.second.contours.contains(contour->GetContour()); });
    if (const auto* stroke = dynamic_cast<const GR_StyledStrokeData*>(&object))
        return std::any_of(m_layers.begin(), m_layers.end(),
                           [&](const auto& entry) { return entry.second.strokes.contains(stroke->GetStroke()); });
    if (const auto* text = dynamic_cast<const GR_TextLayerData*>(&object))
        return std::find(m_texts.begin(), m_texts.end(), text->GetTextLayer()) != m_texts.end();
    return false;
}

bool DT_DrawingSelection::IsStrokeSelected(const GR_VectorStroke* stroke) const {
    auto* key = const_cast<GR_VectorStroke*>(stroke);
    for (const auto& [layer, entry] : m_layers) {
        if (entry.strokes.contains(key)) return true;
        for (const GR_Contour* contour : entry.contours) {
            std::set<GR_VectorStroke*> boundary;
            // The boundary is collected anew for each selected region on every call, so the cost
            // grows with the number of selected regions and their strokes.
            contour->CollectStrokesWithNested(boundary);
            if (boundary.contains(key)) return true;
        }
    }
    return false;
}

unsigned DT_DrawingSelection::GetSelectedCount() const {
    unsigned count = 0;
    std::set<UT_Node*> groups;
    for (const auto& [layer, entry] : m_layers) {
        UT_Node* node = nodeOf(*layer);
        // A top-level layer with 2 regions and 3 strokes plus two selected layers of one group
        // give 5 + 1 = 6: the set accepts the group's top node only the first time.
        if (isTopLevel(node)) count += static_cast<unsigned>(entry.contours.size() + entry.strokes.size());
        else if (groups.insert(GetTopNode(node)).second) ++count;
    }
    return count;
}

unsigned DT_DrawingSelection::GetSelectedTextCount() const {
    unsigned count = 0;
    // This set is separate from the one in GetSelectedCount, so a group holding both layers and
    // text layers counts once in each of the two results.
    std::set<UT_Node*> groups;
    for (const GR_TextLayer* text : m_texts) {
        UT_Node* node = text->GetNode();
        if (node == nullptr) continue;
        if (isTopLevel(node) || groups.insert(GetTopNode(node)).second) ++count;
    }
    return count;
}

// Adds to the given set without clearing it. Layers and text layers of one group collapse into a
// single node.
void DT_DrawingSelection::GetTopNodes(std::set<UT_Node*>& nodes) const {
    for (const auto& entry : m_layers)
        if (UT_Node* node = nodeOf(*entry.first)) nodes.insert(GetTopNode(node));
    for (const GR_TextLayer* text : m_texts)
        if (UT_Node* node = text->GetNode()) nodes.insert(GetTopNode(node));
}

GR_BoundingBox DT_DrawingSelection::GetBoundingBox() const {
    GR_BoundingBox box;
    for (const auto& [layer, entry] : m_layers) {
        for (const GR_Contour* contour : entry.contours) box.Unite(contour->GetBoundingBox());
        for (const GR_VectorStroke* stroke : entry.strokes) {
            // A Bezier curve lies within the hull of its control points, so the box encloses the
            // path but can be larger than the curve itself.
            const GR_BezierPath2d& path = stroke->GetPath();
            for (int i = 0; i < path.GetPointCount(); ++i) box.AddPoint(path.GetPoint(i));
        }
    }
    for (const GR_TextLayer* text : m_texts)
        for (GR_Point2d corner : text->GetCorners()) box.AddPoint(corner);
    return box;
}

bool DT_DrawingSelection::GetLineThickness(int& thickness) const {
    bool found = false;
    // Map and set are ordered by address, so which stroke comes first does not follow the
    // drawing's stroke order.
    for (const auto& [layer, entry] : m_layers) {
        for (const GR_VectorStroke* stroke : entry.strokes) {
            const GR_LineStyle& style = stroke->GetLineStyle();
            if (style.GetKind() == GR_LineStyle::kThickLine) {
                // Drops the fraction: 2.9 gives 2. The output stays untouched when no entry has a
                // stroke of either kind.
                thickness = static_cast<int>(std::trunc(style.GetThickness()));
            } else if (style.GetKind() == GR_LineStyle::kThinLine) {
                thickness = 0;
            } else {
                continue;
            }
            found = true;
            // Leaves only the stroke loop; the next layer is still examined and may overwrite the
            // value.
            break;
        }
    }
    return found;
}

void DT_DrawingSelection::DrawHighlight(GR_GraphicOps& ops) const {
    const CM_ColorRGBA highlight(kHighlightRed, kHighlightGreen, kHighlightBlue, 255);
    GR_LayerRenderer renderer;
    for (const auto& [layer, entry] : m_layers) {
        for (const GR_Contour* contour : entry.contours) {
            renderer.DrawContourOutline(ops, *contour, highlight);
            // Islands are outlined separately through their outer contours, so that the inner
            // edges of the region are highlighted as well.
            for (const GR_Component* nested : contour->GetNestedComponents())
                if (nested->GetOuterContour() != nullptr) renderer.DrawContourOutline(ops, *nested->GetOuterContour(), highlight);
        }
        for (const GR_VectorStroke* stroke : entry.strokes) renderer.DrawStrokeCentreLine(ops, *stroke, highlight);
    }
    for (const GR_TextLayer* text : m_texts) {
        const auto corners = text->GetCorners();
        GR_BezierPath2d frame;
        // The modulo closes the frame: with four corners the last line runs from corner 3 back to
        // corner 0.
        for (std::size_t i = 0; i < corners.size(); ++i) frame.AppendLine(corners[i], corners[(i + 1) % corners.size()]);
        renderer.DrawPath(ops, frame, highlight, true, 0.0, 1.0);
    }
}
