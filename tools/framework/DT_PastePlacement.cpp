/*
 * Works out how far a paste is displaced from the place of its copy.
 * DT_ComputePasteOffsetInViewport turns the viewport into an ordered rectangle, and
 * DT_ComputePasteOffset looks up the drawing's record in the tool context and hands a local copy
 * to DT_PastePlacement, which tries up to three positions. Only a position that keeps the
 * content's centre in view is written back to the context, so the context's records carry the
 * state from one paste to the next.
 */
#include "tools/framework/DT_PastePlacement.h"

#include "tools/framework/DT_ToolContext.h"

#include "drawing/render/GR_GraphicOps.h"

#include "geometry/GR_BoundingBox.h"

#include <algorithm>
#include <cmath>

namespace paste_placement {

// One paste step, in pixels along x and y (right and down on screen).
constexpr double kStepPixels = 5.0;
// How far the base moves right when the next step would leave the view, in pixels.
constexpr double kBaseShiftPixels = 15.0;

// Rounds down to whole pixels first, so a point at 100.7 still counts as inside a view whose right
// bound is 100.
bool isInView(const GR_GraphicOps& ops, GR_Point2d point, const UT_IntRect& view) {
    const GR_Point2d screen = ops.ModelToScreen(point);
    const double x = std::floor(screen.x);
    const double y = std::floor(screen.y);
    return view.first.x <= x && x <= view.second.x && view.first.y <= y && y <= view.second.y;
}

GR_Point2d displacementOf(const DT_PasteOffset& offset) {
    return {offset.offsetX + offset.stepX, offset.offsetY + offset.stepY};
}

}  // namespace paste_placement

GR_Point2d DT_AdvancePasteOffset(const GR_GraphicOps& ops, DT_PasteOffset& offset) {
    using paste_placement::kStepPixels;
    const GR_Point2d step = ops.ScreenVectorToModel({kStepPixels, kStepPixels});
    offset.stepX += step.x;
    offset.stepY += step.y;
    return paste_placement::displacementOf(offset);
}

bool DT_PastePlacement(const GR_GraphicOps& ops, GR_Point2d anchor, const UT_IntRect& view, DT_PasteOffset& offset,
                       GR_Point2d& displacement) {
    using namespace paste_placement;
    // Each try changes the record in place, so this copy is what restores it when all three fail.
    const DT_PasteOffset kept = offset;
    const auto tryAdvanced = [&] {
        const GR_Point2d moved = DT_AdvancePasteOffset(ops, offset);
        displacement = moved;
        return isInView(ops, anchor + moved, view);
    };
    if (tryAdvanced()) return false;
    // From a zero record the tries lie, in pixels, at (5, 5), then (20, 5), then (10, 10): the
    // last keeps the step of the second try and adds another.
    const GR_Point2d shift = ops.ScreenVectorToModel({kBaseShiftPixels, 0.0});
    offset.offsetX += shift.x;
    offset.offsetY += shift.y;
    offset.stepX = 0.0;
    offset.stepY = 0.0;
    if (tryAdvanced()) return false;
    offset.offsetX = 0.0;
    offset.offsetY = 0.0;
    if (tryAdvanced()) return false;
    const GR_Point2d centre = ops.ScreenToModel(
        GR_Point2d((view.first.x + view.second.x) / 2, (view.first.y + view.second.y) / 2));
    offset = kept;
    displacement = centre - anchor;
    return true;
}

GR_Point2d DT_ComputePasteOffset(DT_VectorToolContext& context, const GR_GraphicOps& ops, const UT_IntRect& view,
                                 const DT_LayerCopyMap& content, const UT_UniqueId& source) {
    const DT_DrawingKey key = context.GetCurrentCellKey();
    // A zero record is stored although nothing moves, because its presence makes the next paste
    // into this drawing take a step.
    if (!context.HasCopySource() || context.GetCopySource() != source) {
        context.ClearPasteOffsets();
        context.SetCopySource(source);
        context.SetPasteOffset(key, DT_PasteOffset{});
        return {0.0, 0.0};
    }
    DT_PasteOffset offset;
    if (!context.FindPasteOffset(key, offset)) {
        context.SetPasteOffset(key, DT_PasteOffset{});
        return {0.0, 0.0};
    }
    GR_BoundingBox bounds;
    for (const auto& [path, copy] : content)
        for (const auto& colored : copy.paths) bounds.Unite(colored->GetBoundingBox());
    GR_Point2d displacement;
    // After centring nothing is stored, so the next paste starts from the same record.
    if (!DT_PastePlacement(ops, bounds.GetCenter(), view, offset, displacement)) context.SetPasteOffset(key, offset);
    return displacement;
}

GR_Point2d DT_ComputePasteOffsetInViewport(DT_VectorToolContext& context, const GR_GraphicOps& ops,
                                           const DT_LayerCopyMap& content, const UT_UniqueId& source) {
    const auto viewport = ops.GetViewport();
    const UT_IntRect view{{std::min(viewport[0], viewport[2]), std::min(viewport[1], viewport[3])},
                          {std::max(viewport[0], viewport[2]), std::max(viewport[1], viewport[3])}};
    // A viewport without width or height also returns before the copy source is touched.
    if (view.second.x <= view.first.x || view.second.y <= view.first.y) return {0.0, 0.0};
    return DT_ComputePasteOffset(context, ops, view, content, source);
}
