#pragma once
#include <cstdint>

// A place in one view of a composition order: the view kind (0 and 1 every entry, 2 the
// timeline's drawing view, 3 the exposure-sheet columns) and an index in that view; index -1
// is the root or "not in the view".
struct AS_ViewPosition {
    std::int32_t kind = 1;
    std::int32_t index = -1;

    bool operator==(const AS_ViewPosition&) const = default;
};
