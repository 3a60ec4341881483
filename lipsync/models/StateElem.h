#pragma once

struct StateInfo;

// One state slot of a model: its output distribution and a word its users may set.
struct StateElem {
    StateInfo* info = nullptr;
    void* hook = nullptr;
};
