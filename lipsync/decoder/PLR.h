#pragma once
#include <cstdint>

struct PhoneInst;

// A phone-level record: one model boundary on a path. `inst` is the instance the path left at
// observation frame `frame`; `prev` is the boundary before it. `next` links the record into the
// decoder's live or free list.
struct PLR {
    std::uint8_t mark = 0;
    double like = 0.0;
    PhoneInst* inst = nullptr;
    PLR* prev = nullptr;
    int frame = 0;
    PLR* next = nullptr;
};
