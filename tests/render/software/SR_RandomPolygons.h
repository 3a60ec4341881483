#pragma once
// Random test polygons for comparing the software rasteriser with other rasterisers: convex and
// concave stars, stars with a hole, slivers, near-horizontal and near-vertical quadrilaterals.
// Outer contours keep the inside on their left (positive shoelace sum), holes run the other way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace sr_test {

using RandomContour = std::vector<std::pair<float, float>>;
using RandomShape = std::vector<RandomContour>;

inline double SignedArea(const RandomContour& c) {
    double sum = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const auto& p = c[i];
        const auto& q = c[(i + 1) % c.size()];
        sum += double(p.first) * q.second - double(q.first) * p.second;
    }
    return sum / 2.0;
}

inline void Orient(RandomContour& c, bool positive) {
    if ((SignedArea(c) > 0.0) != positive) std::reverse(c.begin(), c.end());
}

// Shapes inside [0, width] x [0, height], partly over the border now and then.
inline std::vector<RandomShape> MakeRandomShapes(int count, float width, float height, std::uint32_t seed) {
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    std::vector<RandomShape> shapes;
    const float size = std::min(width, height);
    for (int n = 0; n < count; ++n) {
        RandomShape shape;
        const int kind = n % 5;
        const float cx = uni(-0.1f * width, 1.1f * width);
        const float cy = uni(-0.1f * height, 1.1f * height);
        if (kind <= 2) {
            // 0 convex, 1 concave star, 2 star with a hole
            const int points = kind == 0 ? 3 + static_cast<int>(rng() % 10) : 5 + static_cast<int>(rng() % 20);
            const float radius = uni(0.02f, 0.3f) * size;
            RandomContour outer;
            float minRadius = radius;
            for (int i = 0; i < points; ++i) {
                const float a = 6.2831853f * (static_cast<float>(i) + (kind == 0 ? 0.0f : uni(-0.3f, 0.3f))) / static_cast<float>(points);
                const float r = kind == 0 ? radius : radius * uni(0.4f, 1.0f);
                minRadius = std::min(minRadius, r);
                outer.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            Orient(outer, true);
            shape.push_back(outer);
            if (kind == 2) {
                RandomContour hole;
                const float hr = minRadius * uni(0.2f, 0.7f) * std::cos(3.1415926f / static_cast<float>(points));
                const int holePoints = 3 + static_cast<int>(rng() % 8);
                for (int i = 0; i < holePoints; ++i) {
                    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(holePoints) + 0.3f;
                    hole.emplace_back(cx + hr * std::cos(a), cy + hr * std::sin(a));
                }
                Orient(hole, false);
                shape.push_back(hole);
            }
        } else if (kind == 3) {
            // a sliver: a long thin triangle in any direction
            const float a = uni(0.0f, 6.2831853f);
            const float len = uni(0.1f, 0.6f) * size;
            const float thick = uni(0.05f, 1.5f);
            RandomContour t = {{cx, cy}, {cx + len * std::cos(a), cy + len * std::sin(a)},
                               {cx + len * std::cos(a) - thick * std::sin(a), cy + len * std::sin(a) + thick * std::cos(a)}};
            Orient(t, true);
            shape.push_back(t);
        } else {
            // a quadrilateral with near-horizontal or near-vertical edges
            const float w = uni(2.0f, 0.3f * size);
            const float h = uni(2.0f, 0.3f * size);
            const float tilt = uni(-0.05f, 0.05f);
            RandomContour q;
            if (rng() % 2 == 0) {
                q = {{cx, cy}, {cx + w, cy + tilt * w}, {cx + w, cy + h + tilt * w}, {cx, cy + h}};
            } else {
                q = {{cx, cy}, {cx + w, cy}, {cx + w + tilt * h, cy + h}, {cx + tilt * h, cy + h}};
            }
            Orient(q, true);
            shape.push_back(q);
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// How many of a shape's edges pass through each pixel of a width x height grid (closed pixel
// squares widened by a small margin so that edges on or near a pixel border count for both sides).
inline std::vector<int> EdgeCounts(const RandomShape& shape, int width, int height) {
    // Qt and Cairo round vertices to 1/256 or 1/64 pixel: an edge that close to a pixel counts for it
    constexpr double kMargin = 1.0 / 32.0;
    std::vector<int> counts(static_cast<std::size_t>(width * height), 0);
    for (const auto& c : shape) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const double x0 = c[i].first, y0 = c[i].second;
            const double x1 = c[(i + 1) % c.size()].first, y1 = c[(i + 1) % c.size()].second;
            const int px0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - kMargin)));
            const int px1 = std::min(width - 1, static_cast<int>(std::floor(std::max(x0, x1) + kMargin)));
            const int py0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - kMargin)));
            const int py1 = std::min(height - 1, static_cast<int>(std::floor(std::max(y0, y1) + kMargin)));
            for (int py = py0; py <= py1; ++py) {
                for (int px = px0; px <= px1; ++px) {
                    // Liang-Barsky clip of the segment against the widened pixel square
                    double t0 = 0.0, t1 = 1.0;
                    const double dx = x1 - x0, dy = y1 - y0;
                    const double p[4] = {-dx, dx, -dy, dy};
                    const double q[4] = {x0 - (px - kMargin), (px + 1 + kMargin) - x0, y0 - (py - kMargin), (py + 1 + kMargin) - y0};
                    bool hit = true;
                    for (int k = 0; k < 4 && hit; ++k) {
                        if (p[k] == 0.0) {
                            if (q[k] < 0.0) hit = false;
                        } else {
                            const double t = q[k] / p[k];
                            if (p[k] < 0.0) t0 = std::max(t0, t);
                            else t1 = std::min(t1, t);
                            if (t0 > t1) hit = false;
                        }
                    }
                    if (hit) ++counts[static_cast<std::size_t>(py * width + px)];
                }
            }
        }
    }
    return counts;
}

}  // namespace sr_test
