// Tri-loops: a loop of models named left "-" centre "+" right, in which member j may follow
// member i only when i's right context matches j's centre and j's left context matches i's
// centre. The loop is entered through a begin marker and left through an end marker, both
// null nodes in the result. Members whose centre names a defined variable stand for a clone
// of that sub-network. The join matrices hold one bit per pair of members, row by row.
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetParser.h"
#include "lipsync/models/LipsyncNetwork.h"
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace lipsync_tri_loop {

struct Member {
    NameCell* left = nullptr;
    NameCell* right = nullptr;
    NameCell* centre = nullptr;
};

using BitRows = std::vector<std::vector<std::uint8_t>>;

NameCell* PartName(const std::string& text, bool present) { return present ? LookupName(text.c_str(), true) : nullptr; }

Member SplitMember(const Node* node) {
    std::string text = node->modelName != nullptr ? node->modelName->name : "";
    if (text.size() > static_cast<std::size_t>(kMaxTriName)) text.resize(kMaxTriName);
    Member member;
    const std::size_t plus = text.rfind('+');
    member.right = PartName(plus == std::string::npos ? "" : text.substr(plus + 1), plus != std::string::npos);
    if (plus != std::string::npos) text.resize(plus);
    const std::size_t dash = text.find('-');
    member.left = PartName(dash == std::string::npos ? "" : text.substr(0, dash), dash != std::string::npos);
    member.centre = PartName(dash == std::string::npos ? text : text.substr(dash + 1), node->modelName != nullptr);
    return member;
}

bool Matches(const NameCell* context, const NameCell* centre) {
    if (context == nullptr || context == centre) return true;
    const auto* net = static_cast<const Network*>(context->netDef);
    if (net == nullptr || net->entry->succ == nullptr) return false;
    for (int i = 0; i < net->entry->succ->nLinks; ++i)
        if (net->entry->succ->links[i]->modelName == centre) return true;
    return false;
}

// Walks from `node` over null nodes along its first successor (`forward`) or predecessor,
// each passed node giving up its sets.
Node* FindLoopEnd(Node* node, bool forward) {
    for (;;) {
        LinkSet* set = forward ? node->succ : node->pred;
        if (set == nullptr || set->nLinks == 0 || set->links[0]->modelName != nullptr) return node;
        Node* next = set->links[0];
        FreeLinkSet(node->succ);
        FreeLinkSet(node->pred);
        node->succ = node->pred = nullptr;
        node = next;
    }
}

struct Loop {
    Node* start = nullptr;
    Node* end = nullptr;
    std::vector<Member> members;
    std::vector<Node*> nodes;      // member i sits at successor i of the loop start
    std::vector<Network> clones;   // chain null: no clone
};

void AddMarker(Loop& loop, const char* name) {
    NameCell* cell = LookupName(name, true);
    for (const Member& member : loop.members)
        if (member.centre == cell) return;
    Node* node = CreateNode(&CurrentChain(), cell, kLinkPoolCapacity, kLinkPoolCapacity);
    JoinAlternativeStart(loop.start, node);
    JoinAlternativeEnd(node, loop.end);
    loop.members.push_back(Member{nullptr, nullptr, cell});
    loop.nodes.push_back(node);
}

void MoveMember(Loop& loop, const char* name, std::size_t to) {
    const NameCell* cell = LookupName(name, true);
    for (std::size_t from = 0; from < loop.members.size(); ++from) {
        if (loop.members[from].centre != cell || from == to) continue;
        std::swap(loop.members[from], loop.members[to]);
        std::swap(loop.nodes[from]->modelName, loop.nodes[to]->modelName);
        std::swap(loop.nodes[from]->extName, loop.nodes[to]->extName);
        return;
    }
}

void CloneMembers(Loop& loop) {
    loop.clones.assign(loop.members.size(), Network{});
    for (std::size_t i = 0; i < loop.members.size(); ++i) {
        const NameCell* centre = loop.members[i].centre;
        if (centre == nullptr || centre->netDef == nullptr) continue;
        Network clone = CloneNetwork(*static_cast<const Network*>(centre->netDef));
        Node* tail = clone.chain;
        while (tail->chain != nullptr) tail = tail->chain;
        tail->chain = CurrentChain();
        CurrentChain() = clone.chain;
        loop.clones[i] = clone;
        loop.nodes[i]->hook = &loop.clones[i];
        loop.nodes[i]->modelName = nullptr;
    }
}

void SetBit(BitRows& rows, std::size_t i, std::size_t j) { rows[i][j / 8] |= static_cast<std::uint8_t>(1u << (j % 8)); }
bool GetBit(const BitRows& rows, std::size_t i, std::size_t j) { return ((rows[i][j / 8] >> (j % 8)) & 1u) != 0; }

// The join matrix of successors (`succ` true) or predecessors.
BitRows JoinMatrix(const Loop& loop, bool succ) {
    const std::size_t m = loop.members.size();
    BitRows rows(m, std::vector<std::uint8_t>((m + 7) / 8, 0));
    const std::vector<Member>& mb = loop.members;
    for (std::size_t i = 0; i + 2 < m; ++i)
        for (std::size_t j = 0; j + 2 < m; ++j) {
            const std::size_t from = succ ? i : j;
            const std::size_t to = succ ? j : i;
            if (Matches(mb[from].right, mb[to].centre) && Matches(mb[to].left, mb[from].centre)) SetBit(rows, i, j);
        }
    for (std::size_t k = 0; k + 2 < m; ++k) {
        if (Matches(mb[m - 2].right, mb[k].centre)) succ ? SetBit(rows, m - 2, k) : SetBit(rows, k, m - 2);
        if (Matches(mb[m - 1].left, mb[k].centre)) succ ? SetBit(rows, k, m - 1) : SetBit(rows, m - 1, k);
    }
    return rows;
}

// Gives every member its successor (`succ` true) or predecessor set from the matrix; the
// marker at `keeper` keeps its own set, emptied.
void BuildSets(Loop& loop, const BitRows& rows, bool succ, std::size_t keeper) {
    const auto field = [succ](Node* node) -> LinkSet*& { return succ ? node->succ : node->pred; };
    const auto hasClone = [&loop](std::size_t i) { return loop.clones[i].chain != nullptr; };
    // Links leave a clone at its exit and enter it at its entry.
    const auto owner = [&](std::size_t i) { return hasClone(i) ? (succ ? loop.clones[i].exit : loop.clones[i].entry) : loop.nodes[i]; };
    const auto target = [&](std::size_t j) { return hasClone(j) ? (succ ? loop.clones[j].entry : loop.clones[j].exit) : loop.nodes[j]; };
    for (std::size_t i = 0; i < loop.members.size(); ++i) {
        if (i == keeper) {
            if (field(loop.nodes[i]) != nullptr) field(loop.nodes[i])->nLinks = 0;
            continue;
        }
        LinkSet* set = nullptr;
        for (std::size_t k = 0; k < i && set == nullptr; ++k)
            if (k != keeper && rows[k] == rows[i]) set = field(owner(k));
        if (set != nullptr) {
            ++set->nUse;
        } else {
            int count = 0;
            for (std::size_t j = 0; j < loop.members.size(); ++j) count += GetBit(rows, i, j) ? 1 : 0;
            set = CreateLinkSet(count);
            for (std::size_t j = 0; j < loop.members.size(); ++j)
                if (GetBit(rows, i, j)) set->links[set->nLinks++] = target(j);
        }
        if (hasClone(i)) {
            FreeLinkSet(field(loop.nodes[i]));
            field(loop.nodes[i]) = nullptr;
        }
        FreeLinkSet(field(owner(i)));
        field(owner(i)) = set;
    }
}

}  // namespace lipsync_tri_loop

void MakeTriLoop(Node** first, Node** last) {
    using namespace lipsync_tri_loop;
    Loop loop;
    loop.start = FindLoopEnd(*first, true);
    loop.end = FindLoopEnd(*last, false);
    const int starts = loop.start->succ != nullptr ? loop.start->succ->nLinks : 0;
    const int ends = loop.end->pred != nullptr ? loop.end->pred->nLinks : 0;
    if (starts == 0 || starts != ends) ReportFatalError(22, "MakeTriLoop: Incorrectly formed tri-loop detected");
    for (int i = 0; i < starts; ++i) {
        loop.nodes.push_back(loop.start->succ->links[i]);
        loop.members.push_back(SplitMember(loop.start->succ->links[i]));
    }
    AddMarker(loop, "TLOOP_BEGIN");
    AddMarker(loop, "TLOOP_END");
    const std::size_t m = loop.members.size();
    MoveMember(loop, "TLOOP_BEGIN", m - 2);
    MoveMember(loop, "TLOOP_END", m - 1);
    CloneMembers(loop);
    BuildSets(loop, JoinMatrix(loop, true), true, m - 1);
    BuildSets(loop, JoinMatrix(loop, false), false, m - 2);
    for (Node* marker : {loop.nodes[m - 2], loop.nodes[m - 1]}) marker->modelName = marker->extName = nullptr;
    for (Node* node : {loop.start, loop.end}) {
        FreeLinkSet(node->succ);
        FreeLinkSet(node->pred);
        node->succ = node->pred = nullptr;
    }
    for (Node* node : loop.nodes) node->hook = nullptr;
    *first = loop.nodes[m - 2];
    *last = loop.nodes[m - 1];
}
