#pragma once
#include <mutex>

// The one lock of the memory budget, the disk cache and the holders of cacheable objects:
// their tables, the pins the budget keeps, and the stores and reloads that pins coming and
// going start, so that render threads may pin the same object beside the GUI thread.
// Recursive, since a store or a reload runs inside an insert or a release that holds it.
[[nodiscard]] std::recursive_mutex& UT_GetCacheLock();
