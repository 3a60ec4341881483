#pragma once
#include "geometry/GR_KwyTriangulation.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// The ring edges crossing the sweep line during one pass of crossing removal, indexed by x:
// the x range of the fill is cut into columns, and each edge is listed in every column its
// x range touches. A query visits each live edge listed in the columns of its own x range
// whose x range meets its own, once. Edges that leave the sweep line are marked dead and
// dropped from the column lists as queries meet them. A column lists its first few edges in
// a record of its own, 32 bytes, and the rest in a vector beside it: a large fill's hundreds
// of columns, met in no order as the sweep runs across the fill, then take one cache line
// each, and all of them little more than the first cache. Storage is kept from pass to pass
// and from fill to fill. The first live edge ending at each vertex is kept in the vertex record
// (GR_TriVertex::endingEdge), which the caller reads anyway; the rest chain from it.
class triActiveEdges {
public:
    // Starts a pass over vertices 0 to vertexCount - 1 whose x lies in [minX, maxX].
    void reset(double minX, double maxX, int vertexCount, int columnCount) {
        // Every ring edge is listed at most once per pass: one slot per vertex, kept from
        // pass to pass, so that listing an edge writes into place.
        if (m_edges.size() < static_cast<std::size_t>(vertexCount)) {
            m_edges.resize(static_cast<std::size_t>(vertexCount));
            m_stamps.resize(static_cast<std::size_t>(vertexCount), kDead);
        }
        m_count = 0;
        m_columns.assign(static_cast<std::size_t>(columnCount), Column{});
        for (std::vector<std::int32_t>& more : m_overflow)
            more.clear();
        m_overflow.resize(static_cast<std::size_t>(columnCount));
        m_minX = minX;
        const double width = maxX - minX;
        m_scale = width > 0.0 ? columnCount / width : 0.0;
        m_query = 0;
    }

    // Calls visit(edge) once for every live edge listed in the columns of s's x range
    // [x0, x1] whose x range meets it, then lists s; `ending` is the endingEdge of s's lower
    // vertex.
    template <class Visit>
    void meetAndAdd(const GR_TriSegment& s, double x0, double x1, std::int32_t& ending, Visit&& visit) {
        const std::int32_t id = m_count++;
        if (static_cast<std::size_t>(id) >= m_edges.size()) [[unlikely]]
            grow();
        ++m_query;
        const int first = column(x0);
        const int last = column(x1);
        // Meets the edge listed as `entry` unless met already in this query; true when the
        // edge is dead, for the caller to drop the entry.
        const auto meet = [&](std::int32_t entry) {
            const auto at = static_cast<std::size_t>(entry);
            std::int32_t& stamp = m_stamps[at];
            if (stamp == kDead)
                return true;
            if (stamp == m_query)
                return false;
            stamp = m_query;
            const Edge& edge = m_edges[at];
            if (!((edge.p0.x < x0 && edge.p1.x < x0) || (edge.p0.x > x1 && edge.p1.x > x1)))
                visit(edge);
            return false;
        };
        for (int c = first; c <= last; ++c) {
            Column& list = m_columns[static_cast<std::size_t>(c)];
            std::vector<std::int32_t>& more = m_overflow[static_cast<std::size_t>(c)];
            if (list.count <= Column::kSlots) [[likely]] {
                for (std::int32_t i = 0; i < list.count;) {
                    if (meet(list.ids[i]))
                        list.ids[i] = list.ids[--list.count];
                    else
                        ++i;
                }
            } else {
                for (std::int32_t i = 0; i < list.count;) {
                    std::int32_t& entry = list.At(i, more);
                    if (meet(entry)) {
                        entry = list.At(list.count - 1, more);
                        list.PopBack(more);
                    } else {
                        ++i;
                    }
                }
            }
            // Listed after the column's scan: a query never meets its own edge.
            list.PushBack(id, more);
        }
        m_edges[static_cast<std::size_t>(id)] = {s.p0, s.p1, s.first, s.second, ending};
        m_stamps[static_cast<std::size_t>(id)] = m_query;
        ending = id;
    }

    // Retires every edge whose lower vertex is the one whose endingEdge is `head`.
    void removeEndingAt(std::int32_t& head) {
        for (std::int32_t id = head; id != -1;) {
            m_stamps[static_cast<std::size_t>(id)] = kDead;
            id = m_edges[static_cast<std::size_t>(id)].nextEnding;
        }
        head = -1;
    }

    static constexpr std::int32_t kDead = std::numeric_limits<std::int32_t>::min();

    // An edge as listed, in one record of 48 bytes: its ends and their vertices (upper first),
    // and the next edge with the same lower vertex. Edges are numbered in the order they are
    // listed, which is sweep order, so the edges on the sweep line lie close together.
    struct Edge {
        GR_Point2d p0;
        GR_Point2d p1;
        std::int32_t first = -1;
        std::int32_t second = -1;
        std::int32_t nextEnding = -1;
    };

private:
    // More edges than vertices (not for closed rings): room for one more.
    [[gnu::noinline]] void grow() {
        m_edges.resize(m_edges.size() + 1);
        m_stamps.resize(m_edges.size(), kDead);
    }

    // The edges listed in one column: the first kSlots here, the rest in the column's vector
    // of m_overflow.
    struct Column {
        static constexpr std::int32_t kSlots = 7;

        std::int32_t count = 0;
        std::int32_t ids[kSlots] = {};

        void PushBack(std::int32_t id, std::vector<std::int32_t>& more) {
            if (count < kSlots)
                ids[count] = id;
            else
                more.push_back(id);
            ++count;
        }
        [[nodiscard]] std::int32_t& At(std::int32_t i, std::vector<std::int32_t>& more) noexcept {
            return i < kSlots ? ids[i] : more[static_cast<std::size_t>(i - kSlots)];
        }
        // Takes the last entry off; count must be above 0.
        void PopBack(std::vector<std::int32_t>& more) noexcept {
            if (--count >= kSlots)
                more.pop_back();
        }
    };
    static_assert(sizeof(Column) == 32, "a column within one cache line");

    [[nodiscard]] int column(double x) const noexcept {
        const double c = (x - m_minX) * m_scale;
        const int last = static_cast<int>(m_columns.size()) - 1;
        if (!(c > 0.0))
            return 0;
        return c >= last ? last : static_cast<int>(c);
    }

    std::vector<Edge> m_edges;
    // Per edge, the last query that met it (kDead once retired), apart from the records: a
    // column keeps retired edges listed until a query passes, and telling them apart then
    // reads this dense array rather than each edge's record.
    std::vector<std::int32_t> m_stamps;
    std::int32_t m_count = 0;
    std::vector<Column> m_columns;
    std::vector<std::vector<std::int32_t>> m_overflow;
    double m_minX = 0.0;
    double m_scale = 0.0;
    std::int32_t m_query = 0;
};
