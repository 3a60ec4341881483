// Recognition networks. Nodes and link sets come from the run's memory; released sets of
// capacity kLinkPoolCapacity wait on a spare pool for the next small set. Sets may be shared
// between nodes (the alternatives of a choice share one predecessor and one successor set);
// `nUse` counts the sharers, and a set is only freed when its last sharer lets it go. Reading
// a network ends with the removal of nodes that lie on no path, the bypassing of null nodes
// and the trimming of every set to its link count.
#include "lipsync/models/LipsyncNetwork.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetParser.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lipsync_network {

int g_nodeCount = 0;
int g_linkSetCount = 0;
int g_linkSlotCount = 0;
LinkSet* g_pool = nullptr;
Node* g_chain = nullptr;
SubNetDef* g_subNets = nullptr;

constexpr int kMaxLinks = std::numeric_limits<std::int16_t>::max();
// Bounds the work of cloning and cleaning; the built-in network has ten nodes.
constexpr int kMaxNodes = 100000;

bool HasLink(const LinkSet* set, const Node* node) {
    for (int i = 0; i < set->nLinks; ++i)
        if (set->links[i] == node) return true;
    return false;
}

// Appends `node` unless present, growing a full set by kLinkPoolCapacity slots.
void AppendLink(LinkSet*& set, Node* node) {
    if (set == nullptr) set = CreateLinkSet(kLinkPoolCapacity);
    if (set->nUse < 0) set->nUse = -set->nUse;
    if (HasLink(set, node)) return;
    if (set->nLinks == set->maxLinks) ResizeLinkSet(set, set->maxLinks + kLinkPoolCapacity);
    set->links[set->nLinks++] = node;
}

std::vector<Node*> LinksOf(const LinkSet* set) {
    if (set == nullptr) return {};
    return {set->links, set->links + set->nLinks};
}

void FreeNode(Node* node) {
    FreeLinkSet(node->succ);
    FreeLinkSet(node->pred);
    node->succ = node->pred = nullptr;
    --g_nodeCount;
    LipsyncFree(node);
}

// Nodes removed during a pass of dead-node or null-node removal. They are freed only after the
// pass, once every set of the remaining nodes has lost its links to them, so that a link that
// outlived its node's own sets never reaches freed memory.
std::vector<Node*> g_retired;

void RetireNode(Node* node) {
    FreeLinkSet(node->succ);
    FreeLinkSet(node->pred);
    node->succ = node->pred = nullptr;
    --g_nodeCount;
    g_retired.push_back(node);
}

void DropRetiredLinks(LinkSet* set, const std::unordered_set<const Node*>& retired) {
    if (set == nullptr) return;
    int kept = 0;
    for (int i = 0; i < set->nLinks; ++i)
        if (retired.count(set->links[i]) == 0) set->links[kept++] = set->links[i];
    set->nLinks = static_cast<std::int16_t>(kept);
}

void BuryRetired(const Network& net) {
    if (g_retired.empty()) return;
    const std::unordered_set<const Node*> retired(g_retired.begin(), g_retired.end());
    for (Node* node = net.chain; node != nullptr; node = node->chain) {
        DropRetiredLinks(node->succ, retired);
        DropRetiredLinks(node->pred, retired);
    }
    for (Node* node : g_retired) LipsyncFree(node);
    g_retired.clear();
}

}  // namespace lipsync_network

using lipsync_network::g_linkSetCount;
using lipsync_network::g_linkSlotCount;
using lipsync_network::g_nodeCount;
using lipsync_network::g_pool;

LinkSet* CreateLinkSet(int capacity) {
    LinkSet* set = nullptr;
    if (capacity <= kLinkPoolCapacity && g_pool != nullptr) {
        set = g_pool;
        g_pool = set->nextSpare;
        capacity = set->maxLinks;
    } else {
        set = static_cast<LinkSet*>(LipsyncAlloc(sizeof(LinkSet)));
        if (set == nullptr) ReportFatalError(2, "CreateLinkSet: Cannot allocate LinkSet[%d]", capacity);
        *set = LinkSet{};
        set->links = static_cast<Node**>(LipsyncAlloc(sizeof(Node*) * static_cast<std::size_t>(capacity > 0 ? capacity : 1)));
        if (set->links == nullptr) ReportFatalError(2, "CreateLinkSet: Cannot allocate Link Array[%d]", capacity);
        set->maxLinks = static_cast<std::int16_t>(capacity);
    }
    set->nUse = 1;
    set->nLinks = 0;
    set->nextSpare = nullptr;
    ++g_linkSetCount;
    g_linkSlotCount += capacity;
    return set;
}

void FreeLinkSet(LinkSet* set) {
    if (set == nullptr) return;
    if (set->nUse > 1) {
        --set->nUse;
        return;
    }
    --g_linkSetCount;
    g_linkSlotCount -= set->maxLinks;
    if (set->maxLinks == kLinkPoolCapacity) {
        set->nextSpare = g_pool;
        g_pool = set;
        return;
    }
    LipsyncFree(set->links);
    LipsyncFree(set);
}

void ResizeLinkSet(LinkSet* set, int capacity) {
    const int old = set->maxLinks;
    if (capacity == 0) {
        LipsyncFree(set->links);
        set->links = nullptr;
        set->nLinks = 0;
        set->maxLinks = 0;
        g_linkSlotCount -= old;
        return;
    }
    void* slots = capacity > lipsync_network::kMaxLinks ? nullptr : LipsyncRealloc(set->links, sizeof(Node*) * static_cast<std::size_t>(capacity));
    if (slots == nullptr) ReportFatalError(2, "ResizeLinkSet: Cannot resize LinkSet from %d to %d", old, capacity);
    set->links = static_cast<Node**>(slots);
    set->maxLinks = static_cast<std::int16_t>(capacity);
    g_linkSlotCount += capacity - old;
}

void FreeLinkSetPool() {
    while (g_pool != nullptr) {
        LinkSet* next = g_pool->nextSpare;
        LipsyncFree(g_pool->links);
        LipsyncFree(g_pool);
        g_pool = next;
    }
}

bool IsLinkPoolEmpty() { return g_pool == nullptr; }

void RemoveLink(LinkSet* set, const Node* node) {
    if (set == nullptr) return;
    for (int i = 0; i < set->nLinks; ++i) {
        if (set->links[i] != node) continue;
        std::memmove(set->links + i, set->links + i + 1, sizeof(Node*) * static_cast<std::size_t>(set->nLinks - i - 1));
        --set->nLinks;
        return;
    }
}

LinkSet* MergeLinkSets(LinkSet* destination, LinkSet* source) {
    const std::vector<Node*> added = lipsync_network::LinksOf(source);
    for (Node* node : added) RemoveLink(destination, node);
    const int count = static_cast<int>(added.size());
    if (count > destination->maxLinks - destination->nLinks) {
        LinkSet* larger = CreateLinkSet(destination->nLinks + count + kLinkPoolCapacity);
        std::memcpy(larger->links, destination->links, sizeof(Node*) * static_cast<std::size_t>(destination->nLinks));
        larger->nLinks = destination->nLinks;
        destination = larger;
    }
    for (Node* node : added) destination->links[destination->nLinks++] = node;
    return destination;
}

Node* CreateNode(Node** chain, NameCell* name, int succCapacity, int predCapacity) {
    if (g_nodeCount >= lipsync_network::kMaxNodes) ReportFatalError(2, "CreateNode: Network exceeds %d nodes", lipsync_network::kMaxNodes);
    auto* node = static_cast<Node*>(LipsyncAlloc(sizeof(Node)));
    if (node == nullptr) ReportFatalError(2, "CreateNode: Cannot allocate Node %s", name != nullptr ? name->name : "");
    *node = Node{};
    node->modelName = node->extName = name;
    if (succCapacity > 0) node->succ = CreateLinkSet(succCapacity);
    if (predCapacity > 0) node->pred = CreateLinkSet(predCapacity);
    node->chain = *chain;
    *chain = node;
    ++g_nodeCount;
    return node;
}

void JoinNodes(Node* from, Node* to) {
    lipsync_network::AppendLink(from->succ, to);
    lipsync_network::AppendLink(to->pred, from);
}

void JoinAlternativeStart(Node* start, Node* first) {
    LinkSet* shared = start->succ != nullptr && start->succ->nLinks > 0 ? start->succ->links[0]->pred : nullptr;
    if (shared != nullptr && shared != first->pred) {
        FreeLinkSet(first->pred);
        first->pred = shared;
        ++shared->nUse;
    }
    lipsync_network::AppendLink(start->succ, first);
}

void JoinAlternativeEnd(Node* last, Node* end) {
    LinkSet* shared = end->pred != nullptr && end->pred->nLinks > 0 ? end->pred->links[0]->succ : nullptr;
    if (shared != nullptr && shared != last->succ) {
        FreeLinkSet(last->succ);
        last->succ = shared;
        ++shared->nUse;
    }
    lipsync_network::AppendLink(end->pred, last);
}

Node*& CurrentChain() { return lipsync_network::g_chain; }
int GetNodeCount() { return g_nodeCount; }
int GetLinkSetCount() { return g_linkSetCount; }
int GetLinkSlotCount() { return g_linkSlotCount; }

namespace lipsync_network {

// Gives the copies of the source nodes their copy of the successor (`succ` true) or
// predecessor sets, keeping the source's sharing.
void CloneLinkSets(const Network& source, bool succ) {
    const auto field = [succ](Node* node) -> LinkSet*& { return succ ? node->succ : node->pred; };
    std::unordered_map<const LinkSet*, std::vector<Node*>> sharers;
    for (Node* node = source.chain; node != nullptr; node = node->chain)
        if (field(node) != nullptr) sharers[field(node)].push_back(node);
    for (Node* node = source.chain; node != nullptr; node = node->chain) {
        LinkSet* original = field(node);
        auto* copy = static_cast<Node*>(node->hook);
        if (original == nullptr || field(copy) != nullptr) continue;
        LinkSet* set = CreateLinkSet(original->maxLinks);
        for (int i = 0; i < original->nLinks; ++i) {
            auto* target = static_cast<Node*>(original->links[i]->hook);
            if (target == nullptr) ReportFatalError(999, "CloneNetwork: Link outside the network");
            set->links[i] = target;
        }
        set->nLinks = original->nLinks;
        field(copy) = set;
        const std::vector<Node*>& owners = sharers[original];
        if (original->nUse > 1) {
            for (Node* other : owners) {
                if (other == node) continue;
                auto* otherCopy = static_cast<Node*>(other->hook);
                if (field(otherCopy) != nullptr)
                    ReportFatalError(999, succ ? "CloneNetwork: Overwriting a succ linkset" : "CloneNetwork: Overwriting a pred linkset");
                field(otherCopy) = set;
            }
        }
        const int found = original->nUse > 1 ? static_cast<int>(owners.size()) : 1;
        if (found != (original->nUse > 1 ? original->nUse : 1))
            ReportFatalError(999, succ ? "CloneNetwork: shared succ linkset count %d vs %d" : "CloneNetwork: shared pred linkset count %d vs %d",
                             found, original->nUse);
        set->nUse = original->nUse;
    }
}

}  // namespace lipsync_network

Network CloneNetwork(const Network& source) {
    for (Node* node = source.chain; node != nullptr; node = node->chain) node->hook = nullptr;
    Network result;
    for (Node* node = source.chain; node != nullptr; node = node->chain) {
        Node* copy = CreateNode(&result.chain, node->modelName, 0, 0);
        copy->extName = node->extName;
        node->hook = copy;
    }
    lipsync_network::CloneLinkSets(source, true);
    lipsync_network::CloneLinkSets(source, false);
    result.entry = static_cast<Node*>(source.entry->hook);
    result.exit = static_cast<Node*>(source.exit->hook);
    return result;
}

void DefineSubNet(NameCell* name, const Network& net) {
    auto* def = static_cast<SubNetDef*>(LipsyncAlloc(sizeof(SubNetDef)));
    if (def == nullptr) ReportFatalError(2, "DefineSubNet: Unable to allocate space for subnet def");
    *def = SubNetDef{name, net, lipsync_network::g_subNets};
    lipsync_network::g_subNets = def;
    name->netDef = &def->net;
}

void FreeNetwork(const Network& net) {
    for (Node* node = net.chain; node != nullptr;) {
        Node* next = node->chain;
        lipsync_network::FreeNode(node);
        node = next;
    }
}

void FreeSubNets() {
    while (lipsync_network::g_subNets != nullptr) {
        SubNetDef* def = lipsync_network::g_subNets;
        lipsync_network::g_subNets = def->next;
        FreeNetwork(def->net);
        def->name->netDef = nullptr;
        LipsyncFree(def);
    }
}

namespace lipsync_network {

bool LiesOnPath(const Network& net, const Node* node) {
    if (node == net.entry || node == net.exit) return true;
    return node->succ != nullptr && node->pred != nullptr && node->succ->nLinks > 0 && node->pred->nLinks > 0;
}

// Takes `node` out of its neighbours' sets and frees it.
void UnlinkAndFree(Node* node) {
    for (Node* next : LinksOf(node->succ))
        if (next != node) RemoveLink(next->pred, node);
    for (Node* previous : LinksOf(node->pred))
        if (previous != node) RemoveLink(previous->succ, node);
    RetireNode(node);
}

}  // namespace lipsync_network

void RemoveDeadNodes(Network& net) {
    bool removed = true;
    while (removed) {
        removed = false;
        Node* old = net.chain;
        net.chain = nullptr;
        while (old != nullptr) {
            Node* node = old;
            old = old->chain;
            if (lipsync_network::LiesOnPath(net, node)) {
                node->chain = net.chain;
                net.chain = node;
            } else {
                lipsync_network::UnlinkAndFree(node);
                removed = true;
            }
        }
        lipsync_network::BuryRetired(net);
    }
}

namespace lipsync_network {

bool AllNamed(const LinkSet* set) {
    for (int i = 0; i < set->nLinks; ++i)
        if (set->links[i]->modelName == nullptr) return false;
    return true;
}

bool IsRemovableNull(const Node* node) {
    const LinkSet* succ = node->succ;
    const LinkSet* pred = node->pred;
    return succ == nullptr || succ->nLinks == 0 || AllNamed(succ) || pred == nullptr || pred->nLinks == 0 || AllNamed(pred);
}

// Hands the null node's `outward` neighbours over to every node on its other side: each node
// in `sides` (the null node's predecessors when `forward`) loses the null node from its set
// facing it and gains the null node's set facing away.
void BypassSide(Node* null, bool forward) {
    const auto facing = [forward](Node* node) -> LinkSet*& { return forward ? node->succ : node->pred; };
    LinkSet* onward = forward ? null->succ : null->pred;
    const std::vector<Node*> sides = LinksOf(forward ? null->pred : null->succ);
    for (Node* side : sides) {
        LinkSet* set = facing(side);
        if (side == null || set == nullptr || set->nUse < 0) continue;
        if (set->nLinks == 1 && set->links[0] == null) {
            FreeLinkSet(set);
            facing(side) = onward;
            if (onward != nullptr) ++onward->nUse;
            continue;
        }
        RemoveLink(set, null);
        if (onward == nullptr) continue;
        if (set->nUse > 1) {
            LinkSet* merged = MergeLinkSets(set, onward);
            merged->nUse = -set->nUse;
            for (Node* other : sides)
                if (facing(other) == set) facing(other) = merged;
            if (merged != set) FreeLinkSet(set);
        } else {
            facing(side) = MergeLinkSets(set, onward);
        }
    }
    for (Node* side : sides)
        if (facing(side) != nullptr && facing(side)->nUse < 0) facing(side)->nUse = -facing(side)->nUse;
}

}  // namespace lipsync_network

void RemoveNullNodes(Network& net) {
    int remaining = 1;
    while (remaining > 0) {
        remaining = 0;
        bool removed = false;
        Node* old = net.chain;
        net.chain = nullptr;
        while (old != nullptr) {
            Node* node = old;
            old = old->chain;
            const bool keep = node->modelName != nullptr || node == net.entry || node == net.exit ||
                              !lipsync_network::IsRemovableNull(node);
            if (keep) {
                node->chain = net.chain;
                net.chain = node;
                if (node->modelName == nullptr) ++remaining;
                continue;
            }
            lipsync_network::BypassSide(node, true);
            lipsync_network::BypassSide(node, false);
            lipsync_network::RetireNode(node);
            removed = true;
        }
        lipsync_network::BuryRetired(net);
        if (remaining > 0 && !removed) ReportFatalError(22, "RemoveNullNodes: Cycle of %d null nodes cannot be removed", remaining);
    }
}

void TrimLinkSets(const Network& net) {
    for (Node* node = net.chain; node != nullptr; node = node->chain) {
        if (node->succ != nullptr && node->succ->maxLinks > node->succ->nLinks) ResizeLinkSet(node->succ, node->succ->nLinks);
        if (node->pred != nullptr && node->pred->maxLinks > node->pred->nLinks) ResizeLinkSet(node->pred, node->pred->nLinks);
    }
}

void InitNetwork() {
    g_nodeCount = g_linkSetCount = g_linkSlotCount = 0;
    g_pool = nullptr;
    lipsync_network::g_chain = nullptr;
    lipsync_network::g_subNets = nullptr;
    lipsync_network::g_retired.clear();
    ResetNetParser();
}

namespace lipsync_network {

constexpr int kMaxShownName = 80;
constexpr int kMaxShownLinks = 20;
constexpr std::uintptr_t kTagModulus = 4000;
constexpr std::uintptr_t kTagDivisor = 4;

void ShowNode(const Node* node) {
    const char* text = node->modelName != nullptr ? node->modelName->name : nullptr;
    if (text == nullptr || text[0] == '\0') text = "****";
    else if (std::strlen(text) > kMaxShownName) text = "????";
    const auto tag = static_cast<int>((reinterpret_cast<std::uintptr_t>(node) % kTagModulus) / kTagDivisor);
    std::printf("%s[%03d] ", text, tag);
}

void ShowLinkSet(const LinkSet* set) {
    if (set == nullptr) {
        std::printf(" ---\n");
        return;
    }
    std::printf("[U:%d] ", set->nUse);
    for (int i = 0; i < set->nLinks && i < kMaxShownLinks; ++i) ShowNode(set->links[i]);
    std::printf("\n");
}

}  // namespace lipsync_network

void PrintNode(const Node* node) {
    lipsync_network::ShowNode(node);
    std::printf("%s\n", node->extName != nullptr ? node->extName->name : "<Blank>");
    std::printf("  Pred: ");
    lipsync_network::ShowLinkSet(node->pred);
    std::printf("  Succ: ");
    lipsync_network::ShowLinkSet(node->succ);
    std::fflush(stdout);
}

void PrintNetwork(const Network& net) {
    std::printf("\n");
    for (const Node* node = net.chain; node != nullptr; node = node->chain) PrintNode(node);
}

void PrintNetStats() {
    std::printf("Network Memory Usage:\n");
    std::printf("Nodes: %d Nodes, %d Bytes\n", g_nodeCount, g_nodeCount * static_cast<int>(sizeof(Node)));
    std::printf("Links: %d Sets, %d Slots, %d Bytes\n", g_linkSetCount, g_linkSlotCount,
                g_linkSetCount * static_cast<int>(sizeof(LinkSet)) + g_linkSlotCount * static_cast<int>(sizeof(Node*)));
    std::fflush(stdout);
}
