#pragma once
#include "geometry/GR_KwyTriangulation.h"
#include <algorithm>
#include <cstdint>
#include <vector>

// The ring edges crossing the sweep line during one pass of crossing removal, indexed by x:
// the x range of the fill is cut into columns, and each edge is listed in every column its
// x range touches. A query visits each edge listed in the columns of its own x range once.
// Edges that leave the sweep line are marked dead and dropped from the column lists as
// queries meet them. Storage is kept from pass to pass and from fill to fill.
class triActiveEdges {
public:
    // Starts a pass over vertices 0 to vertexCount - 1 whose x lies in [minX, maxX].
    void reset(double minX, double maxX, int vertexCount, int columnCount) {
        m_segments.clear();
        m_alive.clear();
        m_stamp.clear();
        m_nextEnding.clear();
        m_endingAt.assign(static_cast<std::size_t>(vertexCount), -1);
        m_columns.resize(static_cast<std::size_t>(columnCount));
        for (std::vector<std::int32_t>& column : m_columns)
            column.clear();
        m_minX = minX;
        const double width = maxX - minX;
        m_scale = width > 0.0 ? columnCount / width : 0.0;
        m_query = 0;
    }

    void add(const GR_TriSegment& s) {
        const auto id = static_cast<std::int32_t>(m_segments.size());
        m_segments.push_back(s);
        m_alive.push_back(1);
        m_stamp.push_back(-1);
        m_nextEnding.push_back(m_endingAt[static_cast<std::size_t>(s.second)]);
        m_endingAt[static_cast<std::size_t>(s.second)] = id;
        const int last = column(std::max(s.p0.x, s.p1.x));
        for (int c = column(std::min(s.p0.x, s.p1.x)); c <= last; ++c)
            m_columns[static_cast<std::size_t>(c)].push_back(id);
    }

    // Retires every edge whose lower vertex is the given one.
    void removeEndingAt(std::int32_t vertex) {
        std::int32_t& head = m_endingAt[static_cast<std::size_t>(vertex)];
        for (std::int32_t id = head; id != -1; id = m_nextEnding[static_cast<std::size_t>(id)])
            m_alive[static_cast<std::size_t>(id)] = 0;
        head = -1;
    }

    // Calls visit(edge) once for every live edge listed in the columns of [x0, x1].
    template <class Visit>
    void forEachNear(double x0, double x1, Visit&& visit) {
        ++m_query;
        const int last = column(x1);
        for (int c = column(x0); c <= last; ++c) {
            std::vector<std::int32_t>& list = m_columns[static_cast<std::size_t>(c)];
            for (std::size_t i = 0; i < list.size();) {
                const std::int32_t id = list[i];
                const auto at = static_cast<std::size_t>(id);
                if (!m_alive[at]) {
                    list[i] = list.back();
                    list.pop_back();
                    continue;
                }
                ++i;
                if (m_stamp[at] == m_query)
                    continue;
                m_stamp[at] = m_query;
                visit(m_segments[at]);
            }
        }
    }

private:
    [[nodiscard]] int column(double x) const noexcept {
        const double c = (x - m_minX) * m_scale;
        const int last = static_cast<int>(m_columns.size()) - 1;
        if (!(c > 0.0))
            return 0;
        return c >= last ? last : static_cast<int>(c);
    }

    std::vector<GR_TriSegment> m_segments;
    std::vector<char> m_alive;
    std::vector<std::int32_t> m_stamp;
    std::vector<std::int32_t> m_nextEnding;
    std::vector<std::int32_t> m_endingAt;  // per vertex: first live edge ending there
    std::vector<std::vector<std::int32_t>> m_columns;
    double m_minX = 0.0;
    double m_scale = 0.0;
    std::int32_t m_query = 0;
};
