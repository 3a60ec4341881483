// A shape read from an SWF file as a vector drawing.
#include "swf/FL_ConvertShape.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "geometry/GR_Bezier2d.h"
#include "platform/UT_NodePath.h"
#include "render/canvas/VS_Matrix4.h"

#include <memory>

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
}  // namespace

GR_VectorDrawingObj* FL_ConvertShape(const flaGeometry& shape, FL_ImportConverter& converter, const VS_Matrix4& matrix) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    drawing->SetNormalizationMark(GR_VectorDrawingObj::kMarkImported);
    converter.BeginShape();
    for (const auto& group : shape.GetGroups()) FL_ConvertShapeGroup(*drawing, *group, converter, matrix);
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
                          const VS_Matrix4& matrix) {
    auto ownedLayer = std::make_unique<GR_Layer>(&drawing, kFlaImportLayerAttribute);
    GR_Layer* layer = ownedLayer.get();
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(ownedLayer));
    if (!drawing.InsertLayerNode(UT_NodePath{0, static_cast<std::uint32_t>(drawing.GetLayerCount())}, node)) return;
    GR_ColoredBezierPath2d path;
    for (const flaPath& source : group.GetPaths()) {
        FL_ConvertPath(source.points, source.styles, matrix, converter, path);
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
