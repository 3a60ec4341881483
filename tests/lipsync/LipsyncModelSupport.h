#pragma once
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/LipsyncModelReader.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Helpers of the model-set tests: a provider of items of the test's own, and builders of
// definitions in the binary encoding, one float per symbol, count or value.

class LipsyncItemProvider : public LipsyncDataProvider {
public:
    void Open(const char* name, std::istringstream& stream) const override {
        const auto found = m_items.find(name);
        if (found != m_items.end()) stream.str(found->second);
    }
    void Set(const std::string& name, std::string bytes) { m_items[name] = std::move(bytes); }
    void SetFloats(const std::string& name, const std::vector<float>& floats) { Set(name, HMMDefBytes(floats)); }

private:
    std::map<std::string, std::string> m_items;
};

inline float Sym(HMMSymbol symbol) {
    return static_cast<float>(static_cast<int>(symbol));
}

inline std::vector<float> Join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// BEGINHMM, N states, vector size n (one stream), DIAGC, NULLD.
inline std::vector<float> DiagHeader(int states, int n) {
    return {Sym(HMMSymbol::BEGINHMM), Sym(HMMSymbol::NUMSTATES), float(states), Sym(HMMSymbol::VECSIZE), float(n),
            Sym(HMMSymbol::DIAGC), Sym(HMMSymbol::NULLD)};
}

// A DIAGC component of n elements, every mean `mean` and every variance `variance`.
inline std::vector<float> DiagComponent(int n, float mean = 0.0f, float variance = 1.0f) {
    std::vector<float> f{Sym(HMMSymbol::MEAN), float(n)};
    f.insert(f.end(), static_cast<std::size_t>(n), mean);
    f.push_back(Sym(HMMSymbol::VARIANCE));
    f.push_back(float(n));
    f.insert(f.end(), static_cast<std::size_t>(n), variance);
    return f;
}

inline std::vector<float> StateStart(int i) {
    return {Sym(HMMSymbol::STATE), float(i)};
}

inline std::vector<float> Trans(const std::vector<std::vector<float>>& rows) {
    std::vector<float> f{Sym(HMMSymbol::TRANSP), float(rows.size())};
    for (const auto& row : rows) f.insert(f.end(), row.begin(), row.end());
    return f;
}

// Entry to state 2, each emitting state stays with 0.6 and moves on with 0.4.
inline std::vector<float> LeftToRight(int states) {
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(states), std::vector<float>(static_cast<std::size_t>(states), 0.0f));
    rows[0][1] = 1.0f;
    for (int i = 1; i < states - 1; ++i) {
        rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 0.6f;
        rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(i + 1)] = 0.4f;
    }
    return Trans(rows);
}

inline std::vector<float> DefinitionEnd() {
    return {Sym(HMMSymbol::ENDHMM), Sym(HMMSymbol::ENDOFFILE)};
}

// A valid DIAGC model of N states with one component of n elements in every emitting state.
inline std::vector<float> SimpleDiagModel(int states, int n, float mean = 0.0f) {
    std::vector<float> f = DiagHeader(states, n);
    for (int i = 2; i < states; ++i) f = Join({f, StateStart(i), DiagComponent(n, mean)});
    return Join({f, LeftToRight(states), DefinitionEnd()});
}

// A model laid out like the built-in mouth shapes: 5 states, streams of 8, 8, 8 and 3, FULLC,
// NULLD, MFCC_E_D_A, 7 components per stream with weights and gConst, first transition row
// 0 1 0 0 0. `seed` varies the trained values.
inline std::vector<float> MouthShapeLayout(int seed) {
    static constexpr int kWidths[] = {8, 8, 8, 3};
    static constexpr float kWeights[] = {0.1f, 0.2f, 0.1f, 0.15f, 0.15f, 0.2f, 0.1f};
    std::vector<float> f{0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500};
    for (int i = 2; i <= 4; ++i) {
        f.insert(f.end(), {14, float(i), 3, 7, 7, 7, 7, 18, 4, 1, 1, 1, 1});
        for (int s = 1; s <= 4; ++s) {
            const int n = kWidths[s - 1];
            f.insert(f.end(), {17, float(s)});
            for (int m = 1; m <= 7; ++m) {
                f.insert(f.end(), {16, float(m), kWeights[m - 1], 19, float(n)});
                for (int k = 1; k <= n; ++k) f.push_back(0.01f * float((seed * 31 + i * 7 + s * 5 + m * 3 + k) % 97) - 0.4f);
                f.insert(f.end(), {21, float(n)});
                for (int r = 1; r <= n; ++r)
                    for (int c = r; c <= n; ++c) f.push_back(r == c ? 1.5f + 0.1f * float((m + r + seed) % 5) : 0.02f * float((r + c) % 3));
                f.insert(f.end(), {23, 20.0f + float(m) + 0.25f * float(seed)});
            }
        }
    }
    f = Join({f, Trans({{0, 1, 0, 0, 0}, {0, 0.5f, 0.5f, 0, 0}, {0, 0, 0.75f, 0.25f, 0}, {0, 0, 0, 0.5f, 0.5f}, {0, 0, 0, 0, 0}}),
              DefinitionEnd()});
    return f;
}

// Runs `action`, which must end in a fatal report of `code` whose text or whose report on
// standard error contains `text`; returns what was written on standard error.
inline std::string ExpectModelFatal(const std::function<void()>& action, int code, const std::string& text) {
    testing::internal::CaptureStderr();
    try {
        action();
        const std::string err = testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "no fatal report, expected " << code << " " << text;
        return err;
    } catch (const LipsyncError& error) {
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(error.GetCode(), code) << error.what() << err;
        EXPECT_NE((std::string(error.what()) + err).find(text), std::string::npos) << error.what() << err;
        return err;
    }
}

// What `write` puts into a scratch file.
inline std::string WrittenText(const std::function<void(std::FILE*)>& write) {
    struct Closer {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, Closer> file(std::tmpfile());
    if (!file) return "<no scratch file>";
    write(file.get());
    std::string text;
    std::rewind(file.get());
    for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) text += static_cast<char>(c);
    return text;
}
