#include "scripts/samplegen/SampleProjectWriter.h"

#include "scripts/samplegen/ProjectFileWriter.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"

#include "functions/C3DInterpolation.h"

#include "platform/UT_Coordinate.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <memory>
#include <numbers>
#include <vector>

namespace SampleProject {
namespace {

// World units: the camera frame is centred on the origin, y upwards, and its width is the
// standard field (5000 units; 3750 high for the default 4:3 camera).
constexpr double kGroundY = -1100.0;       // the top edge of the ground
constexpr double kBounceHeight = 1900.0;   // from the ground to the lowest point at the top of a bounce
constexpr double kBallRadius = 380.0;
constexpr float kOutlineWidth = 24.0F;
constexpr float kGroundOutlineWidth = 16.0F;
constexpr double kGroundMargin = 400.0;    // the ground reaches this far beyond the frame's sides
constexpr double kGroundDepth = 2500.0;    // and this far below it, for views taller than the camera
constexpr int kOutlinePoints = 48;         // corners of a ball's outline
// The line kind of a brush line, and the layer kind the brush draws into.
constexpr std::uint8_t kLineKind = 4;
constexpr std::int16_t kBrushLayerKind = 0;

struct Colors {
    UT_UniqueId ball;
    UT_UniqueId outline;
    UT_UniqueId ground;
};

UT_UniqueId AddColor(CM_Palette& palette, const UT_String& name, CM_ColorRGBA rgba) {
    const UT_UniqueId version = palette.GetCurrentFlavourVersion();
    auto color = std::make_unique<CM_Color>(version, name, CM_Color::kSolid, UT_UniqueId(), false);
    color->AddGradientStop(version, {0.0, rgba});
    const UT_UniqueId id = color->GetId();
    palette.AppendColor(std::move(color));
    return id;
}

// A closed outline, counter-clockwise, filled on its inner side and drawn with the outline colour.
GR_ColoredBezierPath2d FilledOutline(const std::vector<GR_Point2d>& corners, const UT_UniqueId& fill,
                                     const UT_UniqueId& line, float width) {
    GR_ColoredBezierPath2d path;
    for (const GR_Point2d& corner : corners) (void)path.AddPoint(corner, true);
    (void)path.AddPoint(corners.front(), true);
    UT_SharePtr<GR_Color> color = GR_Color::CreateFromId(fill);
    path.SetSideColor(0, color.Get());
    path.SetLineStyle(GR_LineStyle(kLineKind, line, width));
    return path;
}

std::vector<GR_Point2d> Ellipse(double centreY, double rx, double ry) {
    std::vector<GR_Point2d> corners;
    for (int i = 0; i < kOutlinePoints; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kOutlinePoints - std::numbers::pi / 2.0;
        corners.push_back({rx * std::cos(angle), centreY + ry * std::sin(angle)});
    }
    return corners;
}

std::unique_ptr<GR_VectorDrawingObj> DrawingOf(const GR_ColoredBezierPath2d& path) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_DrawingAccess access(nullptr);
    access.SetDrawing(drawing.get());
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    if (GR_Layer* layer = access.InsertLayerAfter(kBrushLayerKind, nullptr)) (void)access.CreateStroke(&path, layer);
    access.EndChange();
    return drawing;
}

// The ball's drawings stand on the peg's origin: their lowest point is at 0.
GR_ColoredBezierPath2d BallOutline(std::int32_t drawing, const Colors& colors) {
    // Width and height factors of round, stretched and squashed; the area stays about the same.
    static constexpr double kShapes[][2] = {{1.0, 1.0}, {0.8, 1.3}, {1.35, 0.72}};
    const double rx = kBallRadius * kShapes[drawing][0];
    const double ry = kBallRadius * kShapes[drawing][1];
    return FilledOutline(Ellipse(ry, rx, ry), colors.ball, colors.outline, kOutlineWidth);
}

void AddGround(CDopeSheetObj& scene, const CAnimationSetObj& project, const Colors& colors) {
    auto level = AS_VectorGraphicLevelObj::Create(kGroundName, scene.NewLevelId());
    const double halfWidth = UT_Coordinate::kStandardFieldWidth / 2.0 + kGroundMargin;
    const double bottom = -UT_Coordinate::kStandardFieldWidth / 2.0 * project.GetCameraHeight() /
                              std::max(1, project.GetCameraWidth()) -
                          kGroundDepth;
    const std::vector<GR_Point2d> corners{{-halfWidth, bottom}, {halfWidth, bottom}, {halfWidth, kGroundY},
                                          {-halfWidth, kGroundY}};
    AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(u"1");
    drawing->SetDrawing(DrawingOf(FilledOutline(corners, colors.ground, colors.outline, kGroundOutlineWidth)));
    level->SetCells(drawing->GetId(), 0, kFrameCount);
    (void)scene.AddLevel(std::move(level));
}

std::int32_t AddPeg(CDopeSheetObj& scene) {
    const std::int32_t id = scene.NewLevelId();
    std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(kPegName, id, kFrameCount);
    auto path = std::make_unique<C3DInterpolation>(C3DPoint());
    for (std::int32_t frame = 0; frame < kFrameCount; ++frame) {
        C3DPointInsertion point;
        point.frame = frame;
        point.position = C3DPoint(0.0F, static_cast<float>(kGroundY + HeightAt(frame)), 0.0F);
        path->InsertPoint(point);
        if (point.index >= 0) path->SetKeyFrame(point.index, frame, true);
    }
    (void)peg->SetMotionPath(std::move(path));
    (void)scene.AddLevel(std::move(peg));
    return id;
}

std::int32_t AddBall(CDopeSheetObj& scene, const Colors& colors) {
    const std::int32_t id = scene.NewLevelId();
    auto level = AS_VectorGraphicLevelObj::Create(kBallName, id);
    std::vector<std::int32_t> drawingIds;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(std::size(kBallDrawings)); ++i) {
        AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(kBallDrawings[i]);
        drawing->SetDrawing(DrawingOf(BallOutline(i, colors)));
        drawingIds.push_back(drawing->GetId());
    }
    for (std::int32_t frame = 0; frame < kFrameCount; ++frame)
        level->SetCells(drawingIds[static_cast<std::size_t>(BallDrawingAt(frame))], frame, 1);
    (void)scene.AddLevel(std::move(level));
    return id;
}

void Build(CAnimationSetObj& project) {
    CDopeSheetObj* scene = project.GetCurrentScene();
    CM_PaletteList* palettes = project.GetPaletteList();
    if (scene == nullptr || palettes == nullptr || palettes->GetPaletteCount() == 0)
        throw std::runtime_error("the new project has no scene or no palette");
    CM_Palette& palette = *palettes->GetPalette(0);
    Colors colors;
    colors.ball = AddColor(palette, u"Ball", {235, 84, 38, 255});
    colors.outline = AddColor(palette, u"Outline", {40, 30, 30, 255});
    colors.ground = AddColor(palette, u"Ground", {112, 170, 84, 255});

    AddGround(*scene, project, colors);
    const std::int32_t pegId = AddPeg(*scene);
    const std::int32_t ballId = AddBall(*scene, colors);
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    if (order == nullptr || !order->Reparent(order->FindLevelIndex(ballId), order->FindLevelIndex(pegId)))
        throw std::runtime_error("the ball could not be put on its peg");
    project.SetModified(true);
}

}  // namespace

std::int32_t BallDrawingAt(std::int32_t frame) {
    const std::int32_t fromContact = std::abs(frame % kBounceFrames - kBounceFrames / 2);
    if (fromContact == 0) return 2;  // squashed on the ground
    if (fromContact <= 2) return 1;  // stretched just before and after
    return 0;
}

double HeightAt(std::int32_t frame) {
    // A parabola per bounce: the top at its first frame, the ground half-way.
    const double phase = static_cast<double>(frame % kBounceFrames - kBounceFrames / 2) / (kBounceFrames / 2);
    return kBounceHeight * phase * phase;
}

bool Write(const UT_String& path, UT_String& error) { return ProjectFileWriter::Write(path, Build, error); }

}  // namespace SampleProject
