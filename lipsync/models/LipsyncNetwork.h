#pragma once
#include "lipsync/models/LinkSet.h"
#include "lipsync/models/Network.h"
#include "lipsync/models/Node.h"
#include "lipsync/models/SubNetDef.h"

struct NameCell;

// Building, cloning and cleaning recognition networks. Process-wide: the node, set and slot
// counters, the spare pool of released sets, the chain new nodes join and the stored
// sub-network definitions. Every failure is a fatal report.
inline constexpr int kLinkPoolCapacity = 10;  // capacity of pooled sets; also the growth step

[[nodiscard]] LinkSet* CreateLinkSet(int capacity);
void FreeLinkSet(LinkSet* set);
void ResizeLinkSet(LinkSet* set, int capacity);
void FreeLinkSetPool();
[[nodiscard]] bool IsLinkPoolEmpty();
void RemoveLink(LinkSet* set, const Node* node);
[[nodiscard]] LinkSet* MergeLinkSets(LinkSet* destination, LinkSet* source);

// A node at the front of `*chain`; a capacity of 0 or less makes no set.
[[nodiscard]] Node* CreateNode(Node** chain, NameCell* name, int succCapacity, int predCapacity);
void JoinNodes(Node* from, Node* to);
void JoinAlternativeStart(Node* start, Node* first);
void JoinAlternativeEnd(Node* last, Node* end);
[[nodiscard]] Network CloneNetwork(const Network& source);
void DefineSubNet(NameCell* name, const Network& net);
void FreeNetwork(const Network& net);
void FreeSubNets();
void RemoveDeadNodes(Network& net);
// A cycle of null nodes that can never be bypassed is fatal 22.
void RemoveNullNodes(Network& net);
void TrimLinkSets(const Network& net);
void InitNetwork();

// The chain new nodes of the parser join.
[[nodiscard]] Node*& CurrentChain();

[[nodiscard]] int GetNodeCount();
[[nodiscard]] int GetLinkSetCount();
[[nodiscard]] int GetLinkSlotCount();

void PrintNode(const Node* node);
void PrintNetwork(const Network& net);
void PrintNetStats();
