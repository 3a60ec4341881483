// Sweep of the contour triangulator into y-monotone pieces with their winding numbers. See
// GR_KwyTriangulation.cpp for the whole method and its limits.
//
// A piece's boundary deque holds canonical vertices (the first vertex in sweep order at each
// point), its two chains meeting at its top. Lookups scan the active pieces left to right and
// then the parked pieces by vertex index; the first match wins, so the order of the two lists
// is part of the result. Counts of boundary ends skip the scan only where they show that no
// piece, or a single one, can match, so they never change which piece is found.

#include "geometry/GR_KwyTriangulation.h"

#include "geometry/GR_PointOps.h"
#include "geometry/detail/triRegion.h"
#include "geometry/detail/triSweepOrder.h"
#include <algorithm>

namespace {

// Value of P against the edge from s to e: above 0 when P lies strictly right of it (the
// edges run downwards).
[[nodiscard]] double sideOf(const GR_TriChainEdge& edge, GR_Point2d p) noexcept {
    const GR_Point2d s = edge.p0;
    const GR_Point2d e = edge.p1;
    return (p.y - s.y) * (e.x - s.x) - (p.x - s.x) * (e.y - s.y);
}

// Pieces are made this many at a time, side by side, so that the few a sweep keeps active
// lie close together in memory.
constexpr std::size_t kRegionBlock = 64;

// Up to this many active pieces the containing piece is found by a plain scan.
constexpr std::size_t kLinearScanPieces = 8;

[[nodiscard]] GR_TriChainEdge closedEdge(GR_Point2d upper, GR_Point2d lower) noexcept {
    return {upper, lower};
}

}  // namespace

std::int32_t GR_KwyTriangulation::Canonical(std::int32_t i) const noexcept {
    const auto at = static_cast<std::size_t>(i);
    return m_vertices.m_vertices[at].coincident ? m_vertices.m_canonical[at] : i;
}

// ---- Pieces: pool, active list, parked map --------------------------------------------------

GR_TriRegion* GR_KwyTriangulation::AllocateRegion() {
    GR_TriRegion* r = nullptr;
    if (!m_regionPool.empty()) {
        r = m_regionPool.back();
        m_regionPool.pop_back();
        m_poolLowWater = std::min(m_poolLowWater, m_regionPool.size());
    } else {
        m_poolLowWater = 0;
        const std::size_t made = m_regionStore.size();
        if (made % kRegionBlock == 0)
            m_regionBlocks.push_back(std::make_unique<GR_TriRegion[]>(kRegionBlock));
        r = &m_regionBlocks.back()[made % kRegionBlock];
        m_regionStore.push_back(r);
        r->storeIndex = static_cast<std::int32_t>(m_regionStore.size() - 1);
        r->leftEdge = closedEdge({}, {});
        r->rightEdge = closedEdge({}, {});
    }
    r->merge = false;
    r->winding = 0;
    return r;
}

void GR_KwyTriangulation::ReleaseRegion(GR_TriRegion* r) {
    RemoveRegion(r);
    Unpark(r);
    UnlistEnds(r);
    r->boundary.clear();
    m_regionPool.push_back(r);
}

void GR_KwyTriangulation::ReturnAllRegions() {
    // Every piece made goes back to the pool, including any a malformed input left stranded,
    // and the pool lists them in the order they were made. Between sweeps it is in that order,
    // and a sweep takes pieces from its end only, so the part below the lowest point the sweep
    // took it to is still in order and untouched: only the pieces above are reset and listed
    // again, so a small fill after a large one does not pay for every piece the large one made.
    for (std::size_t i = 0; i < m_activeRegions.size(); ++i)
        m_activeRegions[i]->position = m_activePositions[i];
    m_activeRegions.clear();
    m_activePositions.clear();
    m_activeInOrder = true;
    m_parkedRegions.clear();
    m_regionPool.resize(m_poolLowWater);
    for (std::size_t i = m_poolLowWater; i < m_regionStore.size(); ++i) {
        GR_TriRegion* r = m_regionStore[i];
        // A piece's ends are counted while its boundary is not empty: unlisting the pieces
        // still open leaves every sweep record empty for the next sweep.
        UnlistEnds(r);
        r->boundary.clear();
        r->active = false;
        r->parkedKey = -1;
        m_regionPool.push_back(r);
    }
}

void GR_KwyTriangulation::InsertRegion(GR_TriRegion* r, std::int32_t pos, std::size_t near) {
    std::vector<std::int32_t>& keys = m_activePositions;
    if (!r->active && m_activeInOrder) {
        // The keys increase along the list: the pieces past pos make room for r. The place is
        // the one given when the keys either side of it hold pos between them.
        const std::size_t count = keys.size();
        const bool placed = near <= count && (near == 0 || keys[near - 1] <= pos) && (near == count || pos < keys[near]);
        const std::size_t index = placed ? near : static_cast<std::size_t>(std::upper_bound(keys.begin(), keys.end(), pos) - keys.begin());
        // One pass moves the keys past the place up by one entry and adds 1 to them.
        keys.push_back(0);
        std::int32_t* const key = keys.data();
        for (std::size_t i = count; i > index; --i)
            key[i] = key[i - 1] + 1;
        key[index] = pos + 1;
        m_activeRegions.insert(m_activeRegions.begin() + static_cast<std::ptrdiff_t>(index), r);
        r->activeSeen = static_cast<std::int32_t>(index);
        r->active = true;
        return;
    }
    // A piece already listed moves its own position too, which can leave the list out of
    // order: from then on every insertion walks the whole list.
    if (r->active) {
        m_activeInOrder = false;
        keys[ActiveIndexOf(r)] = pos + 1;
    }
    std::size_t at = keys.size();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] > pos) {
            if (at == keys.size())
                at = i;
            ++keys[i];
        }
    }
    if (!r->active) {
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), pos + 1);
        m_activeRegions.insert(m_activeRegions.begin() + static_cast<std::ptrdiff_t>(at), r);
        r->activeSeen = static_cast<std::int32_t>(at);
        r->active = true;
    }
}

void GR_KwyTriangulation::RemoveRegion(GR_TriRegion* r) {
    if (!r->active)
        return;
    const std::size_t at = ActiveIndexOf(r);
    r->position = m_activePositions[at];
    m_activePositions.erase(m_activePositions.begin() + static_cast<std::ptrdiff_t>(at));
    m_activeRegions.erase(m_activeRegions.begin() + static_cast<std::ptrdiff_t>(at));
    r->active = false;
}

std::size_t GR_KwyTriangulation::ActiveIndexOf(const GR_TriRegion* r) const {
    // Pieces inserted or removed left of r since it was last seen move it from there by as
    // many places: the search widens from there both ways.
    const auto count = static_cast<std::ptrdiff_t>(m_activeRegions.size());
    GR_TriRegion* const* const list = m_activeRegions.data();
    const std::ptrdiff_t seen = std::min<std::ptrdiff_t>(r->activeSeen, count - 1);
    const auto found = [r](std::ptrdiff_t at) {
        r->activeSeen = static_cast<std::int32_t>(at);
        return static_cast<std::size_t>(at);
    };
    if (seen >= 0 && list[seen] == r)
        return found(seen);
    for (std::ptrdiff_t d = 1; seen - d >= 0 || seen + d < count; ++d) {
        if (seen + d < count && list[seen + d] == r)
            return found(seen + d);
        if (seen - d >= 0 && list[seen - d] == r)
            return found(seen - d);
    }
    return m_activeRegions.size();
}

std::int32_t GR_KwyTriangulation::PositionOf(const GR_TriRegion* r) const {
    return r->active ? m_activePositions[ActiveIndexOf(r)] : r->position;
}

GR_TriRegion* GR_KwyTriangulation::ParkedAt(std::int32_t key) const {
    const auto it = std::lower_bound(m_parkedRegions.begin(), m_parkedRegions.end(), key,
                                     [](const auto& entry, std::int32_t k) { return entry.first < k; });
    return it != m_parkedRegions.end() && it->first == key ? it->second : nullptr;
}

void GR_KwyTriangulation::Park(GR_TriRegion* r, std::int32_t key) {
    Unpark(r);
    const auto it = std::lower_bound(m_parkedRegions.begin(), m_parkedRegions.end(), key,
                                     [](const auto& entry, std::int32_t k) { return entry.first < k; });
    if (it != m_parkedRegions.end() && it->first == key) {
        // One piece waits per vertex: a piece displaced here is dropped from the sweep and
        // reclaimed when the sweep ends.
        it->second->parkedKey = -1;
        it->second = r;
    } else {
        m_parkedRegions.insert(it, {key, r});
    }
    r->parkedKey = key;
}

void GR_KwyTriangulation::Unpark(GR_TriRegion* r) {
    if (r->parkedKey < 0)
        return;
    const auto it = std::lower_bound(m_parkedRegions.begin(), m_parkedRegions.end(), r->parkedKey,
                                     [](const auto& entry, std::int32_t k) { return entry.first < k; });
    if (it != m_parkedRegions.end() && it->second == r)
        m_parkedRegions.erase(it);
    r->parkedKey = -1;
}

// ---- Boundary building ------------------------------------------------------------------------

void GR_KwyTriangulation::InitRegion(GR_TriRegion* r, std::int32_t left, std::int32_t v, std::int32_t right) {
    UnlistEnds(r);
    r->boundary.clear();
    v = Canonical(v);
    r->boundary.push_back(v);
    ListEnds(r);
    r->anchor = v;
    r->leftEdge = closedEdge(Pt(v), Pt(v));
    r->rightEdge = r->leftEdge;
    PushFront(r, left);
    PushBack(r, right);
}

void GR_KwyTriangulation::PushFront(GR_TriRegion* r, std::int32_t u) {
    u = Canonical(u);
    r->leftEdge = closedEdge(r->leftEdge.p1, Pt(u));
    if (r->boundary.empty()) {
        r->boundary.push_front(u);
        ListEnds(r);
        return;
    }
    // Only the front end moves.
    RelistEnd(r, 0, r->boundary.front(), u);
    r->boundary.push_front(u);
}

void GR_KwyTriangulation::PushBack(GR_TriRegion* r, std::int32_t u) {
    u = Canonical(u);
    r->rightEdge = closedEdge(r->rightEdge.p1, Pt(u));
    if (r->boundary.empty()) {
        r->boundary.push_back(u);
        ListEnds(r);
        return;
    }
    RelistEnd(r, 1, r->boundary.back(), u);
    r->boundary.push_back(u);
}

// ---- Lookups ----------------------------------------------------------------------------------

GR_KwyTriangulation::FoundRegion GR_KwyTriangulation::FindContainingRegion(std::int32_t v) const {
    // The pieces from the left whose left edge has the point strictly on its right: the
    // position of the last of them, and the last of them whose right edge (its parked
    // partner's for a piece waiting at a merge vertex) does not have it on its right. The
    // second is found walking back from the end of the run.
    const GR_Point2d p = Pt(v);
    FoundRegion found;
    const auto leftOfPoint = [&p](const GR_TriRegion* r) { return sideOf(r->leftEdge, p) > 0.0; };
    std::size_t run = 0;
    if (m_activeRegions.size() > kLinearScanPieces && m_activeInOrder && m_crossingsSettled) {
        // Once the rings meet only at shared vertices the listed pieces lie left to right
        // along the sweep line, so the run is a prefix: found by halving.
        run = static_cast<std::size_t>(
            std::partition_point(m_activeRegions.begin(), m_activeRegions.end(), leftOfPoint) -
            m_activeRegions.begin());
    } else {
        while (run < m_activeRegions.size() && leftOfPoint(m_activeRegions[run]))
            ++run;
    }
    if (run == 0)
        return found;
    found.position = m_activePositions[run - 1];
    found.next = run;
    for (std::size_t i = run; i-- > 0;) {
        GR_TriRegion* r = m_activeRegions[i];
        const GR_TriChainEdge* right = &r->rightEdge;
        if (r->merge) {
            const GR_TriRegion* partner = ParkedAt(r->anchor);
            right = partner ? &partner->rightEdge : nullptr;
        }
        if (right && sideOf(*right, p) <= 0.0) {
            found.region = r;
            break;
        }
    }
    return found;
}

void GR_KwyTriangulation::ListEnds(GR_TriRegion* r) {
    if (r->boundary.empty())
        return;
    const std::int32_t ends[2] = {r->boundary.front(), r->boundary.back()};
    for (int side = 0; side < 2; ++side) {
        const auto u = static_cast<std::size_t>(ends[side]);
        if (u < m_sweepVertices.size())
            m_sweepVertices[u].AddEnd(side, r->storeIndex);
    }
}

void GR_KwyTriangulation::UnlistEnds(GR_TriRegion* r) {
    if (r->boundary.empty())
        return;
    const std::int32_t ends[2] = {r->boundary.front(), r->boundary.back()};
    for (int side = 0; side < 2; ++side) {
        const auto u = static_cast<std::size_t>(ends[side]);
        if (u < m_sweepVertices.size())
            m_sweepVertices[u].RemoveEnd(side, r->storeIndex);
    }
}

void GR_KwyTriangulation::RelistEnd(GR_TriRegion* r, int side, std::int32_t from, std::int32_t to) {
    const std::size_t count = m_sweepVertices.size();
    if (static_cast<std::size_t>(from) < count)
        m_sweepVertices[static_cast<std::size_t>(from)].RemoveEnd(side, r->storeIndex);
    if (static_cast<std::size_t>(to) < count)
        m_sweepVertices[static_cast<std::size_t>(to)].AddEnd(side, r->storeIndex);
}

GR_TriRegion* GR_KwyTriangulation::SoleRegionByEnd(std::int32_t u, bool front, bool& sure) const {
    const int side = front ? 0 : 1;
    const auto at = static_cast<std::size_t>(u);
    if (at >= m_sweepVertices.size()) {
        sure = false;
        return nullptr;
    }
    const GR_TriSweepVertex& ends = m_sweepVertices[at];
    sure = ends.endCount[side] <= 1;
    if (!sure || ends.endCount[side] == 0)
        return nullptr;
    const std::int32_t piece = ends.endPiece[side][0];
    if (piece < 0) {
        sure = false;
        return nullptr;
    }
    GR_TriRegion* r = m_regionStore[static_cast<std::size_t>(piece)];
    const bool listed = r->active || r->parkedKey >= 0;
    sure = listed && !r->boundary.empty() && (front ? r->boundary.front() : r->boundary.back()) == u;
    return sure ? r : nullptr;
}

template <class Matches>
GR_TriRegion* GR_KwyTriangulation::FirstListedByEnd(std::int32_t u, bool front, bool& known, Matches&& matches) const {
    const int side = front ? 0 : 1;
    const auto at = static_cast<std::size_t>(u);
    known = at < m_sweepVertices.size() && m_activeInOrder && m_sweepVertices[at].endKnown[side];
    if (!known)
        return nullptr;
    // The scans meet the active pieces left to right, where positions increase, and then the
    // parked ones in order of their keys.
    const GR_TriSweepVertex& ends = m_sweepVertices[at];
    const auto before = [this](const GR_TriRegion* a, const GR_TriRegion* b) {
        if (a->active != b->active)
            return a->active;
        return a->active ? PositionOf(a) < PositionOf(b) : a->parkedKey < b->parkedKey;
    };
    GR_TriRegion* best = nullptr;
    for (std::int32_t i = 0; i < ends.endCount[side]; ++i) {
        GR_TriRegion* r = m_regionStore[static_cast<std::size_t>(ends.endPiece[side][i])];
        if (!(r->active || r->parkedKey >= 0) || !matches(r))
            continue;
        if (!best || before(r, best))
            best = r;
    }
    return best;
}

// The counts of boundary ends answer at once when at most one piece has the end (or, for a
// vertex with others at its point, one piece has an end at the point); otherwise the pieces
// are scanned in order.
GR_TriRegion* GR_KwyTriangulation::FindRegionByEnd(std::int32_t v, bool front) const {
    bool sure = false;
    if (GR_TriRegion* r = SoleRegionByEnd(v, front, sure))
        return r;
    if (!sure)
        return ScanRegionsByEnd(v, front);
    if (!m_vertices.m_vertices[static_cast<std::size_t>(v)].coincident)
        return nullptr;
    // The vertices at the point are adjacent in sweep order, from the canonical one on.
    const GR_Point2d p = Pt(v);
    GR_TriRegion* found = nullptr;
    for (std::int32_t u = Canonical(v); u != -1 && Pt(u) == p;
         u = m_vertices.SweepNext(u)) {
        if (u == v)
            continue;
        GR_TriRegion* r = SoleRegionByEnd(u, front, sure);
        if (!sure || (r && found))
            return ScanRegionsByEnd(v, front);
        if (r)
            found = r;
    }
    return found;
}

GR_TriRegion* GR_KwyTriangulation::ScanRegionsByEnd(std::int32_t v, bool front) const {
    // Boundaries hold canonical vertices: a piece ends at v itself only when v is canonical,
    // and otherwise the scan below takes the first piece ending at v's point, which is at its
    // canonical vertex. Either way the first listed piece ending at the canonical vertex.
    bool known = false;
    GR_TriRegion* first = FirstListedByEnd(Canonical(v), front, known, [](const GR_TriRegion*) { return true; });
    if (known)
        return first;
    const auto endOf = [front](const GR_TriRegion* r) {
        return r->boundary.empty() ? -1 : (front ? r->boundary.front() : r->boundary.back());
    };
    for (GR_TriRegion* r : m_activeRegions)
        if (endOf(r) == v)
            return r;
    for (const auto& [key, r] : m_parkedRegions)
        if (endOf(r) == v)
            return r;
    if (!m_vertices.m_vertices[static_cast<std::size_t>(v)].coincident)
        return nullptr;
    const GR_Point2d p = Pt(v);
    const auto endAtPoint = [&](const GR_TriRegion* r) {
        const std::int32_t end = endOf(r);
        return end >= 0 && Pt(end) == p;
    };
    for (GR_TriRegion* r : m_activeRegions)
        if (endAtPoint(r))
            return r;
    for (const auto& [key, r] : m_parkedRegions)
        if (endAtPoint(r))
            return r;
    return nullptr;
}

GR_TriRegion* GR_KwyTriangulation::FindRegionByEdge(const GR_TriChainEdge& edge, bool left, std::int32_t lower) const {
    // A chain's lowest edge ends at the chain's end of the boundary, so only pieces with that
    // end can match: when the counts show at most one, it alone is tried.
    bool sure = false;
    GR_TriRegion* sole = SoleRegionByEnd(Canonical(lower), left, sure);
    if (sure)
        return sole && (left ? sole->leftEdge : sole->rightEdge) == edge ? sole : nullptr;
    const auto matches = [&edge, left](const GR_TriRegion* r) { return (left ? r->leftEdge : r->rightEdge) == edge; };
    bool known = false;
    GR_TriRegion* first = FirstListedByEnd(Canonical(lower), left, known, matches);
    if (known)
        return first;
    for (GR_TriRegion* r : m_activeRegions)
        if ((left ? r->leftEdge : r->rightEdge) == edge)
            return r;
    for (const auto& [key, r] : m_parkedRegions)
        if ((left ? r->leftEdge : r->rightEdge) == edge)
            return r;
    return nullptr;
}

GR_TriRegion* GR_KwyTriangulation::FindRegionClosingAt(std::int32_t v) const {
    const GR_Point2d point = Pt(v);
    const auto at = [&](std::int32_t i) { return Pt(i) == point; };
    // An active piece closes at the point when its boundary starts and ends there, or starts
    // there and its partner waiting at its merge vertex ends there; a parked one when it
    // starts and ends there.
    const auto activeCloses = [&](const GR_TriRegion* r) {
        if (at(r->boundary.back()))
            return true;
        if (!r->merge)
            return false;
        const GR_TriRegion* partner = ParkedAt(r->anchor);
        return partner && !partner->boundary.empty() && at(partner->boundary.back());
    };
    // Only a piece whose boundary starts at the point can close there.
    bool sure = false;
    GR_TriRegion* sole = SoleRegionByEnd(Canonical(v), true, sure);
    if (sure) {
        if (!sole)
            return nullptr;
        const bool closes = sole->active ? activeCloses(sole) : at(sole->boundary.back());
        return closes ? sole : nullptr;
    }
    // A piece both active and parked is met first in the active scan, whose test takes in the
    // parked one's.
    const auto closes = [&](const GR_TriRegion* r) {
        return r->active ? activeCloses(r) : at(r->boundary.back());
    };
    bool known = false;
    GR_TriRegion* first = FirstListedByEnd(Canonical(v), true, known, closes);
    if (known)
        return first;
    for (GR_TriRegion* r : m_activeRegions)
        if (!r->boundary.empty() && at(r->boundary.front()) && activeCloses(r))
            return r;
    for (const auto& [key, r] : m_parkedRegions)
        if (!r->boundary.empty() && at(r->boundary.front()) && at(r->boundary.back()))
            return r;
    return nullptr;
}

// ---- Splitting ----------------------------------------------------------------------------------

GR_TriRegion* GR_KwyTriangulation::SplitRegion(GR_TriRegion* p, std::int32_t v) {
    if (p->merge) {
        PushBack(p, v);
        GR_TriRegion* right = ParkedAt(p->anchor);
        if (!right)
            return nullptr;
        Unpark(right);
        PushFront(right, v);
        return right;
    }
    GR_TriRegion* r = AllocateRegion();
    r->rightEdge = p->rightEdge;
    r->leftEdge = closedEdge(Pt(p->anchor), Pt(v));
    p->rightEdge = r->leftEdge;
    int i = 0;
    for (int k = 0; k < p->boundary.size(); ++k) {
        if (p->boundary[k] == p->anchor) {
            i = k;
            break;
        }
    }
    UnlistEnds(p);
    UnlistEnds(r);
    r->boundary.assignTail(p->boundary, i);
    p->boundary.truncate(i + 1);
    p->boundary.push_back(v);
    r->boundary.push_front(v);
    ListEnds(p);
    ListEnds(r);
    return r;
}

// ---- The sweep ----------------------------------------------------------------------------------

void GR_KwyTriangulation::ResetSweepVertices() {
    // The vertex list names the canonical vertices as it links the sweep order. The records
    // are empty between sweeps (see ReturnAllRegions), so only a longer list than any before
    // adds records; a large fill does not rewrite megabytes of them.
    m_vertices.LinkSweepOrder();
    if (m_sweepVertices.size() < m_vertices.m_vertices.size())
        m_sweepVertices.resize(m_vertices.m_vertices.size());
}

void GR_KwyTriangulation::Sweep() {
    ResetSweepVertices();
    m_poolLowWater = m_regionPool.size();
    const std::vector<std::int32_t>& order = m_vertices.m_order;
    for (std::size_t i = 0; i < order.size();) {
        // The vertex ahead, its ring neighbours and their sweep records, which the pieces'
        // boundary ends are counted in.
        if (i + 2 * GR_TriVertexList::kPrefetchAhead < order.size())
            m_vertices.PrefetchVertex(order[i + 2 * GR_TriVertexList::kPrefetchAhead]);
        if (i + GR_TriVertexList::kPrefetchAhead < order.size()) {
            const std::int32_t ahead = order[i + GR_TriVertexList::kPrefetchAhead];
            const GR_TriVertex& record = m_vertices.PrefetchRing(ahead);
            const auto records = reinterpret_cast<std::uintptr_t>(m_sweepVertices.data());
            for (const std::int32_t u : {ahead, record.ringPrev, record.ringNext}) {
                const auto at = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(u) * static_cast<std::intptr_t>(sizeof(GR_TriSweepVertex)));
                __builtin_prefetch(reinterpret_cast<const void*>(records + at), 1);
            }
        }
        const std::int32_t v = order[i];
        if (Vx(v).coincident) {
            // The cluster's vertices follow one another in sweep order.
            const std::int32_t next = HandleCluster(v);
            while (i < order.size() && order[i] != next)
                ++i;
            continue;
        }
        ++i;
        const std::int32_t f = Vx(v).ringPrev;
        const std::int32_t h = Vx(v).ringNext;
        if (f >= 0 && h >= 0) {
            const GR_Point2d u = Pt(f) - Pt(v);
            const GR_Point2d w = Pt(h) - Pt(v);
            const bool uBelow = triPointsBelow(u);
            const bool wBelow = triPointsBelow(w);
            if (uBelow && !wBelow) {
                HandleRegularVertex(v, f);
            } else if (!uBelow && wBelow) {
                HandleRegularVertex(v, h);
            } else if (uBelow) {
                if (u != w) {
                    if (triCross(u, w) > 0.0)
                        HandleStartVertex(v, f, h, -1);
                    else
                        HandleStartVertex(v, h, f, +1);
                } else {
                    // A downward spike encloses nothing: the vertex leaves its ring.
                    Vx(f).ringNext = h;
                    Vx(h).ringPrev = f;
                }
            } else if (u != w) {
                HandleEndVertex(v);
            } else {
                HandleSpikeEnd(v);
            }
        }
    }
    ReturnAllRegions();
}

void GR_KwyTriangulation::HandleStartVertex(std::int32_t v, std::int32_t left, std::int32_t right,
                                            std::int32_t delta) {
    const FoundRegion found = FindContainingRegion(v);
    std::int32_t c = 0;
    if (GR_TriRegion* p = found.region) {
        if (GR_TriRegion* q = SplitRegion(p, v)) {
            q->winding = p->winding;
            p->anchor = q->anchor = v;
            p->merge = q->merge = false;
            PushBack(p, left);
            PushFront(q, right);
            InsertRegion(q, found.position, found.next);
        }
        c = p->winding;
    }
    if (c + delta == 0)
        return;
    GR_TriRegion* r = AllocateRegion();
    r->winding = c + delta;
    InitRegion(r, left, v, right);
    InsertRegion(r, found.position, found.next);
}

void GR_KwyTriangulation::CloseMergedLeftPiece(GR_TriRegion* c, std::int32_t v) {
    // v lies on the right chain of c: when c waits at a merge vertex, the piece parked there
    // is finished by the diagonal to v. Either way v becomes c's merge anchor.
    if (c->merge) {
        const std::int32_t oldAnchor = c->anchor;
        PushBack(c, v);
        if (GR_TriRegion* s = ParkedAt(oldAnchor)) {
            PushFront(s, v);
            CloseRegion(s);
        }
    }
    c->anchor = v;
    c->merge = true;
}

void GR_KwyTriangulation::HandleEndVertex(std::int32_t v) {
    for (int round = 0; round < 2; ++round) {
        GR_TriRegion* q = FindRegionByEnd(v, true);
        if (!q)
            break;
        if (q->merge && q->anchor != v) {
            if (GR_TriRegion* s = ParkedAt(q->anchor)) {
                CloseRegion(q);
                Unpark(s);
                PushFront(s, v);
                if (Pt(s->boundary.front()) != Pt(s->boundary.back())) {
                    s->anchor = v;
                    s->merge = true;
                    Park(s, v);
                } else {
                    CloseRegion(s);
                }
            }
        } else if (Pt(q->boundary.front()) != Pt(q->boundary.back())) {
            if (q->anchor != v) {
                RemoveRegion(q);
                q->anchor = v;
                q->merge = true;
                Park(q, v);
            }
        } else {
            CloseRegion(q);
        }
    }
    const FoundRegion found = FindContainingRegion(v);
    if (found.region)
        CloseMergedLeftPiece(found.region, v);
}

GR_TriRegion* GR_KwyTriangulation::ResumeParkedPartner(GR_TriRegion* r, std::int32_t v) {
    // r ends at v while it waits at a merge vertex: r is finished, and the piece parked
    // there comes back into the active list in r's place, continuing from v.
    GR_TriRegion* s = ParkedAt(r->anchor);
    if (!r->merge || !s)
        return nullptr;
    // Once r is closed, the pieces past it move into its place.
    const std::size_t at = r->active ? ActiveIndexOf(r) : m_activeRegions.size();
    const std::int32_t pos = PositionOf(r);
    CloseRegion(r);
    Unpark(s);
    PushFront(s, v);
    s->anchor = v;
    s->merge = false;
    InsertRegion(s, pos, at);
    return s;
}

void GR_KwyTriangulation::HandleRegularVertex(std::int32_t v, std::int32_t below) {
    if (GR_TriRegion* p = FindRegionByEnd(v, true)) {
        if (p->merge) {
            if (GR_TriRegion* s = ResumeParkedPartner(p, v))
                PushFront(s, below);
        } else {
            PushFront(p, below);
            p->anchor = v;
            p->merge = false;
        }
    }
    GR_TriRegion* q = FindRegionByEnd(v, false);
    if (!q)
        return;
    if (q->merge) {
        const std::int32_t m = q->anchor;
        CloseRegion(q);
        q = FindRegionByEnd(m, false);
        if (!q)
            return;
        PushBack(q, v);
    }
    PushBack(q, below);
    q->merge = false;
    q->anchor = v;
}

void GR_KwyTriangulation::HandleSpikeEnd(std::int32_t v) {
    GR_TriRegion* p = FindRegionByEnd(v, true);
    if (!p)
        return;
    if (p->merge) {
        if (GR_TriRegion* s = ParkedAt(p->anchor)) {
            CloseRegion(p);
            p = s;
            Unpark(p);
            PushFront(p, v);
            p->anchor = v;
            p->merge = true;
            Park(p, v);
        }
    } else {
        RemoveRegion(p);
        p->anchor = v;
        p->merge = true;
        Park(p, v);
    }
    if (Pt(p->boundary.front()) == Pt(p->boundary.back()))
        CloseRegion(p);
    const FoundRegion found = FindContainingRegion(v);
    if (found.region)
        CloseMergedLeftPiece(found.region, v);
}

// A cluster is every vertex at one point, met together in sweep order: the edges leaving the
// point go into a table by angle, and the sectors between neighbouring edges are walked
// clockwise with the winding number of each, each sector's two edges telling which pieces it
// opens, continues, splits or closes.
std::int32_t GR_KwyTriangulation::HandleCluster(std::int32_t v) {
    const GR_Point2d at = Pt(v);
    std::int32_t next = v;
    std::vector<std::int32_t>& run = m_clusterRun;
    run.clear();
    while (next != -1 && Pt(next) == at) {
        run.push_back(next);
        next = m_vertices.SweepNext(next);
    }
    const FoundRegion containing = FindContainingRegion(v);
    std::int32_t t = containing.region ? containing.region->winding : 0;

    CollectClusterEdges(v);
    const std::vector<GR_TriClusterEdge>& table = m_clusterEdges;
    if (table.size() == 1) {
        if (!triPointsBelow(table.front().d))
            HandleSpikeEnd(table.front().vertex);
        return next;
    }
    if (table.empty())
        return next;

    // Walk the sectors around the point clockwise, starting with the one that holds (-1, 0).
    const GR_TriClusterEdge* prev = &table.back();
    bool first = true;
    for (const GR_TriClusterEdge& cur : table) {
        const bool prevBelow = triPointsBelow(prev->d);
        const bool curBelow = triPointsBelow(cur.d);
        if (prevBelow && curBelow)
            t = OpenSectorBelow(v, *prev, cur, t);
        else if (prevBelow)
            ContinueLeftChainAt(v, *prev, cur);
        else if (curBelow)
            ContinueRightChainAt(v, *prev, cur);
        else
            CloseSectorAbove(v, *prev, cur, first);
        t += cur.delta;
        prev = &cur;
        first = false;
    }
    return next;
}

// The edges leaving the point of the run in m_clusterRun, by descending angle (equal angles in
// insertion order); coincident edges to one far point are summed into one entry.
void GR_KwyTriangulation::CollectClusterEdges(std::int32_t v) {
    m_clusterEdges.clear();
    for (const std::int32_t w : m_clusterRun) {
        const std::int32_t prev = Vx(w).ringPrev;
        const std::int32_t nextInRing = Vx(w).ringNext;
        if (prev < 0 || nextInRing < 0)
            continue;
        if (Pt(prev) != Pt(nextInRing)) {
            AddClusterEdge(v, w, nextInRing, -1);
            AddClusterEdge(v, w, prev, +1);
        } else {
            // A spike: its two edges cancel. Pointing up, it still ends the chains of the
            // pieces on either side of it, so it stays in the table as one entry of delta 0
            // (dropping it would strand those pieces when another edge passes through its
            // tip). Either way the vertex leaves its ring.
            if (!triPointsBelow(Pt(prev) - Pt(v))) {
                AddClusterEdge(v, w, nextInRing, -1);
                AddClusterEdge(v, w, prev, +1);
            }
            Vx(prev).ringNext = nextInRing;
            Vx(nextInRing).ringPrev = prev;
        }
    }
}

// Adds the edge from vertex w of the cluster at v's point to m, or adds delta to the entry
// that already goes to m's point. An edge going up that no piece ends with is left out.
void GR_KwyTriangulation::AddClusterEdge(std::int32_t v, std::int32_t w, std::int32_t m, std::int32_t delta) {
    std::vector<GR_TriClusterEdge>& table = m_clusterEdges;
    const GR_Point2d at = Pt(v);
    const GR_Point2d far = Pt(m);
    for (GR_TriClusterEdge& entry : table) {
        if (Pt(entry.far) == far) {
            entry.delta += delta;
            return;
        }
    }
    const GR_Point2d d = far - at;
    if (!triPointsBelow(d)) {
        const GR_TriChainEdge edge = closedEdge(far, at);
        if (!FindRegionByEdge(edge, false, v) && !FindRegionByEdge(edge, true, v))
            return;
    }
    if (d.IsZero())
        return;
    auto position = std::find_if(table.begin(), table.end(),
                                 [&](const GR_TriClusterEdge& e) { return GR_CompareAngles(e.d, d); });
    table.insert(position, {d, w, m, delta});
}

// Both edges of the sector go down. Turning left from prev to cur it is a new piece (where
// the winding t is not 0); otherwise the piece holding the point splits along the sector.
// Answers the winding to go on with.
std::int32_t GR_KwyTriangulation::OpenSectorBelow(std::int32_t v, const GR_TriClusterEdge& prev,
                                                  const GR_TriClusterEdge& cur, std::int32_t t) {
    const GR_Point2d at = Pt(v);
    if (triCross(cur.d, prev.d) > 0.0) {
        if (t != 0) {
            GR_TriRegion* r = AllocateRegion();
            InitRegion(r, cur.far, v, prev.far);
            r->winding = t;
            std::int32_t pos = -1;
            std::size_t next = 0;
            if (const GR_TriRegion* leftOf = FindRegionByEdge(closedEdge(at, Pt(cur.far)), false, cur.far)) {
                pos = PositionOf(leftOf);
                next = leftOf->active ? ActiveIndexOf(leftOf) + 1 : m_activeRegions.size();
            } else {
                const FoundRegion found = FindContainingRegion(v);
                pos = found.position;
                next = found.next;
            }
            InsertRegion(r, pos, next);
        }
        return t;
    }
    const FoundRegion found = FindContainingRegion(v);
    GR_TriRegion* p = found.region;
    if (!p)
        return 0;
    if (GR_TriRegion* q = SplitRegion(p, v)) {
        q->winding = p->winding;
        p->anchor = q->anchor = v;
        p->merge = q->merge = false;
        PushBack(p, prev.far);
        PushFront(q, cur.far);
        InsertRegion(q, found.position, found.next);
    }
    return p->winding;
}

// Only prev goes down: the piece whose right chain comes down cur to the point goes on down prev.
void GR_KwyTriangulation::ContinueLeftChainAt(std::int32_t v, const GR_TriClusterEdge& prev,
                                              const GR_TriClusterEdge& cur) {
    GR_TriRegion* r = FindRegionByEdge(closedEdge(Pt(cur.far), Pt(v)), false, v);
    if (!r)
        return;
    if (r->merge) {
        const std::int32_t m = r->anchor;
        CloseRegion(r);
        if (GR_TriRegion* q = FindRegionByEnd(m, false)) {
            PushBack(q, v);
            PushBack(q, prev.far);
            q->anchor = v;
            q->merge = false;
        }
    } else {
        PushBack(r, prev.far);
        r->anchor = v;
        r->merge = false;
    }
}

// Only cur goes down: the piece whose left chain comes down prev to the point goes on down cur.
void GR_KwyTriangulation::ContinueRightChainAt(std::int32_t v, const GR_TriClusterEdge& prev,
                                               const GR_TriClusterEdge& cur) {
    GR_TriRegion* r = FindRegionByEdge(closedEdge(Pt(prev.far), Pt(v)), true, v);
    if (!r)
        return;
    if (r->merge) {
        if (ParkedAt(r->anchor)) {
            GR_TriRegion* s = ResumeParkedPartner(r, v);
            PushFront(s, cur.far);
        } else {
            CloseRegion(r);
        }
    } else {
        PushFront(r, cur.far);
        r->anchor = v;
        r->merge = false;
    }
}

// Both edges come from above: the piece closing at the point closes. The first sector also
// closes a merged piece left of the point and parks the piece whose left chain ends here,
// marking its right neighbour as merging.
void GR_KwyTriangulation::CloseSectorAbove(std::int32_t v, const GR_TriClusterEdge& prev,
                                           const GR_TriClusterEdge& cur, bool first) {
    const GR_Point2d at = Pt(v);
    if (first) {
        const FoundRegion found = FindContainingRegion(v);
        if (found.region && found.region->merge)
            CloseMergedLeftPiece(found.region, v);
    }
    if (GR_TriRegion* r = FindRegionClosingAt(v)) {
        if (GR_TriRegion* s = ResumeParkedPartner(r, v))
            r = s;
        CloseRegion(r);
    }
    if (!first)
        return;
    GR_TriRegion* r = FindRegionByEdge(closedEdge(Pt(prev.far), at), true, v);
    if (!r)
        return;
    if (GR_TriRegion* s = ResumeParkedPartner(r, v))
        r = s;
    RemoveRegion(r);
    r->anchor = v;
    r->merge = true;
    Park(r, v);
    if (GR_TriRegion* s = FindRegionByEdge(closedEdge(Pt(cur.far), at), false, v)) {
        s->anchor = v;
        s->merge = true;
    }
}
