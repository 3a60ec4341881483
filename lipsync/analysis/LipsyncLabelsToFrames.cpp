/*
 * Turns timed labels into one code per animation frame, appended to the caller's vector. Each
 * label becomes a pending run, written out once the next label or the end of the list is reached.
 */
#include "lipsync/analysis/LipsyncLabelsToFrames.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr double kSecondsPerUnit = 1e-7;  // label durations count 100-ns units

int codeOfLetter(int letter) {
    // 'A' gives 1, 'G' 7 and 'X', taken as 'H', 8.
    const int code = (letter == 'X' ? 'H' : letter) - ('A' - 1);
    return code > kLipsyncRestCode ? 0 : code;
}

// The frame reached after `units` of time; the product with 1e-7 first, in double precision.
int frameAt(std::int64_t units, float fps) {
    return static_cast<int>(static_cast<double>(units) * kSecondsPerUnit * static_cast<double>(fps));
}

struct PendingRun {
    int start = -1;
    int end = -1;
    int code = 0;

    void EmitInto(std::vector<int>& codes) const {
        if (end > start) codes.insert(codes.end(), static_cast<std::size_t>(end - start), code);
    }
};

}  // namespace

void LabelsToFrames(const std::vector<LipsyncLabel>& labels, float fps, std::vector<int>& codes) {
    if (labels.empty()) return;
    std::int64_t total = 0;
    PendingRun pending;
    for (const LipsyncLabel& label : labels) {
        // Boundaries come from the running total, so truncation does not add up and runs adjoin.
        // At 25 fps, durations 300000 and 600000 give frames 0 to 0 and 0 to 2: only the second
        // letter is written, twice.
        const int start = frameAt(total, fps);
        const int end = frameAt(total + label.duration, fps);
        total += label.duration;
        if (start != pending.start && end > 0) pending.EmitInto(codes);
        pending = {start, end, codeOfLetter(label.letter)};
    }
    pending.EmitInto(codes);
}
