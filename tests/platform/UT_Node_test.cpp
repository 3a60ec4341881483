/*
 * Checks a tree whose nodes own their children, and paths that address a node by child indexes.
 * Inserting a detached node hands it to the tree, Detach() hands it back to the caller, and
 * deleting a node deletes its subtree and unlinks it from its siblings. After each change the
 * tests read indexes and links to see that they were renumbered. Paths start at the root with
 * index 0 and turn back into nodes through Resolve().
 */
#include "platform/UT_Node.h"
#include "platform/UT_NodePath.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts destructor calls so tests can see what a deletion reached.
class CountedNode : public UT_Node {
public:
    // Several nodes share one counter, which must outlive them.
    explicit CountedNode(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedNode() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// root
// +- A
// +- B
// +- C
struct ThreeChildren {
    UT_Node root;
    // Owned by root once appended; a test that detaches one of them takes over its deletion.
    UT_Node* a = new UT_Node;
    UT_Node* b = new UT_Node;
    UT_Node* c = new UT_Node;
    ThreeChildren() {
        root.AppendChild(a);
        root.AppendChild(b);
        root.AppendChild(c);
    }
};

}  // namespace

TEST(UT_Node, AppendDetachAndInsertKeepIndexesAndLinks) {
    ThreeChildren t;
    EXPECT_EQ(t.a->GetIndex(), 0);
    EXPECT_EQ(t.b->GetIndex(), 1);
    EXPECT_EQ(t.c->GetIndex(), 2);
    EXPECT_EQ(t.root.GetChildCount(), 3);

    t.b->Detach();
    // The detached node has no parent to delete it, so the smart pointer holds it until release()
    // below hands it back to the tree.
    std::unique_ptr<UT_Node> detached(t.b);
    // C moves from 2 to 1 because B left the place before it.
    EXPECT_EQ(t.c->GetIndex(), 1);
    EXPECT_EQ(t.a->GetNextSibling(), t.c);
    EXPECT_EQ(t.c->GetPrevSibling(), t.a);
    EXPECT_EQ(t.b->GetParent(), nullptr);
    EXPECT_EQ(t.b->GetNextSibling(), nullptr);
    EXPECT_EQ(t.b->GetIndex(), 0);

    // Inserting B in front of A shifts the rest again: A goes from 0 to 1 and C from 1 to 2.
    t.a->InsertBefore(detached.release());
    EXPECT_EQ(t.root.GetFirstChild(), t.b);
    EXPECT_EQ(t.b->GetParent(), &t.root);
    EXPECT_EQ(t.b->GetIndex(), 0);
    EXPECT_EQ(t.a->GetIndex(), 1);
    EXPECT_EQ(t.c->GetIndex(), 2);
    EXPECT_EQ(t.root.GetChild(2), t.c);
    // One past the last child gives null.
    EXPECT_EQ(t.root.GetChild(3), nullptr);
    EXPECT_EQ(t.root.GetLastChild(), t.c);
}

TEST(UT_Node, PrependAndInsertAfterRenumberTheRest) {
    ThreeChildren t;
    auto* first = new UT_Node;
    t.root.PrependChild(first);
    auto* afterA = new UT_Node;
    t.a->InsertAfter(afterA);
    // first, A, afterA, B, C
    const UT_Node* expected[] = {first, t.a, afterA, t.b, t.c};
    int index = 0;
    for (UT_Node* node = t.root.GetFirstChild(); node; node = node->GetNextSibling(), ++index) {
        EXPECT_EQ(node, expected[index]);
        EXPECT_EQ(node->GetIndex(), index);
    }
    // Five steps show that the sibling chain neither ends early nor leaves a node out.
    EXPECT_EQ(index, 5);
    EXPECT_EQ(t.a->GetLastSibling(), t.c);
    EXPECT_EQ(afterA->GetRoot(), &t.root);
}

TEST(UT_Node, DetachingTheFirstChildMovesTheParentsFirstLink) {
    ThreeChildren t;
    t.a->Detach();
    // Declared after the tree and no longer part of it, so it is freed separately and just once.
    std::unique_ptr<UT_Node> detached(t.a);
    EXPECT_EQ(t.root.GetFirstChild(), t.b);
    EXPECT_EQ(t.b->GetPrevSibling(), nullptr);
    EXPECT_EQ(t.b->GetIndex(), 0);
    EXPECT_EQ(t.c->GetIndex(), 1);
}

TEST(UT_Node, DeletingARootDeletesEveryNodeBelowIt) {
    int destroyed = 0;
    auto* root = new CountedNode(destroyed);
    auto* group = new CountedNode(destroyed);
    root->AppendChild(group);
    root->AppendChild(new CountedNode(destroyed));
    group->AppendChild(new CountedNode(destroyed));
    group->AppendChild(new CountedNode(destroyed));
    group->GetFirstChild()->AppendChild(new CountedNode(destroyed));
    delete root;
    // Six are the root, its two children, the two below group and the one below group's first
    // child.
    EXPECT_EQ(destroyed, 6);
}

// Deletes another node when it goes.
class NodeDeletingAnother : public UT_Node {
public:
    explicit NodeDeletingAnother(UT_Node* other) : m_other(other) {}
    // The other node may belong to a different tree, which places a second deletion inside the
    // first.
    ~NodeDeletingAnother() override { delete m_other; }

private:
    UT_Node* m_other;
};

TEST(UT_Node, ADeletionInsideAnotherStillRenumbersItsOwnSiblings) {
    ThreeChildren t;
    auto* root = new UT_Node;
    // From here on t.a is deleted along with this node and must not be used again.
    root->AppendChild(new NodeDeletingAnother(t.a));
    root->AppendChild(new UT_Node);
    root->AppendChild(new UT_Node);
    // While this tree is being torn down, t.a is deleted from the tree in t. That tree lives on,
    // so its renumbering must not be skipped just because a deletion is already under way.
    delete root;
    EXPECT_EQ(t.root.GetFirstChild(), t.b);
    EXPECT_EQ(t.b->GetIndex(), 0);
    EXPECT_EQ(t.c->GetIndex(), 1);
    EXPECT_EQ(t.root.GetChildCount(), 2);
}

TEST(UT_Node, DeletingAChildUnlinksItFromTheTree) {
    int destroyed = 0;
    ThreeChildren t;
    auto* doomed = new CountedNode(destroyed);
    t.b->InsertAfter(doomed);
    doomed->AppendChild(new CountedNode(destroyed));
    delete doomed;
    // The node and its child.
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(t.b->GetNextSibling(), t.c);
    // C stood at 3 while the extra node was there and is back at 2.
    EXPECT_EQ(t.c->GetIndex(), 2);
}

TEST(UT_Node, LeafWalkVisitsLeavesInDepthFirstOrder) {
    // root
    // +- g1
    // |  +- l1
    // |  +- g2
    // |     +- l2
    // +- l3
    UT_Node root;
    auto* g1 = new UT_Node;
    auto* l1 = new UT_Node;
    auto* g2 = new UT_Node;
    auto* l2 = new UT_Node;
    auto* l3 = new UT_Node;
    root.AppendChild(g1);
    root.AppendChild(l3);
    g1->AppendChild(l1);
    g1->AppendChild(g2);
    g2->AppendChild(l2);

    EXPECT_EQ(root.NextLeaf(), l1);  // with children: the first leaf below
    EXPECT_EQ(l1->NextLeaf(), l2);
    EXPECT_EQ(l2->NextLeaf(), l3);   // climbs out of two groups
    // Nothing follows the last leaf; the walk does not wrap round to l1.
    EXPECT_EQ(l3->NextLeaf(), nullptr);

    EXPECT_EQ(root.PrevLeaf(), l3);  // with children: the last leaf below
    EXPECT_EQ(l3->PrevLeaf(), l2);   // descends through last children
    EXPECT_EQ(l2->PrevLeaf(), l1);   // climbs, then takes the previous sibling
    EXPECT_EQ(l1->PrevLeaf(), nullptr);
    // A group starts with its own subtree, so g2 gives l2 and not the earlier leaf l1.
    EXPECT_EQ(g2->PrevLeaf(), l2);
}

TEST(UT_NodePath, PathOfANodeResolvesBackToIt) {
    ThreeChildren t;
    const UT_NodePath path(t.c);
    // The leading 0 is the root's own index, the 2 is the place of C among its children.
    EXPECT_EQ(path, (UT_NodePath{0, 2}));
    EXPECT_EQ(path.Resolve(&t.root), t.c);
    EXPECT_EQ((UT_NodePath{0}).Resolve(&t.root), &t.root);
    EXPECT_EQ((UT_NodePath{0, 5}).Resolve(&t.root), nullptr);
    // The first number has to match the root itself, whose index is 0.
    EXPECT_EQ((UT_NodePath{1}).Resolve(&t.root), nullptr);
    EXPECT_EQ((UT_NodePath{0, 1, 0}).Resolve(&t.root), nullptr);  // B has no children
    EXPECT_EQ(UT_NodePath().Resolve(&t.root), nullptr);
    // No node gives an empty path, and an empty path resolves to null, not to the root.
    EXPECT_TRUE(UT_NodePath(nullptr).IsEmpty());
}

TEST(UT_NodePath, OrdersLexicographicallyWithPrefixesFirst) {
    const UT_NodePath p01{0, 1}, p010{0, 1, 0}, p02{0, 2};
    // When one path is the beginning of the other, the shorter comes first: a parent sorts before
    // its child, and the child before the parent's next sibling.
    EXPECT_LT(p01, p010);
    EXPECT_LT(p010, p02);
    EXPECT_LT(p01, p02);
    EXPECT_GT(p02, p010);
    EXPECT_EQ(p02, (UT_NodePath{0, 2}));
    EXPECT_NE(p01, p010);
}

TEST(UT_NodePath, AppendAndCommonPrefix) {
    UT_NodePath path{0};
    path.Append(3);
    path.Append(UT_NodePath{1, 4});
    EXPECT_EQ(path, (UT_NodePath{0, 3, 1, 4}));
    // Source and target are the same object, so the four numbers must be copied correctly even if
    // growing to eight moves the storage.
    path.Append(path);  // appending itself is safe
    EXPECT_EQ(path, (UT_NodePath{0, 3, 1, 4, 0, 3, 1, 4}));

    struct Case {
        UT_NodePath a, b;
        std::size_t expected;
    };
    const Case cases[] = {
        {{0, 1, 2}, {0, 1, 5}, 2}, {{0, 1}, {0, 1, 0}, 2}, {{0, 1}, {1, 1}, 0}, {{}, {0}, 0}, {{0, 2}, {0, 2}, 2},
    };
    for (const Case& c : cases) {
        // {0, 1, 2} and {0, 1, 5} agree in two places. For {0, 1} and {0, 1, 0} the shorter length
        // sets the limit. Both directions are checked because the result must not depend on the
        // order.
        EXPECT_EQ(c.a.GetCommonPrefixLength(c.b), c.expected);
        EXPECT_EQ(c.b.GetCommonPrefixLength(c.a), c.expected);
    }
}

// Inserting a node that still hangs in a tree, or a tree's root into that tree, is a bug:
// debug builds stop at the assertion, release builds refuse and leave both trees as they were.
TEST(UT_Node, InsertingANodeThatIsNotDetachedIsRefused) {
    ThreeChildren t;
    UT_Node other;
#ifdef NDEBUG
    other.AppendChild(t.b);
    // The root would become a child of itself, a cycle that walks and deletion could not leave.
    t.c->InsertAfter(&t.root);
    EXPECT_EQ(t.b->GetParent(), &t.root);
    EXPECT_EQ(other.GetChildCount(), 0);
    EXPECT_EQ(t.c->GetNextSibling(), nullptr);
#else
    // EXPECT_DEATH runs the statement in a child process, so the trees here are unchanged when the
    // next check starts.
    EXPECT_DEATH(other.AppendChild(t.b), "not detached");
    EXPECT_DEATH(t.c->InsertAfter(&t.root), "own tree");
#endif
}
