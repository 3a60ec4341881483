#pragma once

// A log probability the decoder keeps for the frame it belongs to, so that a state or a
// mixture component shared by several models is computed once per frame.
struct PreComp {
    static constexpr int kNoFrame = -1;

    float value = -1.0e10f;
    int frame = kNoFrame;
};
