#pragma once
#include "lipsync/models/LabelEntry.h"
#include <cstdint>

// One level of a transcription; the levels chain through `next`, numbered from 0. The header
// and the label array come from the run's memory.
struct LabList {
    std::int16_t nLabs = 0;
    LabelEntry* labs = nullptr;  // indexed from 0
    LabList* next = nullptr;     // null for the last level
};
