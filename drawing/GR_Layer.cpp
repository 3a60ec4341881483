#include "drawing/GR_Layer.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Component.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"

#include "canvas/VS_TextureRegistry.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace {

// The shortest stroke record: line style (13), two null colour references (6 each), two
// flag bytes and the point count of an empty path (the oldest records have no shared byte).
constexpr std::size_t kMinStrokeRecordBytes = 13 + 6 + 6 + 2 + 2;
// Room made ahead for a read layer's vertices; a damaged count past it costs no more than
// the table's ordinary growth.
constexpr std::size_t kMaxReservedVertices = std::size_t{1} << 16;
// A vertex meeting at least this many ends in one batch of additions or removals has its ring
// rebuilt in one sort or one walk; fewer are linked or unlinked one by one, each walking the
// ring (the usual vertex meets two to six ends, while copies of one shape meet thousands).
constexpr std::size_t kBatchedRingEnds = 8;
// Room a layer's stroke list takes at its first stroke: growing one by one from one stroke
// would move the list twice before it holds four.
constexpr std::size_t kFirstStrokeRoom = 4;

}  // namespace

GR_Layer::GR_Layer(GR_VectorDrawingObj* drawing, std::int16_t attribute) : m_drawing(drawing), m_attribute(attribute) {}

GR_Layer::~GR_Layer() {
    InvalidateTopology();
    DeleteAllStrokes();
    if (m_textureKey != 0) VS_TextureRegistry::Instance().RemoveKey(static_cast<std::int32_t>(m_textureKey));
}

void GR_Layer::DeleteAllStrokes() {
    InvalidateTopology();
    m_unlinkedCount = 0;
    m_vertices.Clear();
    // Last first, so that each removal is cheap.
    while (!m_strokes.empty()) m_strokes.pop_back();
}

GR_VectorStroke* GR_Layer::CreateStroke(const GR_ColoredBezierPath2d& path) {
    if (m_drawing == nullptr || !GR_VectorStroke::CanBuildFrom(path)) return nullptr;
    return AddStroke(std::make_unique<GR_VectorStroke>(path, this));
}

GR_VectorStroke* GR_Layer::AddStroke(std::unique_ptr<GR_VectorStroke> stroke, std::unique_ptr<GR_VectorStroke>* refused) {
    if (stroke == nullptr) return nullptr;
    if (stroke->IsDegenerate()) {
        if (refused != nullptr) *refused = std::move(stroke);
        return nullptr;
    }
    LinkDeferredRings();
    stroke->SetLayer(this);
    stroke->SetLink(0, {});
    stroke->SetLink(1, {});
    // A closed path is often a stroke and its closing segment: room for a few from the start.
    if (m_strokes.capacity() == 0) m_strokes.reserve(kFirstStrokeRoom);
    m_strokes.push_back(std::move(stroke));
    GR_VectorStroke* added = m_strokes.back().get();
    LinkStrokeSides(added);
    NoteAddedStroke(added);
    if (m_topologyKept) {
        NoteRingChange(added->GetPath().GetFirstPoint());
        NoteRingChange(added->GetPath().GetLastPoint());
    }
    return added;
}

GR_VectorStroke* GR_Layer::AddStrokeDeferringRings(std::unique_ptr<GR_VectorStroke> stroke) {
    if (stroke == nullptr) return nullptr;
    if (stroke->IsDegenerate()) return nullptr;
    stroke->SetLayer(this);
    stroke->SetLink(0, {});
    stroke->SetLink(1, {});
    if (m_strokes.capacity() == 0) m_strokes.reserve(kFirstStrokeRoom);
    m_strokes.push_back(std::move(stroke));
    GR_VectorStroke* added = m_strokes.back().get();
    ++m_unlinkedCount;
    NoteAddedStroke(added);
    return added;
}

void GR_Layer::NoteAddedStroke(GR_VectorStroke* stroke) {
    if (m_topologyKept) {
        m_topologyValid = false;
        m_index->changedStrokes.insert(stroke);
    } else {
        InvalidateTopology();
    }
}

void GR_Layer::NoteRemovedStroke(GR_VectorStroke* stroke) {
    if (!m_topologyKept) {
        InvalidateTopology();
        return;
    }
    m_topologyValid = false;
    TopologyIndex& index = *m_index;
    index.changedStrokes.erase(stroke);
    if (index.sideContoursValid) {
        index.sideContours.erase(SideKey({stroke, 0}));
        index.sideContours.erase(SideKey({stroke, 1}));
    }
    if (const auto owner = index.strokeComponents.find(stroke); owner != index.strokeComponents.end()) {
        index.emptiedComponents.insert(owner->second);
        index.strokeComponents.erase(owner);
    }
}

namespace {

// An end of a batch, its vertex point and its place in the batch.
struct BatchEnd {
    GR_Point2d point;
    GR_StrokeSide side;
    std::size_t order = 0;
};

// The ends of a batch by their vertex point, each vertex's ends in the batch's order, into
// `ends` (emptied first, so that a caller's list is reused).
template <class Strokes>
void endsByVertex(const Strokes& strokes, std::vector<BatchEnd>& ends) {
    ends.clear();
    ends.reserve(2 * strokes.size());
    for (const auto& stroke : strokes)
        for (std::int32_t side = 0; side < 2; ++side) {
            const GR_StrokeSide end(&*stroke, side);
            ends.push_back({end.GetStartPoint(), end, ends.size()});
        }
    std::sort(ends.begin(), ends.end(), [](const BatchEnd& a, const BatchEnd& b) {
        if (GR_VertexTable::PointLess(a.point, b.point)) return true;
        if (GR_VertexTable::PointLess(b.point, a.point)) return false;
        return a.order < b.order;
    });
}

bool sameVertex(const BatchEnd& a, const BatchEnd& b) {
    return !GR_VertexTable::PointLess(a.point, b.point) && !GR_VertexTable::PointLess(b.point, a.point);
}

// Links the members into one ring in their order.
void linkRing(const std::vector<GR_StrokeSide>& members) {
    for (std::size_t i = 0; i < members.size(); ++i) members[i].SetNext(members[(i + 1) % members.size()]);
}

}  // namespace

void GR_Layer::LinkDeferredRings() {
    if (m_unlinkedCount == 0) return;
    const std::span<const std::unique_ptr<GR_VectorStroke>> unlinked(m_strokes.end() - static_cast<std::ptrdiff_t>(m_unlinkedCount),
                                                                      m_strokes.end());
    m_unlinkedCount = 0;
    // Too few ends to crowd a vertex: linked in their order as AddStroke links them.
    if (2 * unlinked.size() < kBatchedRingEnds) {
        for (const std::unique_ptr<GR_VectorStroke>& stroke : unlinked) {
            LinkStrokeSides(stroke.get());
            if (m_topologyKept) {
                NoteRingChange(stroke->GetPath().GetFirstPoint());
                NoteRingChange(stroke->GetPath().GetLastPoint());
            }
        }
        return;
    }
    // Kept per thread: linking allocates nothing once they have grown.
    thread_local std::vector<BatchEnd> ends;
    thread_local std::vector<GR_StrokeSide> ring;
    endsByVertex(unlinked, ends);
    const std::size_t bound = 2 * m_strokes.size() + 2;
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i + 1;
        while (j < ends.size() && sameVertex(ends[i], ends[j])) ++j;
        const GR_Point2d point = ends[i].point;
        GR_StrokeSide& head = m_vertices[point];
        if (j - i < kBatchedRingEnds) {
            for (std::size_t k = i; k < j; ++k) (void)head.InsertIntoRing(ends[k].side.GetStroke(), ends[k].side.GetSide());
        } else {
            // Each insertion goes before the first member ranking after it: a stable sort of
            // the ring in its order followed by the new ends gives the same ring.
            ring.clear();
            for (GR_StrokeSide side = head; !side.IsClear() && ring.size() < bound;) {
                ring.push_back(side);
                side = side.GetNext();
                if (side == head) break;
            }
            for (std::size_t k = i; k < j; ++k) ring.push_back(ends[k].side);
            std::stable_sort(ring.begin(), ring.end(), GR_StrokeSide::LessByDeparture);
            linkRing(ring);
            head = ring.front();
        }
        if (m_topologyKept) NoteRingChange(point);
        i = j;
    }
}

std::unique_ptr<GR_VectorStroke> GR_Layer::RemoveStroke(GR_VectorStroke* stroke) {
    LinkDeferredRings();
    const auto found = std::find_if(m_strokes.begin(), m_strokes.end(),
                                    [stroke](const std::unique_ptr<GR_VectorStroke>& s) { return s.get() == stroke; });
    if (found == m_strokes.end()) return nullptr;
    std::unique_ptr<GR_VectorStroke> taken = std::move(*found);
    m_strokes.erase(found);
    UnlinkStrokeSide({stroke, 0});
    UnlinkStrokeSide({stroke, 1});
    NoteRemovedStroke(stroke);
    if (m_topologyKept) {
        NoteRingChange(stroke->GetPath().GetFirstPoint());
        NoteRingChange(stroke->GetPath().GetLastPoint());
    }
    return taken;
}

std::vector<std::unique_ptr<GR_VectorStroke>> GR_Layer::RemoveStrokes(std::span<GR_VectorStroke* const> strokes) {
    std::vector<std::unique_ptr<GR_VectorStroke>> taken;
    // Too few ends to crowd a vertex: taken out one by one.
    if (2 * strokes.size() < kBatchedRingEnds) {
        for (GR_VectorStroke* stroke : strokes)
            if (std::unique_ptr<GR_VectorStroke> one = RemoveStroke(stroke); one != nullptr) taken.push_back(std::move(one));
        return taken;
    }
    LinkDeferredRings();
    std::unordered_map<GR_VectorStroke*, std::unique_ptr<GR_VectorStroke>> going;
    going.reserve(strokes.size());
    for (GR_VectorStroke* stroke : strokes) going.emplace(stroke, nullptr);
    std::vector<GR_VectorStroke*> found;
    std::erase_if(m_strokes, [&](std::unique_ptr<GR_VectorStroke>& stroke) {
        const auto at = going.find(stroke.get());
        if (at == going.end()) return false;
        found.push_back(stroke.get());
        at->second = std::move(stroke);
        return true;
    });

    std::vector<BatchEnd> ends;
    endsByVertex(found, ends);
    const std::size_t bound = 2 * (m_strokes.size() + found.size()) + 2;
    std::vector<GR_StrokeSide> kept;
    std::vector<GR_Point2d> changedPoints;
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i + 1;
        while (j < ends.size() && sameVertex(ends[i], ends[j])) ++j;
        const GR_Point2d point = ends[i].point;
        GR_StrokeSide* head = m_vertices.Find(point);
        if (j - i < kBatchedRingEnds || head == nullptr) {
            for (std::size_t k = i; k < j; ++k) UnlinkStrokeSide(ends[k].side);
        } else {
            // Unlinking one by one keeps the others in their order and passes the head on to
            // the next member still there.
            kept.clear();
            std::size_t walked = 0;
            for (GR_StrokeSide side = *head; !side.IsClear() && walked < bound; ++walked) {
                if (!going.contains(side.GetStroke())) kept.push_back(side);
                side = side.GetNext();
                if (side == *head) break;
            }
            for (std::size_t k = i; k < j; ++k) ends[k].side.SetNext({});
            if (kept.empty()) {
                m_vertices.Erase(point);
            } else {
                linkRing(kept);
                *head = kept.front();
            }
        }
        changedPoints.push_back(point);
        i = j;
    }
    for (GR_VectorStroke* stroke : found) NoteRemovedStroke(stroke);
    if (m_topologyKept)
        for (const GR_Point2d point : changedPoints) NoteRingChange(point);

    taken.reserve(found.size());
    for (GR_VectorStroke* stroke : strokes)
        if (const auto at = going.find(stroke); at != going.end() && at->second != nullptr) taken.push_back(std::move(at->second));
    return taken;
}

void GR_Layer::LinkStrokeSides(GR_VectorStroke* stroke) {
    for (std::int32_t side = 0; side < 2; ++side) {
        const GR_StrokeSide end(stroke, side);
        GR_StrokeSide& head = m_vertices[end.GetStartPoint()];
        (void)head.InsertIntoRing(stroke, side);
    }
}

void GR_Layer::UnlinkStrokeSide(const GR_StrokeSide& side) {
    const GR_Point2d point = side.GetStartPoint();
    GR_StrokeSide* head = m_vertices.Find(point);
    if (head == nullptr) {
        side.SetNext({});
        return;
    }
    head->RemoveFromRing(side.GetStroke(), side.GetSide());
    if (head->IsClear()) m_vertices.Erase(point);
}

void GR_Layer::ClearVertices() {
    InvalidateTopology();
    m_unlinkedCount = 0;
    m_vertices.Clear();
}

GR_StrokeSide GR_Layer::GetVertex(GR_Point2d point) const {
    const GR_StrokeSide* head = m_vertices.Find(point);
    return head != nullptr ? *head : GR_StrokeSide();
}

GR_VectorStroke* GR_Layer::FindStrokeWithSamePath(const GR_VectorStroke* stroke) const {
    if (stroke == nullptr) return nullptr;
    const GR_StrokeSide head = GetVertex(stroke->GetPath().GetFirstPoint());
    if (head.IsClear()) return nullptr;
    GR_StrokeSide s = head;
    for (std::size_t n = 0; n <= 2 * m_strokes.size(); ++n) {
        if (s.GetStroke()->GetPath() == stroke->GetPath()) return s.GetStroke();
        s = s.GetNext();
        if (s.IsClear() || s == head) break;
    }
    return nullptr;
}

UT_UniqueId GR_Layer::GetCommonLineColorId() const {
    const UT_UniqueId none(0xFFFFFFFFU, 0xFFFFFFFFU);
    std::optional<UT_UniqueId> common;
    for (const auto& stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetKind() != 3 && style.GetKind() != 4) continue;
        if (!common) common = style.GetColorId();
        else if (!(*common == style.GetColorId())) return none;
    }
    return common.value_or(none);
}

GR_BoundingBox GR_Layer::GetLineBoundingBox() const {
    GR_BoundingBox box;
    for (const auto& stroke : m_strokes) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        if (style.GetKind() != 3 && style.GetKind() != 4) continue;
        GR_BoundingBox pathBox = stroke->GetPath().GetBoundingBox();
        if (style.GetKind() == 4) pathBox.Inflate(style.GetThickness());
        box.Unite(pathBox);
    }
    return box;
}

std::intptr_t GR_Layer::GetTextureKey() {
    if (m_textureKey == 0) m_textureKey = VS_TextureRegistry::Instance().NewKey();
    return m_textureKey;
}

void GR_Layer::Store(DB_Archive& archive) const {
    archive.WriteInt16(m_attribute);
    archive.WriteInt32(static_cast<std::int32_t>(m_strokes.size()));
    for (const auto& stroke : m_strokes) stroke->Store(archive);
}

void GR_Layer::Load(DB_Archive& archive) {
    if (archive.GetVersion() >= kAttributeVersion) {
        m_attribute = archive.ReadInt16();
    } else {
        (void)archive.ReadUInt32();
        m_attribute = 0;
    }
    const std::size_t count = archive.ReadCount(kMinStrokeRecordBytes);
    m_strokes.reserve(m_strokes.size() + count);
    m_vertices.Reserve(m_vertices.GetCount() + std::min(2 * count, kMaxReservedVertices));
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<GR_VectorStroke> stroke = GR_VectorStroke::Load(archive, *this);
        if (stroke->IsDegenerate())
            m_drawing->SetStrokeAside(std::move(stroke));
        else
            AddStroke(std::move(stroke));
    }
}
