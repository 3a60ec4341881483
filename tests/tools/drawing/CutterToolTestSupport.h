#pragma once
#include "tests/tools/drawing/PaintToolTestSupport.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_TextNode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Painted closed shapes and the counts the cutter, stroke and paint-unpainted tests read.
class RegionToolTest : public PickingToolTest {
protected:
    // The square of the two screen corners as a closed layer of four lines.
    GR_Layer* AddSquare(UT_Point a, UT_Point b) { return AddPolygon({a, {b.x, a.y}, b, {a.x, b.y}}); }
    // One open stroke through the screen points, in a new top layer, unrecorded.
    GR_Layer* AddPolyline(const std::vector<UT_Point>& points) {
        GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
        GR_ColoredBezierPath2d path;
        for (const UT_Point& p : points) (void)path.AddPoint(Model(p), true);
        path.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, lineColor, 1.0F));
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(4, nullptr);
        (void)access.CreateStroke(&path, layer);
        access.EndChange();
        return layer;
    }
    // Fills the region of the layer at the screen point with the colour object, unrecorded.
    void Fill(GR_Layer* layer, UT_Point at, GR_Color* color) {
        GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
        layer->UpdateTopology();
        GR_Contour* region = layer->FindContourAt(Model(at));
        ASSERT_NE(region, nullptr);
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        access.SetContourFillColor(region, color);
        access.EndChange();
    }
    void Fill(GR_Layer* layer, UT_Point at, const UT_UniqueId& id) {
        const UT_SharePtr<GR_Color> color = GR_Color::CreateFromId(id);
        Fill(layer, at, color.Get());
    }
    [[nodiscard]] int TextCount() const {
        int count = 0;
        for (GR_TextNode* node = DrawingAt(0)->GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode())
            ++count;
        return count;
    }
    // Press at the first point, a drag through every 3 pixels of the polyline, release at
    // the last point.
    void DragAlong(const std::vector<UT_Point>& corners, std::uint32_t modifiers = 0) {
        std::vector<UT_Point> points;
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const UT_Point a = corners[i];
            const UT_Point b = corners[i + 1];
            const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 3 + 1;
            for (int k = 1; k <= steps; ++k)
                points.push_back({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
        }
        manager->keys = modifiers;
        (void)Press(corners.front(), modifiers);
        (void)DragThrough(points, modifiers);
        (void)Release(corners.back(), modifiers);
        manager->keys = 0;
    }
};
