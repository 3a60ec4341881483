#pragma once
#include "lipsync/training/TrainCorpus.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Training of the eight mouth-shape models: per class a left-to-right model of 3 emitting
// states, each with 4 streams (8, 8, 8, 3) of 7 full-covariance Gaussian components. Each run of
// frames of one class (a segment) starts cut into equal thirds; seeded k-means gives the first
// components (or, growing by splitting, one component that the passes split up to seven); then
// a fixed number of segmental passes aligns every segment to its class's model by Viterbi and
// re-estimates the components (expectation-maximisation inside each state), the stay
// probabilities from the state occupancies. A segment shorter than the minimum (at least the
// number of states, which the recogniser cannot match with fewer frames) only helps to seed the
// first components. Covariances keep their eigenvalues above a floor, a share of the variance
// of the stream over all training frames, so every inverse is positive definite; a component
// that gathers too few frames is replaced by a split of the heaviest one. Each class is trained
// on its own thread and every sum runs in segment order, so the result does not depend on the
// number of threads.

inline constexpr int kTrainStates = 3;      // emitting states
inline constexpr int kTrainStreams = 4;
inline constexpr int kTrainComponents = 7;  // per stream and state
inline constexpr int kTrainStreamWidth[kTrainStreams] = {8, 8, 8, 3};
inline constexpr int kTrainStreamOffset[kTrainStreams] = {0, 8, 16, 24};
inline constexpr int kTrainMaxWidth = 8;

// One run of frames of one class inside one chunk.
struct TrainSegment {
    std::size_t first = 0;  // frame index in the corpus
    int length = 0;
    int cls = 0;
};

// Every training frame (kTrainVectorSize floats each) and its segments.
struct TrainFrames {
    std::vector<float> frames;
    std::vector<TrainSegment> segments;
    void Add(const TrainChunk& chunk);  // appends the chunk's frames and cuts them into segments
    [[nodiscard]] std::size_t FrameCount() const { return frames.size() / kTrainVectorSize; }
    [[nodiscard]] const float* Frame(std::size_t i) const { return frames.data() + i * kTrainVectorSize; }
};

struct TrainGaussian {
    double weight = 0.0;
    double mean[kTrainMaxWidth] = {};
    double cov[kTrainMaxWidth][kTrainMaxWidth] = {};
    double inv[kTrainMaxWidth][kTrainMaxWidth] = {};  // inverse covariance
    double logConst = 0.0;  // log weight - (n log 2 pi + log det cov) / 2
};

struct TrainClassModel {
    TrainGaussian mix[kTrainStates][kTrainStreams][kTrainComponents];
    double stay[kTrainStates] = {0.5, 0.5, 0.5};
};

struct TrainOptions {
    int passes = 24;
    int threads = 4;
    std::uint64_t seed = 1;
    double floor = 0.01;   // eigenvalue floor, a share of the pooled variance of the stream
    int growEvery = 0;     // with N > 0: one component to start with, split every N passes up to 7
    int minSegment = 3;    // segments of fewer frames only seed the first components
};

// Trains all eight models; prints one line per pass to standard output.
[[nodiscard]] std::vector<TrainClassModel> TrainAllModels(const TrainFrames& data, const TrainOptions& options);
// The definition of one model as the model-definition reader reads it (binary encoding, without
// Gaussian constants, which the reader computes).
[[nodiscard]] std::vector<float> TrainDefinitionFloats(const TrainClassModel& model);
