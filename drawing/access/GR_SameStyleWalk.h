#pragma once
#include "drawing/GR_LineStyle.h"
#include "drawing/GR_StrokeSide.h"
#include "drawing/GR_VectorStroke.h"

#include <cstdint>
#include <vector>

// The walk behind GR_DrawingAccess::CollectSameStyleStrokes, over any set of strokes: from
// the stroke, through each end whose end flag is clear, to every stroke meeting it there, and
// on from those. `visit(met, style)` is offered each stroke met, as the side by which it meets
// the ring, with the line style of the stroke it was met from (the first stroke with none: it
// needs no equal style); it adds the stroke when the styles are equal and the stroke is not in
// the set yet, and says whether it did: only a stroke added is walked from. `walks(end)` tells
// whether the ring at an end of a stroke added still needs walking (a set that remembers which
// rings it has met can spare walking one ring again from each of its members).
// `pending` is work space.
template <class Visit, class Walks>
void GR_WalkSameStyleStrokes(GR_VectorStroke* stroke, Visit&& visit, Walks&& walks,
                             std::vector<GR_VectorStroke*>& pending) {
    pending.clear();
    if (stroke == nullptr || !visit(GR_StrokeSide(stroke, 0), static_cast<const GR_LineStyle*>(nullptr))) return;
    // Depth first through an explicit stack: a long line cut into many pieces must not
    // exhaust the call stack.
    pending.push_back(stroke);
    while (!pending.empty()) {
        GR_VectorStroke* current = pending.back();
        pending.pop_back();
        const GR_LineStyle& style = current->GetLineStyle();
        for (std::int32_t end = 0; end < 2; ++end) {
            const std::uint8_t endFlag = end == 0 ? current->GetFlagByte1() : current->GetFlagByte2();
            if (endFlag != 0) continue;
            const GR_StrokeSide start(current, end);
            if (!walks(start)) continue;
            // The ring at a vertex is short; the bound only guards a damaged ring.
            GR_StrokeSide side = start.GetNext();
            for (int guard = 0; !side.IsClear() && side != start && guard < 1 << 20; ++guard) {
                // The next side is read before the visit, and the style it compares asked for:
                // on a large layer each is a trip to memory, and so they overlap.
                __builtin_prefetch(&side.GetStroke()->GetLineStyle());
                const GR_StrokeSide next = side.GetNext();
                if (visit(side, &style)) pending.push_back(side.GetStroke());
                side = next;
            }
        }
    }
}
