// Planar topology of a layer, rebuilt completely by the first query after a change.
//
// 1. Contours and components: strokes are taken in creation order (their serial is their
//    identity, so rebuilds repeat from run to run). From the first stroke not yet placed, a
//    component grows by walking contours: a contour follows s := opposite(next(s)) round the
//    vertex rings until it returns to its first side; every stroke met for the first time
//    adds its other side to the pending set, whose least side (serial, side) starts the next
//    contour. Each side ends up in exactly one contour. The walk marks sides in the strokes'
//    flag words, so a layer of n strokes is walked in O(n log n).
// 2. Nesting: a sweep in x over the contours' box corners keeps the contours whose x range
//    spans the sweep line; a component is placed when the sweep reaches the maximum corner of
//    its anchor bounds, in the active contour of another component that encloses those bounds,
//    holds its probe point by the winding rule and has the nearest crossing to its right.
//    Active contours sit in buckets by y so that a query looks only at those whose y range can
//    enclose the component.
// 3. Order: the top-level components depth first, each outer contour, then each inner contour
//    followed by the components nested in it, so every region comes after its container.
#include "drawing/GR_Layer.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_VectorStroke.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Pending sides by (stroke serial, side index), least first.
struct SideAfter {
    bool operator()(const GR_StrokeSide& a, const GR_StrokeSide& b) const noexcept {
        const std::uint64_t sa = a.GetStroke()->GetSerial();
        const std::uint64_t sb = b.GetStroke()->GetSerial();
        return sa != sb ? sa > sb : a.GetSide() > b.GetSide();
    }
};

// The visited marks of both sides in a stroke's flag word.
constexpr std::uint16_t kVisitedBits = 4 | 8;

struct NestEvent {
    double x = 0.0;
    double y = 0.0;
    std::size_t order = 0;
    GR_Contour* contour = nullptr;  // null: a component event
    GR_Component* component = nullptr;
};

}  // namespace

void GR_Layer::InvalidateTopology() {
    if (!m_topologyValid) return;
    m_topologyValid = false;
    ClearComponents();
    ClearContours();
    m_box.Reset();
}

void GR_Layer::ClearComponents() {
    m_topLevel.clear();
    m_componentOrder.clear();
    m_components.clear();
}

void GR_Layer::ClearContours() {
    m_contourOrder.clear();
    m_contours.clear();
}

void GR_Layer::UpdateTopology() {
    if (m_topologyValid) return;
    m_topologyValid = true;
    ClearComponents();
    ClearContours();
    m_box.Reset();
    BuildContours();
    NestComponents();
    OrderTopology();
}

void GR_Layer::BuildContours() {
    std::vector<GR_VectorStroke*> strokes;
    strokes.reserve(m_strokes.size());
    for (const auto& stroke : m_strokes) {
        strokes.push_back(stroke.get());
        stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() & ~kVisitedBits));
    }
    const auto bySerial = [](const GR_VectorStroke* a, const GR_VectorStroke* b) { return a->GetSerial() < b->GetSerial(); };
    // Strokes appended in creation order need no sort.
    if (!std::is_sorted(strokes.begin(), strokes.end(), bySerial)) std::sort(strokes.begin(), strokes.end(), bySerial);
    const auto placed = [](const GR_VectorStroke* k) { return (k->GetFlags() & kVisitedBits) != 0; };
    // A contour passes each side once; a longer walk means a broken ring.
    const std::size_t maxWalk = 2 * strokes.size() + 1;
    // The sides not yet walked whose strokes were met, as a heap; walked sides are dropped
    // when they come to the top.
    std::priority_queue<GR_StrokeSide, std::vector<GR_StrokeSide>, SideAfter> pending;
    for (GR_VectorStroke* origin : strokes) {
        if (placed(origin)) continue;
        m_components.push_back(std::make_unique<GR_Component>());
        GR_Component* component = m_components.back().get();
        pending.push({origin, 0});
        for (;;) {
            while (!pending.empty() && pending.top().IsVisited()) pending.pop();
            if (pending.empty()) break;
            const GR_StrokeSide first = pending.top();
            pending.pop();
            GR_StrokeSide c = first;
            for (std::size_t n = 0; n < maxWalk; ++n) {
                if (!placed(c.GetStroke())) pending.push(c.GetOpposite());
                c.SetVisited();
                c = c.GetNext().GetOpposite();
                if (c.IsClear() || c == first) break;
            }
            UT_ASSERT_MSG(c == first, "stroke ring broken while walking a contour");
            m_contours.push_back(std::make_unique<GR_Contour>(first));
            GR_Contour* contour = m_contours.back().get();
            contour->SetSerial(static_cast<std::int64_t>(m_contours.size()));
            contour->SetComponent(component);
            component->AddContour(contour);
            m_box.Unite(contour->GetBoundingBox());
        }
        component->ChooseOuterContour();
    }
}

void GR_Layer::NestComponents() {
    std::vector<NestEvent> events;
    events.reserve(m_components.size() + 2 * m_contours.size());
    for (const auto& owned : m_components) {
        GR_Component* component = owned.get();
        const GR_BoundingBox& b = component->GetKnotBoundingBox();
        events.push_back({b.GetXMax(), b.GetYMax(), events.size(), nullptr, component});
        for (GR_Contour* contour : component->GetInnerContours()) {
            const GR_BoundingBox& box = contour->GetBoundingBox();
            events.push_back({box.GetXMin(), box.GetYMin(), events.size(), contour, component});
            events.push_back({box.GetXMax(), box.GetYMax(), events.size(), contour, component});
        }
    }
    // Numbers ascending, NaN (from damaged files only) last: a total order for the sort.
    const auto less = [](double a, double b) {
        const bool aNaN = std::isnan(a);
        const bool bNaN = std::isnan(b);
        return aNaN || bNaN ? (!aNaN && bNaN) : a < b;
    };
    std::sort(events.begin(), events.end(), [&less](const NestEvent& a, const NestEvent& b) {
        if (less(a.x, b.x)) return true;
        if (less(b.x, a.x)) return false;
        if (less(a.y, b.y)) return true;
        if (less(b.y, a.y)) return false;
        return a.order < b.order;
    });

    // Active contours by serial, each also filed in every y bucket its box spans, so that a
    // query at a component's box looks only at the contours of one bucket.
    const GR_BoundingBox& layerBox = m_box;
    constexpr int kBuckets = 256;  // enough to keep buckets short in dense layers, few when empty
    const double y0 = layerBox.IsEmpty() ? 0.0 : layerBox.GetYMin();
    const double height = layerBox.IsEmpty() ? 0.0 : layerBox.GetHeight();
    const double scale = height > 0.0 && std::isfinite(height) ? kBuckets / height : 0.0;
    const auto bucketOf = [&](double y) {
        const double b = std::floor((y - y0) * scale);
        if (!(b >= 0.0)) return 0;  // below the box, or not a number
        return b >= kBuckets ? kBuckets - 1 : static_cast<int>(b);
    };
    using Active = std::set<std::pair<std::int64_t, GR_Contour*>>;
    std::vector<Active> buckets(kBuckets);
    // A contour spanning many buckets would be filed many times: those taller than this many
    // buckets stay in one shared list, scanned by every query.
    constexpr int kMaxSpan = 8;
    Active tall;
    for (const NestEvent& e : events) {
        if (e.contour != nullptr) {
            const GR_BoundingBox& box = e.contour->GetBoundingBox();
            const int lo = bucketOf(box.GetYMin());
            const int hi = bucketOf(box.GetYMax());
            const std::pair<std::int64_t, GR_Contour*> key(e.contour->GetSerial(), e.contour);
            Active& first = hi - lo > kMaxSpan ? tall : buckets[static_cast<std::size_t>(lo)];
            if (first.erase(key) == 0) {
                first.insert(key);
                if (hi - lo <= kMaxSpan)
                    for (int i = lo + 1; i <= hi; ++i) buckets[static_cast<std::size_t>(i)].insert(key);
            } else if (hi - lo <= kMaxSpan) {
                for (int i = lo + 1; i <= hi; ++i) buckets[static_cast<std::size_t>(i)].erase(key);
            }
            continue;
        }
        GR_Component* k = e.component;
        GR_Point2d probe;
        if (!k->GetProbePoint(probe)) continue;
        const GR_BoundingBox& b = k->GetKnotBoundingBox();
        GR_Contour* best = nullptr;
        std::int64_t bestSerial = 0;
        double bestX = 0.0;
        const auto consider = [&](const Active& active) {
            for (const auto& [serial, contour] : active) {
                if (contour->GetComponent() == k || !contour->GetBoundingBox().ContainsBox(b)) continue;
                double x = 0.0;
                if (!contour->Contains(probe, true, &x)) continue;
                if (best == nullptr || x < bestX || (x == bestX && serial < bestSerial)) {
                    best = contour;
                    bestSerial = serial;
                    bestX = x;
                }
            }
        };
        consider(buckets[static_cast<std::size_t>(bucketOf(b.GetYMin()))]);
        consider(tall);
        if (best != nullptr) {
            best->AddNestedComponent(k);
            k->SetContainer(best);
        } else {
            m_topLevel.push_back(k);
        }
    }
}

void GR_Layer::OrderTopology() {
    m_componentOrder.clear();
    m_contourOrder.clear();
    m_componentOrder.reserve(m_components.size());
    m_contourOrder.reserve(m_contours.size());
    // Depth first without recursion: nesting can be as deep as there are components.
    struct Frame {
        GR_Component* component = nullptr;
        std::size_t contour = 0;  // the inner contour being listed
        std::size_t nested = 0;   // its next nested component
        bool listed = false;      // whether that contour is in the list yet
    };
    std::vector<Frame> stack;
    const auto enter = [&](GR_Component* component) {
        m_componentOrder.push_back(component);
        if (component->GetOuterContour() != nullptr) m_contourOrder.push_back(component->GetOuterContour());
        stack.push_back({component, 0, 0, false});
    };
    for (GR_Component* top : m_topLevel) {
        enter(top);
        while (!stack.empty()) {
            Frame& f = stack.back();
            const std::vector<GR_Contour*>& inner = f.component->GetInnerContours();
            if (f.contour >= inner.size()) {
                stack.pop_back();
                continue;
            }
            GR_Contour* contour = inner[f.contour];
            if (!f.listed) {
                m_contourOrder.push_back(contour);
                f.listed = true;
            }
            const std::vector<GR_Component*>& nested = contour->GetNestedComponents();
            if (f.nested < nested.size()) {
                GR_Component* child = nested[f.nested++];
                enter(child);  // f is not used after this
            } else {
                ++f.contour;
                f.nested = 0;
                f.listed = false;
            }
        }
    }
}

const std::vector<GR_Contour*>& GR_Layer::GetContours() {
    UpdateTopology();
    return m_contourOrder;
}

const std::vector<GR_Component*>& GR_Layer::GetComponents() {
    UpdateTopology();
    return m_componentOrder;
}

const std::vector<GR_Component*>& GR_Layer::GetTopLevelComponents() {
    UpdateTopology();
    return m_topLevel;
}

GR_BoundingBox GR_Layer::GetBoundingBox() {
    UpdateTopology();
    return m_box;
}

GR_Contour* GR_Layer::FindContourAt(GR_Point2d point) {
    UpdateTopology();
    if (!m_box.Contains(point)) return nullptr;
    for (auto it = m_contourOrder.rbegin(); it != m_contourOrder.rend(); ++it)
        if (!(*it)->IsOuterContour() && (*it)->Contains(point, true)) return *it;
    return nullptr;
}

GR_Contour* GR_Layer::FindContourOfSide(const GR_StrokeSide& side) {
    if (side.IsClear() || side.GetStroke()->GetLayer() != this) return nullptr;
    UpdateTopology();
    for (GR_Contour* contour : m_contourOrder) {
        bool found = false;
        contour->ForEachSide([&](const GR_StrokeSide& s) { found = found || s == side; });
        if (found) return contour;
    }
    return nullptr;
}

GR_Component* GR_Layer::FindComponentOfStroke(const GR_VectorStroke* stroke) {
    if (stroke == nullptr || stroke->GetLayer() != this) return nullptr;
    GR_Contour* contour = FindContourOfSide({const_cast<GR_VectorStroke*>(stroke), 0});
    return contour != nullptr ? contour->GetComponent() : nullptr;
}

GR_BoundingBox GR_Layer::GetFilledBoundingBox() {
    UpdateTopology();
    GR_BoundingBox box;
    for (const GR_Contour* contour : m_contourOrder)
        if (!contour->IsOuterContour() && contour->GetFirstSide().GetFillColor() != nullptr)
            box.Unite(contour->GetBoundingBox());
    return box;
}
