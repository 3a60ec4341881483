#pragma once
#include <cstdint>

struct Node;

// The successors or predecessors of network nodes. A set may be shared: `nUse` counts the node
// fields that point at it (a walker may negate it while it works). Slots come from the run's
// memory; a set of capacity kLinkPoolCapacity is pooled for reuse when released.
struct LinkSet {
    std::int32_t nUse = 1;
    std::int16_t nLinks = 0;
    std::int16_t maxLinks = 0;
    Node** links = nullptr;        // links[0 .. nLinks - 1] in use, maxLinks slots
    LinkSet* nextSpare = nullptr;  // chain of the spare pool
};
