#pragma once
#include <cstdint>

struct HMMDef;
struct Node;
struct PLR;
struct Token;

// Where an instance stands in the network's words; the values are the decoder's own.
enum class PhoneInstKind : int { Unlabelled = 0, InsideWord = 1, WordLevel = 2, WordBegin = 3, WordEnd = 4 };

// The decoder's instance of a model at one network node: tokens[1] .. tokens[numStates], state 1
// the entry and state numStates the exit. Word-boundary nodes have no model and one token.
struct PhoneInst {
    HMMDef* hmm = nullptr;
    Node* node = nullptr;
    std::uint8_t active = 0;
    PhoneInstKind kind = PhoneInstKind::Unlabelled;
    std::int16_t bigramIndex = 0;
    int numStates = 0;
    Token* tokens = nullptr;  // element 0 is not used
    int lastRecordFrame = 0;
    PLR* lastRecord = nullptr;
};
