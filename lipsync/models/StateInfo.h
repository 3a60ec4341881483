#pragma once

class SVector;
struct StreamElem;

// The output distribution of one emitting state: pdf[1] .. pdf[S] for the model's S streams
// (element 0 is not used), the stream weights (none only with one stream) and the duration
// parameters (none with NULLD).
struct StateInfo {
    int hook = 0;
    int nUse = 0;
    SVector* weights = nullptr;
    StreamElem* pdf = nullptr;
    SVector* dur = nullptr;
};
