#include "lipsync/models/LipsyncDataProvider.h"
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace lipsync_data_provider {

// The model list: one mouth shape a line. The item ends in a NUL.
constexpr char kRecList[] = "A\nB\nC\nD\nE\nF\nG\nX\n";
// The grammar: any one of the eight mouth shapes, one or more times. The item ends in a NUL.
constexpr char kNetwork[] = "$vsm = A | B | C | D | E | F | G | X;\n(<$vsm>)\n";

// The bigram: the number of labels, then one row per label: its code (the character, -1 for
// ENTER, -2 for EXIT) and the probability of each label, in row order, following it.
constexpr int kBigramLabels = 10;
constexpr std::array<float, 1 + kBigramLabels * (kBigramLabels + 1)> kBigram{
    10.0f,
    65.0f, 0.0f, 0.3000f, 0.2389f, 0.3542f, 0.0431f, 0.0208f, 0.0083f, 0.0347f, 0.0f, 0.0f,
    66.0f, 0.0544f, 0.0219f, 0.3309f, 0.3782f, 0.0452f, 0.0416f, 0.0240f, 0.1037f, 0.0f, 0.0f,
    67.0f, 0.1113f, 0.7218f, 0.0f, 0.0426f, 0.0021f, 0.0239f, 0.0614f, 0.0369f, 0.0f, 0.0f,
    68.0f, 0.0682f, 0.7929f, 0.0744f, 0.0f, 0.0024f, 0.0f, 0.0456f, 0.0165f, 0.0f, 0.0f,
    69.0f, 0.0772f, 0.7846f, 0.0488f, 0.0285f, 0.0f, 0.0f, 0.0488f, 0.0122f, 0.0f, 0.0f,
    70.0f, 0.0891f, 0.7368f, 0.0729f, 0.0445f, 0.0f, 0.0f, 0.0324f, 0.0243f, 0.0f, 0.0f,
    71.0f, 0.0331f, 0.3785f, 0.2597f, 0.2597f, 0.0193f, 0.0110f, 0.0f, 0.0387f, 0.0f, 0.0f,
    88.0f, 0.0709f, 0.4848f, 0.0213f, 0.0213f, 0.0010f, 0.0f, 0.0162f, 0.0f, 0.0f, 0.3846f,
    -1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
    -2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
};

std::string BigramBytes() {
    std::string bytes;
    bytes.reserve(kBigram.size() * 4);
    for (const float value : kBigram) {
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFFu));
    }
    return bytes;
}

}  // namespace lipsync_data_provider

void LipsyncDataProvider::Open(const char* name, std::istringstream& stream) const {
    using namespace lipsync_data_provider;
    if (std::strcmp(name, "reclist") == 0) stream.str(std::string(kRecList, sizeof kRecList));
    else if (std::strcmp(name, "network") == 0) stream.str(std::string(kNetwork, sizeof kNetwork));
    else if (std::strcmp(name, "bigram") == 0) stream.str(BigramBytes());
}
