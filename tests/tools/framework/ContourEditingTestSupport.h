#pragma once
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "tools/framework/DT_ContourEditingTool.h"

#include "drawing/GR_LayerNode.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_VectorStroke.h"

#include "geometry/GR_Bezier2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The contour editing tool under the drawing tool manager, on a view whose drawing units are
// its pixels: layers of given paths, and pointer events at drawing points.
class ContourToolTestBase : public ManagerTest {
protected:
    // False when there is no OpenGL context.
    bool OpenView() {
        if (!pickingView.Open(*project, Scene().GetNumber())) return false;
        GR_PenStyleManager::Instance().Initialize();
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        manager->SetCurrentTool(DT_DrawingToolManager::kContourEditingTool);
        return true;
    }

    [[nodiscard]] DT_ContourEditingTool& Tool() const {
        return *dynamic_cast<DT_ContourEditingTool*>(manager->GetCurrentTool());
    }
    [[nodiscard]] GR_VectorDrawingObj& Drawing() const { return *DrawingAt(0); }

    // A path of straight segments through the points, each point an anchor.
    static GR_ColoredBezierPath2d Polyline(const std::vector<GR_Point2d>& points) {
        GR_ColoredBezierPath2d path;
        for (const GR_Point2d p : points) (void)path.AddPoint(p, true);
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 2.0F));
        return path;
    }
    // Cubic segments: 3n + 1 points, every third an anchor.
    static GR_ColoredBezierPath2d Cubics(const std::vector<GR_Point2d>& points) {
        GR_ColoredBezierPath2d path;
        for (std::size_t i = 0; i < points.size(); ++i) (void)path.AddPoint(points[i], i % 3 == 0);
        path.SetLineStyle(GR_LineStyle(4, UT_UniqueId(5), 2.0F));
        return path;
    }

    // A new top-level layer holding a stroke of each path.
    GR_Layer* Layer(const std::vector<GR_ColoredBezierPath2d>& paths) {
        GR_VectorDrawingObj& drawing = Drawing();
        auto layer = std::make_unique<GR_Layer>(&drawing);
        for (const GR_ColoredBezierPath2d& path : paths) EXPECT_NE(layer->CreateStroke(path), nullptr);
        GR_Layer* made = layer.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
        const UT_Node* root = drawing.GetLayerRoot();
        const auto position = static_cast<std::uint32_t>(root != nullptr ? root->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertLayerNode(UT_NodePath{0, position}, node));
        return made;
    }

    // The paths of every stroke of every layer, bottom layer first.
    [[nodiscard]] std::vector<GR_BezierPath2d> Paths() const {
        std::vector<GR_BezierPath2d> paths;
        for (GR_LayerNode* node = Drawing().GetFirstLayerNode(); node != nullptr; node = node->GetNextLayerNode())
            if (GR_Layer* layer = node->GetLayer())
                for (int i = 0; i < layer->GetStrokeCount(); ++i) paths.push_back(layer->GetStroke(i)->GetPath());
        return paths;
    }

    // The path as stored or reversed, whichever starts nearer the point (stored paths may be
    // turned round when they enter the drawing).
    [[nodiscard]] static GR_BezierPath2d StartingAt(const GR_BezierPath2d& path, GR_Point2d first) {
        const GR_Point2d a = path.GetFirstPoint() - first;
        const GR_Point2d b = path.GetLastPoint() - first;
        if (a.x * a.x + a.y * a.y <= b.x * b.x + b.y * b.y) return path;
        GR_BezierPath2d reversed;
        path.GetReversed(reversed);
        return reversed;
    }

    [[nodiscard]] UT_Point Screen(double x, double y) const {
        const GR_ScreenPixel pixel = pickingView.ops.WorldToScreenPixel({x, y});
        return {pixel.x, pixel.y};
    }
    // The drawing point that the pixel nearest to (x, y) stands for.
    [[nodiscard]] GR_Point2d Model(double x, double y) const {
        const UT_Point p = Screen(x, y);
        return pickingView.ops.ScreenToModel(GR_Point2d(p.x, p.y));
    }
    void Event(std::int32_t kind, UT_Point at, std::uint32_t keys = 0) {
        manager->keys = keys;
        const float pressure = 1.0F;
        (void)manager->OnPointerEvent(kind, PL_KeyModifiers::FromBits(keys), &at, &pressure, 1, PL_WindowRef());
    }
    void Press(double x, double y, std::uint32_t keys = 0) { Event(DT_ToolManager::kPress, Screen(x, y), keys); }
    void Move(double x, double y, std::uint32_t keys = 0) { Event(DT_ToolManager::kDrag, Screen(x, y), keys); }
    void Release(double x, double y, std::uint32_t keys = 0) { Event(DT_ToolManager::kRelease, Screen(x, y), keys); }
    void Click(double x, double y, std::uint32_t keys = 0) {
        Press(x, y, keys);
        Release(x, y, keys);
    }
    void DragTo(double x0, double y0, double x1, double y1, std::uint32_t keys = 0) {
        Press(x0, y0, keys);
        Move((x0 + x1) / 2, (y0 + y1) / 2, keys);
        Move(x1, y1, keys);
        Release(x1, y1, keys);
    }

    static constexpr std::uint32_t kShift = PL_KeyModifiers::kShift;
    static constexpr std::uint32_t kControl = PL_KeyModifiers::kControl;
    static constexpr std::uint32_t kAlt = PL_KeyModifiers::kAlt;

    PickingView pickingView;
};

inline void ExpectNear(GR_Point2d actual, GR_Point2d expected, double tolerance = 1e-3) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
