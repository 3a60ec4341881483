#pragma once

// The decoder's record of one model definition: the output log probabilities of its emitting
// states for the current frame, bjot[2] .. bjot[N - 1], and whether they are computed yet.
struct XInfo {
    float* bjot = nullptr;  // N floats; elements 0 and 1 are not used
    bool computed = false;
};
