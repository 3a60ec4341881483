/*
 * Keeps a tree linked by parent, first-child and sibling pointers, with each node's position
 * cached as an index. Insertions set the links and then renumber from the new node on; Detach
 * unlinks and renumbers from the next sibling on. The destructor detaches the node and then
 * deletes its children one by one, while a thread-local mark holds back their renumbering.
 */
#include "platform/UT_Node.h"

#include "platform/UT_Assert.h"

namespace {

// A node to insert is detached (no parent, no siblings) and is not the root of the tree it goes
// into, which would make a cycle.
bool insertable(UT_Node* node, UT_Node* into) {
    if (!UT_ASSERT(node != nullptr)) return false;
    if (!UT_ASSERT_MSG(node->GetParent() == nullptr && node->GetPrevSibling() == nullptr &&
                           node->GetNextSibling() == nullptr,
                       "inserted node is not detached"))
        return false;
    // A node without a parent can be an ancestor of the target, or the target itself, only as its
    // root, so this one comparison rules out every cycle.
    return UT_ASSERT_MSG(node != into->GetRoot(), "node inserted into its own tree");
}

// The node whose children this thread is deleting: they are not renumbered meanwhile.
thread_local const UT_Node* t_deletingChildrenOf = nullptr;

}  // namespace

UT_Node::~UT_Node() {
    Detach();
    // Each child's destructor moves the link on. The children still to go keep their indexes
    // meanwhile, so a node of many children goes in time linear in their number.
    const UT_Node* const outer = t_deletingChildrenOf;
    t_deletingChildrenOf = this;
    while (m_firstChild) delete m_firstChild;
    // Deletion nests: a child sets the mark to itself for its own children, and this node's mark
    // must be back before the next child detaches.
    t_deletingChildrenOf = outer;
}

void UT_Node::RenumberFromHere() noexcept {
    // Parentless nodes may have siblings too. Without the null test their null parent would match
    // the unset mark and they would not be renumbered.
    if (m_parent != nullptr && m_parent == t_deletingChildrenOf) return;
    // Relies on the index of the previous sibling: with A 0, B 1, C 2, detaching B starts here at
    // C, which reads A's 0 and becomes 1.
    for (UT_Node* node = this; node; node = node->m_nextSibling)
        node->m_index = node->m_prevSibling ? node->m_prevSibling->m_index + 1 : 0;
}

void UT_Node::AppendChild(UT_Node* node) {
    if (!insertable(node, this)) return;
    // This walks all the children, so appending many one by one takes quadratic time; InsertAfter
    // on a known last child avoids the walk.
    if (UT_Node* last = GetLastChild()) {
        last->InsertAfter(node);
        return;
    }
    node->m_parent = this;
    m_firstChild = node;
    node->RenumberFromHere();
}

void UT_Node::PrependChild(UT_Node* node) {
    if (m_firstChild) {
        m_firstChild->InsertBefore(node);
        return;
    }
    AppendChild(node);
}

void UT_Node::InsertAfter(UT_Node* node) {
    if (!insertable(node, this)) return;
    node->m_parent = m_parent;
    node->m_prevSibling = this;
    node->m_nextSibling = m_nextSibling;
    if (m_nextSibling) m_nextSibling->m_prevSibling = node;
    m_nextSibling = node;
    node->RenumberFromHere();
}

void UT_Node::InsertBefore(UT_Node* node) {
    if (!insertable(node, this)) return;
    node->m_parent = m_parent;
    node->m_nextSibling = this;
    node->m_prevSibling = m_prevSibling;
    if (m_prevSibling)
        m_prevSibling->m_nextSibling = node;
    else if (m_parent)
        m_parent->m_firstChild = node;
    m_prevSibling = node;
    node->RenumberFromHere();
}

void UT_Node::Detach() {
    UT_Node* const next = m_nextSibling;
    if (m_prevSibling)
        m_prevSibling->m_nextSibling = next;
    else if (m_parent && m_parent->m_firstChild == this)
        m_parent->m_firstChild = next;
    if (next) next->m_prevSibling = m_prevSibling;
    m_parent = nullptr;
    m_prevSibling = nullptr;
    m_nextSibling = nullptr;
    m_index = 0;
    // Comes last because the new index is read through the previous link set above. On a node
    // already detached the whole method changes nothing.
    if (next) next->RenumberFromHere();
}

UT_Node* UT_Node::GetChild(int index) const {
    if (index < 0) return nullptr;
    UT_Node* child = m_firstChild;
    for (; child && index > 0; --index) child = child->m_nextSibling;
    return child;
}

int UT_Node::GetChildCount() const {
    int count = 0;
    for (const UT_Node* child = m_firstChild; child; child = child->m_nextSibling) ++count;
    return count;
}

UT_Node* UT_Node::GetLastChild() const {
    return m_firstChild ? m_firstChild->GetLastSibling() : nullptr;
}

UT_Node* UT_Node::GetLastSibling() {
    UT_Node* node = this;
    while (node->m_nextSibling) node = node->m_nextSibling;
    return node;
}

UT_Node* UT_Node::GetRoot() {
    UT_Node* node = this;
    while (node->m_parent) node = node->m_parent;
    return node;
}

UT_Node* UT_Node::NextLeaf() {
    UT_Node* node = this;
    // Take a root with children A (leaves a1, a2) and B (leaf b1). From a2 the climb stops at A,
    // steps to B and descends to b1; from b1 it climbs past the root and returns null.
    if (!node->m_firstChild) {
        while (node && !node->m_nextSibling) node = node->m_parent;
        if (!node) return nullptr;
        node = node->m_nextSibling;
    }
    while (node->m_firstChild) node = node->m_firstChild;
    return node;
}

UT_Node* UT_Node::PrevLeaf() {
    UT_Node* node = this;
    // From a node with children the result is the last leaf below it.
    if (!node->m_firstChild) {
        while (node && !node->m_prevSibling) node = node->m_parent;
        if (!node) return nullptr;
        node = node->m_prevSibling;
    }
    while (node->m_firstChild) node = node->GetLastChild();
    return node;
}
