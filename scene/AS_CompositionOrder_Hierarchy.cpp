#include "scene/AS_CompositionOrder.h"

#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/ChildScannerBase.h"

#include <algorithm>
#include <iterator>

// The hierarchy of the order: queries, the one move algorithm and subtree scanning.
//
// Every structural change is one move: the subtree of entry a (a and the run of following
// entries deeper than it) is taken out into a list T of k entries; a functor tells where it
// goes for the target b (the position p that b has once T is out) and adjusts T (depths, or
// dropping entries); then p is adjusted (behind b's subtree for an "after subtree" move, or
// behind b itself unless the move asks for no shift) and T is inserted at p. The order stays
// in pre-order as long as the target is not inside the moved subtree, which the public
// operations refuse.

namespace {

constexpr std::int32_t kNotFound = -2;  // GetChildIndex: the subtree ended first

}  // namespace

// Moves keeping depths: p is where the target stands once the subtree is out.
class AS_CompositionOrder::BaseModifChilds {
public:
    BaseModifChilds() = default;
    BaseModifChilds(const BaseModifChilds&) = delete;
    BaseModifChilds& operator=(const BaseModifChilds&) = delete;
    virtual ~BaseModifChilds() = default;

    virtual std::int32_t InsertionPosition(const std::vector<AS_CompositionEntry>&, std::int32_t a, std::int32_t b,
                                           std::int32_t k) {
        if (b == -1) return 0;
        return a < b ? b - k : b;
    }
    virtual void Adjust(std::vector<AS_CompositionEntry>&) {}
};

// Reparenting: the subtree keeps its shape, its top entry one level below the target.
class AS_CompositionOrder::ReparentFunc : public BaseModifChilds {
public:
    std::int32_t InsertionPosition(const std::vector<AS_CompositionEntry>& entries, std::int32_t a, std::int32_t b,
                                   std::int32_t k) override {
        const std::int32_t p = BaseModifChilds::InsertionPosition(entries, a, b, k);
        m_targetDepth = b == -1 ? 0 : entries[static_cast<std::size_t>(p)].depth;
        return p;
    }
    void Adjust(std::vector<AS_CompositionEntry>& moved) override {
        const std::int32_t shift = m_targetDepth + 1 - moved.front().depth;
        for (AS_CompositionEntry& entry : moved) entry.depth += shift;
    }

private:
    std::int32_t m_targetDepth = 0;
};

// Deleting: nothing goes back, or the children lifted by one level in place of the entry.
class AS_CompositionOrder::DeleteFunc : public BaseModifChilds {
public:
    explicit DeleteFunc(bool withSubtree) : m_withSubtree(withSubtree) {}

    std::int32_t InsertionPosition(const std::vector<AS_CompositionEntry>&, std::int32_t a, std::int32_t,
                                   std::int32_t) override {
        return a;
    }
    void Adjust(std::vector<AS_CompositionEntry>& moved) override {
        if (m_withSubtree) {
            moved.clear();
            return;
        }
        moved.erase(moved.begin());
        for (AS_CompositionEntry& entry : moved) --entry.depth;
    }

private:
    bool m_withSubtree;
};

std::int32_t AS_CompositionOrder::SubtreeEnd(std::int32_t index) const {
    const std::int32_t depth = GetDepth(index);
    std::int32_t end = index + 1;
    while (end < GetCount() && m_entries[static_cast<std::size_t>(end)].depth > depth) ++end;
    return end;
}

void AS_CompositionOrder::MoveSubtree(std::int32_t a, std::int32_t b, bool noShift, BaseModifChilds& functor,
                                      bool afterSubtree) {
    const auto first = m_entries.begin() + a;
    const auto last = m_entries.begin() + SubtreeEnd(a);
    std::vector<AS_CompositionEntry> moved(first, last);
    const auto k = static_cast<std::int32_t>(moved.size());
    m_entries.erase(first, last);

    std::int32_t p = functor.InsertionPosition(m_entries, a, b, k);
    functor.Adjust(moved);
    const std::int32_t end = GetCount();
    if (afterSubtree && p != end) {
        p = b == -1 ? end : SubtreeEnd(p);
    } else if (!noShift && b != -1) {
        ++p;
    }
    p = std::clamp(p, 0, end);
    m_entries.insert(m_entries.begin() + p, moved.begin(), moved.end());
    EntriesChanged();
}

// ---- Queries

std::int32_t AS_CompositionOrder::FindLevelIndex(std::int32_t levelId) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [levelId](const AS_CompositionEntry& entry) { return entry.levelId == levelId; });
    return it == m_entries.end() ? -1 : static_cast<std::int32_t>(it - m_entries.begin());
}

std::int32_t AS_CompositionOrder::GetParentIndex(std::int32_t index) const {
    if (index <= 0 || index >= GetCount()) return -1;
    const std::int32_t depth = GetDepth(index);
    for (std::int32_t i = index - 1; i >= 0; --i)
        if (m_entries[static_cast<std::size_t>(i)].depth < depth) return i;
    return -1;
}

std::int32_t AS_CompositionOrder::GetParentIndexOfLevel(std::int32_t levelId) const {
    return GetParentIndex(FindLevelIndex(levelId));
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetParentLevel(const AS_DopeSheetLevelObj& level) const {
    return GetLevelAt(GetParentIndexOfLevel(level.GetId()));
}

AS_ViewPosition AS_CompositionOrder::GetParentViewPosition(std::int32_t kind, std::int32_t levelId) const {
    return ToViewPosition(kind, GetParentIndexOfLevel(levelId));
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetParentPeg(std::int32_t levelId) const {
    for (std::int32_t i = GetParentIndexOfLevel(levelId); i != -1; i = GetParentIndex(i)) {
        AS_DopeSheetLevelObj* level = GetLevelAt(i);
        if (level != nullptr && level->GetKind() == AS_DopeSheetLevelObj::kPeg) return level;
    }
    return nullptr;
}

bool AS_CompositionOrder::IsAncestor(std::int32_t a, std::int32_t b) const {
    if (a == -1 || a == b) return true;
    if (!IsValidIndex(a) || !IsValidIndex(b)) return false;
    return a < b && b < SubtreeEnd(a);
}

bool AS_CompositionOrder::IsViewAncestor(AS_ViewPosition a, AS_ViewPosition b) const {
    return IsAncestor(ToOrderIndex(a), ToOrderIndex(b));
}

bool AS_CompositionOrder::IsViewParent(AS_ViewPosition a, AS_ViewPosition b) const {
    return IsParent(ToOrderIndex(a), ToOrderIndex(b));
}

std::int32_t AS_CompositionOrder::GetChildIndex(std::int32_t parent, std::int32_t n, bool immediateOnly) const {
    if (parent != -1 && !IsValidIndex(parent)) return kNotFound;
    const std::int32_t depth = GetDepth(parent);
    std::int32_t counted = 0;
    for (std::int32_t i = parent + 1; i < GetCount() && m_entries[static_cast<std::size_t>(i)].depth > depth; ++i) {
        if (immediateOnly && m_entries[static_cast<std::size_t>(i)].depth != depth + 1) continue;
        if (counted++ == n) return i;
    }
    return kNotFound;
}

std::int32_t AS_CompositionOrder::GetChildIndexOfLevel(std::int32_t levelId, std::int32_t n, bool immediateOnly) const {
    const std::int32_t parent = FindLevelIndex(levelId);
    return parent == -1 ? kNotFound : GetChildIndex(parent, n, immediateOnly);
}

// ---- Changes

void AS_CompositionOrder::AddEntry(std::int32_t levelId, bool shown) {
    AS_CompositionEntry entry;
    entry.levelId = levelId;
    entry.shown = shown;
    // A first entry deeper than the top (a sub-tree moved to the front, depths unchanged) is
    // still a top-level entry; a new entry of depth 1 in front of it would adopt it.
    if (!m_entries.empty()) entry.depth = std::max(entry.depth, m_entries.front().depth);
    m_entries.insert(m_entries.begin(), entry);
    EntriesChanged();
}

void AS_CompositionOrder::DeleteEntry(std::int32_t index, bool withSubtree) {
    if (!IsValidIndex(index)) return;
    DeleteFunc functor(withSubtree);
    MoveSubtree(index, index, true, functor, false);
}

void AS_CompositionOrder::DeleteViewEntry(AS_ViewPosition position, bool withSubtree) {
    DeleteEntry(ToOrderIndex(position), withSubtree);
}

void AS_CompositionOrder::RemoveLevelEntry(std::int32_t levelId) {
    DeleteEntry(FindLevelIndex(levelId), true);
}

bool AS_CompositionOrder::MoveEntry(std::int32_t source, std::int32_t target, bool before) {
    if (!IsValidIndex(source) || !IsValidIndex(target) || IsAncestor(source, target)) return false;
    BaseModifChilds functor;
    if (before) {
        MoveSubtree(source, target, true, functor, false);
        return true;
    }
    const std::int32_t depth = GetDepth(source);
    for (std::int32_t i = target + 1; i < GetCount(); ++i) {
        if (m_entries[static_cast<std::size_t>(i)].depth > depth) continue;
        if (i != source) MoveSubtree(source, i, true, functor, false);  // in front of itself: in place
        return true;
    }
    if (!IsAncestor(source, GetCount() - 1)) MoveSubtree(source, GetCount() - 1, false, functor, false);
    return true;
}

bool AS_CompositionOrder::MoveViewEntry(std::int32_t kind, std::int32_t source, std::int32_t target, bool before) {
    const std::int32_t from = ToOrderIndex(kind, source);
    const std::int32_t to = ToOrderIndex(kind, target);
    return from != -1 && to != -1 && MoveEntry(from, to, before);
}

bool AS_CompositionOrder::Reparent(std::int32_t source, std::int32_t target) {
    if (!IsValidIndex(source) || (target != -1 && !IsValidIndex(target)) || IsAncestor(source, target)) return false;
    ReparentFunc functor;
    MoveSubtree(source, target, false, functor, true);
    return true;
}

bool AS_CompositionOrder::ReparentView(AS_ViewPosition source, AS_ViewPosition target) {
    if (source.kind != 1) return false;
    const std::int32_t from = ToOrderIndex(source);
    const std::int32_t to = target.index == -1 ? -1 : ToOrderIndex(target);
    if (from == -1 || (target.index != -1 && to == -1)) return false;
    return Reparent(from, to);
}

// ---- Scanning

std::int32_t AS_CompositionOrder::ScanNext(ChildScannerBase& scanner) const {
    const auto depthAt = [this](std::int32_t index) { return m_entries[static_cast<std::size_t>(index)].depth; };
    const auto finish = [&scanner] {
        scanner.Stop();
        return -1;
    };
    for (;;) {
        if (scanner.m_done) return scanner.m_current;
        if (++scanner.m_current >= GetCount()) return finish();

        const std::int32_t depth = depthAt(scanner.m_current);
        const std::int32_t previous = scanner.m_current - 1;
        if (previous >= 0 && depth > scanner.m_childDepth && depthAt(previous) < depth && !scanner.Descend(previous)) {
            // Skip the children of the entry the walk does not descend into.
            const std::int32_t previousDepth = depthAt(previous);
            while (scanner.m_current < GetCount() && depthAt(scanner.m_current) > previousDepth) ++scanner.m_current;
            if (scanner.m_current >= GetCount()) return finish();
        }
        if (depthAt(scanner.m_current) < scanner.m_childDepth) return finish();
        if (scanner.Accept(scanner.m_current)) return scanner.m_current;
    }
}
