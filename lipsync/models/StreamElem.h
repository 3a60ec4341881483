#pragma once

struct MixtureElem;

// The mixture of one stream of a state: spdf[1] .. spdf[nMix] (element 0 is not used).
struct StreamElem {
    int hook = 0;
    int nMix = 0;
    MixtureElem* spdf = nullptr;
};
