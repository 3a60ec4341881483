// The passes that make a drawing ready for an SWF shape.
#include "swf/FL_DrawingOptimizer.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/edit/GR_Merge.h"
#include "geometry/GR_DegreeReducer.h"
#include "platform/UT_NodePath.h"

#include <bit>
#include <cmath>

namespace {
constexpr double kFlaQuadraticTolerance = 100.0;
constexpr double kFlaLogScaleAbove = 10.0;
constexpr std::uint32_t kFlaApplyChangeKind = 1;

// The returned list is a snapshot: a caller can insert or empty layers of the drawing while going
// through it. Null layers are dropped, so callers use the pointers unchecked.
std::vector<GR_Layer*> FlaOptimizerLayers(const GR_VectorDrawingObj& drawing) {
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < drawing.GetLayerCount(); ++i)
        if (GR_Layer* layer = drawing.GetLayerAt(i)) layers.push_back(layer);
    return layers;
}

// Swaps sides 0 and 1 of the same stroke; the side must not be clear, since 1 - side only makes
// sense for those two values.
GR_StrokeSide FlaReversedSide(const GR_StrokeSide& side) { return GR_StrokeSide(side.GetStroke(), 1 - side.GetSide()); }
}  // namespace

// The scan starts from stroke 0 on each call and does not look at the current side. Progress rests
// on the caller, which has to put the returned stroke into the ordered set before it asks again,
// or the same stroke comes back.
GR_StrokeSide FL_NextStrokePosition(GR_Layer& layer, const std::set<GR_VectorStroke*>& ordered, const GR_StrokeSide&) {
    for (int i = 0; i < layer.GetStrokeCount(); ++i)
        if (!ordered.count(layer.GetStroke(i))) return GR_StrokeSide(layer.GetStroke(i), 0);
    return GR_StrokeSide();
}

// Answers the merge with the replacement path of each stroke.
class FL_DrawingOptimizer::StrokeMap : public GR_Merge::StrokeMap {
public:
    explicit StrokeMap(FL_DrawingOptimizer& optimizer) : m_optimizer(optimizer) {}
    // The replacement is copied into the merge's own path, so the entry in the optimizer's map
    // keeps its content whatever the merge does to the copy. A stroke that SimplifyPaths has not
    // seen gets an empty path.
    GR_ColoredBezierPath2d* Map(GR_ColoredBezierPath2d& path, GR_VectorStroke* stroke) override {
        path = m_optimizer.GetMappedPath(stroke);
        return &path;
    }

private:
    FL_DrawingOptimizer& m_optimizer;
};

FL_DrawingOptimizer::FL_DrawingOptimizer() : m_access(std::make_unique<GR_DrawingAccess>(nullptr)) {}

FL_DrawingOptimizer::~FL_DrawingOptimizer() = default;

void FL_DrawingOptimizer::SetDrawing(GR_VectorDrawingObj* drawing, double scale) {
    m_access->SetDrawing(drawing);
    // The keys are stroke pointers of the drawing bound before, so they mean nothing for the new
    // one.
    m_strokeMap.clear();
    m_scale = scale;
}

double FL_DrawingOptimizer::QuadraticTolerance(double scale) {
    // The logarithm is natural: a scale of 10 still gives 100, a scale of 100 gives 100 / 4.605,
    // about 21.7. The threshold also keeps scales of 1 and below, whose logarithm is zero or
    // negative, away from the division.
    return scale > kFlaLogScaleAbove ? kFlaQuadraticTolerance / std::log(scale) : kFlaQuadraticTolerance;
}

std::int32_t FL_DrawingOptimizer::IndexBits(std::size_t count) {
    // With count styles the indices 0 to count must fit, 0 being "no style" in shape records. So 3
    // styles need 2 bits (0 to 3), while 4 already need 3.
    return count <= 1 ? 1 : static_cast<std::int32_t>(std::bit_width(count));
}

void FL_DrawingOptimizer::SimplifyPaths() {
    m_strokeMap.clear();
    const GR_VectorDrawingObj* drawing = m_access->GetDrawing();
    if (!drawing) return;
    const GR_DegreeReducer reducer(2, QuadraticTolerance(m_scale));
    for (GR_Layer* layer : FlaOptimizerLayers(*drawing)) {
        for (int i = 0; i < layer->GetStrokeCount(); ++i) {
            GR_VectorStroke* stroke = layer->GetStroke(i);
            // Map entries stay where they are when others are added, so the reference holds while
            // the path is filled. The colours and line style are set after the reduction and
            // therefore stand whatever it leaves in the path.
            GR_ColoredBezierPath2d& path = m_strokeMap[stroke];
            reducer.ReducePath(stroke->GetPath(), path);
            path.SetSideColor(0, stroke->GetSideColor(0));
            path.SetSideColor(1, stroke->GetSideColor(1));
            path.SetLineStyle(stroke->GetLineStyle());
        }
    }
}

// SimplifyPaths must have run for the drawing as it is now: both branches look the strokes up by
// pointer, and one without an entry would be replaced by an empty path.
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
    // Listed before the new layer is inserted, so the target is not among the layers that are
    // emptied into it.
    const std::vector<GR_Layer*> layers = FlaOptimizerLayers(*drawing);
    m_access->BeginChange(kFlaApplyChangeKind);
    const std::int16_t kind = layers.empty() ? std::int16_t{0} : layers.front()->GetAttribute();
    GR_LayerNode* node = m_access->InsertLayer(kind, UT_NodePath{0, static_cast<std::uint32_t>(drawing->GetLayerCount())});
    GR_Layer* target = node ? node->GetLayer() : nullptr;
    if (target) {
        for (GR_Layer* layer : layers) {
            std::vector<GR_VectorStroke*> strokes;
            // Creating and removing strokes changes the layer's own list, so its strokes are
            // copied out before the first one is replaced.
            for (int i = 0; i < layer->GetStrokeCount(); ++i) strokes.push_back(layer->GetStroke(i));
            for (GR_VectorStroke* stroke : strokes) {
                // The replacement is made in the layer of its original and only then moved to the
                // target; the original goes last.
                if (GR_VectorStroke* made = m_access->CreateStroke(&m_strokeMap[stroke], layer))
                    m_access->MoveStrokeToLayer(made, target);
                m_access->RemoveStroke(stroke);
            }
        }
    }
    m_access->EndChange();
}

GR_StrokeSide FL_DrawingOptimizer::NextStrokePosition(GR_Layer& layer, const GR_StrokeSide& current) {
    return FL_NextStrokePosition(layer, m_orderedStrokes, current);
}

void FL_DrawingOptimizer::OrderStrokes(GR_Layer& layer, std::vector<GR_StrokeSide>& order) {
    m_orderedStrokes.clear();
    order.clear();
    if (layer.GetStrokeCount() == 0) return;
    std::set<GR_LineStyle> lineStyles;
    std::set<UT_UniqueId> colors;
    // Colours are counted once per id and line styles once per value, over both sides of the
    // strokes. A side without a colour adds nothing.
    for (int i = 0; i < layer.GetStrokeCount(); ++i) {
        const GR_VectorStroke* stroke = layer.GetStroke(i);
        lineStyles.insert(stroke->GetLineStyle());
        for (int side = 0; side < 2; ++side)
            if (const GR_Color* color = stroke->GetSideColor(side)) colors.insert(color->GetColorId());
    }
    m_fillIndexWidth = IndexBits(colors.size());
    m_lineIndexWidth = IndexBits(lineStyles.size());

    GR_StrokeSide position(layer.GetStroke(0), 0);
    const std::vector<GR_Contour*>& contours = layer.GetContours();
    if (!contours.empty() && !contours.front()->GetFirstSide().IsClear()) position = contours.front()->GetFirstSide();
    // Picks the starting side. A contour of a single side wins at once; otherwise the last one
    // with an odd number of sides does, each time with its first side reversed. Contours of 4, 3
    // and 5 sides start at the one with 5; 4, 3, 1 and 5 at the one with 1. With even counts only,
    // the start chosen above stays.
    for (const GR_Contour* contour : contours) {
        const std::size_t sides = contour->GetSides().size();
        if (contour->GetFirstSide().IsClear()) continue;
        if (sides == 1) {
            position = FlaReversedSide(contour->GetFirstSide());
            break;
        }
        if (sides % 2 == 1) position = FlaReversedSide(contour->GetFirstSide());
    }
    // The start counts as ordered before the loop, so the continuation rule cannot return it as
    // new.
    m_orderedStrokes.insert(position.GetStroke());
    order.push_back(position);
    const auto strokeCount = static_cast<std::size_t>(layer.GetStrokeCount());
    while (m_orderedStrokes.size() < strokeCount) {
        position = NextStrokePosition(layer, position);
        // A rule that gives nothing new would never end the order: the rest follow as they lie.
        if (position.IsClear() || !m_orderedStrokes.insert(position.GetStroke()).second) break;
        order.push_back(position);
    }
    // The insert succeeds only for strokes not yet ordered, so the order ends up with every stroke
    // of the layer exactly once.
    for (int i = 0; i < layer.GetStrokeCount(); ++i)
        if (m_orderedStrokes.insert(layer.GetStroke(i)).second) order.emplace_back(layer.GetStroke(i), 0);
}
