#pragma once
#include <array>
#include <cstdint>

class SMatrix;
struct StateElem;

// One hidden Markov model: N states of which 1 and N are the non-emitting entry and exit, an
// output distribution for each of the states 2 .. N - 1 (svec[2] .. svec[N - 1]) and the N x N
// transition log probabilities. swidth[0] is the number of streams S, swidth[1..S] their widths.
// Everything it points at lives in the run's memory.
struct HMMDef {
    std::int16_t numStates = 0;
    std::int16_t vecSize = 0;
    std::array<std::int16_t, 5> swidth{};
    std::int16_t pkind = 0;
    std::int16_t ckind = 0;  // CovKind
    std::int16_t dkind = 0;  // DurKind
    StateElem* svec = nullptr;
    SMatrix* transP = nullptr;
    int nUse = 0;
    void* hook = nullptr;  // the decoder's record of this model
};
