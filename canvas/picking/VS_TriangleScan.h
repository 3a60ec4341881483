#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// A pixel position of the 1-bit and picking canvases.
struct VS_ScanPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The integer edge walk the off-screen canvases fill triangles with: each row from the top
// vertex down to the row before the bottom one gets one span between the left and right edge
// (a single pixel where only one edge is active), the edges stepped with an error term.
class VS_TriangleScan {
public:
    // The triangle's three edges; flat edges are left out. With clipTop, the parts of edges
    // above row 0 are cut away, so no row above the target is walked.
    VS_TriangleScan(VS_ScanPoint a, VS_ScanPoint b, VS_ScanPoint c, bool clipTop) noexcept {
        AddEdge(a, b, clipTop);
        AddEdge(b, c, clipTop);
        AddEdge(c, a, clipTop);
    }

    // Calls span(y, x1, x2) for each row of the triangle above rowLimit, top down.
    template <class Span>
    void Walk(std::int32_t rowLimit, Span&& span) {
        if (m_count == 0) return;
        Edge* left = nullptr;
        Edge* right = nullptr;
        for (std::int32_t y = m_minTop; y < m_maxBottom && y < rowLimit; ++y) {
            for (std::int32_t i = 0; i < m_count; ++i) {
                Edge& edge = m_edges[static_cast<std::size_t>(i)];
                if (edge.top != y) continue;
                edge.error = edge.dy;
                if (left == nullptr)
                    left = &edge;
                else
                    right = &edge;
            }
            if (left != nullptr) span(y, left->x, right != nullptr ? right->x : left->x);
            const std::int32_t next = y + 1;
            if (right != nullptr && right->bottom == next) right = nullptr;
            if (left != nullptr && left->bottom == next) {
                left = right;
                right = nullptr;
            }
            for (Edge* edge : {left, right}) {
                if (edge == nullptr) continue;
                edge->error += std::abs(edge->dx);
                if (edge->error > edge->dy) {
                    const std::int32_t step = edge->error / edge->dy;
                    edge->x += edge->dx < 0 ? -step : step;
                    edge->error %= edge->dy;
                }
            }
        }
    }

private:
    struct Edge {
        std::int32_t bottom = 0;
        std::int32_t x = 0;
        std::int32_t top = 0;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
        std::int32_t error = 0;
    };

    void AddEdge(VS_ScanPoint from, VS_ScanPoint to, bool clipTop) noexcept;

    std::array<Edge, 3> m_edges{};
    std::int32_t m_count = 0;
    std::int32_t m_minTop = std::numeric_limits<std::int32_t>::max();
    std::int32_t m_maxBottom = std::numeric_limits<std::int32_t>::min();
};

inline void VS_TriangleScan::AddEdge(VS_ScanPoint from, VS_ScanPoint to, bool clipTop) noexcept {
    if (from.y == to.y) return;
    VS_ScanPoint top = from.y < to.y ? from : to;
    const VS_ScanPoint bottom = from.y < to.y ? to : from;
    if (clipTop) {
        if (bottom.y < 0) return;
        if (top.y < 0) {
            const double fraction = static_cast<double>(top.y) / static_cast<double>(top.y - bottom.y);
            top.x += static_cast<std::int32_t>(std::floor(static_cast<double>(bottom.x - top.x) * fraction + 0.5));
            top.y = 0;
        }
    }
    Edge& edge = m_edges[static_cast<std::size_t>(m_count++)];
    edge.bottom = bottom.y;
    edge.x = top.x;
    edge.top = top.y;
    edge.dx = bottom.x - top.x;
    edge.dy = bottom.y - top.y;
    edge.error = 0;
    m_minTop = std::min(m_minTop, edge.top);
    m_maxBottom = std::max(m_maxBottom, edge.bottom);
}
