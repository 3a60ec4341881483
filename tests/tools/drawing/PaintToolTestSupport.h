#pragma once
#include "tests/tools/drawing/ShapeToolTestSupport.h"
#include "tests/tools/framework/PickingViewTestSupport.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <memory>

// The drawing tools under a manager whose view has a picking canvas; shapes drawn straight
// into the current drawing in screen terms.
class PickingToolTest : public ShapeToolTest {
protected:
    void SetUp() override {
        if (!pickingView.Open(*project, Scene().GetNumber())) GTEST_SKIP() << "no OpenGL context";
        manager = std::make_unique<KeyboardManager>(project.get());
        manager->SetCanvasView(&pickingView);
        const CM_Palette& palette = *project->GetPaletteList()->GetPalette(0);
        lineColor = palette.GetColor(0)->GetId();
        fillColor = palette.GetColor(3)->GetId();
    }
    void TearDown() override { manager.reset(); }

    // The tool becomes current.
    KeyboardManager& Use(std::int32_t tool) {
        manager->SetCurrentTool(tool);
        return *manager;
    }

    // A colour of a palette of its own: solid, linear (1) or radial (2).
    UT_UniqueId AddColor(std::int32_t gradientType) {
        CM_Palette* palette = project->GetPaletteList()->CreatePalette(u"Test", u"A");
        const UT_UniqueId id = UT_UniqueId::New();
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        auto color = std::make_unique<CM_Color>(version, u"c", gradientType, id, true);
        color->AddGradientStop(version, {0.0, CM_ColorRGBA(200, 30, 30, 255)});
        color->AddGradientStop(version, {1.0, CM_ColorRGBA(30, 30, 200, 255)});
        palette->AppendColor(std::move(color));
        return id;
    }
    // The pen colour of the context and of the current tool.
    void UsePenColor(const UT_UniqueId& id) {
        CPenStyle pen = VectorContext().GetPenStyle();
        pen.SetLineColorId(id);
        VectorContext().SetPenStyle(pen);
        if (manager->GetCurrentTool() != nullptr) manager->GetCurrentTool()->ReloadPenStyle();
    }
    // A closed polyline of screen points as separate straight strokes in a new top layer, in
    // one unrecorded change; thickness 0 draws hairlines. With a gap, the edge from the first
    // point starts gap pixels after it.
    GR_Layer* AddPolygon(const std::vector<UT_Point>& corners, float thickness = 1.0F, double gap = 0.0) {
        GR_DrawingAccess& access = VectorContext().GetDrawingAccess();
        access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
        GR_Layer* layer = access.InsertLayerAfter(4, nullptr);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            GR_Point2d a = Model(corners[i]);
            const GR_Point2d b = Model(corners[(i + 1) % corners.size()]);
            if (i == 0 && gap > 0.0) a = a + (b - a) * (gap / (b - a).GetLength());
            GR_ColoredBezierPath2d path;
            path.AppendLine(a, b);
            path.SetLineStyle(GR_LineStyle(thickness > 0.0F ? GR_LineStyle::kThickLine : GR_LineStyle::kThinLine,
                                           lineColor, thickness));
            (void)access.CreateStroke(&path, layer);
        }
        access.EndChange();
        return layer;
    }
    // The fill of the topmost filled region at the screen point; the empty id for none.
    [[nodiscard]] UT_UniqueId FillAt(UT_Point point) const {
        const GR_Contour* region = FilledRegionAt(point);
        return region != nullptr ? region->GetFillColor()->GetColorId() : UT_UniqueId(-1);
    }
    [[nodiscard]] GR_Contour* FilledRegionAt(UT_Point point) const {
        GR_VectorDrawingObj* drawing = DrawingAt(0);
        for (int i = drawing->GetLayerCount() - 1; i >= 0; --i)
            if (GR_Contour* contour = drawing->GetLayerAt(i)->FindContourAt(Model(point));
                contour != nullptr && contour->GetFillColor() != nullptr)
                return contour;
        return nullptr;
    }
    void Click(UT_Point point, std::uint32_t modifiers = 0) {
        (void)Press(point, modifiers);
        (void)Release(point, modifiers);
    }

    PickingView pickingView;
    UT_UniqueId lineColor;
    UT_UniqueId fillColor;
};
