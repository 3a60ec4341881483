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
// dropped from the column lists as queries meet them. Storage is kept from pass to pass and
// from fill to fill.
class triActiveEdges {
public:
    // Starts a pass over vertices 0 to vertexCount - 1 whose x lies in [minX, maxX].
    void reset(double minX, double maxX, int vertexCount, int columnCount) {
        // Every ring edge is listed at most once per pass: one slot per vertex, kept from
        // pass to pass, so that listing an edge writes into place.
        if (m_segments.size() < static_cast<std::size_t>(vertexCount)) {
            m_segments.resize(static_cast<std::size_t>(vertexCount));
            m_ranges.resize(static_cast<std::size_t>(vertexCount));
        }
        m_count = 0;
        m_endingAt.assign(static_cast<std::size_t>(vertexCount), -1);
        for (std::vector<std::int32_t>& column : m_columns)
            column.clear();
        m_columns.resize(static_cast<std::size_t>(columnCount));
        m_minX = minX;
        const double width = maxX - minX;
        m_scale = width > 0.0 ? columnCount / width : 0.0;
        m_query = 0;
    }

    // Calls visit(edge) once for every live edge listed in the columns of s's x range
    // [x0, x1] whose x range meets it, then lists s.
    template <class Visit>
    void meetAndAdd(const GR_TriSegment& s, double x0, double x1, Visit&& visit) {
        const std::int32_t id = m_count++;
        if (static_cast<std::size_t>(id) >= m_segments.size()) [[unlikely]]
            grow();
        ++m_query;
        const int first = column(x0);
        const int last = column(x1);
        for (int c = first; c <= last; ++c) {
            std::vector<std::int32_t>& list = m_columns[static_cast<std::size_t>(c)];
            for (std::size_t i = 0; i < list.size();) {
                const auto at = static_cast<std::size_t>(list[i]);
                Range& range = m_ranges[at];
                if (range.stamp == kDead) {
                    list[i] = list.back();
                    list.pop_back();
                    continue;
                }
                ++i;
                if (range.stamp == m_query)
                    continue;
                range.stamp = m_query;
                if (range.maxX < x0 || range.minX > x1)
                    continue;
                visit(m_segments[at]);
            }
            // Listed after the column's scan: a query never meets its own edge.
            list.push_back(id);
        }
        std::int32_t& ending = m_endingAt[static_cast<std::size_t>(s.second)];
        m_segments[static_cast<std::size_t>(id)] = s;
        m_ranges[static_cast<std::size_t>(id)] = {x0, x1, m_query, ending};
        ending = id;
    }

    // Retires every edge whose lower vertex is the given one.
    void removeEndingAt(std::int32_t vertex) {
        std::int32_t& head = m_endingAt[static_cast<std::size_t>(vertex)];
        for (std::int32_t id = head; id != -1;) {
            Range& range = m_ranges[static_cast<std::size_t>(id)];
            range.stamp = kDead;
            id = range.nextEnding;
        }
        head = -1;
    }

private:
    static constexpr std::int32_t kDead = std::numeric_limits<std::int32_t>::min();

    // What a query reads of every edge it meets: its x range and the last query that met it
    // (kDead once retired); and the next edge with the same lower vertex.
    struct Range {
        double minX = 0.0;
        double maxX = 0.0;
        std::int32_t stamp = kDead;
        std::int32_t nextEnding = -1;
    };

    // More edges than vertices (not for closed rings): room for one more.
    [[gnu::noinline]] void grow() {
        m_segments.resize(m_segments.size() + 1);
        m_ranges.resize(m_ranges.size() + 1);
    }

    [[nodiscard]] int column(double x) const noexcept {
        const double c = (x - m_minX) * m_scale;
        const int last = static_cast<int>(m_columns.size()) - 1;
        if (!(c > 0.0))
            return 0;
        return c >= last ? last : static_cast<int>(c);
    }

    std::vector<GR_TriSegment> m_segments;
    std::vector<Range> m_ranges;
    std::int32_t m_count = 0;
    std::vector<std::int32_t> m_endingAt;  // per vertex: first live edge ending there
    std::vector<std::vector<std::int32_t>> m_columns;
    double m_minX = 0.0;
    double m_scale = 0.0;
    std::int32_t m_query = 0;
};
