#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/access/GR_SameStyleWalk.h"

#include <vector>

void GR_DrawingAccess::CollectSameStyleStrokes(GR_VectorStroke* stroke, std::set<GR_VectorStroke*>& strokes) {
    std::vector<GR_VectorStroke*> pending;
    GR_WalkSameStyleStrokes(
        stroke,
        [&strokes](GR_StrokeSide met, const GR_LineStyle* style) {
            GR_VectorStroke* other = met.GetStroke();
            return (style == nullptr || other->GetLineStyle() == *style) && strokes.insert(other).second;
        },
        [](GR_StrokeSide) { return true; },
        pending);
}
