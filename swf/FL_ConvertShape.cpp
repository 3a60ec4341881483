// A shape read from an SWF file as a vector drawing.
//
// Fill sides. Every SWF edge names the fill on each of its sides, and a player fills each
// fill's area by the even-odd rule over the edges that name it (unless a DefineShape4 asks
// for the non-zero rule). Our drawing fills a region with the colour its bounding strokes
// give it on that side, so the sides must agree with the rule. Writers that turn an even-odd
// path into a shape name the fill on one side only, the same side of every subpath: nested
// subpaths of one direction then all say "inside is filled", and a hole's stroke would fill
// the hole. So before conversion the closed runs of a group that name one fill on one side
// only are checked: a run inside an odd number of others of its fill bounds a hole, and
// must have the fill outside; one inside an even number must have it inside. A run that
// disagrees has its two sides swapped. Containment is tested with the run's first point
// against the others' polygons (control points included, as the outlines nest); area sign
// tells which side is inside (positive in the file's y-down coordinates: inside on the right,
// side 1).
#include "swf/FL_ConvertShape.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "geometry/GR_Bezier2d.h"
#include "platform/UT_NodePath.h"
#include "canvas/VS_Matrix4.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr std::int16_t kFlaImportLayerAttribute = 100;
constexpr std::uint8_t kFlaNoLine = 0;

GR_Point2d FlaImportPoint(const std::pair<float, float>& point, const VS_Matrix4& matrix) {
    const VS_Vec3 moved = matrix.TransformPoint(VS_Vec3{point.first, point.second, 0.0f});
    return {moved.x, moved.y};
}

UT_UniqueId FlaImportColorId(const UT_SharePtr<GR_Color>& color) {
    return color ? color->GetColorId() : GR_Color::NoColorId();
}

// A closed run of consecutive paths of a group naming one fill on one side only.
struct FlaOneSidedRun {
    std::size_t first = 0;  // path indices [first, last]
    std::size_t last = 0;
    const flaStyle* fill = nullptr;
    bool fillOnRight = false;  // named as fill 1
    std::vector<std::pair<float, float>> polygon;
};

[[nodiscard]] double FlaSignedArea(const std::vector<std::pair<float, float>>& polygon) {
    double twice = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const auto& [x0, y0] = polygon[i];
        const auto& [x1, y1] = polygon[(i + 1) % n];
        twice += static_cast<double>(x0) * y1 - static_cast<double>(x1) * y0;
    }
    return twice / 2.0;
}

[[nodiscard]] bool FlaContains(const std::vector<std::pair<float, float>>& polygon, std::pair<float, float> point) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const auto& [xi, yi] = polygon[i];
        const auto& [xj, yj] = polygon[j];
        if ((yi > point.second) != (yj > point.second) &&
            point.first < (xj - xi) * (point.second - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// The closed one-sided runs of the group's paths: consecutive paths with the same styles,
// each starting where the previous ends, back at their start.
[[nodiscard]] std::vector<FlaOneSidedRun> FlaOneSidedRuns(const std::vector<flaPath>& paths) {
    std::vector<FlaOneSidedRun> runs;
    std::size_t i = 0;
    while (i < paths.size()) {
        const flaPathStyles& styles = paths[i].styles;
        std::size_t last = i;
        while (last + 1 < paths.size() && paths[last + 1].styles.fill0 == styles.fill0 &&
               paths[last + 1].styles.fill1 == styles.fill1 && !paths[last].points.empty() &&
               !paths[last + 1].points.empty() && paths[last + 1].points.front() == paths[last].points.back())
            ++last;
        const bool oneSided = (styles.fill0 == nullptr) != (styles.fill1 == nullptr);
        const bool closed = !paths[i].points.empty() && !paths[last].points.empty() &&
                            paths[i].points.front() == paths[last].points.back();
        if (oneSided && closed) {
            FlaOneSidedRun run{i, last, styles.fill1 != nullptr ? styles.fill1 : styles.fill0, styles.fill1 != nullptr, {}};
            for (std::size_t p = i; p <= last; ++p)
                run.polygon.insert(run.polygon.end(), paths[p].points.begin(), paths[p].points.end());
            if (run.polygon.size() >= 3) runs.push_back(std::move(run));
        }
        i = last + 1;
    }
    return runs;
}

// For each path of the group, whether its fill sides are swapped so that the one-sided runs
// follow the even-odd rule (see the opening comment).
[[nodiscard]] std::vector<bool> FlaEvenOddSwaps(const std::vector<flaPath>& paths) {
    std::vector<bool> swapped(paths.size(), false);
    const std::vector<FlaOneSidedRun> runs = FlaOneSidedRuns(paths);
    for (const FlaOneSidedRun& run : runs) {
        int around = 0;
        for (const FlaOneSidedRun& other : runs)
            if (&other != &run && other.fill == run.fill && FlaContains(other.polygon, run.polygon.front())) ++around;
        const double area = FlaSignedArea(run.polygon);
        if (area == 0.0) continue;
        const bool fillInside = (area > 0.0) == run.fillOnRight;
        const bool wantInside = around % 2 == 0;
        if (fillInside != wantInside)
            for (std::size_t p = run.first; p <= run.last; ++p) swapped[p] = true;
    }
    return swapped;
}
}  // namespace

GR_VectorDrawingObj* FL_ConvertShape(const flaGeometry& shape, FL_ImportConverter& converter, const VS_Matrix4& matrix) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    drawing->SetNormalizationMark(GR_VectorDrawingObj::kMarkImported);
    converter.BeginShape();
    const bool evenOdd = !shape.IsDefineShape4() || (shape.GetShapeFlags() & flaGeometry::kUsesFillWindingRule) == 0;
    for (const auto& group : shape.GetGroups()) FL_ConvertShapeGroup(*drawing, *group, converter, matrix, evenOdd);
    // Binding an access re-inserts the imported strokes, which brings the fills up to date and
    // clears the import mark. Done for every shape, fills consistent or not: a drawing left
    // marked is re-inserted by the first access that binds it (the drawing tools, a later
    // session), which maps its colours and so changes the drawing that was saved unedited.
    {
        GR_DrawingAccess access(nullptr);
        access.SetDrawing(drawing.get());
        access.SetDrawing(nullptr);
    }
    converter.EndShape();
    return drawing.release();
}

void FL_ConvertShapeGroup(GR_VectorDrawingObj& drawing, const flaShapeGroup& group, FL_ImportConverter& converter,
                          const VS_Matrix4& matrix, bool evenOdd) {
    auto ownedLayer = std::make_unique<GR_Layer>(&drawing, kFlaImportLayerAttribute);
    GR_Layer* layer = ownedLayer.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(ownedLayer));
    if (!drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node)) return;
    const std::vector<flaPath>& paths = group.GetPaths();
    const std::vector<bool> swapped = evenOdd ? FlaEvenOddSwaps(paths) : std::vector<bool>(paths.size(), false);
    GR_ColoredBezierPath2d path;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        flaPathStyles styles = paths[i].styles;
        if (swapped[i]) std::swap(styles.fill0, styles.fill1);
        FL_ConvertPath(paths[i].points, styles, matrix, converter, path);
        (void)layer->CreateStroke(path);  // a path that makes no stroke is left out
    }
}

void FL_ConvertPath(const flaPointList& points, const flaPathStyles& styles, const VS_Matrix4& matrix,
                    FL_ImportConverter& converter, GR_ColoredBezierPath2d& out) {
    out = GR_ColoredBezierPath2d();
    if (styles.straight == 0) {
        for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
            GR_Bezier2d segment(2);
            for (unsigned k = 0; k < 3; ++k) segment.SetControlPoint(k, FlaImportPoint(points[i + k], matrix));
            out.AppendSegment(segment);
        }
    } else {
        for (const auto& point : points) out.AddPoint(FlaImportPoint(point, matrix), true);
    }
    out.GetSideColorRef(1) = styles.fill1 ? converter.GetStyleColor(styles.fill1, matrix) : nullptr;
    out.GetSideColorRef(0) = styles.fill0 ? converter.GetStyleColor(styles.fill0, matrix) : nullptr;
    FL_ConvertLineStyle(styles.line, matrix, converter, out);
}

void FL_ConvertLineStyle(const flaStyle* line, const VS_Matrix4& matrix, FL_ImportConverter& converter,
                         GR_ColoredBezierPath2d& out) {
    if (!line) {
        out.SetLineStyle(GR_LineStyle(kFlaNoLine, GR_Color::NoColorId(), 1.0f));
        return;
    }
    const UT_UniqueId colorId = FlaImportColorId(converter.GetStyleColor(line, matrix));
    if (line->width == 0.0f) {
        out.SetLineStyle(GR_LineStyle(GR_LineStyle::kThinLine, colorId, 1.0f));
        return;
    }
    out.SetLineStyle(GR_LineStyle(GR_LineStyle::kThickLine, colorId, matrix.At(0, 0) * line->width * 0.5f));
}
