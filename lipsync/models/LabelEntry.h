#pragma once
#include <cstdint>

struct NameCell;

// One label of a transcription level; times in 100-ns units, -1 when the file gives none.
struct LabelEntry {
    NameCell* name = nullptr;
    std::int32_t start = -1;
    std::int32_t end = -1;
    float score = 0.0f;
};
