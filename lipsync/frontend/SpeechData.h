#pragma once
#include <cstdint>

// One block of speech data in memory: a waveform or a sequence of parameter vectors. The
// block `data` of `dataSize` bytes comes from the recogniser's memory manager and belongs to
// this record (CloseSpeechData releases it), except for the waveform view that the front end
// lays over a caller's bytes, which owns nothing.
struct SpeechData {
    std::int32_t nSamples = 0;    // samples or vectors
    std::int32_t sampPeriod = 0;  // 100-ns units
    std::int32_t sampSize = 0;    // bytes per sample or vector
    std::int32_t hdrSize = 0;     // bytes of file header before the data
    std::int16_t format = 0;      // file-format code; 2 ("HMM") is the native one
    std::int16_t sampKind = 0;    // parameter kind: base kind and qualifier bits
    std::int32_t dataSize = 0;    // bytes allocated
    void* data = nullptr;
};
