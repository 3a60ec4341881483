// Writes the eight flat placeholder mouth-shape models, "A" to "G" and "X" in that order, as
// one file of model definitions in the binary encoding: each has the layout of a trained model
// (5 states; streams of 8, 8, 8 and 3; 7 full-covariance components per stream) with every
// mean 0, unit inverse covariances, equal component weights and left-to-right transitions.
// They load and pass every check of the reader and recognise nothing useful.
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/models/HMMDef.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncModelEncoder.h"
#include "lipsync/models/LipsyncModelReader.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kModelFloats = 3823;
constexpr int kMouthShapes = 8;

class PlaceholderSource : public LipsyncDataProvider {
public:
    explicit PlaceholderSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    void Open(const char* name, std::istringstream& stream) const override {
        if (std::strcmp(name, "placeholder") == 0) stream.str(m_bytes);
    }

private:
    std::string m_bytes;
};

void AppendComponent(std::vector<float>& f, int m, int n) {
    f.insert(f.end(), {16.0f, float(m), 1.0f / 7.0f, 19.0f, float(n)});
    f.insert(f.end(), static_cast<std::size_t>(n), 0.0f);
    f.insert(f.end(), {21.0f, float(n)});
    for (int r = 1; r <= n; ++r)
        for (int c = r; c <= n; ++c) f.push_back(r == c ? 1.0f : 0.0f);
}

// The definition as the generator states it; the reader completes the Gaussian constants.
std::vector<float> FlatModel() {
    static constexpr int kWidths[] = {8, 8, 8, 3};
    std::vector<float> f{0, 4, 5, 5, 4, 8, 8, 8, 3, 6, 27, 12, 7, 500};
    for (int i = 2; i <= 4; ++i) {
        f.insert(f.end(), {14, float(i), 3, 7, 7, 7, 7, 18, 4, 1, 1, 1, 1});
        for (int s = 1; s <= 4; ++s) {
            f.insert(f.end(), {17, float(s)});
            for (int m = 1; m <= 7; ++m) AppendComponent(f, m, kWidths[s - 1]);
        }
    }
    f.insert(f.end(), {26, 5, 0, 1, 0, 0, 0, 0, 0.6f, 0.4f, 0, 0, 0, 0, 0.6f, 0.4f, 0, 0, 0, 0, 0.6f, 0.4f, 0, 0, 0, 0, 0});
    f.insert(f.end(), {2, 29});
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    try {
        LipsyncMemoryManager manager;
        const PlaceholderSource source(HMMDefBytes(FlatModel()));
        HMMDef hmm;
        HOpen("placeholder", source, hmm);
        const std::vector<float> floats = EncodeHMMDef(hmm);
        if (floats.size() != kModelFloats) {
            std::fprintf(stderr, "the model has %zu floats, not %zu\n", floats.size(), kModelFloats);
            return 1;
        }
        const std::string block = HMMDefBytes(floats);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        for (int k = 0; k < kMouthShapes; ++k) out.write(block.data(), static_cast<std::streamsize>(block.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const LipsyncError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
