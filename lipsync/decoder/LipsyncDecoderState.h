#pragma once
#include "lipsync/Matrix.h"
#include "lipsync/frontend/ObservationStreams.h"
#include "lipsync/models/HMMKinds.h"
#include "lipsync/models/Network.h"
#include "lipsync/decoder/PreComp.h"
#include <array>
#include <memory>
#include <unordered_map>

struct HMMList;
struct MixPDF;
struct NameCell;
struct PLR;
struct PhoneInst;
struct TMixEntry;
struct StateInfo;
struct Token;

// The decoder's process-wide state between Initialise and ResetDecoder. Everything it points
// at lives in the run's memory.
struct LipsyncDecoderState {
    HMMList* models = nullptr;  // the model table
    int vecSize = 0;
    int numStreams = 0;
    std::int16_t parmKind = 0;
    HSetKind setKind = HSetKind::Plain;
    ObservationStreams observation;
    // Shared-state sets: the caches of the emitting states and of their mixture components.
    std::unordered_map<const StateInfo*, PreComp> stateCaches;
    std::unordered_map<const MixPDF*, PreComp> mixCaches;
    // Tied-mixture sets: per stream s (from 1) the codebook's kept components of the frame.
    std::array<TMixEntry*, ObservationStreams::kMaxStreams + 1> tiedMix{};

    NameCell* exitName = nullptr;
    NameCell* enterName = nullptr;
    NameCell* wordBeginName = nullptr;
    NameCell* wordEndName = nullptr;
    Network net;
    int numModelInsts = 0;
    int numWordBegins = 0;
    int numWordEnds = 0;
    int maxStates = 0;

    PhoneInst** active = nullptr;  // active[0 .. activeCount - 1]
    int activeCount = 0;
    PhoneInst** beginActive = nullptr;
    int beginCount = 0;
    PhoneInst** endActive = nullptr;
    int endCount = 0;

    std::unique_ptr<Matrix> bigram;  // log probabilities, rows and columns by bigram index
    bool bigramSet = false;
    Token* stepBuffer = nullptr;  // maxStates + 1 tokens, element 0 not used

    PLR* liveHead = nullptr;
    PLR* liveTail = nullptr;
    PLR* freeHead = nullptr;
    PLR* freeTail = nullptr;
    int madeSinceCollection = 0;
    int liveCount = 0;
    int livePeak = 0;
    int framePeriod = 100000;  // of the observations, in 100 ns
};

[[nodiscard]] LipsyncDecoderState& DecoderState();
