#pragma once
#include <cstdint>

struct MacroDef;

// One entry of the recogniser's name table: a name and what the modules bind to it. Entries
// live in the run's memory and are never removed one by one.
struct NameCell {
    char* name = nullptr;          // NUL-terminated copy of the text
    MacroDef* aux = nullptr;       // macro of this name, null when none
    void* netDef = nullptr;        // bound sub-network definition, null when none
    std::int32_t bigramIndex = 0;  // bigram row of this label, 0 when none
    NameCell* next = nullptr;      // next entry of the same bucket
};
