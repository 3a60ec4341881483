#pragma once
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "geometry/GR_Bezier2d.h"

#include <cmath>
#include <memory>

// A drawing of `strokes` thick curved strokes spread over the drawing field, as a sketch fills
// it; the seed turns the spread a little, so drawings of one level differ.
inline std::unique_ptr<GR_VectorDrawingObj> MakeCurvedStrokesDrawing(int strokes, int seed, const UT_UniqueId& color) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto owned = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    GR_Layer* layer = owned.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(owned));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    for (int i = 0; i < strokes; ++i) {
        const double angle = 0.1 * i + 0.01 * seed;
        const double x = 1800.0 * std::cos(angle) * (i % 17) / 17.0;
        const double y = 1800.0 * std::sin(angle) * (i % 13) / 13.0;
        GR_Bezier2d curve(3, 1, 1);
        curve.SetControlPoint(0, {x, y});
        curve.SetControlPoint(1, {x + 150.0, y + 200.0});
        curve.SetControlPoint(2, {x + 300.0, y - 200.0});
        curve.SetControlPoint(3, {x + 450.0, y});
        GR_ColoredBezierPath2d path;
        path.AppendSegment(curve);
        path.SetLineStyle(GR_LineStyle(4, color, 6.0f));
        layer->CreateStroke(path);
    }
    layer->UpdateTopology();
    return drawing;
}
