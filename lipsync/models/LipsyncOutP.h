#pragma once

class Vector;
struct HMMDef;
struct MixPDF;
struct ObservationStreams;
struct StateInfo;
struct StreamElem;

// Output log probabilities of the models' emitting states: natural logarithms in single
// precision, -1.0e10 for the log of zero. Sums are taken in ascending element order and rounded
// to single precision after every addition. Stream vectors are at most kMaxModelVecSize long.

// Log density of x under one Gaussian, by the model's covariance kind.
[[nodiscard]] float MOutP(const Vector& x, const HMMDef& hmm, const MixPDF& mp);
// Log density of x under a stream's mixture; components of weight 1e-05 or less are skipped
// unless the stream has only one.
[[nodiscard]] float SOutP(const Vector& x, const HMMDef& hmm, const StreamElem& se);
[[nodiscard]] float OutP(ObservationStreams& x, const HMMDef& hmm, const StateInfo& si);
[[nodiscard]] float OutPAt(ObservationStreams& x, const HMMDef& hmm, int state);  // state 2 .. N - 1
