#pragma once
#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include <memory>

// A solid colour added to a palette of its own in the project's palette list.
inline UT_UniqueId AddSolidColor(CM_PaletteList& palettes, CM_ColorRGBA value) {
    CM_Palette* palette = palettes.CreatePalette(u"Test", u"A");
    const UT_UniqueId id = UT_UniqueId::New();
    const UT_UniqueId version = palette->GetFlavours()[0].version;
    auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
    color->AddGradientStop(version, {0.0, value});
    palette->AppendColor(std::move(color));
    return id;
}

// A drawing of one layer: the outline of a square from -half to half on both axes, its
// strokes' inner side in the colour.
inline std::unique_ptr<GR_VectorDrawingObj> MakeSquareDrawing(const UT_UniqueId& color, double half) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}
