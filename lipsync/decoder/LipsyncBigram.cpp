#include "lipsync/decoder/LipsyncDecoder.h"
#include "lipsync/decoder/LipsyncDecoderState.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/models/LipsyncNames.h"
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>

namespace lipsync_bigram {

// One little-endian 32-bit float; false when the stream has fewer than 4 bytes left.
bool ReadBigramFloat(std::istringstream& stream, float& value) {
    std::array<unsigned char, 4> bytes{};
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), 4)) return false;
    const std::uint32_t bits = bytes[0] | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
                               (std::uint32_t{bytes[3]} << 24);
    value = std::bit_cast<float>(bits);
    return true;
}

// A code that names no character (out of range, or not a number) gives a name no label has.
std::string BigramLabelName(float code) {
    if (code == -1.0f) return "ENTER";
    if (code == -2.0f) return "EXIT";
    if (!(code > -256.0f && code < 256.0f)) return "?";
    return std::string(1, static_cast<char>(static_cast<int>(code)));
}

// Reads the probabilities of row i, turns them into scaled logs and checks their sum.
void ReadBigramRow(std::istringstream& stream, Matrix& matrix, int i, const char* label, const char* name) {
    const int n = matrix.NumColumns();
    Vector& row = matrix[i];
    for (int j = 1; j <= n; ++j)
        if (!ReadBigramFloat(stream, row[j])) row[j] = 0.0f;
    double sum = 0.0;
    for (int j = 1; j <= n; ++j) {
        const float p = row[j];
        if (p < 0.0f) ReportFatalError(350, "ReadBigram: In bigram file (%s), entry %d for %s is -ve (%e)", name, j, label, double(p));
        sum += p;
        row[j] = p < kMinLogArg ? static_cast<float>(kLogZero) : std::log(p) * kBigramScale;
    }
    // A probability that is not a number leaves a sum that is not one either: refused too.
    if (!(sum >= 0.99 && sum <= 1.01)) ReportFatalError(350, "ReadBigram: Row %s of bigram %s adds up to %f", label, name, sum);
}

}  // namespace lipsync_bigram

void ReadBigram(const char* name, const LipsyncDataProvider& provider) {
    using namespace lipsync_bigram;
    std::istringstream stream;
    provider.Open(name, stream);
    if (stream.fail()) ReportFatalError(3, "ReadBigram: Cannot open bigram file %s", name);
    float count = 0.0f;
    // Bigram indexes are 16-bit; a count outside them (or not a number) is no count either.
    if (!ReadBigramFloat(stream, count) || !(count >= 1.0f && count < 32768.0f))
        ReportFatalError(350, "NumPhn: No nb of bigram probs in %s", name);
    const int n = static_cast<int>(count);
    // The matrix is made only for rows that are there: a count beyond the data would ask for
    // a matrix of gigabytes before its rows are found missing.
    const auto rest = static_cast<std::uint64_t>(stream.str().size()) - 4;
    if (rest < std::uint64_t{4} * static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n + 1))
        ReportFatalError(350, "ReadBigram: More columns than rows in bigram %s", name);
    LipsyncDecoderState& d = DecoderState();
    d.bigram = std::make_unique<Matrix>(n, n);
    int i = 0;
    float code = 0.0f;
    while (ReadBigramFloat(stream, code)) {
        if (++i > n) ReportFatalError(350, "ReadBigram: More rows than columns in bigram %s", name);
        const std::string label = BigramLabelName(code);
        NameCell* cell = LookupName(label.c_str(), false);
        if (cell == nullptr) ReportFatalError(343, "ReadBigram: Label name %s in bigram file %s is unknown", label.c_str(), name);
        if (cell->bigramIndex != 0) ReportFatalError(350, "ReadBigram: Duplicated name %s in bigram %s", label.c_str(), name);
        cell->bigramIndex = i;
        ReadBigramRow(stream, *d.bigram, i, label.c_str(), name);
    }
    if (i < n) ReportFatalError(350, "ReadBigram: More columns than rows in bigram %s", name);
}
