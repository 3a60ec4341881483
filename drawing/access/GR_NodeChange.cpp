/*
 * Shifts child indexes in layer tree paths so that a path stored on one side of a structural step
 * finds the same node on the other side. Small helpers do the arithmetic for an insertion, a
 * removal and an undone removal, and the mapping functions pick among them by the kind of change.
 * A move is a removal followed by an insertion, undone in the reverse order. A path emptied by a
 * removal stays empty through later steps.
 */
#include "drawing/access/GR_NodeChange.h"

#include <vector>

namespace {

using Indexes = std::vector<std::uint32_t>;

UT_NodePath makePath(const Indexes& indexes) {
    UT_NodePath path;
    path.Append(std::span<const std::uint32_t>(indexes));
    return path;
}

// A node inserted at `at`: later siblings and everything below them move one place on.
Indexes afterInsertion(Indexes path, const Indexes& at) {
    const std::size_t n = at.size();
    if (n == 0 || path.size() < n) return path;
    const std::size_t c = makePath(path).GetCommonPrefixLength(makePath(at));
    const std::size_t i = n - 1;
    // Only children of the parent of `at`, and nodes below them, can shift. With at {0, 1}, the
    // path {0, 2, 5} has c = 1 and becomes {0, 3, 5}, while {1, 2} has c = 0 and stays.
    if (c != n - 1 && c != n) return path;
    if (path[i] >= at[i]) ++path[i];
    return path;
}

// The node at `at` removed: its subtree is gone, later siblings move one place back.
Indexes afterRemoval(Indexes path, const Indexes& at) {
    const std::size_t n = at.size();
    if (n == 0) return path;
    const std::size_t c = makePath(path).GetCommonPrefixLength(makePath(at));
    if (c == n) return {};
    const std::size_t i = n - 1;
    // The size test guards path[i]: the parent {0} of at {0, 1} also gives c = n - 1, but has no
    // index 1.
    if (c == n - 1 && path.size() >= n && path[i] > at[i]) --path[i];
    return path;
}

// Undoes afterRemoval for a node the removal kept.
Indexes beforeRemoval(Indexes path, const Indexes& at) {
    const std::size_t n = at.size();
    if (n == 0 || path.size() < n) return path;
    const std::size_t c = makePath(path).GetCommonPrefixLength(makePath(at));
    const std::size_t i = n - 1;
    // Equality counts, because the sibling that closed the gap now has the removed node's path:
    // with at {0, 1}, {0, 1} goes back to {0, 2}.
    if ((c == n - 1 || c == n) && path[i] >= at[i]) ++path[i];
    return path;
}

}  // namespace

UT_NodePath GR_NodeChange::MapPathAfter(const UT_NodePath& path, const GR_NodeChange& change) {
    const Indexes& first = change.firstPath.GetIndexes();
    switch (change.kind) {
    case kInserted:
        return makePath(afterInsertion(path.GetIndexes(), first));
    case kRemoved:
        return makePath(afterRemoval(path.GetIndexes(), first));
    case kMoved: {
        const std::size_t n = first.size();
        if (n != 0 && path.GetCommonPrefixLength(change.firstPath) == n) {
            Indexes moved = change.secondPath.GetIndexes();
            moved.insert(moved.end(), path.GetIndexes().begin() + static_cast<std::ptrdiff_t>(n), path.GetIndexes().end());
            return makePath(moved);
        }
        // The new place is counted with the node already taken out, so the removal must come
        // first. For a move from {0, 1} to {0, 3}, {0, 2} ends at {0, 1}, and {0, 4} passes
        // through {0, 3} back to {0, 4}.
        return makePath(afterInsertion(afterRemoval(path.GetIndexes(), first), change.secondPath.GetIndexes()));
    }
    default:
        return path;
    }
}

UT_NodePath GR_NodeChange::MapPathBefore(const UT_NodePath& path, const GR_NodeChange& change) {
    const Indexes& first = change.firstPath.GetIndexes();
    const std::size_t n = first.size();
    switch (change.kind) {
    case kInserted: {
        if (n == 0) return path;
        const std::size_t c = path.GetCommonPrefixLength(change.firstPath);
        if (c == n && path.GetLength() > n) return {};
        if (c == n) return path;
        Indexes result = path.GetIndexes();
        const std::size_t i = n - 1;
        if (c == n - 1 && result.size() >= n && result[i] > first[i]) --result[i];
        return makePath(result);
    }
    case kRemoved:
        return makePath(beforeRemoval(path.GetIndexes(), first));
    case kMoved: {
        const Indexes& second = change.secondPath.GetIndexes();
        const std::size_t m = second.size();
        if (m == 0) return path;
        Indexes result = path.GetIndexes();
        if (path.GetCommonPrefixLength(change.secondPath) == m) {
            Indexes moved = first;
            moved.insert(moved.end(), result.begin() + static_cast<std::ptrdiff_t>(m), result.end());
            return makePath(moved);
        }
        if (path.GetCommonPrefixLength(change.secondPath) == m - 1 && result.size() >= m && result[m - 1] > second[m - 1])
            --result[m - 1];
        return makePath(beforeRemoval(std::move(result), first));
    }
    default:
        return path;
    }
}

UT_NodePath GR_NodeChange::MapPathThrough(const UT_NodePath& path, std::span<const GR_NodeChange> changes) {
    bool removed = false;
    return MapPathThrough(path, changes, removed);
}

UT_NodePath GR_NodeChange::MapPathThrough(const UT_NodePath& path, std::span<const GR_NodeChange> changes,
                                          bool& removed) {
    UT_NodePath result = path;
    for (const GR_NodeChange& change : changes) {
        if (result.IsEmpty()) break;
        result = MapPathAfter(result, change);
    }
    // Also true when the path given was empty, even with no changes to apply.
    removed = result.IsEmpty();
    return result;
}
