/*
 * Tests how a node path is carried across a change to the tree, forwards and backwards. A
 * hand-written table covers each kind of change, a run of four changes tests composition, and
 * random trees compare the mapping with paths read from real UT_Node trees. The random test relies
 * on order: paths are read, Step alters the tree and returns the record with the nodes it touched,
 * then paths are read again. Both readings are keyed by node pointer, which lets one node be
 * followed across the step.
 */
#include "drawing/access/GR_NodeChange.h"

#include "platform/UT_Node.h"
#include "platform/UT_NodePath.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using NodePath = UT_NodePath;

// The two expectations are independent: the same path is read as an old path for after and as a
// new path for before. An empty expectation means the node has no counterpart on the other side.
// With an insertion at [0, 1, 2], [0, 1, 4, 7] becomes [0, 1, 5, 7] going forwards and [0, 1, 3,
// 7] going backwards.
struct MapCase {
    const char* name;
    GR_NodeChange change;
    NodePath path;
    NodePath after;   // MapPathAfter(path)
    NodePath before;  // MapPathBefore(path)
};

std::string describe(const NodePath& path) {
    std::string text = "[";
    for (std::uint32_t i : path.GetIndexes()) text += std::to_string(i) + " ";
    return text + "]";
}

}  // namespace

TEST(NodeChangeTest, PathsMapThroughEachKindOfChangeBothWays) {
    // An insertion is recorded by its path in the tree after the change, a removal by its path in
    // the tree before it.
    const GR_NodeChange inserted{GR_NodeChange::kInserted, {0, 1, 2}, {}};
    const GR_NodeChange removed{GR_NodeChange::kRemoved, {0, 1}, {}};
    const GR_NodeChange content{GR_NodeChange::kContentChanged, {0, 1}, {}};
    // The target is a path in the tree after the move, when the source has already left its place.
    // So the old [0, 4, 0] first drops to [0, 3, 0] because [0, 1] has gone, and then steps on to
    // [0, 3, 1] because the moved node takes that place.
    const GR_NodeChange moved{GR_NodeChange::kMoved, {0, 1}, {0, 3, 0}};
    const std::vector<MapCase> cases = {
        {"insert: later sibling moves on", inserted, {0, 1, 2}, {0, 1, 3}, {0, 1, 2}},
        {"insert: below a later sibling", inserted, {0, 1, 4, 7}, {0, 1, 5, 7}, {0, 1, 3, 7}},
        {"insert: earlier sibling stays", inserted, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}},
        {"insert: ancestor stays", inserted, {0, 1}, {0, 1}, {0, 1}},
        {"insert: other branch stays", inserted, {0, 2, 5}, {0, 2, 5}, {0, 2, 5}},
        {"insert: below the inserted node did not exist", inserted, {0, 1, 2, 0}, {0, 1, 3, 0}, {}},
        {"remove: the node goes", removed, {0, 1}, {}, {0, 2}},
        {"remove: its subtree goes", removed, {0, 1, 4}, {}, {0, 2, 4}},
        {"remove: later sibling moves back", removed, {0, 3, 1}, {0, 2, 1}, {0, 4, 1}},
        {"remove: earlier sibling stays", removed, {0, 0, 6}, {0, 0, 6}, {0, 0, 6}},
        {"remove: the root stays", removed, {0}, {0}, {0}},
        {"content: nothing moves", content, {0, 4}, {0, 4}, {0, 4}},
        {"move: the node takes its new path", moved, {0, 1}, {0, 3, 0}, {0, 2}},
        {"move: its subtree follows", moved, {0, 1, 5}, {0, 3, 0, 5}, {0, 2, 5}},
        {"move: its new place maps back to its old one", moved, {0, 3, 0}, {0, 2, 0}, {0, 1}},
        {"move: below its new place", moved, {0, 3, 0, 2}, {0, 2, 0, 2}, {0, 1, 2}},
        {"move: a sibling after the source and before the target", moved, {0, 2}, {0, 1}, {0, 3}},
        {"move: a sibling of the target moves on", moved, {0, 4, 0}, {0, 3, 1}, {0, 5, 0}},
        {"move: before the source stays", moved, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GR_NodeChange::MapPathAfter(c.path, c.change), c.after) << describe(GR_NodeChange::MapPathAfter(c.path, c.change));
        EXPECT_EQ(GR_NodeChange::MapPathBefore(c.path, c.change), c.before)
            << describe(GR_NodeChange::MapPathBefore(c.path, c.change));
    }
}

TEST(NodeChangeTest, MappingThroughARunStopsAtTheRemoval) {
    // Each record's paths refer to the tree left by the records ahead of it, so the order of the
    // run matters.
    const std::vector<GR_NodeChange> run = {{GR_NodeChange::kInserted, {0, 0}, {}},
                                            {GR_NodeChange::kMoved, {0, 3}, {0, 0}},
                                            {GR_NodeChange::kRemoved, {0, 3}, {}},
                                            {GR_NodeChange::kInserted, {0, 0}, {}}};
    // Starts as true so that the first call has to clear it; the second call then has to set it
    // again.
    bool removed = true;
    // [0, 2] -> [0, 3] -> [0, 0] -> stays -> [0, 1]
    EXPECT_EQ(GR_NodeChange::MapPathThrough(NodePath{0, 2}, run, removed), (NodePath{0, 1}));
    EXPECT_FALSE(removed);
    // [0, 1] -> [0, 2] -> [0, 3] -> removed
    EXPECT_TRUE(GR_NodeChange::MapPathThrough(NodePath{0, 1}, run, removed).IsEmpty());
    // The run has one more insertion after the removal, and it must not turn the empty path into a
    // real one.
    EXPECT_TRUE(removed);
}

namespace {

// A random tree of plain nodes and a random step on it (insertion, removal or move), with the
// paths of every node before and after the step, read from the trees themselves.
class RandomTreeStep {
public:
    // Grows the tree by 1 to 14 nodes below the root, so the first Step finds at least two nodes.
    // The generator is held by reference: it must outlive this object, and successive trees
    // continue one random sequence.
    explicit RandomTreeStep(std::mt19937& random) : m_random(random) {
        m_root = std::make_unique<UT_Node>();
        const int count = Pick(1, 14);
        for (int i = 0; i < count; ++i) {
            // Collected anew on each turn, so that a node just inserted can become a parent too.
            const std::vector<UT_Node*> nodes = Nodes();
            UT_Node* parent = nodes[static_cast<std::size_t>(Pick(0, static_cast<int>(nodes.size()) - 1))];
            Insert(parent, Pick(0, parent->GetChildCount()), new UT_Node);
        }
    }
    ~RandomTreeStep() = default;

    // Both ends are inclusive and low must not exceed high. Index picks meet this because the root
    // keeps the node list from being empty.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    // Parents come before their children, which puts the root at index 0; Step relies on this to
    // leave the root out.
    std::vector<UT_Node*> Nodes() const {
        std::vector<UT_Node*> nodes;
        Collect(m_root.get(), nodes);
        return nodes;
    }
    std::map<UT_Node*, NodePath> Paths() const {
        std::map<UT_Node*, NodePath> paths;
        for (UT_Node* node : Nodes()) paths[node] = NodePath(node);
        return paths;
    }

    // Applies a random step; returns its record and the nodes it inserted or removed.
    GR_NodeChange Step(std::vector<UT_Node*>& touched) {
        std::vector<UT_Node*> nodes = Nodes();
        const int kind = Pick(0, 2);
        // Removal and move need a node other than the root, so a tree with only the root gets an
        // insertion whatever kind was drawn.
        if (kind == 0 || nodes.size() < 2) {
            UT_Node* parent = nodes[static_cast<std::size_t>(Pick(0, static_cast<int>(nodes.size()) - 1))];
            auto* node = new UT_Node;
            Insert(parent, Pick(0, parent->GetChildCount()), node);
            touched.push_back(node);
            return {GR_NodeChange::kInserted, NodePath(node), {}};
        }
        UT_Node* node = nodes[static_cast<std::size_t>(Pick(1, static_cast<int>(nodes.size()) - 1))];
        // Must be read before Detach, as the record names the place the node had in the old tree.
        const NodePath from(node);
        node->Detach();
        if (kind == 1) {
            // The whole subtree counts as removed, not just its top node. A move leaves touched
            // empty, so the test treats all the old nodes as kept.
            Collect(node, touched);
            // Takes ownership of the detached node, which keeps it alive while the test still
            // compares pointers.
            m_removed.reset(node);
            return {GR_NodeChange::kRemoved, from, {}};
        }
        // Collected again after Detach, so the moved node and its descendants cannot be picked as
        // the new parent. The node may land in its old place, which gives a move with two equal
        // paths.
        nodes = Nodes();
        UT_Node* parent = nodes[static_cast<std::size_t>(Pick(0, static_cast<int>(nodes.size()) - 1))];
        Insert(parent, Pick(0, parent->GetChildCount()), node);
        return {GR_NodeChange::kMoved, from, NodePath(node)};
    }

private:
    static void Collect(UT_Node* node, std::vector<UT_Node*>& nodes) {
        nodes.push_back(node);
        for (UT_Node* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) Collect(child, nodes);
    }
    // The position is the number of children that end up ahead of the node, from 0 to
    // GetChildCount(). With three children, position 3 inserts after child 2, at the end.
    static void Insert(UT_Node* parent, int position, UT_Node* node) {
        if (position == 0)
            parent->PrependChild(node);
        else
            parent->GetChild(position - 1)->InsertAfter(node);
    }

    std::mt19937& m_random;
    std::unique_ptr<UT_Node> m_root;
    std::unique_ptr<UT_Node> m_removed;
};

}  // namespace

TEST(NodeChangeTest, OnRandomTreesEveryKeptNodeMapsToItsNewPathAndBack) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        RandomTreeStep tree(random);
        const std::map<UT_Node*, NodePath> before = tree.Paths();
        std::vector<UT_Node*> touched;
        const GR_NodeChange change = tree.Step(touched);
        const std::map<UT_Node*, NodePath> after = tree.Paths();
        // Runs over the old nodes only, so a freshly inserted node is not looked up here.
        for (const auto& [node, path] : before) {
            SCOPED_TRACE(describe(path) + " kind " + std::to_string(change.kind) + " " + describe(change.firstPath) + " " +
                         describe(change.secondPath));
            const bool gone = std::find(touched.begin(), touched.end(), node) != touched.end();
            const NodePath mapped = GR_NodeChange::MapPathAfter(path, change);
            if (gone) {
                EXPECT_TRUE(mapped.IsEmpty());
                // A removed node has no new path to compare with or to map back from.
                continue;
            }
            ASSERT_TRUE(after.contains(node));
            EXPECT_EQ(mapped, after.at(node));
            // For a kept node the two mappings must be inverse to each other.
            EXPECT_EQ(GR_NodeChange::MapPathBefore(mapped, change), path);
        }
    }
}
