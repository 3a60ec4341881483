#pragma once
#include "lipsync/models/HMMKinds.h"

class SMatrix;
class SVector;

// One Gaussian of a mixture. The covariance is `variance` for DIAGC models and `covMatrix`
// (the inverse covariance for FULLC, the transform for XFORMC) otherwise. All parts live in the
// run's memory; gConst is -1.0e10 until it is known.
struct MixPDF {
    int hook = 0;
    int nUse = 0;                 // mixture elements referring to it, 0 when it is not shared
    SVector* mean = nullptr;
    SVector* variance = nullptr;
    SMatrix* covMatrix = nullptr;
    float gConst = -1.0e10f;
};
