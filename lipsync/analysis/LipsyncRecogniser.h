#pragma once
#include "lipsync/decoder/LipsyncLabel.h"

#include <cstdint>
#include <vector>

class CLipSyncProgressCallBack;
struct SpeechData;

// 16-bit mono samples at 8000 Hz, the rate the recogniser's front end hears.
inline constexpr int kLipsyncSampleRate = 8000;
// Samples of one chunk: 16 seconds, each recognised on its own with a fresh decoder state.
inline constexpr int kLipsyncChunkSamples = 128000;

// The recogniser of one run, set up once: the shell's program name "nul" (which its messages
// carry), an empty name table, and the decoder over the built-in model list, network and bigram.
// Made by the first LipsyncRecogniseBuffer of a run; the run deletes it before its memory
// manager, which resets every module of the recogniser. Needs a current memory manager.
class LipsyncRecogniser {
public:
    LipsyncRecogniser();
    LipsyncRecogniser(const LipsyncRecogniser&) = delete;
    LipsyncRecogniser& operator=(const LipsyncRecogniser&) = delete;
    ~LipsyncRecogniser();

    // The instance of the run in progress, made on first use.
    static LipsyncRecogniser& Get();
    // Deletes the instance of the run, when there is one.
    static void EndRun() noexcept;
};

// Recognises one chunk (byteCount / 2 samples) into `labels`, emptied first. The callback may
// be null (no progress); otherwise it gets StartPart (observation frames) and Progress for each
// frame. 0 when decoded (the labels may be empty: nothing reached the end of the network), -1
// when the user cancelled. A recogniser failure throws LipsyncError.
[[nodiscard]] int LipsyncRecogniseBuffer(const std::int16_t* samples, int byteCount, std::vector<LipsyncLabel>& labels,
                                         CLipSyncProgressCallBack* callback);
// The frame loop over a block of features made by the front end: 0, or -1 when cancelled (the
// block is then left open for its owner to free).
[[nodiscard]] int MatchBuffer(SpeechData& data, std::vector<LipsyncLabel>& labels, CLipSyncProgressCallBack* callback);
