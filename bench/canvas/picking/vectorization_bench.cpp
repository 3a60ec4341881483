// One full pass of the vectorisation canvas at the size the region tools use (2048 x 2048):
// clear, then a drawing's worth of filled stroke outlines (fans) and centre lines (line
// strips), against QPainter filling and stroking the same shapes, without antialiasing, into a
// 1-bit QImage of the same size.
#include "canvas/picking/VS_VectorizationCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr std::int32_t kSide = 2048;
constexpr int kShapes = 400;           // strokes of a busy drawing
constexpr int kPointsPerShape = 48;    // flattened outline points of one stroke

// Star-shaped closed outlines spread over the canvas (fans fill them from their first point).
std::vector<std::vector<VS_Vec3>> makeShapes() {
    std::vector<std::vector<VS_Vec3>> shapes;
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int s = 0; s < kShapes; ++s) {
        const float cx = next() * kSide;
        const float cy = next() * kSide;
        const float radius = 20.0f + next() * 120.0f;
        std::vector<VS_Vec3> shape;
        shape.push_back({cx, cy, 0});
        for (int i = 0; i <= kPointsPerShape; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / kPointsPerShape;
            const float r = radius * (i % 2 == 0 ? 1.0f : 0.8f);
            shape.push_back({cx + r * static_cast<float>(std::cos(angle)), cy + r * static_cast<float>(std::sin(angle)), 0});
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

void vectorizationCanvas(benchmark::State& state) {
    const auto shapes = makeShapes();
    VS_VectorizationCanvas canvas(kSide, kSide);
    for (auto _ : state) {
        canvas.BeginFrame(true, true, false);
        for (const auto& shape : shapes) {
            canvas.BeginTriangleFan();
            for (const VS_Vec3& p : shape) canvas.AddVertex(p);
            canvas.EndPrimitive();
            canvas.BeginLineStrip();
            for (std::size_t i = 1; i < shape.size(); ++i) canvas.AddVertex(shape[i]);
            canvas.EndPrimitive();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(vectorizationCanvas)->Unit(benchmark::kMillisecond);

void qpainterMonoImage(benchmark::State& state) {
    const auto shapes = makeShapes();
    std::vector<QPolygonF> polygons;
    for (const auto& shape : shapes) {
        QPolygonF polygon;
        for (std::size_t i = 1; i < shape.size(); ++i) polygon << QPointF(shape[i].x, shape[i].y);
        polygons.push_back(polygon);
    }
    QImage image(kSide, kSide, QImage::Format_Mono);
    for (auto _ : state) {
        image.fill(0);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::color1, 0));
        painter.setBrush(Qt::color1);
        for (const QPolygonF& polygon : polygons) {
            painter.drawPolygon(polygon);
            painter.drawPolyline(polygon);
        }
        painter.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(qpainterMonoImage)->Unit(benchmark::kMillisecond);

}  // namespace
