/*
 * Translates a drop position in the visible list into a composition index, refusing moves that
 * would leave the element's parent. The entry point picks one of three cases (top, end, or between
 * two entries), and the helpers answer with an insertion index or -1. The indexes all refer to the
 * order before the move.
 */
#include "dopesheet/DS_ElementMoveRule.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetLevelObj.h"

namespace element_move_rule {

bool IsPegEntry(const AS_CompositionOrder& order, std::int32_t index) {
    const AS_DopeSheetLevelObj* level = order.GetLevelAt(index);
    return level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg;
}

// Between two listed entries: just after the upper one when a sibling peg group starts
// there, else before the lower one when that keeps the element among its siblings.
std::int32_t TargetBetween(const AS_CompositionOrder& order, std::int32_t parent, std::int32_t above,
                           std::int32_t below) {
    // The composition entry after the upper one need not be the lower listed one, as the view may
    // omit entries.
    const std::int32_t after = above + 1;
    const bool takesAfter = IsPegEntry(order, after) &&
                            (parent == order.GetParentIndex(after) || parent == order.GetParentIndex(above));
    if (takesAfter) return after;
    if (parent == order.GetParentIndex(below) || parent == order.GetParentIndex(below - 1)) return below;
    return -1;
}

// After the last listed entry: allowed when that entry lies inside the element's parent.
std::int32_t TargetAtEnd(const AS_CompositionOrder& order, std::int32_t parent, std::int32_t last) {
    // Climbs from the last entry through its ancestors: if it sits in group G and G is a child of
    // the parent, the second step matches.
    for (std::int32_t walk = last; walk != -1; walk = order.GetParentIndex(walk)) {
        if (order.GetParentIndex(walk) == parent) return last;
    }
    return -1;
}

}  // namespace element_move_rule

std::pair<std::int32_t, std::int32_t> DS_MapElementMove(const AS_CompositionOrder& order,
                                                        const std::vector<std::int32_t>& view, std::int32_t from,
                                                        std::int32_t to) {
    using namespace element_move_rule;
    const auto count = static_cast<std::int32_t>(view.size());
    if (from < 0 || from >= count || to < 0) return {-1, -1};
    const std::int32_t moved = view[static_cast<std::size_t>(from)];
    if (moved < 0) return {moved, -1};
    const std::int32_t parent = order.GetParentIndex(moved);
    std::int32_t target = -1;
    if (to >= count) return {moved, TargetAtEnd(order, parent, view.back())};
    if (to == 0) {
        const std::int32_t first = view.front();
        target = order.GetParentIndex(first) == parent ? first : -1;
    } else {
        target = TargetBetween(order, parent, view[static_cast<std::size_t>(to - 1)],
                               view[static_cast<std::size_t>(to)]);
    }
    if (target < 0) return {moved, -1};
    // Taking the element out shifts later entries down by one: moving 2 before 5 gives 4, while
    // moving 5 before 2 stays 2.
    if (moved < target) --target;
    return {moved, target};
}
