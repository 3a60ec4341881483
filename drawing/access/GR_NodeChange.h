#pragma once
#include "platform/UT_NodePath.h"

#include <cstdint>
#include <span>

// One structural step of a drawing's layer tree as the drawing access reports it to its
// listeners and the vector drawing edit command stores it: a node inserted, removed, a layer's
// content about to change, or a node moved. A plain value. The path arithmetic maps a path
// stored before (or after) the step to where the same node is after (or was before) it.
struct GR_NodeChange {
    // Report kinds; the numbers are stored by the edit commands.
    static constexpr std::int32_t kInserted = 0;
    static constexpr std::int32_t kRemoved = 1;
    static constexpr std::int32_t kContentChanged = 2;
    static constexpr std::int32_t kMoved = 3;

    std::int32_t kind = kInserted;
    UT_NodePath firstPath;   // the node's path; for a move, where it was
    UT_NodePath secondPath;  // for a move, where it is now; empty otherwise

    // Where the node at `path` is after the change; empty when the change removed it.
    [[nodiscard]] static UT_NodePath MapPathAfter(const UT_NodePath& path, const GR_NodeChange& change);
    // Where the node at `path` was before the change. A path below an inserted node gives an
    // empty path; the inserted node's own path comes back unchanged (callers test it first).
    [[nodiscard]] static UT_NodePath MapPathBefore(const UT_NodePath& path, const GR_NodeChange& change);
    // MapPathAfter through each change in order, stopping once the path is empty.
    [[nodiscard]] static UT_NodePath MapPathThrough(const UT_NodePath& path, std::span<const GR_NodeChange> changes);
    // The same; `removed` tells whether the result is empty.
    [[nodiscard]] static UT_NodePath MapPathThrough(const UT_NodePath& path, std::span<const GR_NodeChange> changes,
                                                    bool& removed);

    bool operator==(const GR_NodeChange&) const = default;
};
