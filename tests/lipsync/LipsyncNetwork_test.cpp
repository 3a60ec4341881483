/*
 * Builds tiny graphs by hand to check the operations under the network parser: the pooling of link
 * sets, joining, cloning and the removal of dead and unnamed nodes. Nodes are put on the current
 * chain as they are created, and a Network is an entry, an exit and such a chain. Tests that treat
 * the chain as a whole network therefore clear it first and build the Network after the last node
 * exists.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetwork.h"
#include <gtest/gtest.h>

namespace lipsync_network_test {

class LipsyncNetworkTest : public testing::Test {
protected:
    // Makes a new node on each call, even for a name already in use; just the name record is
    // looked up again. The tens give the link sets their starting room.
    Node* Model(const char* name) { return CreateNode(&CurrentChain(), LookupName(name, true), 10, 10); }

    LipsyncMemoryManager m_manager;
};

int Count(const LinkSet* set) { return set != nullptr ? set->nLinks : 0; }

}  // namespace lipsync_network_test

using lipsync_network_test::Count;
using lipsync_network_test::LipsyncNetworkTest;

// A freed set of 10 slots goes to the pool and is handed out again for a request of 3, keeping its
// 10 slots. The slot count drops by 10 and returns to its old value, and the reused set starts
// with one user and no links.
TEST_F(LipsyncNetworkTest, SmallSetsComeFromThePoolAndReturnToIt) {
    LinkSet* three = CreateLinkSet(3);
    EXPECT_EQ(three->maxLinks, 3);
    LinkSet* ten = CreateLinkSet(10);
    const int slots = GetLinkSlotCount();
    FreeLinkSet(ten);
    EXPECT_FALSE(IsLinkPoolEmpty());
    EXPECT_EQ(GetLinkSlotCount(), slots - 10);
    LinkSet* reused = CreateLinkSet(3);
    EXPECT_EQ(reused, ten);
    EXPECT_EQ(reused->maxLinks, 10);
    EXPECT_EQ(reused->nUse, 1);
    EXPECT_EQ(reused->nLinks, 0);
    EXPECT_EQ(GetLinkSlotCount(), slots);
    // With two users, freeing just drops one of them, so the set stays out of the pool.
    reused->nUse = 2;
    FreeLinkSet(reused);
    EXPECT_EQ(reused->nUse, 1);
    EXPECT_TRUE(IsLinkPoolEmpty());
    // A set of 3 slots is not kept for reuse, so the pool stays empty.
    FreeLinkSet(three);
    EXPECT_TRUE(IsLinkPoolEmpty());
}

TEST_F(LipsyncNetworkTest, JoiningKeepsOneLinkAndGrowsFullSets) {
    Node* a = Model("A");
    Node* b = Model("B");
    JoinNodes(a, b);
    JoinNodes(a, b);
    EXPECT_EQ(Count(a->succ), 1);
    EXPECT_EQ(Count(b->pred), 1);
    // Ten separate nodes share the name C. With the link to B that makes 11, one more than the set
    // can hold, so it grows from 10 to 20.
    for (int i = 0; i < 10; ++i) JoinNodes(a, Model("C"));
    EXPECT_EQ(Count(a->succ), 11);
    EXPECT_EQ(a->succ->maxLinks, 20);
    EXPECT_EQ(a->succ->links[10]->modelName, LookupName("C", false));
}

TEST_F(LipsyncNetworkTest, ACloneKeepsItsSharedSetsShared) {
    CurrentChain() = nullptr;
    Node* start = CreateNode(&CurrentChain(), nullptr, 10, 10);
    Node* end = CreateNode(&CurrentChain(), nullptr, 10, 10);
    Node* a = Model("A");
    Node* b = Model("B");
    JoinNodes(start, a);
    JoinNodes(a, end);
    // b takes over the predecessor set that a got from its own join, so the joins of a must come
    // first. One set then serves both nodes and its use count is 2.
    JoinAlternativeStart(start, b);
    JoinAlternativeEnd(b, end);
    ASSERT_EQ(a->pred, b->pred);
    EXPECT_EQ(a->pred->nUse, 2);
    const Network source{start, end, CurrentChain()};
    const int nodes = GetNodeCount();
    const Network copy = CloneNetwork(source);
    // The cleared chain holds just the four nodes above, so cloning it doubles the count.
    EXPECT_EQ(GetNodeCount(), nodes * 2);
    ASSERT_EQ(Count(copy.entry->succ), 2);
    Node* copyA = copy.entry->succ->links[0];
    Node* copyB = copy.entry->succ->links[1];
    EXPECT_EQ(copyA->modelName, LookupName("A", false));
    EXPECT_NE(copyA, a);
    EXPECT_EQ(copyA->pred, copyB->pred);
    // The copies share a set with each other, as the originals do, but not with the originals.
    EXPECT_NE(copyA->pred, a->pred);
    EXPECT_EQ(copyA->pred->nUse, 2);
    EXPECT_EQ(copyA->succ, copyB->succ);
    EXPECT_EQ(copyA->pred->links[0], copy.entry);
}

TEST_F(LipsyncNetworkTest, DeadNodesGoTransitively) {
    CurrentChain() = nullptr;
    Node* enter = Model("ENTER");
    Node* exit = Model("EXIT");
    Node* a = Model("A");
    Node* b = Model("B");
    Node* c = Model("C");
    JoinNodes(enter, a);
    JoinNodes(a, exit);
    JoinNodes(enter, b);
    JoinNodes(b, c);  // c leads nowhere, so b leads nowhere once c is gone
    Network net{enter, exit, CurrentChain()};
    RemoveDeadNodes(net);
    int nodes = 0;
    for (Node* node = net.chain; node != nullptr; node = node->chain) ++nodes;
    // EXIT has no successor either, yet it stays as the end of the network, together with ENTER
    // and a.
    EXPECT_EQ(nodes, 3);
    EXPECT_EQ(Count(enter->succ), 1);
    EXPECT_EQ(enter->succ->links[0], a);
}

// The unnamed hub between ENTER and a must vanish from both directions: the successor of ENTER
// becomes a, and the predecessor of a becomes ENTER.
TEST_F(LipsyncNetworkTest, NullNodesAreBypassed) {
    CurrentChain() = nullptr;
    Node* enter = Model("ENTER");
    Node* exit = Model("EXIT");
    Node* hub = CreateNode(&CurrentChain(), nullptr, 10, 10);
    Node* a = Model("A");
    JoinNodes(enter, hub);
    JoinNodes(hub, a);
    JoinNodes(a, exit);
    Network net{enter, exit, CurrentChain()};
    RemoveNullNodes(net);
    ASSERT_EQ(Count(enter->succ), 1);
    EXPECT_EQ(enter->succ->links[0], a);
    ASSERT_EQ(Count(a->pred), 1);
    EXPECT_EQ(a->pred->links[0], enter);
}
