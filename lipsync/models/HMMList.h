#pragma once
#include <cstdint>

struct HMMDef;
struct HMMListEntry;

// A model list: entries[1] .. entries[logicalCount] (element 0 is not used), and each distinct
// model once in pList[1] .. pList[physicalCount], in order of first use, once loaded.
struct HMMList {
    std::int16_t logicalCount = 0;
    std::int16_t physicalCount = 0;
    HMMListEntry* entries = nullptr;
    HMMDef** pList = nullptr;
};
