// Planar topology of a layer, brought up to date by the first query after a change: rebuilt
// completely the first time (and after InvalidateTopology or a large change), otherwise only
// where the change touched it (4.), with the same result.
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
// 4. Partial update: additions and removals note the strokes of the rings they change. The
//    strokes connected to those are walked again as in 1.; the components they held go, and
//    the new ones are merged into the lists by their first stroke's serial. Only the new
//    components, those nested in contours that went and those a new contour's box encloses
//    are nested again, each by the rule of 2. alone; the order of 3. is then made anew.
//
// Storage: the walk of 1. is recorded first (each contour's first side, each component's
// contour count) in scratch kept by the thread, and then one block is allocated for the
// components, the contours, the components' inner-contour lists and, for a complete rebuild,
// the layer's five lists. A partial update keeps the lists in the index and makes the new
// components and contours in a block of their own; the ones it drops stay in their blocks
// until a complete rebuild, which comes once they outnumber the contours kept.
#include "drawing/GR_Layer.h"

#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_VectorStroke.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <set>
#include <tuple>
#include <unordered_set>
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

// What a walk of the strokes records before its block is made; kept by the thread between
// walks so that a layer of one shape allocates nothing but its block.
struct TopologyWalk {
    struct Component {
        std::uint64_t originSerial = 0;
        std::size_t contours = 0;
    };
    std::vector<GR_VectorStroke*> strokes;       // a complete rebuild's strokes by serial
    std::vector<GR_StrokeSide> pending;          // heap by SideAfter: the least side on top
    std::vector<GR_StrokeSide> firstSides;       // of each contour, in walk order
    std::vector<Component> components;           // in walk order, their contours consecutive
    std::vector<std::pair<GR_VectorStroke*, std::size_t>> strokeComponents;  // indexed layers

    // Scratch past this many entries is given back after the walk rather than kept.
    static constexpr std::size_t kKeptEntries = 4096;

    void Release() {
        const auto trim = [](auto& list) {
            if (list.capacity() > kKeptEntries) std::decay_t<decltype(list)>().swap(list);
        };
        trim(strokes);
        trim(pending);
        trim(firstSides);
        trim(components);
        trim(strokeComponents);
    }
};

TopologyWalk& topologyWalk() {
    thread_local TopologyWalk walk;
    return walk;
}

// Offsets in a block are kept to the strictest alignment of what it holds.
constexpr std::size_t kBlockAlign = std::max({alignof(GR_Component), alignof(GR_Contour), alignof(void*)});

constexpr std::size_t blockRoundUp(std::size_t bytes) { return (bytes + kBlockAlign - 1) / kBlockAlign * kBlockAlign; }

struct NestEvent {
    double x = 0.0;
    double y = 0.0;
    std::size_t order = 0;
    GR_Contour* contour = nullptr;  // null: a component event
    GR_Component* component = nullptr;
};

}  // namespace

// The block's header: the room made and the objects made so far; what follows it is found
// from the room. Counts fit 32 bits: a layer holds far fewer strokes than that.
struct GR_Layer::TopologyBlock {
    std::uint32_t componentRoom = 0;
    std::uint32_t contourRoom = 0;
    std::uint32_t componentCount = 0;  // made so far
    std::uint32_t contourCount = 0;

    [[nodiscard]] std::byte* At(std::size_t offset) noexcept { return reinterpret_cast<std::byte*>(this) + offset; }
    [[nodiscard]] std::size_t ContoursAt() const noexcept {
        return blockRoundUp(sizeof(TopologyBlock)) + blockRoundUp(componentRoom * sizeof(GR_Component));
    }
    [[nodiscard]] void** Pointers(std::size_t skip) noexcept {
        return reinterpret_cast<void**>(At(ContoursAt() + blockRoundUp(contourRoom * sizeof(GR_Contour)))) + skip;
    }
    [[nodiscard]] GR_Component* Components() noexcept {
        return reinterpret_cast<GR_Component*>(At(blockRoundUp(sizeof(TopologyBlock))));
    }
    [[nodiscard]] GR_Contour* Contours() noexcept { return reinterpret_cast<GR_Contour*>(At(ContoursAt())); }
    // Each component's room from its first contour's place.
    [[nodiscard]] GR_Contour** InnerContours() noexcept { return reinterpret_cast<GR_Contour**>(Pointers(0)); }
    // With lists only: every component and contour in walk order, and the three orders.
    [[nodiscard]] GR_Component** ComponentList() noexcept {
        return reinterpret_cast<GR_Component**>(Pointers(contourRoom));
    }
    [[nodiscard]] GR_Contour** ContourList() noexcept {
        return reinterpret_cast<GR_Contour**>(Pointers(contourRoom + componentRoom));
    }
    [[nodiscard]] GR_Component** TopLevel() noexcept {
        return reinterpret_cast<GR_Component**>(Pointers(2 * std::size_t{contourRoom} + componentRoom));
    }
    [[nodiscard]] GR_Component** ComponentOrder() noexcept {
        return reinterpret_cast<GR_Component**>(Pointers(2 * std::size_t{contourRoom} + 2 * std::size_t{componentRoom}));
    }
    [[nodiscard]] GR_Contour** ContourOrder() noexcept {
        return reinterpret_cast<GR_Contour**>(Pointers(2 * std::size_t{contourRoom} + 3 * std::size_t{componentRoom}));
    }
};

void GR_Layer::TopologyBlockFree::operator()(TopologyBlock* block) const noexcept {
    GR_Contour* contours = block->Contours();
    GR_Component* components = block->Components();
    for (std::size_t i = block->contourCount; i-- > 0;) contours[i].~GR_Contour();
    for (std::size_t i = block->componentCount; i-- > 0;) components[i].~GR_Component();
    block->~TopologyBlock();
    ::operator delete(static_cast<void*>(block));
}

bool GR_Layer::SerialLess(const GR_VectorStroke* a, const GR_VectorStroke* b) noexcept {
    return a->GetSerial() < b->GetSerial();
}

void GR_Layer::InvalidateTopology() {
    m_topologyKept = false;
    if (!m_topologyValid && m_block == nullptr && m_index == nullptr) return;
    m_topologyValid = false;
    ClearTopology();
}

void GR_Layer::ClearTopology() {
    m_components = {};
    m_contours = {};
    m_topLevel = {};
    m_componentOrder = {};
    m_contourOrder = {};
    m_index.reset();
    m_block.reset();
    m_box.Reset();
}

void GR_Layer::UpdateTopology() {
    LinkDeferredRings();
    if (m_topologyValid) return;
    if (!m_topologyKept || !UpdateChangedTopology()) RebuildTopology();
    m_topologyValid = true;
    m_topologyKept = m_index != nullptr;
    if (m_index != nullptr) {
        m_index->changedStrokes.clear();
        m_index->emptiedComponents.clear();
    }
}

void GR_Layer::RebuildTopology() {
    ClearTopology();
    if (m_strokes.size() > kIndexedStrokeCount) {
        m_index = std::make_unique<TopologyIndex>();
        m_index->strokeComponents.reserve(m_strokes.size());
    }
    std::vector<GR_VectorStroke*>& strokes = topologyWalk().strokes;
    strokes.clear();
    strokes.reserve(m_strokes.size());
    for (const auto& stroke : m_strokes) {
        strokes.push_back(stroke.get());
        stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() & ~kVisitedBits));
    }
    // Strokes appended in creation order need no sort.
    if (!std::is_sorted(strokes.begin(), strokes.end(), GR_Layer::SerialLess))
        std::sort(strokes.begin(), strokes.end(), GR_Layer::SerialLess);
    m_block = BuildContours(strokes, true);
    topologyWalk().Release();
    TopologyBlock& block = *m_block;
    m_components = {block.ComponentList(), block.componentCount};
    m_contours = {block.ContourList(), block.contourCount};
    for (const GR_Contour* contour : m_contours) m_box.Unite(contour->GetBoundingBox());
    m_topLevel = {block.TopLevel(), NestComponents(block.TopLevel())};
    const auto [components, contours] = OrderTopology(block.ComponentOrder(), block.ContourOrder());
    m_componentOrder = {block.ComponentOrder(), components};
    m_contourOrder = {block.ContourOrder(), contours};
}

GR_Layer::TopologyBlockPtr GR_Layer::BuildContours(std::span<GR_VectorStroke* const> strokes, bool withLists) {
    const auto placed = [](const GR_VectorStroke* k) { return (k->GetFlags() & kVisitedBits) != 0; };
    // A contour passes each side once; a longer walk means a broken ring.
    const std::size_t maxWalk = 2 * m_strokes.size() + 1;
    TopologyWalk& walk = topologyWalk();
    walk.firstSides.clear();
    walk.components.clear();
    walk.strokeComponents.clear();
    // The sides not yet walked whose strokes were met, as a heap; walked sides are dropped
    // when they come to the top.
    std::vector<GR_StrokeSide>& pending = walk.pending;
    pending.clear();
    const SideAfter after;
    const auto push = [&pending, &after](const GR_StrokeSide& side) {
        pending.push_back(side);
        std::push_heap(pending.begin(), pending.end(), after);
    };
    const auto pop = [&pending, &after] {
        std::pop_heap(pending.begin(), pending.end(), after);
        pending.pop_back();
    };
    for (GR_VectorStroke* origin : strokes) {
        if (placed(origin)) continue;
        const std::size_t component = walk.components.size();
        walk.components.push_back({origin->GetSerial(), 0});
        push({origin, 0});
        for (;;) {
            while (!pending.empty() && pending.front().IsVisited()) pop();
            if (pending.empty()) break;
            const GR_StrokeSide first = pending.front();
            pop();
            GR_StrokeSide c = first;
            for (std::size_t n = 0; n < maxWalk; ++n) {
                if (!placed(c.GetStroke())) {
                    push(c.GetOpposite());
                    if (m_index != nullptr) walk.strokeComponents.emplace_back(c.GetStroke(), component);
                }
                c.SetVisited();
                c = c.GetNext().GetOpposite();
                if (c.IsClear() || c == first) break;
            }
            UT_ASSERT_MSG(c == first, "stroke ring broken while walking a contour");
            walk.firstSides.push_back(first);
            ++walk.components.back().contours;
        }
    }

    // The block, sized after the walk.
    const std::size_t componentCount = walk.components.size();
    const std::size_t contourCount = walk.firstSides.size();
    const std::size_t listEntries = withLists ? 3 * componentCount + 2 * contourCount : 0;
    TopologyBlock shape;
    shape.componentRoom = static_cast<std::uint32_t>(componentCount);
    shape.contourRoom = static_cast<std::uint32_t>(contourCount);
    const std::size_t bytes = shape.ContoursAt() + blockRoundUp(contourCount * sizeof(GR_Contour)) +
                              (contourCount + listEntries) * sizeof(void*);
    TopologyBlockPtr block(::new (::operator new(bytes)) TopologyBlock(shape));
    GR_Component* const components = block->Components();
    GR_Contour* const contours = block->Contours();

    std::size_t contourAt = 0;
    for (std::size_t i = 0; i < componentCount; ++i) {
        GR_Component* component = ::new (static_cast<void*>(components + i)) GR_Component;
        ++block->componentCount;
        component->SetOriginSerial(walk.components[i].originSerial);
        component->SetContourStorage(block->InnerContours() + contourAt);
        for (std::size_t k = 0; k < walk.components[i].contours; ++k, ++contourAt) {
            GR_Contour* contour =
                ::new (static_cast<void*>(contours + contourAt)) GR_Contour(walk.firstSides[contourAt]);
            ++block->contourCount;
            contour->SetSerial(static_cast<std::int64_t>(contourAt + 1));
            contour->SetComponent(component);
            component->AddContour(contour);
        }
        component->ChooseOuterContour();
    }
    if (m_index != nullptr)
        for (const auto& [stroke, component] : walk.strokeComponents)
            m_index->strokeComponents[stroke] = components + component;
    if (withLists) {
        GR_Component** const componentList = block->ComponentList();
        GR_Contour** const contourList = block->ContourList();
        for (std::size_t i = 0; i < componentCount; ++i) componentList[i] = components + i;
        for (std::size_t i = 0; i < contourCount; ++i) contourList[i] = contours + i;
    }
    return block;
}

void GR_Layer::NoteRingChange(GR_Point2d point) {
    const GR_StrokeSide head = GetVertex(point);
    GR_StrokeSide side = head;
    for (std::size_t n = 0; !side.IsClear() && n <= 2 * m_strokes.size(); ++n) {
        m_index->changedStrokes.insert(side.GetStroke());
        side = side.GetNext();
        if (side == head) break;
    }
}

namespace {

using ComponentSet = std::unordered_set<const GR_Component*>;

// 1. The strokes connected to the changed ones; false when they pass the limit beyond which
// a complete rebuild costs less.
bool collectConnectedStrokes(const std::unordered_set<GR_VectorStroke*>& changed, std::size_t strokeCount,
                             std::vector<GR_VectorStroke*>& strokes) {
    std::unordered_set<GR_VectorStroke*> reached(changed.begin(), changed.end());
    std::vector<GR_VectorStroke*> walk(changed.begin(), changed.end());
    const std::size_t limit = strokeCount / 4 + 16;
    const std::size_t ringBound = 2 * strokeCount + 2;
    while (!walk.empty()) {
        GR_VectorStroke* stroke = walk.back();
        walk.pop_back();
        strokes.push_back(stroke);
        if (strokes.size() > limit) return false;
        for (std::int32_t end = 0; end < 2; ++end) {
            const GR_StrokeSide start(stroke, end);
            GR_StrokeSide side = start.GetNext();
            for (std::size_t n = 0; !side.IsClear() && side != start && n < ringBound; ++n) {
                if (reached.insert(side.GetStroke()).second) walk.push_back(side.GetStroke());
                side = side.GetNext();
            }
        }
    }
    return true;
}

// 2. Takes the components that go out of their containers and the top level; the components
// nested in their contours are to be re-nested.
void detachGoneComponents(const std::unordered_set<GR_Component*>& gone, std::vector<GR_Component*>& topLevel,
                          std::vector<GR_Component*>& renest, ComponentSet& renesting) {
    for (GR_Component* component : gone) {
        GR_Contour* container = component->GetContainer();
        if (container != nullptr && !gone.contains(container->GetComponent())) container->RemoveNestedComponent(component);
        for (GR_Contour* contour : component->GetInnerContours())
            for (GR_Component* nested : contour->GetNestedComponents())
                if (!gone.contains(nested)) {
                    nested->SetContainer(nullptr);
                    renest.push_back(nested);
                    renesting.insert(nested);
                }
    }
    if (!gone.empty()) std::erase_if(topLevel, [&gone](GR_Component* c) { return gone.contains(c); });
}

// 3. Contours in the order of their components, each component's contours kept together: the
// old ones stand before oldContours, the fresh components' after it.
void mergeContoursByComponent(const std::vector<GR_Component*>& components, std::vector<GR_Contour*>& contours,
                              std::size_t oldContours, const ComponentSet& isFresh) {
    std::vector<GR_Contour*> merged;
    merged.reserve(contours.size());
    std::size_t oldAt = 0;
    std::size_t freshAt = oldContours;
    for (const GR_Component* component : components) {
        const std::size_t count = component->GetInnerContours().size() + (component->GetOuterContour() != nullptr ? 1 : 0);
        std::size_t& at = isFresh.contains(component) ? freshAt : oldAt;
        for (std::size_t i = 0; i < count; ++i) merged.push_back(contours[at++]);
    }
    UT_ASSERT_MSG(oldAt == oldContours && freshAt == contours.size(), "contours out of step with their components");
    contours = std::move(merged);
}

// 4. Components a new contour may now hold come out of their places to be re-nested.
void detachComponentsInFresh(const std::vector<GR_Component*>& fresh, const ComponentSet& isFresh,
                             const ComponentSet& renesting, const std::vector<GR_Component*>& components,
                             std::vector<GR_Component*>& topLevel, std::vector<GR_Component*>& renest) {
    GR_BoundingBox freshBox;
    std::vector<const GR_Contour*> freshInner;
    for (const GR_Component* component : fresh)
        for (const GR_Contour* contour : component->GetInnerContours()) {
            freshInner.push_back(contour);
            freshBox.Unite(contour->GetBoundingBox());
        }
    if (freshInner.empty()) return;
    for (GR_Component* component : components) {
        if (isFresh.contains(component) || renesting.contains(component)) continue;
        const GR_BoundingBox& b = component->GetKnotBoundingBox();
        if (!freshBox.ContainsBox(b)) continue;
        for (const GR_Contour* contour : freshInner) {
            if (!contour->GetBoundingBox().ContainsBox(b)) continue;
            GR_Contour* container = component->GetContainer();
            if (container != nullptr) {
                container->RemoveNestedComponent(component);
                component->SetContainer(nullptr);
            } else {
                std::erase(topLevel, component);
            }
            renest.push_back(component);
            break;
        }
    }
}

}  // namespace

// The components that a change touched are exactly those holding a stroke connected to a
// changed stroke, or that lost a stroke: a component left alone keeps its rings and hence its
// contours. Those components are rebuilt from their strokes, and the layer's lists merged back
// in the order a complete rebuild gives (components by their first stroke's serial, contours
// in discovery order within them). A component is re-nested when it is new, when its
// container went, or when a new contour's box encloses it: otherwise every contour that could
// hold it is unchanged, and so is the choice among them.
bool GR_Layer::UpdateChangedTopology() {
    TopologyIndex& index = *m_index;
    // The contours dropped so far stay in their blocks: once they pass those kept, a complete
    // rebuild frees them.
    if (index.droppedContours > m_contours.size() + kIndexedStrokeCount) return false;
    std::vector<GR_VectorStroke*> strokes;
    if (!collectConnectedStrokes(index.changedStrokes, m_strokes.size(), strokes)) return false;
    // The components that go: those holding a stroke walked again, and those that lost one.
    std::unordered_set<GR_Component*> gone(index.emptiedComponents.begin(), index.emptiedComponents.end());
    for (GR_VectorStroke* stroke : strokes) {
        const auto owner = index.strokeComponents.find(stroke);
        if (owner != index.strokeComponents.end()) gone.insert(owner->second);
        stroke->SetFlags(static_cast<std::uint16_t>(stroke->GetFlags() & ~kVisitedBits));
    }
    std::sort(strokes.begin(), strokes.end(), GR_Layer::SerialLess);

    // From the first partial update on, the lists are the index's.
    if (!index.ownsLists) {
        index.components.assign(m_components.begin(), m_components.end());
        index.contours.assign(m_contours.begin(), m_contours.end());
        index.topLevel.assign(m_topLevel.begin(), m_topLevel.end());
        index.ownsLists = true;
    }

    std::vector<GR_Component*> renest;
    ComponentSet renesting;
    detachGoneComponents(gone, index.topLevel, renest, renesting);

    // 3. The components that go, and the new ones built.
    const std::size_t contoursBefore = index.contours.size();
    std::erase_if(index.contours, [&gone](const GR_Contour* c) { return gone.contains(c->GetComponent()); });
    std::erase_if(index.components, [&gone](GR_Component* c) { return gone.contains(c); });
    index.droppedContours += contoursBefore - index.contours.size();
    const std::size_t oldComponents = index.components.size();
    const std::size_t oldContours = index.contours.size();
    TopologyBlockPtr block = BuildContours(strokes, false);
    topologyWalk().Release();
    std::vector<GR_Component*> fresh;
    for (std::size_t i = 0; i < block->componentCount; ++i) fresh.push_back(block->Components() + i);
    index.components.insert(index.components.end(), fresh.begin(), fresh.end());
    for (std::size_t i = 0; i < block->contourCount; ++i) index.contours.push_back(block->Contours() + i);
    index.blocks.push_back(std::move(block));
    // The new contours hold every side of the strokes walked again, removed strokes are out.
    if (index.sideContoursValid)
        for (std::size_t i = oldContours; i < index.contours.size(); ++i) IndexContourSides(index.contours[i]);
    const ComponentSet isFresh(fresh.begin(), fresh.end());
    const auto byOrigin = [](const GR_Component* a, const GR_Component* b) {
        return a->GetOriginSerial() < b->GetOriginSerial();
    };
    std::inplace_merge(index.components.begin(), index.components.begin() + static_cast<std::ptrdiff_t>(oldComponents),
                       index.components.end(), byOrigin);
    mergeContoursByComponent(index.components, index.contours, oldContours, isFresh);
    m_components = index.components;
    m_contours = index.contours;
    m_box.Reset();
    for (std::size_t i = 0; i < index.contours.size(); ++i) {
        index.contours[i]->SetSerial(static_cast<std::int64_t>(i + 1));
        m_box.Unite(index.contours[i]->GetBoundingBox());
    }

    detachComponentsInFresh(fresh, isFresh, renesting, index.components, index.topLevel, renest);
    renest.insert(renest.end(), fresh.begin(), fresh.end());
    NestComponentsAgain(renest, index.topLevel);
    m_topLevel = index.topLevel;
    index.componentOrder.resize(index.components.size());
    index.contourOrder.resize(index.contours.size());
    const auto [components, contours] = OrderTopology(index.componentOrder.data(), index.contourOrder.data());
    index.componentOrder.resize(components);
    index.contourOrder.resize(contours);
    m_componentOrder = index.componentOrder;
    m_contourOrder = index.contourOrder;
    return true;
}

namespace {

// The place of an event of the nesting sweep: x, y (NaN last), then the component's place.
struct EventKey {
    double x = 0.0;
    double y = 0.0;
    std::uint64_t origin = 0;

    static bool Less(double a, double b) {
        const bool aNaN = std::isnan(a);
        const bool bNaN = std::isnan(b);
        return aNaN || bNaN ? (!aNaN && bNaN) : a < b;
    }
    bool operator<(const EventKey& o) const {
        if (Less(x, o.x)) return true;
        if (Less(o.x, x)) return false;
        if (Less(y, o.y)) return true;
        if (Less(o.y, y)) return false;
        return origin < o.origin;
    }
};

EventKey placeEvent(const GR_Component* component) {
    const GR_BoundingBox& b = component->GetKnotBoundingBox();
    return {b.GetXMax(), b.GetYMax(), component->GetOriginSerial()};
}

}  // namespace

// The sweep's choice for each given component alone: among the inner contours of other
// components whose sweep interval holds the component's event, whose box encloses its anchor
// bounds and that hold its probe point, the one with the nearest crossing, then the least
// serial. The component goes into its container's list (or the top level) at the place of
// its event.
void GR_Layer::NestComponentsAgain(const std::vector<GR_Component*>& components,
                                   std::vector<GR_Component*>& topLevel) {
    if (components.empty()) return;
    // The inner contours with their boxes apart, so that the scan for each component reads
    // little more than the boxes.
    std::vector<GR_BoundingBox> boxes;
    std::vector<GR_Contour*> contours;
    boxes.reserve(m_contours.size());
    contours.reserve(m_contours.size());
    for (const GR_Component* owner : m_components)
        for (GR_Contour* contour : owner->GetInnerContours()) {
            boxes.push_back(contour->GetBoundingBox());
            contours.push_back(contour);
        }
    for (GR_Component* k : components) {
        GR_Point2d probe;
        if (!k->GetProbePoint(probe)) continue;
        const GR_BoundingBox& b = k->GetKnotBoundingBox();
        const EventKey at = placeEvent(k);
        GR_Contour* best = nullptr;
        std::int64_t bestSerial = 0;
        double bestX = 0.0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const GR_BoundingBox& box = boxes[i];
            if (!box.ContainsBox(b)) continue;
            GR_Contour* contour = contours[i];
            const std::uint64_t origin = contour->GetComponent()->GetOriginSerial();
            // Active at the component's event: opened before it and not yet closed.
            if (contour->GetComponent() == k || !(EventKey{box.GetXMin(), box.GetYMin(), origin} < at) ||
                !(at < EventKey{box.GetXMax(), box.GetYMax(), origin}))
                continue;
            double x = 0.0;
            if (!contour->Contains(probe, true, &x)) continue;
            const std::int64_t serial = contour->GetSerial();
            if (best == nullptr || x < bestX || (x == bestX && serial < bestSerial)) {
                best = contour;
                bestSerial = serial;
                bestX = x;
            }
        }
        const auto before = [](const GR_Component* a, const EventKey& key) { return placeEvent(a) < key; };
        if (best != nullptr) {
            const std::vector<GR_Component*>& nested = best->GetNestedComponents();
            const auto place = std::lower_bound(nested.begin(), nested.end(), at, before);
            best->InsertNestedComponent(static_cast<std::size_t>(place - nested.begin()), k);
            k->SetContainer(best);
        } else {
            k->SetContainer(nullptr);
            topLevel.insert(std::lower_bound(topLevel.begin(), topLevel.end(), at, before), k);
        }
    }
}

std::size_t GR_Layer::NestComponents(GR_Component** topLevel) {
    std::size_t topCount = 0;
    // One component alone has no other to lie in: it stands at the top, as the sweep would
    // place it (a component without a probe point is placed nowhere).
    if (m_components.size() == 1) {
        GR_Point2d probe;
        if (m_components.front()->GetProbePoint(probe)) topLevel[topCount++] = m_components.front();
        return topCount;
    }
    std::vector<NestEvent> events;
    events.reserve(m_components.size() + 2 * m_contours.size());
    for (GR_Component* component : m_components) {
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
    // Enough to keep buckets short in dense layers; no more than there are contours, so that a
    // layer of a few shapes does not make and clear hundreds of empty ones.
    const int bucketCount = static_cast<int>(std::clamp<std::size_t>(m_contours.size(), 1, 256));
    const double y0 = layerBox.IsEmpty() ? 0.0 : layerBox.GetYMin();
    const double height = layerBox.IsEmpty() ? 0.0 : layerBox.GetHeight();
    const double scale = height > 0.0 && std::isfinite(height) ? bucketCount / height : 0.0;
    const auto bucketOf = [&](double y) {
        const double b = std::floor((y - y0) * scale);
        if (!(b >= 0.0)) return 0;  // below the box, or not a number
        return b >= bucketCount ? bucketCount - 1 : static_cast<int>(b);
    };
    using Active = std::set<std::pair<std::int64_t, GR_Contour*>>;
    std::vector<Active> buckets(static_cast<std::size_t>(bucketCount));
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
            topLevel[topCount++] = k;
        }
    }
    return topCount;
}

std::pair<std::size_t, std::size_t> GR_Layer::OrderTopology(GR_Component** componentOrder,
                                                            GR_Contour** contourOrder) const {
    std::size_t componentCount = 0;
    std::size_t contourCount = 0;
    // Depth first without recursion: nesting can be as deep as there are components.
    struct Frame {
        GR_Component* component = nullptr;
        std::size_t contour = 0;  // the inner contour being listed
        std::size_t nested = 0;   // its next nested component
        bool listed = false;      // whether that contour is in the list yet
    };
    // Kept per thread: ordering a layer allocates nothing once the stack has grown.
    thread_local std::vector<Frame> stack;
    stack.clear();
    const auto enter = [&](GR_Component* component) {
        componentOrder[componentCount++] = component;
        if (component->GetOuterContour() != nullptr) contourOrder[contourCount++] = component->GetOuterContour();
        stack.push_back({component, 0, 0, false});
    };
    for (GR_Component* top : m_topLevel) {
        enter(top);
        while (!stack.empty()) {
            Frame& f = stack.back();
            const std::span<GR_Contour* const> inner = f.component->GetInnerContours();
            if (f.contour >= inner.size()) {
                stack.pop_back();
                continue;
            }
            GR_Contour* contour = inner[f.contour];
            if (!f.listed) {
                contourOrder[contourCount++] = contour;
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
    return {componentCount, contourCount};
}

std::span<GR_Contour* const> GR_Layer::GetContours() {
    UpdateTopology();
    return m_contourOrder;
}

std::span<GR_Component* const> GR_Layer::GetComponents() {
    UpdateTopology();
    return m_componentOrder;
}

std::span<GR_Component* const> GR_Layer::GetTopLevelComponents() {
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

void GR_Layer::IndexContourSides(GR_Contour* contour) {
    auto& sideContours = m_index->sideContours;
    contour->ForEachSide([&sideContours, contour](const GR_StrokeSide& side) { sideContours[SideKey(side)] = contour; });
}

GR_Contour* GR_Layer::GetContourOfSide(const GR_StrokeSide& side) {
    if (side.IsClear()) return nullptr;
    UpdateTopology();
    if (m_index == nullptr) {
        // A few strokes: their contours are walked.
        for (GR_Contour* contour : m_contourOrder) {
            bool found = false;
            contour->ForEachSide([&](const GR_StrokeSide& s) { found = found || s == side; });
            if (found) return contour;
        }
        return nullptr;
    }
    TopologyIndex& index = *m_index;
    if (!index.sideContoursValid) {
        index.sideContours.clear();
        index.sideContours.reserve(2 * m_strokes.size());
        for (GR_Contour* contour : m_contourOrder) IndexContourSides(contour);
        index.sideContoursValid = true;
    }
    const auto found = index.sideContours.find(SideKey(side));
    return found != index.sideContours.end() ? found->second : nullptr;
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
