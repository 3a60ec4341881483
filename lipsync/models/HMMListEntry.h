#pragma once

struct HMMDef;
struct NameCell;

// One line of a model list: the name the network uses and the model that answers to it.
struct HMMListEntry {
    NameCell* logical = nullptr;
    NameCell* physical = nullptr;
    HMMDef* hmm = nullptr;  // null until the models are loaded
};
