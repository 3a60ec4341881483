#pragma once
#include <cstdint>

// One recognised mouth shape: its letter ("A" to "G" or "X") and how long it lasts, in units
// of 100 ns.
struct LipsyncLabel {
    int letter = 'X';
    std::int64_t duration = 0;
};
