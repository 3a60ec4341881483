#pragma once
#include <string>
#include <vector>

struct HMMDef;

// The writer of the binary model encoding that the definition reader reads: symbols, counts
// and values as floats in the order of the reader's grammar, so that a definition read, encoded
// and read again is equal float for float. Placeholder components are left out (the reader
// supplies them again), transition log probabilities are written as the probabilities whose
// logarithm they are. A parameter kind other than MFCC (the reader's default) and MFCC_E_D_A has
// no code in the encoding and is fatal 15.
[[nodiscard]] std::vector<float> EncodeHMMDef(const HMMDef& hmm);
[[nodiscard]] std::string HMMDefBytes(const std::vector<float>& floats);  // little-endian, 4 bytes each
