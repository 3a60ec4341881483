#pragma once
#include "lipsync/models/Network.h"

struct NameCell;

// A sub-network stored under a variable while a network definition is read; the variable's
// NameCell points at `net` while the definition exists.
struct SubNetDef {
    NameCell* name = nullptr;
    Network net;
    SubNetDef* next = nullptr;  // older definition
};
