#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class AS_CompositionOrder;

// Where a dragged element lands when the element list or the grid's column header moves it:
// view lists composition indexes in the order the user sees them; from is the position of the
// dragged element in that list, to the position it is dropped before (the list's size drops
// it after the last one). The answer is (composition index moved, composition index it goes
// to), the second -1 when the move is refused. An element only ever moves among the children
// of its own parent; a move to the top goes before the first listed element when that one is
// a sibling.
[[nodiscard]] std::pair<std::int32_t, std::int32_t> DS_MapElementMove(const AS_CompositionOrder& order,
                                                                      const std::vector<std::int32_t>& view,
                                                                      std::int32_t from, std::int32_t to);
