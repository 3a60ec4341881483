// The passes that make a drawing ready for an SWF shape.
#include "swf/export/FL_DrawingOptimizer.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_TextNode.h"
#include "drawing/text/GR_TextLayer.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/edit/DT_ConvertDrawingPencilToBrush.h"
#include "drawing/edit/GR_Merge.h"
#include "geometry/GR_Bezier2d.h"
#include "geometry/GR_CurveFlattener.h"
#include "geometry/GR_DegreeReducer.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_PointOps.h"
#include "platform/UT_NodePath.h"
#include "canvas/VS_Matrix4.h"
#include "scene/AS_DeepCopyDrawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <span>

namespace {
constexpr double kFlaQuadraticTolerance = 100.0;
constexpr double kFlaLogScaleAbove = 10.0;
constexpr std::uint32_t kFlaApplyChangeKind = 1;

std::vector<GR_Layer*> FlaOptimizerLayers(const GR_VectorDrawingObj& drawing) {
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < drawing.GetLayerCount(); ++i)
        if (GR_Layer* layer = drawing.GetLayerAt(i)) layers.push_back(layer);
    return layers;
}

GR_StrokeSide FlaReversedSide(const GR_StrokeSide& side) { return GR_StrokeSide(side.GetStroke(), 1 - side.GetSide()); }
}  // namespace

// Orders by colour id, then by kind, then by thickness. OrderStrokes counts distinct styles with
// it, so two styles that agree in these three count as one. The words of the id are compared as
// signed numbers, which puts an id with high word 0xFFFFFFFF before one with high word 0.
bool FL_CompareLineStyles(const GR_LineStyle& a, const GR_LineStyle& b) noexcept {
    const UT_UniqueId& ia = a.GetColorId();
    const UT_UniqueId& ib = b.GetColorId();
    if (ia == ib) {
        if (a.GetKind() != b.GetKind()) return a.GetKind() < b.GetKind();
        return a.GetThickness() < b.GetThickness();
    }
    const auto highA = static_cast<std::int32_t>(ia.GetHighWord());
    const auto highB = static_cast<std::int32_t>(ib.GetHighWord());
    if (highA != highB) return highA < highB;
    return static_cast<std::int32_t>(ia.GetLowWord()) < static_cast<std::int32_t>(ib.GetLowWord());
}

// Works on a deep copy, so the source keeps its strokes as they are. The copy is converted and
// moved first and then appended, as the access holds one drawing at a time. At the end the access
// holds none, and the caller must set one before using it again; the early return for a copy of
// another type leaves the access as it was.
void FL_AppendTransformedDrawing(const GR_VectorDrawingObj& source, GR_VectorDrawingObj& destination,
                                 const VS_Matrix4& matrix, const GR_GraphicOps& ops, GR_DrawingAccess& access) {
    const float w = matrix.At(3, 3) != 0.0f ? matrix.At(3, 3) : 1.0f;
    const GR_Matrix2d move(matrix.At(0, 0) / w, matrix.At(0, 1) / w, matrix.At(1, 0) / w, matrix.At(1, 1) / w,
                           matrix.At(3, 0) / w, matrix.At(3, 1) / w);
    std::unique_ptr<GR_DrawingObj> copied =
        AS_DeepCopyDrawing(const_cast<GR_VectorDrawingObj&>(source), nullptr, -1);
    auto* copy = dynamic_cast<GR_VectorDrawingObj*>(copied.get());
    if (copy == nullptr) return;
    access.SetDrawing(copy);
    // This comes before the matrix because the loop below copies line styles unchanged, so a
    // thickness would not follow the scale.
    if (copy->GetLayerCount() > 0) DT_ConvertDrawingPencilToBrush(*copy, ops, access);

    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : FlaOptimizerLayers(*copy)) {
        // The strokes are listed first, since the loop adds the moved stroke to the same layer; a
        // walk by index could meet it and transform it again.
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
        for (GR_VectorStroke* stroke : strokes) {
            GR_ColoredBezierPath2d path;
            static_cast<GR_BezierPath2d&>(path) = stroke->GetPath();
            path.SetSideColor(0, stroke->GetSideColor(0));
            path.SetSideColor(1, stroke->GetSideColor(1));
            path.SetLineStyle(stroke->GetLineStyle());
            path.SetFlagByte1(stroke->GetFlagByte1());
            path.SetFlagByte2(stroke->GetFlagByte2());
            path.Transform(move);
            (void)access.CreateStroke(&path, layer);
            access.RemoveStroke(stroke);
        }
    }
    access.EndChange();

    access.SetDrawing(&destination);
    access.AppendDrawing(copy);
    for (GR_TextNode* node = copy->GetFirstTextNode(); node != nullptr; node = node->GetNextTextNode()) {
        const GR_TextLayer* text = node->GetTextLayer();
        if (text == nullptr) continue;
        GR_TextLayer* added = access.AddTextLayer();
        if (added == nullptr) continue;
        *added = *text;
        // Set after the assignment, which would overwrite a placement set earlier. The text's own
        // placement is the left factor and works before the matrix.
        added->SetPlacement(text->GetPlacement().Multiply(move));
    }
    access.SetDrawing(nullptr);
}

// Answers the merge with the replacement path of each stroke.
class FL_DrawingOptimizer::StrokeMap : public GR_Merge::StrokeMap {
public:
    explicit StrokeMap(FL_DrawingOptimizer& optimizer) : m_optimizer(optimizer) {}
    GR_ColoredBezierPath2d* Map(GR_ColoredBezierPath2d& path, GR_VectorStroke* stroke) override {
        path = m_optimizer.GetMappedPath(stroke);
        return &path;
    }

private:
    FL_DrawingOptimizer& m_optimizer;
};

FL_DrawingOptimizer::FL_DrawingOptimizer() : m_access(std::make_unique<GR_DrawingAccess>(nullptr)) {}

FL_DrawingOptimizer::~FL_DrawingOptimizer() = default;

// The map is keyed by stroke pointers, so entries of the former drawing must go. SimplifyPaths has
// to fill it again before it is used.
void FL_DrawingOptimizer::SetDrawing(GR_VectorDrawingObj* drawing, double scale) {
    m_access->SetDrawing(drawing);
    m_strokeMap.clear();
    m_scale = scale;
}

// Up to a scale of 10 the tolerance is 100; above that it is divided by the natural logarithm:
// scale 20 gives 100 / 3.0, about 33, and scale 100 about 22. As the logarithm is taken above 10
// alone, the divisor cannot come near the zero it has at scale 1.
double FL_DrawingOptimizer::QuadraticTolerance(double scale) {
    return scale > kFlaLogScaleAbove ? kFlaQuadraticTolerance / std::log(scale) : kFlaQuadraticTolerance;
}

// An index runs from 0, which stands for no style, up to count, so the width must hold count
// itself: 3 needs 2 bits and 4 needs 3. Counts of 0 and 1 both give 1 bit.
std::int32_t FL_DrawingOptimizer::IndexBits(std::size_t count) {
    return count <= 1 ? 1 : static_cast<std::int32_t>(std::bit_width(count));
}

// Fills the map that SimplifyCurves, SimplifyPolylines and ApplyPaths work on, and so comes before
// them. The drawing's own strokes do not change here. The reducer is given geometry alone, so
// colours and line style are copied by hand.
void FL_DrawingOptimizer::SimplifyPaths() {
    m_strokeMap.clear();
    const GR_VectorDrawingObj* drawing = m_access->GetDrawing();
    if (!drawing) return;
    const GR_DegreeReducer reducer(2, QuadraticTolerance(m_scale));
    for (GR_Layer* layer : FlaOptimizerLayers(*drawing)) {
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            GR_ColoredBezierPath2d& path = m_strokeMap[stroke];
            reducer.ReducePath(stroke->GetPath(), path);
            path.SetSideColor(0, stroke->GetSideColor(0));
            path.SetSideColor(1, stroke->GetSideColor(1));
            path.SetLineStyle(stroke->GetLineStyle());
        }
    }
}

// Puts the replacement paths into the drawing in one of two ways. Without keepLayers the merge
// asks StrokeMap for the paths. With it no merge takes place: the strokes are recreated and
// gathered, layer after layer, in one new layer behind the others. The map's keys are then strokes
// taken out of the drawing, so it must be filled again before another use.
void FL_DrawingOptimizer::ApplyPaths(bool keepLayers) {
    GR_VectorDrawingObj* drawing = m_access->GetDrawing();
    if (!drawing) return;
    if (!keepLayers) {
        StrokeMap map(*this);
        GR_Merge merge(m_access.get());
        merge.Merge(&map);
        // A shape is one planar layer: the levels the merge kept apart to save the look are
        // laid into one too, where their crossings cut the strokes.
        if (drawing->GetLayerCount() > 1) m_access->MergeAllLayers();
        return;
    }
    const std::vector<GR_Layer*> layers = FlaOptimizerLayers(*drawing);
    m_access->BeginChange(kFlaApplyChangeKind);
    const std::int16_t kind = layers.empty() ? std::int16_t{0} : layers.front()->GetAttribute();
    GR_LayerNode* node = m_access->InsertLayer(kind, UT_NodePath{0, static_cast<std::uint32_t>(drawing->GetLayerCount())});
    GR_Layer* target = node ? node->GetLayer() : nullptr;
    if (target) {
        for (GR_Layer* layer : layers) {
            std::vector<GR_VectorStroke*> strokes;
            for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
            for (GR_VectorStroke* stroke : strokes) {
                if (GR_VectorStroke* made = m_access->CreateStroke(&m_strokeMap[stroke], layer))
                    m_access->MoveStrokeToLayer(made, target);
                m_access->RemoveStroke(stroke);
            }
        }
    }
    m_access->EndChange();
}

// Writes each stroke of the layer once into order, with the side chosen for it. The index widths
// must be set before NextStrokeSide is called, because MoveCost charges the line width for a
// change of style; m_orderedStrokes tells it which strokes are taken. An empty layer returns early
// and leaves the widths as they were.
void FL_DrawingOptimizer::OrderStrokes(GR_Layer& layer, std::vector<GR_StrokeSide>& order) {
    m_orderedStrokes.clear();
    order.clear();
    if (layer.GetStrokeCount() == 0) return;
    std::set<GR_LineStyle, decltype(&FL_CompareLineStyles)> lineStyles(&FL_CompareLineStyles);
    std::set<UT_UniqueId> colors;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        const GR_VectorStroke* stroke = layer.GetStroke(i);
        lineStyles.insert(stroke->GetLineStyle());
        for (int side = 0; side < 2; ++side)
            if (const GR_Color* color = stroke->GetSideColor(side)) colors.insert(color->GetColorId());
    }
    m_fillIndexWidth = IndexBits(colors.size());
    m_lineIndexWidth = IndexBits(lineStyles.size());

    GR_StrokeSide position(layer.GetStroke(0), 0);
    const std::span<GR_Contour* const> contours = layer.GetContours();
    if (!contours.empty() && !contours.front()->GetFirstSide().IsClear()) position = contours.front()->GetFirstSide();
    // A contour of one side decides the start at once. Failing that, the last contour with an odd
    // number of sides does: sizes 4, 3, 5 start from the third contour, and 4, 1, 5 from the
    // second. With even sizes alone the start chosen above stays.
    for (const GR_Contour* contour : contours) {
        const std::size_t sides = contour->GetSides().size();
        if (contour->GetFirstSide().IsClear()) continue;
        if (sides == 1) {
            position = FlaReversedSide(contour->GetFirstSide());
            break;
        }
        if (sides % 2 == 1) position = FlaReversedSide(contour->GetFirstSide());
    }
    m_orderedStrokes.insert(position.GetStroke());
    order.push_back(position);
    const auto strokeCount = static_cast<std::size_t>(layer.GetStrokeCount());
    while (m_orderedStrokes.size() < strokeCount) {
        position = NextStrokeSide(layer, position);
        // A rule that gives nothing new would never end the order: the rest follow as they lie.
        if (position.IsClear() || !m_orderedStrokes.insert(position.GetStroke()).second) break;
        order.push_back(position);
    }
    for (int i = 0; i < layer.GetStrokeCount(); ++i)
        if (m_orderedStrokes.insert(layer.GetStroke(i)).second) order.emplace_back(layer.GetStroke(i), 0);
}

// ---- Preparation for the shape records.

namespace {
constexpr std::uint8_t kFlaPlainLineKind = 1;
constexpr std::uint8_t kFlaSeamLineKind = 2;
constexpr double kFlaNearChord = 0.3;      // output units
constexpr double kFlaTinyLeg = 1.0;        // squared output units
constexpr double kFlaLopsided = 7.0;       // leg ratio beyond which a curve is flattened
constexpr double kFlaFlatteningArea = 5000.0;
constexpr double kFlaOnLine = 0.1;         // output units
constexpr double kFlaAhead = 0.99;
constexpr double kFlaTwipsPerUnit = 20.0;
constexpr std::int32_t kFlaZeroMoveBits = 5;
constexpr std::int32_t kFlaMoveBits = 6;

double FlaRound(double v) { return std::floor(v + 0.5); }

// The distance from p to the segment a-b (to a when the segment has no length).
double FlaDistanceToSegment(GR_Point2d p, GR_Point2d a, GR_Point2d b) {
    const GR_Point2d ab = b - a;
    const double length = ab.GetLengthSquared();
    if (length == 0.0) return p.GetDistance(a);
    // The clamp keeps the nearest point on the segment: for a (0, 0), b (10, 0) and p (13, 4), t
    // is 1.3 and becomes 1, so the result is 5, the distance to b, rather than 4, the distance to
    // the line.
    const double t = std::clamp((p - a).DotProduct(ab) / length, 0.0, 1.0);
    return p.GetDistance(a + ab * t);
}

bool FlaSameColor(const GR_Color* a, const GR_Color* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->GetColorId() == b->GetColorId() && a->GetTextureMatrix() == b->GetTextureMatrix();
}
}  // namespace

// Plain lines all get one style, so going from one to another later costs no style change. A seam
// goes when both its sides show the same colour; between two colours it is still an edge and
// stays. Run this before SimplifyPaths, which copies line styles into the map and keys it by
// stroke.
void FL_DrawingOptimizer::CleanStrokes() {
    GR_VectorDrawingObj* drawing = m_access->GetDrawing();
    if (!drawing) return;
    m_access->BeginChange(GR_DrawingAccess::kOrdinaryChange);
    for (GR_Layer* layer : FlaOptimizerLayers(*drawing)) {
        std::vector<GR_VectorStroke*> strokes;
        for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
        for (GR_VectorStroke* stroke : strokes) {
            const std::uint8_t kind = stroke->GetLineStyle().GetKind();
            if (kind == kFlaPlainLineKind)
                (void)m_access->SetStrokeLineStyle(stroke, GR_LineStyle(0, UT_UniqueId(0), 1.0f));
            else if (kind == kFlaSeamLineKind && FlaSameColor(stroke->GetSideColor(0), stroke->GetSideColor(1)))
                m_access->RemoveStroke(stroke);
        }
    }
    m_access->EndChange();
}

// Decides in output units but writes the path's own coordinates, so the rounding does not reach
// the drawing. The tests go in order: a control point close to the chord, a leg too short, legs
// too unequal; what passes them stays a curve. Each branch runs from the segment's first point to
// its last, which keeps a closed contour closed.
void FL_DrawingOptimizer::SimplifyQuadratic(const GR_BezierPath2d& path, GR_BezierPath2d& out) const {
    out.Clear();
    const double w = m_outputWidth;
    const double h = m_outputHeight;
    const double sx = m_tolerances[0];
    const double sy = m_tolerances[1];
    GR_CurveFlattener flattener(std::sqrt(w * h / kFlaFlatteningArea) * m_flattening);
    const auto flatten = [&](const GR_Bezier2d& curve) {
        flattener.Start(curve);
        const GR_Point2d start = curve.GetControlPoint(0);
        const GR_Point2d end = curve.GetControlPoint(curve.GetDegree());
        GR_Point2d from = start;
        for (const GR_Point2d& point : flattener.GetPoints()) {
            if (point == from || point == end) continue;
            out.AppendLine(from, point);
            from = point;
        }
        out.AppendLine(from, end);
    };
    GR_Bezier2d segment;
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        path.GetSegment(i, segment);
        const unsigned degree = segment.GetDegree();
        if (degree <= 1) {
            out.AppendLine(segment.GetControlPoint(0), segment.GetControlPoint(degree));
            continue;
        }
        if (degree > 2) {
            // Leaving it out would open the contour.
            flatten(segment);
            continue;
        }
        const GR_Point2d p0 = segment.GetControlPoint(0);
        const GR_Point2d p1 = segment.GetControlPoint(1);
        const GR_Point2d p2 = segment.GetControlPoint(2);
        const auto scaled = [&](GR_Point2d p) { return GR_Point2d{FlaRound(p.x * w * sx), FlaRound(p.y * h * sy)}; };
        const GR_Point2d r0 = scaled(p0);
        const GR_Point2d r1 = scaled(p1);
        const GR_Point2d r2 = scaled(p2);
        const double area = w * h * sx * sy;
        const double leg1 = (p0 - p1).GetLengthSquared() * area;
        const double leg2 = (p1 - p2).GetLengthSquared() * area;
        const GR_Point2d chord = r2 - r0;
        const double chordLength = chord.GetLengthSquared();
        const double t = chordLength == 0.0 ? 0.0 : (r1 - r0).DotProduct(chord) / chordLength;
        // t must lie on the chord because a control point beyond its end can make the curve run
        // past that end. With r0 (0, 0) and r2 (10, 0), r1 (5, 0) gives t 0.5 and a line. r1 (14,
        // 0) gives t 1.4 and goes on to the tests below, where legs of about 196 and 16 have a
        // ratio of 12.25 and the curve is flattened.
        if ((chordLength == 0.0 || (t >= 0.0 && t <= 1.0)) && FlaDistanceToSegment(r1, r0, r2) < kFlaNearChord) {
            out.AppendLine(p0, p2);
        } else if (leg1 < kFlaTinyLeg || leg2 < kFlaTinyLeg) {
            // Besides dropping tiny curves, this branch leaves both legs at 1 or more for the
            // ratio below, so that does not divide by zero.
            out.AppendLine(p0, p2);
        } else if (leg1 / leg2 < 1.0 / kFlaLopsided || leg1 / leg2 > kFlaLopsided) {
            // The legs are squared lengths, so a limit of 7 means one leg about 2.6 times the
            // other: 3 to 1 gives 9 and is flattened, 2 to 1 gives 4 and stays a curve.
            flatten(segment);
        } else {
            out.AppendSegment(segment);
        }
    }
}

// Replaces the geometry through the base class, so the colours and line style from SimplifyPaths
// stay on the path. It turns some curves into lines, so SimplifyPolylines belongs after it.
void FL_DrawingOptimizer::SimplifyCurves() {
    for (auto& [stroke, path] : m_strokeMap) {
        GR_BezierPath2d simplified;
        SimplifyQuadratic(path, simplified);
        static_cast<GR_BezierPath2d&>(path) = std::move(simplified);
    }
}

// Gathers neighbouring lines into a run of points, thins the run and writes it back; other
// segments pass unchanged. The tests use scaled points, while kept takes its points from run, so
// those that stay keep their exact coordinates.
void FL_DrawingOptimizer::MergeCollinear(const GR_BezierPath2d& path, GR_BezierPath2d& out) const {
    out.Clear();
    const double ux = m_outputWidth * m_tolerances[0];
    const double uy = m_outputHeight * m_tolerances[1];
    const auto scaled = [&](GR_Point2d p) { return GR_Point2d{p.x * ux, p.y * uy}; };
    std::vector<GR_Point2d> run;
    const auto flush = [&] {
        if (run.size() >= 3) {
            std::vector<GR_Point2d> kept{run[0]};
            GR_Point2d a = scaled(run[0]);
            GR_Point2d b = scaled(run[1]);
            GR_Point2d pending = run[1];
            for (std::size_t i = 2; i < run.size(); ++i) {
                const GR_Point2d p = scaled(run[i]);
                const GR_Point2d ab = b - a;
                const double length = ab.GetLengthSquared();
                const double t = length != 0.0 ? (p - a).DotProduct(ab) / length : 0.0;
                if (length != 0.0 && t >= kFlaAhead && FlaDistanceToSegment(p, a, b) < kFlaOnLine) {
                    pending = run[i];
                } else {
                    kept.push_back(pending);
                    a = scaled(pending);
                    b = p;
                    pending = run[i];
                }
            }
            // pending is the run's last point here, so both ends of a run survive the thinning and
            // the segments around it still join on.
            kept.push_back(pending);
            run = std::move(kept);
        }
        for (std::size_t i = 1; i < run.size(); ++i) out.AppendLine(run[i - 1], run[i]);
        run.clear();
    };
    GR_Bezier2d segment;
    for (int i = 0; i < path.GetSegmentCount(); ++i) {
        path.GetSegment(i, segment);
        if (segment.GetDegree() == 1) {
            if (run.empty()) run.push_back(segment.GetControlPoint(0));
            run.push_back(segment.GetControlPoint(1));
            continue;
        }
        flush();
        out.AppendSegment(segment);
    }
    flush();
}

void FL_DrawingOptimizer::SimplifyPolylines() {
    for (auto& [stroke, path] : m_strokeMap) {
        GR_BezierPath2d thinned;
        MergeCollinear(path, thinned);
        static_cast<GR_BezierPath2d&>(path) = std::move(thinned);
    }
}

// Estimates the bits needed to go on with candidate. With the same line style, a scale of 1 and a
// distance of (1, 0), x is 20 twips: floor(log2 20) is 4, so it costs 6 + 4 = 10, while y is 0 and
// costs 5. The dearer axis counts, so the result is 10. Equal start points cost the style change
// alone, and a clear side costs 0.
std::int32_t FL_DrawingOptimizer::MoveCost(const GR_StrokeSide& current, const GR_StrokeSide& candidate) const {
    if (current.IsClear() || candidate.IsClear()) return 0;
    const std::int32_t style =
        current.GetStroke()->GetLineStyle() == candidate.GetStroke()->GetLineStyle() ? 0 : m_lineIndexWidth;
    const GR_Point2d from = current.GetStartPoint();
    const GR_Point2d to = candidate.GetStartPoint();
    if (from == to) return style;
    const GR_Point2d d = from - to;
    const auto axis = [&](double v, double scale) {
        const double e = std::trunc(std::fabs(v * scale * kFlaTwipsPerUnit + 0.5));
        if (e == 0.0) return style + kFlaZeroMoveBits;
        return style + kFlaMoveBits + static_cast<std::int32_t>(std::floor(std::log2(e)));
    };
    return std::max(axis(d.x, m_outputWidth * m_tolerances[0]), axis(d.y, m_outputHeight * m_tolerances[1]));
}

// Looks first at the strokes GetNext leads through from current, and takes the cheapest free one
// there even if a cheaper one lies elsewhere. If that finds none, the free strokes of the whole
// layer compete with both their sides. The cost is measured on the side as found, while its
// reverse is returned.
GR_StrokeSide FL_DrawingOptimizer::NextStrokeSide(GR_Layer& layer, const GR_StrokeSide& current) {
    GR_StrokeSide best;
    std::int32_t bestCost = 0;
    if (!current.IsClear()) {
        for (GR_StrokeSide side = current.GetNext(); !side.IsClear() && side != current; side = side.GetNext()) {
            if (m_orderedStrokes.count(side.GetStroke()) != 0) continue;
            const std::int32_t cost = MoveCost(current, side);
            if (best.IsClear() || cost < bestCost) {
                best = side.Reversed();
                bestCost = cost;
                if (cost == 0) break;
            }
        }
        if (!best.IsClear()) return best;
    }
    GR_StrokeSide bestUnreversed;
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        GR_VectorStroke* stroke = layer.GetStroke(i);
        if (m_orderedStrokes.count(stroke) != 0) continue;
        for (const std::int32_t sideIndex : {1, 0}) {
            const GR_StrokeSide side(stroke, sideIndex);
            const std::int32_t cost = MoveCost(current, side);
            bool better = best.IsClear() || cost < bestCost;
            // Equal costs go to the lower start y, then the lower x, then the departure angle.
            // bestUnreversed is kept for this, since best already holds the reversed side and the
            // start points compared must be those the costs were measured from.
            if (!better && cost == bestCost) {
                const GR_Point2d p = side.GetStartPoint();
                const GR_Point2d q = bestUnreversed.GetStartPoint();
                if (p.y != q.y)
                    better = p.y < q.y;
                else if (p.x != q.x)
                    better = p.x < q.x;
                else
                    better = GR_CompareAngles(side.GetDeparture(), bestUnreversed.GetDeparture());
            }
            if (better) {
                best = side.Reversed();
                bestUnreversed = side;
                bestCost = cost;
            }
        }
    }
    // With no stroke free, current comes back; its stroke is already in m_orderedStrokes, so the
    // loop in OrderStrokes stops.
    return best.IsClear() ? current : best;
}
