#pragma once
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class UT_Node;

// Address of a tree node: one child index per level from the root down, the root's own index
// among its siblings first. Empty for no node. Ordered lexicographically (a proper prefix first).
class UT_NodePath {
public:
    UT_NodePath() = default;
    explicit UT_NodePath(const UT_Node* node);
    UT_NodePath(std::initializer_list<std::uint32_t> indexes) : m_indexes(indexes) {}

    // From the start node (a root): steps entry-many next siblings at each level, going down
    // to the first child between entries. Null for an empty path, a null start, or when a
    // level runs out of nodes.
    [[nodiscard]] UT_Node* Resolve(UT_Node* start) const;

    void Append(std::uint32_t index) { m_indexes.push_back(index); }
    void Append(std::span<const std::uint32_t> indexes);
    void Append(const UT_NodePath& path) { Append(std::span<const std::uint32_t>(path.m_indexes)); }

    [[nodiscard]] std::size_t GetLength() const noexcept { return m_indexes.size(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_indexes.empty(); }
    [[nodiscard]] std::uint32_t operator[](std::size_t level) const { return m_indexes[level]; }
    [[nodiscard]] const std::vector<std::uint32_t>& GetIndexes() const noexcept { return m_indexes; }

    // Number of leading entries both paths share.
    [[nodiscard]] std::size_t GetCommonPrefixLength(const UT_NodePath& other) const noexcept;

    bool operator==(const UT_NodePath&) const = default;
    auto operator<=>(const UT_NodePath&) const = default;

private:
    std::vector<std::uint32_t> m_indexes;
};
