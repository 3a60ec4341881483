#include "drawing/access/GR_DrawingAccess.h"

#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorStroke.h"

#include <vector>

void GR_DrawingAccess::CollectSameStyleStrokes(GR_VectorStroke* stroke, std::set<GR_VectorStroke*>& strokes) {
    std::vector<GR_VectorStroke*> pending;
    CollectSameStyleStrokes(
        stroke, [&strokes](GR_VectorStroke* other) { return strokes.insert(other).second; }, pending);
}

void GR_DrawingAccess::CollectSameStyleStrokes(GR_VectorStroke* stroke,
                                               const std::function<bool(GR_VectorStroke*)>& insert,
                                               std::vector<GR_VectorStroke*>& pending) {
    pending.clear();
    if (stroke == nullptr) return;
    // Depth first through an explicit stack: a long line cut into many pieces must not
    // exhaust the call stack.
    if (!insert(stroke)) return;
    pending.push_back(stroke);
    while (!pending.empty()) {
        GR_VectorStroke* current = pending.back();
        pending.pop_back();
        for (std::int32_t end = 0; end < 2; ++end) {
            const std::uint8_t endFlag = end == 0 ? current->GetFlagByte1() : current->GetFlagByte2();
            if (endFlag != 0) continue;
            const GR_StrokeSide start(current, end);
            // The ring at a vertex is short; the bound only guards a damaged ring.
            GR_StrokeSide side = start.GetNext();
            for (int guard = 0; !side.IsClear() && side != start && guard < 1 << 20; ++guard) {
                GR_VectorStroke* other = side.GetStroke();
                if (other->GetLineStyle() == current->GetLineStyle() && insert(other)) pending.push_back(other);
                side = side.GetNext();
            }
        }
    }
}
