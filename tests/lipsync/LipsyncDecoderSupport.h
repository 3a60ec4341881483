#pragma once
#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/models/LipsyncModelSet.h"
#include "tests/lipsync/LipsyncModelSupport.h"
#include <cmath>
#include <limits>
#include <string>
#include <vector>

// Helpers of the decoder's tests: a provider that serves the test's items before the built-in
// ones, bigrams in their binary layout, 1-D models, and a brute-force Viterbi search over a loop
// of models joined by a bigram, to hold the decoder's labels against.

class LipsyncDecoderItems : public LipsyncItemProvider {
public:
    void Open(const char* name, std::istringstream& stream) const override {
        LipsyncItemProvider::Open(name, stream);
        if (stream.str().empty()) LipsyncDataProvider().Open(name, stream);
    }
};

// Row labels as their codes ('A', -1 ENTER, -2 EXIT) and the matrix of probabilities.
inline std::vector<float> BigramFloats(const std::vector<float>& codes, const std::vector<std::vector<float>>& rows) {
    std::vector<float> f{float(codes.size())};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        f.push_back(codes[i]);
        f.insert(f.end(), rows[i].begin(), rows[i].end());
    }
    return f;
}

// A 1-D model of `states` states (one Gaussian of variance 1 per emitting state) that enters
// state 2, stays with 0.6 and moves on with 0.4.
inline std::vector<float> OneDimModel(int states, float mean) {
    return SimpleDiagModel(states, 1, mean);
}

// The best state sequence over a loop of left-to-right 1-D models of the shape above: frame
// t's model index (0-based) for t = 1 .. n; log bigram[m][m'] between models.
inline std::vector<int> ReferenceViterbi(const std::vector<float>& means, int states, const std::vector<std::vector<double>>& logBigram,
                                         const std::vector<float>& obs) {
    const double none = -std::numeric_limits<double>::infinity();
    const int m = static_cast<int>(means.size());
    const int e = states - 2;  // emitting states, 0 .. e - 1
    const double stay = std::log(0.6f), move = std::log(0.4f);
    auto emit = [&](int k, float x) {
        const double d = double(x) - double(means[static_cast<std::size_t>(k)]);
        return -0.5 * (std::log(double(kTwoPi)) + d * d);
    };
    const std::size_t n = obs.size(), width = static_cast<std::size_t>(m * e);
    std::vector<std::vector<double>> delta(n, std::vector<double>(width, none));
    std::vector<std::vector<int>> back(n, std::vector<int>(width, -1));
    for (int k = 0; k < m; ++k) delta[0][static_cast<std::size_t>(k * e)] = emit(k, obs[0]);
    for (std::size_t t = 1; t < n; ++t)
        for (int k = 0; k < m; ++k)
            for (int j = 0; j < e; ++j) {
                double best = none;
                int from = -1;
                auto consider = [&](int index, double score) {
                    if (score > best) best = score, from = index;
                };
                const auto& prev = delta[t - 1];
                consider(k * e + j, prev[static_cast<std::size_t>(k * e + j)] + stay);
                if (j > 0) consider(k * e + j - 1, prev[static_cast<std::size_t>(k * e + j - 1)] + move);
                if (j == 0)
                    for (int p = 0; p < m; ++p)
                        consider(p * e + e - 1, prev[static_cast<std::size_t>(p * e + e - 1)] + move +
                                                    logBigram[static_cast<std::size_t>(p)][static_cast<std::size_t>(k)]);
                delta[t][static_cast<std::size_t>(k * e + j)] = best + emit(k, obs[t]);
                back[t][static_cast<std::size_t>(k * e + j)] = from;
            }
    int state = -1;
    double best = none;
    for (int k = 0; k < m; ++k)
        if (delta[n - 1][static_cast<std::size_t>(k * e + e - 1)] + move > best) best = delta[n - 1][static_cast<std::size_t>(k * e + e - 1)] + move, state = k * e + e - 1;
    std::vector<int> path(n, -1);
    for (std::size_t t = n; t-- > 0 && state >= 0;) {
        path[t] = state / e;
        state = back[t][static_cast<std::size_t>(state)];
    }
    return path;
}

// The letter of every frame the labels cover, one frame per 100000 units.
inline std::string FrameLetters(const std::vector<LipsyncLabel>& labels) {
    std::string letters;
    for (const LipsyncLabel& label : labels) letters.append(static_cast<std::size_t>(label.duration / 100000), static_cast<char>(label.letter));
    return letters;
}

// Decodes 1-D observations with the decoder as it stands after Initialise.
inline std::vector<LipsyncLabel> DecodeOneDim(const std::vector<float>& obs) {
    std::vector<LipsyncLabel> labels;
    InitModels();
    const int n = static_cast<int>(obs.size());
    for (int t = 1; t <= n; ++t) {
        DecoderObservation().Stream(1)[1] = obs[static_cast<std::size_t>(t - 1)];
        DecodeFrame(t, n, labels);
    }
    FreePLRs();
    return labels;
}
