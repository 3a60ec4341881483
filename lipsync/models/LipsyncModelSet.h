#pragma once
#include "lipsync/models/HMMKinds.h"
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <span>
#include <string>

struct HMMDef;
struct HMMListEntry;
struct MacroDef;
struct MixPDF;
struct MixtureElem;
struct StateElem;
struct StreamElem;
class SVector;
class Shared;

// The model set's process-wide part: the current options from which each model takes its
// header, the macro table that names shared structures, the placeholder component of each
// stream, the set's classification, the Gaussian constant and the names of model files. All of
// it is cleared by ResetModelSet at the end of a run; every structure comes from the run's
// memory manager and is released with it. Errors are fatal reports.

inline constexpr int kMaxModelStreams = 4;
inline constexpr int kMaxModelVecSize = 130;  // the density working buffers hold this many
inline constexpr float kLogZeroF = -1.0e10f;
inline constexpr float kMinMixWeight = 1.0e-05f;  // weights at or below it do not count
inline constexpr float kTwoPi = 6.2831853f;

// The options a definition being read or written applies to its model.
struct HMMOptions {
    int numStates = 0;
    int vecSize = 0;
    std::array<std::int16_t, kMaxModelStreams + 1> swidth{};  // [0] = S, [1..S] widths
    std::array<std::int16_t, kMaxModelStreams + 1> mixes{};   // [s] = components of stream s
    std::int16_t pkind = 0;
    std::int16_t ckind = 0;
    std::int16_t dkind = 0;
};
[[nodiscard]] HMMOptions& CurrentHMMOptions();

// A zeroed record of the run's memory, constructed in place; a shortage is fatal 2 `failure`.
void* AllocModelRecord(std::size_t bytes, const char* failure);
template <class T>
[[nodiscard]] T* NewModelRecord(const char* failure) {
    return ::new (AllocModelRecord(sizeof(T), failure)) T{};
}

void LoadOptions(HMMDef& hmm);  // widths that do not add up to the vector size: fatal 10
void SaveOptions(const HMMDef& hmm);
[[nodiscard]] MixtureElem* CreateME(int count);  // elements 1 .. count
[[nodiscard]] StreamElem* CreateSE(int count);   // elements 1 .. count
[[nodiscard]] StateElem* MakeStateArray(const char* modelName);  // elements 2 .. N - 1
// The placeholder component of stream s for the current width and covariance kind; the same
// one until the width changes (fatal 999) or the run ends.
[[nodiscard]] MixPDF* EmptyMixPDF(int s);
[[nodiscard]] bool IsEmptyMixPDF(const MixPDF* mp);

// The macro table, newest first.
void NewMacro(char type, const char* name, void* structure);
void DeleteMacro(char type, void* structure);
[[nodiscard]] MacroDef* FindMacroStruct(const void* structure);
[[nodiscard]] MacroDef* MacroTableHead();
[[nodiscard]] int MacroCount();
void WriteMacro(std::FILE* file, char type, const void* structure);  // the reference line
[[nodiscard]] std::string GenericMixName(const MixPDF& first);
void PutTiedWeights(std::FILE* file, const StreamElem& se);

[[nodiscard]] HSetKind HMMSetKind(std::span<HMMDef* const> models);
void FixDiagGConst(MixPDF& mp);  // a variance of 0 or below: fatal 9
void FixGConsts(HMMDef& hmm);    // XFORMC: fatal 1000
// The variance floor of each stream s (floors[s], s from 1): the "v" macro "varFloor<s>", or a
// vector of the stream's width filled with minVar when there is none.
void SetVFloor(const std::array<std::int16_t, kMaxModelStreams + 1>& swidth, std::span<SVector*> floors, float minVar);
void SortMixtures(HMMDef& hmm);  // every emitting state's streams, by descending weight
[[nodiscard]] int MaxMixInHMM(const HMMDef& hmm);

[[nodiscard]] std::string DurKind2Str(std::int16_t kind);
[[nodiscard]] std::string CovKind2Str(std::int16_t kind);
[[nodiscard]] std::string MakeFN(const std::string& fileName, const char* path, const char* extension);
[[nodiscard]] std::string MakeModelFileName(const char* modelName, const char* extension);
[[nodiscard]] int FindLogicalModel(int count, const HMMListEntry* entries, const char* name);  // 0: none
[[nodiscard]] const char* PhysicalModelName(int count, const HMMListEntry* entries, const HMMDef* hmm);

// Names and flags the definition reader and writer read.
void SetMacroFileName(const char* name);  // longer than 254 characters: fatal 14
[[nodiscard]] const std::string& GetMacroFileName();
void SetInputMacroFile(const char* name);
[[nodiscard]] const std::string& GetInputMacroFile();  // empty: none named
void SetTiedWriting(bool on);
[[nodiscard]] bool GetTiedWriting();
void ResetModelSet();
