/*
 * Converts between a node and its chain of sibling indexes; a path names a place, so after an
 * insertion or removal it may resolve to another node or to none.
 */
#include "platform/UT_NodePath.h"

#include "platform/UT_Node.h"

#include <algorithm>

UT_NodePath::UT_NodePath(const UT_Node* node) {
    for (; node; node = node->GetParent()) m_indexes.push_back(static_cast<std::uint32_t>(node->GetIndex()));
    std::reverse(m_indexes.begin(), m_indexes.end());
}

UT_Node* UT_NodePath::Resolve(UT_Node* start) const {
    if (m_indexes.empty()) return nullptr;
    UT_Node* node = start;
    for (std::size_t level = 0; level < m_indexes.size(); ++level) {
        // For {0, 2, 1}, level 0 stays on start, level 1 takes its first child and goes two
        // siblings on, and level 2 takes that node's first child and goes one on.
        if (level > 0) node = node->GetFirstChild();
        for (std::uint32_t step = 0; node && step < m_indexes[level]; ++step) node = node->GetNextSibling();
        if (!node) return nullptr;
    }
    return node;
}

void UT_NodePath::Append(std::span<const std::uint32_t> indexes) {
    const std::vector<std::uint32_t> tail(indexes.begin(), indexes.end());  // the span may view our own entries
    m_indexes.insert(m_indexes.end(), tail.begin(), tail.end());
}

std::size_t UT_NodePath::GetCommonPrefixLength(const UT_NodePath& other) const noexcept {
    const auto mismatch = std::mismatch(m_indexes.begin(), m_indexes.end(), other.m_indexes.begin(), other.m_indexes.end());
    return static_cast<std::size_t>(mismatch.first - m_indexes.begin());
}
