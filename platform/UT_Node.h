#pragma once
#include <cstdint>

// Node of an ordered tree. A node owns its children: deleting a node detaches it from its
// parent and siblings and then deletes everything below it. Every insertion and removal
// keeps the sibling indexes numbered 0, 1, 2, ... from the first child.
// Insertions take a detached node (no parent, no siblings) that is not the tree's own root;
// UT_ASSERT checks it, and a refused insertion changes nothing.
class UT_Node {
public:
    UT_Node() = default;
    UT_Node(const UT_Node&) = delete;
    UT_Node& operator=(const UT_Node&) = delete;
    virtual ~UT_Node();

    // The node (detached, ours from now on) becomes the last / first child of this node.
    void AppendChild(UT_Node* node);
    void PrependChild(UT_Node* node);
    // The node (detached) becomes the next / previous sibling of this node, under the same parent.
    void InsertAfter(UT_Node* node);
    void InsertBefore(UT_Node* node);
    // Unlinks this node from its parent and siblings; its children stay with it and the
    // caller owns it from now on.
    void Detach();

    [[nodiscard]] UT_Node* GetParent() const noexcept { return m_parent; }
    [[nodiscard]] UT_Node* GetFirstChild() const noexcept { return m_firstChild; }
    [[nodiscard]] UT_Node* GetNextSibling() const noexcept { return m_nextSibling; }
    [[nodiscard]] UT_Node* GetPrevSibling() const noexcept { return m_prevSibling; }
    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }

    [[nodiscard]] UT_Node* GetChild(int index) const;  // null when there are fewer children
    [[nodiscard]] int GetChildCount() const;
    [[nodiscard]] UT_Node* GetLastChild() const;       // null without children
    [[nodiscard]] UT_Node* GetLastSibling();           // this node when it is the last
    [[nodiscard]] UT_Node* GetRoot();                  // this node when it has no parent

    // Depth-first leaf walk. From a leaf: the first leaf of the next subtree (null after the
    // last leaf); from a node with children: the first leaf below it. PrevLeaf mirrors it.
    [[nodiscard]] UT_Node* NextLeaf();
    [[nodiscard]] UT_Node* PrevLeaf();

private:
    // Renumbers from this node to the end of its sibling list.
    void RenumberFromHere() noexcept;

    UT_Node* m_parent = nullptr;
    UT_Node* m_firstChild = nullptr;
    UT_Node* m_nextSibling = nullptr;
    UT_Node* m_prevSibling = nullptr;
    std::int32_t m_index = 0;
};
