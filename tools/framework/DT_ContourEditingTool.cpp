// The contour editor's model: the anchor table built from the contours of the selected
// components, picking by distance in model space, the selection rules, the keeping of the
// selection across edits as position records, the cursor and the display.
//
// Anchor table: one entry per distinct anchor point (exact comparison, x then y). An entry
// holds every segment end (GR_BezierAccess) that stands on its point, whichever contour,
// stroke or layer it belongs to, each with a selected flag (its tangent handle is shown) and
// a pending handle (where the handle is to go when the edit is committed).
//
// Validity: entries and selected components point into the drawing. The tool remembers the
// drawing and the version id they were loaded from; before any use, a different drawing or
// version (an undo, another tool's edit, a cell change) makes the tool drop every pointer
// unread and reload the selection from its position records on the drawing as it is now.
#include "tools/framework/DT_ContourEditingTool.h"

#include "tools/framework/DT_BezierPathRecorder.h"
#include "tools/framework/DT_DrawingToolOptions.h"
#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_Util.h"

#include "render/views/VS_OverlayShapes.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_CanvasObjList.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_LayerRenderer.h"

#include "geometry/GR_BezierPath2d.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

namespace contour_model {

// A walk around an anchor or a contour never passes more segment ends than this; it stops
// a walk over a damaged ring.
constexpr int kMaxWalk = 1 << 22;
// Half the side of the square probed around a restored position.
constexpr double kProbeHalfSide = 1.0 / 2048.0;
constexpr CM_ColorRGBA kBlue{64, 128, 255, 255};
constexpr CM_ColorRGBA kWhite{255, 255, 255, 255};
constexpr CM_ColorRGBA kHandleRed{255, 64, 64, 255};
constexpr CM_ColorRGBA kPivotGreen{32, 200, 32, 255};
constexpr std::int32_t kAnchorSize = 5;
constexpr std::int32_t kHandleSize = 6;

VS_Vec3 toVec3(GR_Point2d p) { return {static_cast<float>(p.x), static_cast<float>(p.y), 0.0F}; }

double squaredDistance(GR_Point2d a, GR_Point2d b) {
    const GR_Point2d d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Point in a closed region path by the even-odd rule over the path's points as a polygon
// (the region paths of the tool are polygons).
bool regionContains(const GR_BezierPath2d& region, GR_Point2d p) {
    const int n = region.GetPointCount();
    if (n < 3) return false;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const GR_Point2d a = region.GetPoint(i);
        const GR_Point2d b = region.GetPoint(j);
        // An edge counts only when its ends lie on different sides of p.y, so b.y - a.y is never
        // zero and the repeated closing point of a path adds nothing. For the square from (0,0) to
        // (2,2) and p = (1,1), only the edge at x = 2 lies to the right, so inside flips once and
        // ends true.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace contour_model

// --- segment ends ---------------------------------------------------------------------------

namespace {

// The handle's reference point: the tangent handle, or the far anchor of a straight segment.
GR_Point2d contourReferencePoint(const GR_BezierAccess& a) {
    if (a.GetSegmentDegree() <= 1) return a.GetReversed().GetPoint();
    return a.GetHandlePoint();
}

// The vector from the anchor towards the handle, not normalised. A handle lying on its anchor
// gives no direction, so the far end of the segment stands in; if that coincides too, the result
// is zero and GroupByDirection sorts it at angle 0.
GR_Point2d contourEndDirection(const GR_BezierAccess& a) {
    const GR_Point2d anchor = a.GetPoint();
    const GR_Point2d d = a.GetHandlePoint() - anchor;
    if (d.x != 0.0 || d.y != 0.0) return d;
    return a.GetReversed().GetPoint() - anchor;
}

}  // namespace

// Moves each coordinate to the nearest multiple of 1 / kGrid, halves upward: 2.5 grid steps become
// 3 and -2.5 become -2. Snapped points, position records and saved positions all pass through
// here, so equal positions compare equal.
GR_Point2d DT_ContourEditingTool::Round(GR_Point2d p) noexcept {
    return {std::floor(p.x * kGrid + 0.5) / kGrid, std::floor(p.y * kGrid + 0.5) / kGrid};
}

// Reads the drawing through the first end, which will do because all ends of an entry stand on one
// point. It therefore needs live pointers, while m_position can still be read after the drawing
// has changed. An entry without ends gives a default point.
GR_Point2d DT_ContourEditingTool::AnchorPointsCanvasObj::GetAnchorPoint() const {
    if (m_ends.empty()) return {};
    return m_ends.begin()->first.GetPoint();
}

std::vector<std::vector<GR_BezierAccess>> DT_ContourEditingTool::AnchorPointsCanvasObj::GroupByDirection() const {
    std::vector<std::pair<double, GR_BezierAccess>> byAngle;
    for (const auto& [end, record] : m_ends) {
        const GR_Point2d d = contourEndDirection(end);
        byAngle.emplace_back(std::atan2(d.y, d.x), end);
    }
    // A stable sort keeps ends of equal angle in the order of m_ends, so the first end of each
    // group, which DrawHandles relies on, does not vary between calls.
    std::stable_sort(byAngle.begin(), byAngle.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::vector<GR_BezierAccess>> groups;
    double last = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [angle, end] : byAngle) {
        if (groups.empty() || angle != last) groups.emplace_back();
        groups.back().push_back(end);
        last = angle;
    }
    return groups;
}

std::map<GR_Point2d, std::vector<GR_BezierAccess>, DT_ContourEditingTool::PointLess>
DT_ContourEditingTool::AnchorPointsCanvasObj::GroupByHandlePoint() const {
    std::map<GR_Point2d, std::vector<GR_BezierAccess>, PointLess> groups;
    // The key is the handle's place in the drawing, not the pending one; ends whose handles
    // coincide share one group.
    for (const auto& [end, record] : m_ends) groups[end.GetHandlePoint()].push_back(end);
    return groups;
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::DrawHandles(GR_GraphicOps& ops) const {
    using namespace contour_model;
    const bool picking = ops.GetPickingMode() == GR_GraphicOps::kPickParts;
    std::vector<std::pair<GR_Point2d, GR_Point2d>> shown;  // group anchor, pending handle
    for (const std::vector<GR_BezierAccess>& group : GroupByDirection()) {
        // The first end speaks for the whole group: if its flag is off, the group shows no handle,
        // and if on, its pending handle is the one drawn.
        const auto found = m_ends.find(group.front());
        if (found == m_ends.end() || !found->second.selected) continue;
        shown.emplace_back(group.front().GetPoint(), found->second.pendingHandle);
    }
    // The parts picking pass draws neither the lines nor the pending handles, so there only the
    // square on the anchor is drawn for a group.
    if (!picking) {
        GR_LayerRenderer renderer;
        for (const auto& [anchor, handle] : shown) {
            if (handle == anchor) continue;
            GR_BezierPath2d line;
            line.AppendLine(m_position, handle);
            renderer.DrawPath(ops, line, kBlue, false, 0.0, 1.0);
        }
    }
    const std::int32_t size = picking ? kHandleSize + 1 : kHandleSize;
    for (const auto& [anchor, handle] : shown) {
        VS_DrawSquareHandle(ops, toVec3(anchor), kBlue, kHandleRed, size);
        if (!picking && handle != anchor) VS_DrawSquareHandle(ops, toVec3(handle), kBlue, kHandleRed, size);
    }
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::Draw(GR_GraphicOps& ops) const {
    using namespace contour_model;
    // An anchor where only straight segments meet shows no tangent handles, even when selected.
    const bool curved =
        std::any_of(m_ends.begin(), m_ends.end(), [](const auto& e) { return e.first.GetSegmentDegree() != 1; });
    if (curved) DrawHandles(ops);
    const bool picking = ops.GetPickingMode() == GR_GraphicOps::kPickParts;
    VS_DrawRotatedHandle(ops, toVec3(GetAnchorPoint()), 0.0, kBlue, m_selected ? kWhite : kBlue,
                         picking ? kAnchorSize + 1 : kAnchorSize);
}

// std::less gives a total order even for pointers into unrelated objects, which the built-in <
// does not promise; the component set depends on it.
bool DT_ContourEditingTool::SelectedComponentCanvasObj::operator<(const SelectedComponentCanvasObj& other) const noexcept {
    if (layer != other.layer) return std::less<const GR_Layer*>()(layer, other.layer);
    return std::less<const GR_Component*>()(component, other.component);
}

void DT_ContourEditingTool::SelectedComponentCanvasObj::Draw(GR_GraphicOps& ops) const {
    if (layer == nullptr || component == nullptr) return;
    std::set<GR_VectorStroke*> strokes;
    component->CollectStrokes(strokes);
    GR_LayerRenderer renderer;
    for (const GR_VectorStroke* stroke : strokes)
        renderer.DrawPath(ops, stroke->GetPath(), contour_model::kBlue, true, 0.0, 1.0);
}

// --- construction and validity --------------------------------------------------------------

DT_ContourEditingTool::DT_ContourEditingTool(DT_ToolContext* context) : CDrawTool(context) {}

DT_ContourEditingTool::~DT_ContourEditingTool() = default;

GR_VectorDrawingObj* DT_ContourEditingTool::CurrentDrawing() const {
    DT_ToolContext* context = GetToolContext();
    return context != nullptr ? context->GetCurrentVectorDrawing() : nullptr;
}

void DT_ContourEditingTool::RememberDrawing() {
    const GR_VectorDrawingObj* drawing = CurrentDrawing();
    m_loadedDrawing = drawing;
    m_loadedVersion = drawing != nullptr ? drawing->GetVersionId() : GR_VersionId{};
}

// Clears without following a pointer into the drawing, unlike DeselectAllAnchors, which walks the
// ends. That makes it the one to call when the drawing may have changed underneath. The mode and
// the recorder are left to the caller.
void DT_ContourEditingTool::DropPointers() {
    m_anchors.clear();
    m_components.clear();
    m_selectedPoints.clear();
    m_handleGrab.reset();
    m_anchorGrab.reset();
    m_pullOut = false;
    m_componentMove = false;
    m_grabbedStroke = nullptr;
    m_segmentDrag = false;
}

void DT_ContourEditingTool::SyncWithDrawing() {
    const GR_VectorDrawingObj* drawing = CurrentDrawing();
    // Version ids are compared only for the same non-null drawing. While nothing has changed this
    // returns at once, so it can be called before each use of the table.
    if (drawing == m_loadedDrawing && (drawing == nullptr || drawing->GetVersionId() == m_loadedVersion)) return;
    // Only the positions and flags are read: every pointer of the old table may be gone.
    AnchorRecords records;
    for (const auto& [key, entry] : m_anchors) records.emplace(Round(entry.m_position), entry.m_selected);
    DropPointers();
    m_mode = Mode::kIdle;
    m_recorder.reset();
    RememberDrawing();
    // Passing true skips positions where the drawing no longer has a stroke; otherwise one lost
    // anchor would make SelectAtPoint drop what was already restored.
    if (!records.empty()) RestoreRecords(records, true);
    // Taken again so that a version change during the reload does not count as a foreign edit and
    // cause another reload at the next call.
    RememberDrawing();
}

const DT_ContourEditingTool::AnchorTable& DT_ContourEditingTool::GetAnchorTable() {
    SyncWithDrawing();
    return m_anchors;
}

double DT_ContourEditingTool::PixelsToModel(double pixels) const {
    return VS_PixelsToWorldLength(GetCanvasContext(), pixels);
}

GR_Point2d DT_ContourEditingTool::ScreenToModel(UT_Point point) const {
    return GetCanvasContext().ScreenToModel(GR_Point2d(point.x, point.y));
}

void DT_ContourEditingTool::RedrawList() {
    DT_ToolContext* context = GetToolContext();
    if (GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr)
        list->Redraw(GetCanvasContext());
}

// --- loading ----------------------------------------------------------------------------------

void DT_ContourEditingTool::LoadComponentAnchors(AnchorTable& table, GR_Component* component) const {
    if (component == nullptr) return;
    const std::span<GR_Contour* const> inner = component->GetInnerContours();
    std::vector<GR_Contour*> contours(inner.begin(), inner.end());
    if (GR_Contour* outer = component->GetOuterContour()) contours.push_back(outer);
    for (const GR_Contour* contour : contours) {
        const GR_StrokeSide& side = contour->GetFirstSide();
        if (side.IsClear()) continue;
        const GR_BezierAccess start = GR_BezierAccessFromSide(side);
        GR_BezierAccess a = start;
        for (int n = 0; n < contour_model::kMaxWalk; ++n) {
            const GR_Point2d point = a.GetPoint();
            AnchorPointsCanvasObj& entry = table[point];
            // A loaded end starts unselected, with its pending handle where the real one stands.
            // This overwrites an existing record, so a component that is already selected must not
            // be loaded into the live table again.
            entry.m_ends[a] = SegmentEndRecord{false, a.GetHandlePoint()};
            entry.m_position = point;
            // Turns to the next segment end around this anchor and crosses to that segment's other
            // end, which is one step along the contour. A plain triangle takes three steps: then a
            // equals start and the walk is complete.
            a = a.GetNextAtAnchor().GetReversed();
            if (a == start || a.GetStroke() == nullptr) break;
        }
    }
}

// --- picking ----------------------------------------------------------------------------------

std::optional<GR_AnchorData> DT_ContourEditingTool::Pick(UT_Point point) {
    SyncWithDrawing();
    // The limit is squared once, so the tests below use squared model distances: a radius of 4
    // gives 16, and an anchor at distance 3 scores 9. An anchor or handle exactly on the limit is
    // not picked.
    const double r = PixelsToModel(kPickPixels);
    const double limit = r * r;
    const GR_Point2d m = ScreenToModel(point);
    double best = limit;
    const AnchorPointsCanvasObj* found = nullptr;
    GR_Point2d foundKey;
    for (const auto& [key, entry] : m_anchors) {
        if (entry.m_ends.empty()) continue;
        const double d = contour_model::squaredDistance(entry.GetAnchorPoint(), m);
        if (d < best) {
            best = d;
            found = &entry;
            foundKey = key;
        }
    }
    // Any anchor in range wins over handles and strokes, even when one of those is nearer; best
    // therefore still equals the limit when the handles are tried.
    if (found != nullptr) return GR_AnchorData{GR_AnchorData::Kind::kAnchor, foundKey, {}, nullptr, nullptr};
    std::optional<GR_AnchorData> handle;
    for (const auto& [key, entry] : m_anchors)
        for (const auto& [end, record] : entry.m_ends) {
            if (!record.selected) continue;
            const GR_Point2d h = contourReferencePoint(end);
            const double d = contour_model::squaredDistance(h, m);
            if (d < best) {
                best = d;
                handle = GR_AnchorData{GR_AnchorData::Kind::kHandle, entry.GetAnchorPoint(), h, nullptr, nullptr};
            }
        }
    if (handle) return handle;
    if (CurrentDrawing() == nullptr) return std::nullopt;
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    if (GetDrawingAccess().FindNearestStroke(m, limit, stroke, parameter) && stroke != nullptr &&
        stroke->GetLayer() != nullptr) {
        GR_Layer* layer = stroke->GetLayer();
        if (GR_Component* component = layer->FindComponentOfStroke(stroke))
            return GR_AnchorData{GR_AnchorData::Kind::kComponent, {}, {}, layer, component};
    }
    return std::nullopt;
}

// Returns the nearest contour point rounded to the grid, or the plain unrounded point when
// snapping is off, its distance is 0, options or drawing are absent, or no stroke lies within
// reach. The search limit is squared as in Pick.
GR_Point2d DT_ContourEditingTool::SnapScreenPoint(UT_Point point) {
    const GR_Point2d m = ScreenToModel(point);
    DT_ToolContext* context = GetToolContext();
    const DT_DrawingToolOptions* options = context != nullptr ? context->GetOptions() : nullptr;
    if (m_snapDistance == 0.0 || options == nullptr || !options->GetSnapToContour() || CurrentDrawing() == nullptr)
        return m;
    const double r = PixelsToModel(m_snapDistance);
    GR_VectorStroke* stroke = nullptr;
    double parameter = 0.0;
    if (GetDrawingAccess().FindNearestStroke(m, r * r, stroke, parameter) && stroke != nullptr)
        return Round(stroke->GetPath().GetPointAt(parameter));
    return m;
}

// --- selecting anchors ------------------------------------------------------------------------

void DT_ContourEditingTool::SetAnchorSelected(AnchorPointsCanvasObj& entry, bool selected) {
    if (entry.m_selected == selected) return;
    entry.m_selected = selected;
    for (auto& [a, record] : entry.m_ends) {
        entry.m_position = a.GetPoint();
        record.selected = selected;
        // Goes around the anchor in the drawing and flags the far end of each segment met,
        // provided its anchor is in the table. Selecting A of a segment A-B thus shows the handles
        // at both ends, while the entry of B stays unselected. Deselecting A clears the same
        // flags, also when B is selected.
        GR_BezierAccess b = a;
        for (int n = 0; n < contour_model::kMaxWalk; ++n) {
            const auto far = m_anchors.find(b.GetReversed().GetPoint());
            if (far != m_anchors.end())
                for (auto& [c, farRecord] : far->second.m_ends)
                    if (c.IsSameSegment(b)) farRecord.selected = selected;
            b = b.GetNextAtAnchor();
            if (b == a || b.GetStroke() == nullptr) break;
        }
    }
}

// Follows the ends of selected entries into the drawing, so the table must be current. The entries
// themselves stay; callers that want them gone clear the table afterwards.
void DT_ContourEditingTool::DeselectAllAnchors() {
    for (auto& [key, entry] : m_anchors) SetAnchorSelected(entry, false);
    m_grabbedStroke = nullptr;
    m_selectedPoints.clear();
}

// Each flag drops one part of the state, but dropping the anchors also clears the selected points
// and the grabbed stroke through DeselectAllAnchors, and a component move ends whatever the flags
// are.
void DT_ContourEditingTool::ClearState(bool components, bool anchors, bool handleGrab, bool anchorGrab) {
    if (anchors) {
        DeselectAllAnchors();
        m_anchors.clear();
    }
    if (components) m_components.clear();
    if (handleGrab) {
        m_handleGrab.reset();
        m_pullOut = false;
    }
    if (anchorGrab) m_anchorGrab.reset();
    m_componentMove = false;
}

// --- selecting components ---------------------------------------------------------------------

bool DT_ContourEditingTool::IsComponentSelected(GR_Layer* layer, GR_Component* component) const {
    return m_components.count(SelectedComponentCanvasObj{layer, component}) != 0;
}

void DT_ContourEditingTool::SelectComponent(GR_Layer* layer, GR_Component* component, bool replace) {
    const SelectedComponentCanvasObj item{layer, component};
    if (replace) {
        // Replacing with a component that is already selected narrows the selection to it: its
        // anchors are reloaded, entries known before are copied back with their flags and pending
        // handles, and anchors found only on other components drop out.
        if (IsComponentSelected(layer, component)) {
            AnchorTable loaded;
            LoadComponentAnchors(loaded, component);
            if (!loaded.empty()) {
                for (auto& [key, entry] : loaded) {
                    const auto old = m_anchors.find(key);
                    if (old != m_anchors.end()) entry = old->second;
                }
                m_anchors = std::move(loaded);
            }
        } else {
            m_anchors.clear();
            LoadComponentAnchors(m_anchors, component);
        }
        m_components.clear();
        m_components.insert(item);
        return;
    }
    // Only a newly inserted component is loaded; loading one twice would reset the flags and
    // pending handles of its ends.
    if (m_components.insert(item).second) LoadComponentAnchors(m_anchors, component);
}

void DT_ContourEditingTool::DeselectComponent(GR_Layer* layer, GR_Component* component) {
    m_components.erase(SelectedComponentCanvasObj{layer, component});
    // Loaded into a scratch table only to learn the positions. The whole entry at each position is
    // erased, together with ends that other components have there.
    AnchorTable loaded;
    LoadComponentAnchors(loaded, component);
    for (const auto& [key, entry] : loaded) m_anchors.erase(key);
}

void DT_ContourEditingTool::ClickComponent(GR_Layer* layer, GR_Component* component, bool shift) {
    std::set<GR_VectorStroke*> strokes;
    component->CollectStrokes(strokes);
    bool first = true;
    // The click takes in the components of all strokes that share a path with this component. With
    // a plain click the first one found replaces the selection and the rest are added; with shift,
    // all are added.
    for (GR_VectorStroke* stroke : strokes) {
        std::set<GR_VectorStroke*> sharing;
        stroke->GetStrokesSharingPath(sharing);
        for (GR_VectorStroke* other : sharing) {
            GR_Layer* otherLayer = other->GetLayer();
            GR_Component* otherComponent = otherLayer != nullptr ? otherLayer->FindComponentOfStroke(other) : nullptr;
            if (otherComponent == nullptr) continue;
            SelectComponent(otherLayer, otherComponent, first && !shift);
            first = false;
        }
    }
    // No stroke led to a component, so the clicked one is selected by itself.
    if (first) SelectComponent(layer, component, !shift);
}

// --- region and point selection ---------------------------------------------------------------

void DT_ContourEditingTool::SelectInRegion(const std::set<GR_VectorStroke*>& strokes, const GR_BezierPath2d& region) {
    for (GR_VectorStroke* stroke : strokes) {
        GR_Layer* layer = stroke->GetLayer();
        GR_Component* component = layer != nullptr ? layer->FindComponentOfStroke(stroke) : nullptr;
        if (component != nullptr) SelectComponent(layer, component, false);
    }
    // Only the entries inside the region's box can be inside the region.
    const GR_BoundingBox box = region.GetBoundingBox();
    if (box.IsEmpty()) return;
    const double inf = std::numeric_limits<double>::infinity();
    // The table is ordered by x and then y, so the two bounds cut out the entries whose x lies in
    // the box: for x from 2 to 5, from (2, -inf) to (5, inf). The y test is left to
    // regionContains.
    const auto first = m_anchors.lower_bound(GR_Point2d{box.GetXMin(), -inf});
    const auto last = m_anchors.upper_bound(GR_Point2d{box.GetXMax(), inf});
    for (auto it = first; it != last; ++it) {
        const GR_Point2d p = it->second.GetAnchorPoint();
        if (!contour_model::regionContains(region, p)) continue;
        m_selectedPoints.insert(p);
        SetAnchorSelected(it->second, true);
    }
}

namespace contour_model {

// The closed square of side 1/1024 around the point (its corners stored as floats).
GR_BezierPath2d probeSquare(GR_Point2d p) {
    GR_BezierPath2d path;
    // The half side of 1/2048 gives the side of 1/1024; the fifth point repeats the first and
    // closes the path.
    for (const GR_Point2d q : {GR_Point2d{p.x + kProbeHalfSide, p.y + kProbeHalfSide},
                               GR_Point2d{p.x - kProbeHalfSide, p.y + kProbeHalfSide},
                               GR_Point2d{p.x - kProbeHalfSide, p.y - kProbeHalfSide},
                               GR_Point2d{p.x + kProbeHalfSide, p.y - kProbeHalfSide},
                               GR_Point2d{p.x + kProbeHalfSide, p.y + kProbeHalfSide}})
        (void)path.AddPoint(q, true);
    return path;
}

}  // namespace contour_model

bool DT_ContourEditingTool::HasStrokeAt(GR_Point2d p) {
    if (CurrentDrawing() == nullptr) return false;
    std::set<GR_VectorStroke*> strokes;
    // Uses the same probe as SelectAtPoint, so true here means that SelectAtPoint will find
    // strokes and not clear the selection.
    GetDrawingAccess().FindStrokesTouchingPath(contour_model::probeSquare(p), strokes, false);
    return !strokes.empty();
}

void DT_ContourEditingTool::SelectAtPoint(GR_Point2d p) {
    const GR_BezierPath2d path = contour_model::probeSquare(p);
    std::set<GR_VectorStroke*> strokes;
    if (CurrentDrawing() != nullptr) GetDrawingAccess().FindStrokesTouchingPath(path, strokes, false);
    if (!strokes.empty()) {
        SelectInRegion(strokes, path);
        return;
    }
    // No stroke at the point empties the whole selection, not just the entry there.
    DeselectAllAnchors();
    m_anchors.clear();
    m_components.clear();
}

bool DT_ContourEditingTool::SelectAll() {
    SyncWithDrawing();
    GR_VectorDrawingObj* drawing = CurrentDrawing();
    if (drawing == nullptr) return false;
    for (GR_LayerNode* node = drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        layer->UpdateTopology();
        for (GR_Component* component : layer->GetComponents()) SelectComponent(layer, component, false);
    }
    // Selected only after all layers are loaded: loading would reset flags already set, and a far
    // end can only be flagged once its anchor is in the table.
    for (auto& [key, entry] : m_anchors) {
        m_selectedPoints.insert(entry.GetAnchorPoint());
        SetAnchorSelected(entry, true);
    }
    return !m_anchors.empty();
}

bool DT_ContourEditingTool::HasSelection() {
    SyncWithDrawing();
    // Loaded anchors count, selected or not, so a selected component with anchors is enough.
    return !m_anchors.empty();
}

void DT_ContourEditingTool::Deselect() {
    SyncWithDrawing();
    // With the entry flags already off, SetAnchorSelected returns at once for every entry and no
    // ends are walked; the flags of the ends go with the table.
    for (auto& [key, entry] : m_anchors) entry.m_selected = false;
    DeselectAllAnchors();
    m_anchors.clear();
    m_components.clear();
}

void DT_ContourEditingTool::Reset() {
    m_recorder.reset();
    m_grabbedStroke = nullptr;
    m_segmentDrag = false;
    m_mode = Mode::kIdle;
    Deselect();
}

bool DT_ContourEditingTool::OnKeyDown(PL_KeyCode key, bool /*autoRepeat*/) {
    if (!key.IsEscape()) return false;
    Reset();
    DT_ToolContext* context = GetToolContext();
    if (GR_CanvasObjList* list = context != nullptr ? context->GetCanvasObjList() : nullptr) list->UpdateWidget();
    return true;
}

// --- keeping the selection ----------------------------------------------------------------------

void DT_ContourEditingTool::CollectAnchorPoints(AnchorRecords& records) {
    records.clear();
    // Two anchors that round to the same position share one record, and emplace keeps the first in
    // table order.
    for (const auto& [key, entry] : m_anchors) records.emplace(Round(entry.m_position), entry.m_selected);
}

void DT_ContourEditingTool::RestoreAnchorPoints(const AnchorRecords& records) { RestoreRecords(records, false); }

void DT_ContourEditingTool::RestoreRecords(const AnchorRecords& records, bool skipMissing) {
    // This follows the ends still in the table, so SyncWithDrawing and ReadSelection drop their
    // pointers before they come here.
    DeselectAllAnchors();
    m_anchors.clear();
    m_components.clear();
    if (CurrentDrawing() == nullptr) return;
    for (const auto& [position, selected] : records) {
        // A position already loaded needs no search of the drawing: the probe would find the
        // components loaded with it and select only its entry.
        if (const auto loaded = m_anchors.find(position); loaded != m_anchors.end()) {
            m_selectedPoints.insert(loaded->second.GetAnchorPoint());
            SetAnchorSelected(loaded->second, false);
            continue;
        }
        if (skipMissing && !HasStrokeAt(position)) continue;
        SelectAtPoint(position);
        const auto found = m_anchors.find(position);
        if (found != m_anchors.end()) SetAnchorSelected(found->second, false);
    }
    // The first pass only loads and leaves each recorded entry unselected. The selecting waits for
    // this second pass, because deselecting an anchor also clears the flags at the far ends of its
    // segments and would undo those of a selected neighbour.
    m_selectedPoints.clear();
    for (const auto& [position, selected] : records) {
        if (!selected) continue;
        const auto found = m_anchors.find(position);
        if (found == m_anchors.end()) continue;
        SetAnchorSelected(found->second, true);
        m_selectedPoints.insert(found->first);
    }
}

bool DT_ContourEditingTool::WriteSelection(DB_Archive& archive) {
    SyncWithDrawing();
    // The count is written even when it is 0, so ReadSelection finds one in either case. After it
    // come x, y and the selected flag for each anchor.
    archive.WriteInt32(static_cast<std::int32_t>(m_anchors.size()));
    if (m_anchors.empty()) return false;
    for (auto& [key, entry] : m_anchors) {
        entry.m_position = Round(entry.m_position);
        archive.WriteDouble(entry.m_position.x);
        archive.WriteDouble(entry.m_position.y);
        archive.WriteBool(entry.m_selected);
    }
    return true;
}

bool DT_ContourEditingTool::ReadSelection(DB_Archive& archive) {
    DropPointers();
    RememberDrawing();
    const std::uint32_t count = archive.ReadUInt32();
    AnchorRecords records;
    for (std::uint32_t i = 0; i < count; ++i) {
        // All three values are read before the test below, so a skipped record does not shift the
        // reading of the next one.
        const double x = archive.ReadDouble();
        const double y = archive.ReadDouble();
        const bool selected = archive.ReadBool();
        // A position that is not a number cannot key the table: such a record is skipped.
        if (std::isfinite(x) && std::isfinite(y)) records.emplace(GR_Point2d{x, y}, selected);
    }
    // The pointers were dropped at the start, so the earlier selection is gone even when this
    // returns false.
    if (CurrentDrawing() == nullptr || records.empty()) return false;
    RestoreAnchorPoints(records);
    RememberDrawing();
    return true;
}

std::vector<GR_Point2d> DT_ContourEditingTool::CollectSelectedAnchorPositions() const {
    std::vector<GR_Point2d> positions;
    // The keys are returned, so the positions are unrounded and ordered by x, then y.
    for (const auto& [key, entry] : m_anchors)
        if (entry.m_selected) positions.push_back(key);
    return positions;
}

// --- cursor and display -----------------------------------------------------------------------

std::int32_t DT_ContourEditingTool::GetCursorId(UT_Point point) {
    // A running gesture fixes the cursor, so Pick runs only when idle.
    switch (m_mode) {
    case Mode::kLasso: return kCursorLasso;
    case Mode::kRectangle: return kCursorContour;
    case Mode::kDragging:
    case Mode::kPullOut: return kCursorAction;
    case Mode::kIdle: break;
    }
    const PL_KeyModifiers keys = ReadModifiers();
    const std::optional<GR_AnchorData> picked = Pick(point);
    if (!picked) return keys.IsAltDown() ? kCursorLasso : kCursorContour;
    switch (picked->kind) {
    case GR_AnchorData::Kind::kAnchor: return keys.IsAltDown() ? kCursorReset : kCursorHandleClose;
    case GR_AnchorData::Kind::kHandle: return keys.IsAltDown() ? kCursorBreak : kCursorHandleOpen;
    case GR_AnchorData::Kind::kComponent: break;
    }
    if (keys.IsControlDown()) return kCursorPlus;
    return keys.IsAltDown() ? kCursorOn : kCursorPolyDrag;
}

void DT_ContourEditingTool::DrawSelection(GR_GraphicOps& ops) {
    const bool picking = ops.GetPickingMode() == GR_GraphicOps::kPickParts;
    // The parts picking pass draws every component of the drawing, so unselected ones can be hit
    // as well.
    if (picking)
        if (GR_VectorDrawingObj* drawing = CurrentDrawing())
            for (GR_LayerNode* node = drawing->GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode()) {
                GR_Layer* layer = node->GetLayer();
                if (layer == nullptr) continue;
                layer->UpdateTopology();
                for (GR_Component* component : layer->GetComponents())
                    SelectedComponentCanvasObj{layer, component}.Draw(ops);
            }
    for (const SelectedComponentCanvasObj& item : m_components) item.Draw(ops);
    // While an anchor or handle is grabbed, the edited segments are drawn over the selection from
    // temporary paths, after the working matrix has been applied.
    if (!picking && (m_handleGrab != nullptr || m_anchorGrab != nullptr)) {
        ApplyWorkingMatrix();
        GR_LayerRenderer renderer;
        for (const auto& [end, segment] : BuildEditedSegments(MovingPoints(), m_pullOut)) {
            GR_BezierPath2d path;
            path.AppendSegment(segment.curve);
            renderer.DrawPath(ops, path, contour_model::kBlue, true, 0.0, 1.0);
        }
    }
    // Drawn after the components and the edited segments, so the anchors lie on top of both.
    for (const auto& [key, entry] : m_anchors) entry.Draw(ops);
    if (!picking && ReadModifiers().IsShiftDown())
        VS_DrawRotatedHandle(ops, contour_model::toVec3(m_pivot), 0.0, contour_model::kPivotGreen,
                             contour_model::kPivotGreen, contour_model::kAnchorSize);
}
