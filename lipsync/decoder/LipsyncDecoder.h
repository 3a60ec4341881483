#pragma once
#include "lipsync/decoder/LipsyncLabel.h"
#include <vector>

class LipsyncDataProvider;
struct HMMDef;
struct ObservationStreams;
struct PLR;
struct PhoneInst;

// The token-passing decoder: the most likely sequence of models in the frames of one chunk,
// over a recognition network whose changes of model are weighted by a bigram. Process-wide
// state, one run at a time on one thread; every structure comes from the run's memory
// manager. Errors are fatal reports; ResetDecoder (run by the memory manager) forgets it all.

inline constexpr int kPLRCollectionCount = 400;  // records made before a collection
inline constexpr float kBigramScale = 1.0f;

// The one-time set-up: model list, definitions, network and bigram, each read by name.
void Initialise(const char* listName, const char* netName, const char* bigramName, const LipsyncDataProvider& provider);
// Reads the bigram into the decoder's matrix of log probabilities and numbers its labels.
void ReadBigram(const char* name, const LipsyncDataProvider& provider);
void InitModels();  // the network at its start, before the first frame of a chunk
// Shared-state sets: a frame cache for each emitting state of `hmm` and each of their
// components that counts; the caches emptied (a state without one is fatal 999).
void NewPreComp(const HMMDef& hmm);
void ResetPreComps();
inline constexpr double kTiedMixBeam = 10.0;  // codebook components further below the best are left out
void CreateTiedMixArrays();  // one array per stream, of the codebook's size + 1
// The stream vectors that the frame operations score; fill them before each frame.
[[nodiscard]] ObservationStreams& DecoderObservation();
void SetObservationPeriod(int period);  // in 100 ns

// The frame operations for frame t, in the order DecodeFrame runs them. The output
// probabilities of a shared-state set go through the frame caches, those of a tied-mixture set
// through the codebook's components within the beam of the best.
void ComputeOutputProbs(int t);
void StepActiveInstances();
void ClearEntryStates();
void ClearWordLists();
void PropagateInternal();
void PropagateBigram();
void PropagateWordBegin();
void CollectPLRs();  // only once kPLRCollectionCount records were made since the last one
void RecordEntries(int t);
// The whole step of frame t of n; at t = n the best path is appended to `labels`.
void DecodeFrame(int t, int n, std::vector<LipsyncLabel>& labels);

void TraceBackBest(std::vector<LipsyncLabel>& labels, const char* name, int n);
// One label of frames first .. last (from 1, inclusive), named by a model name.
void AppendLabel(std::vector<LipsyncLabel>& labels, int first, int last, const char* name);
void ActivateInstance(PhoneInst& inst);
[[nodiscard]] PLR* CreatePLR();
void FreePLRs();  // every record, at the end of a chunk
