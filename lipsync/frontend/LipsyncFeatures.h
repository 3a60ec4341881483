#pragma once
#include "lipsync/frontend/FrontEndFrames.h"
#include "lipsync/frontend/FrontEndSettings.h"
#include <cstdint>
#include <vector>

class Vector;
struct ObservationStreams;
struct SpeechData;

// The speech front end: 16-bit sound at 8000 Hz into one MFCC_E vector per 10 ms frame (8 mel
// cepstra and a log energy normalised over the chunk), then, when opened, MFCC_E_D_A with its
// regression differentials (27 values per frame), split into a model set's streams per frame.

inline constexpr std::int32_t kFrontEndSamplePeriod = 1250;  // 100-ns units: 8000 Hz
inline constexpr std::int32_t kSpeechBlockStep = 10000;      // bytes a parameter block grows by

[[nodiscard]] FrontEndSettings& GetFrontEndSettings();  // process-wide; tests change it
void ResetFrontEndSettings();

// The frame arithmetic for a chunk of nSamples samples; also kept as the current chunk's values.
[[nodiscard]] FrontEndFrames SetupFrames(int nSamples);
[[nodiscard]] const FrontEndFrames& GetFrontEndFrames();
// Centre frequencies (mel) of the filter-bank channels: entry c for c = 1 .. numChans + 1, the
// last being the upper edge of the last channel; entry 0 is the lower edge, 0.
[[nodiscard]] std::vector<float> MelCentres(const FrontEndFrames& frames);

// bytes holds byteCount / 2 signed 16-bit samples in the machine's order. `out` receives a new
// MFCC_E block of one vector per frame, energy normalised.
void ComputeFeatures(const void* bytes, int byteCount, SpeechData& out);
void SpCreate(std::int32_t sampPeriod, std::int32_t sampSize, std::int16_t sampKind, SpeechData& out);
// Stores sampSize bytes from `vector` as vector `index` (from 0), growing the block as needed.
void PutSample(SpeechData& data, int index, const float* vector);
// Opens a block made in memory: checks its numbers, moves it into a block sized for MFCC_E_D_A
// and converts it there. The old block is released.
void SpOpen(SpeechData& data);

// Samples first .. last (from 0) of a waveform block into v[1 ..] as unscaled floats.
void CopySamples(const SpeechData& wave, int first, int last, Vector& v);
void PreEmphasise(Vector& v, float k);
void NormaliseEnergy(SpeechData& data);  // the loudest frame's energy becomes 1.0

// widths[0] is the stream count (1 .. 4), widths[1 ..] the width of each stream.
void MakeStreams(ObservationStreams& streams, const int* widths);
// Reorders the vector for the streams (energy terms into a stream of their own when there are
// 4 streams, or 3 without second differentials) and copies it into them.
void Vec2Streams(Vector& vector, ObservationStreams& streams, std::int16_t sampKind);
void ReadObservation(const SpeechData& data, int t, ObservationStreams& streams);  // t from 0
void VectorToObservation(Vector& vector, ObservationStreams& streams, std::int16_t sampKind);
