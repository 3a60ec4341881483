#pragma once
// Fixture drawings shared by the golden pictures and the screen-canvas comparison.
#include "tests/render/software/SR_RendererFixture.h"

namespace sr_test {

// Solid fills with a hole, translucent fills, hairlines and thick lines of several colours.
inline void DrawSolids(RendererFixture& f) {
    const UT_UniqueId red = f.AddSolid(kRed);
    const UT_UniqueId blue = f.AddSolid(kBlue);
    const UT_UniqueId green = f.AddSolid(CM_ColorRGBA(40, 160, 60, 255));
    const UT_UniqueId half = f.AddSolid(CM_ColorRGBA(250, 200, 0, 128));
    const UT_UniqueId black = f.AddSolid(CM_ColorRGBA(0, 0, 0, 255));
    GR_Layer& back = f.Track(f.NewLayer());
    f.Rect(back, -110, -110, 10, 10, &blue);
    f.Rect(back, -80, -80, -20, -20, nullptr);  // a hole
    f.Polygon(back, {{-20, 100}, {-100, 40}, {-60, 20}, {-10, 60}}, &green, GR_LineStyle(3, black, 0.0f));
    GR_Layer& front = f.Track(f.NewLayer());
    f.Polygon(front, {{0, -100}, {110, -30}, {30, 90}, {-40, 30}}, &half, GR_LineStyle(4, red, 3.0f));
    f.Line(front, {-120, 115}, {120, -125}, GR_LineStyle(4, black, 1.5f));
    f.Line(front, {-120, -120}, {120, 120}, GR_LineStyle(3, red, 0.0f));
}

// Linear and radial gradients, each at least 256 pixels long.
inline void DrawGradients(RendererFixture& f) {
    const UT_UniqueId linear = f.AddGradient(CM_Color::kLinear, {{0.0, kRed}, {1.0, kBlue}});
    const UT_UniqueId multiple = f.AddGradient(
        CM_Color::kLinear, {{0.0, kWhite}, {0.3, CM_ColorRGBA(255, 200, 0, 255)}, {0.6, kGreen}, {1.0, CM_ColorRGBA(0, 0, 0, 255)}});
    const UT_UniqueId radial = f.AddGradient(CM_Color::kRadial, {{0.0, CM_ColorRGBA(255, 255, 0, 255)}, {1.0, CM_ColorRGBA(120, 0, 160, 255)}});
    GR_Layer& layer = f.Track(f.NewLayer());
    const GR_Matrix2d across(256, 0, 0, 256, -128, 0);
    f.Rect(layer, -128, 64, 128, 128, &linear, {}, &across);
    const GR_Matrix2d diagonal(200, 200, -200, 200, -128, -50);
    f.Rect(layer, -128, -10, 128, 60, &multiple, {}, &diagonal);
    const GR_Matrix2d circle(300, 0, 0, 300, 0, -128);
    f.Rect(layer, -128, -128, 128, -14, &radial, {}, &circle);
}

}  // namespace sr_test
