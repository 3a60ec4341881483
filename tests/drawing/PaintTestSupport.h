#pragma once
#include "DrawingTestSupport.h"

#include "drawing/GR_Contour.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_Paint.h"
#include "drawing/access/GR_DrawingAccess.h"

#include <gtest/gtest.h>

#include <vector>

// A drawing with its access, and the shapes the paint bucket is tried on: every shape is
// made of straight strokes created directly in a layer, so they meet at their end points.
class PaintFixture : public ::testing::Test {
protected:
    PaintFixture() {
        RegisterDrawingTestTypes();
        access.SetDrawing(&drawing);
    }

    static GR_LineStyle Hairline() { return {GR_LineStyle::kThinLine, UT_UniqueId(5), 0.0F}; }
    static GR_LineStyle ThickLine(float thickness) { return {GR_LineStyle::kThickLine, UT_UniqueId(6), thickness}; }

    // Strokes joining the points in turn; closed: the last joined back to the first.
    static std::vector<GR_VectorStroke*> Polyline(GR_Layer& layer, const std::vector<GR_Point2d>& points, bool closed,
                                                  const GR_LineStyle& style = Hairline()) {
        std::vector<GR_VectorStroke*> strokes;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i + 1 < n + (closed ? 1 : 0); ++i) {
            GR_ColoredBezierPath2d path = LinePath(points[i], points[(i + 1) % n]);
            path.SetLineStyle(style);
            strokes.push_back(layer.CreateStroke(path));
        }
        return strokes;
    }
    static std::vector<GR_VectorStroke*> Rectangle(GR_Layer& layer, double x0, double y0, double x1, double y1,
                                                   const GR_LineStyle& style = Hairline()) {
        return Polyline(layer, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true, style);
    }
    // A square whose bottom edge is broken by a gap of the given width around x0 + size / 2.
    static void SquareWithGap(GR_Layer& layer, double x0, double y0, double size, double gap,
                              const GR_LineStyle& style = Hairline()) {
        const double middle = x0 + size / 2;
        (void)Polyline(layer, {{middle + gap / 2, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}, {x0, y0},
                               {middle - gap / 2, y0}},
                       false, style);
    }

    // What a paint that found nothing must leave as it was.
    struct Snapshot {
        std::vector<GR_Layer*> layers;
        std::vector<GR_VectorStroke*> strokes;
        std::vector<std::uint8_t> kinds;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        Snapshot s;
        for (int i = 0; i < drawing.GetLayerCount(); ++i) {
            GR_Layer* layer = drawing.GetLayerAt(i);
            s.layers.push_back(layer);
            for (int k = 0; k < layer->GetStrokeCount(); ++k) {
                s.strokes.push_back(layer->GetStroke(k));
                s.kinds.push_back(layer->GetStroke(k)->GetLineStyle().GetKind());
            }
        }
        return s;
    }
    // No gap stroke and no gap layer anywhere in the drawing.
    void ExpectNoGapLeft() const {
        for (int i = 0; i < drawing.GetLayerCount(); ++i) {
            const GR_Layer* layer = drawing.GetLayerAt(i);
            EXPECT_NE(layer->GetAttribute(), GR_Paint::kGapLayerAttribute);
            for (int k = 0; k < layer->GetStrokeCount(); ++k)
                EXPECT_NE(layer->GetStroke(k)->GetLineStyle().GetKind(), 2);
        }
    }

    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
};
