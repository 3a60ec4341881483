#pragma once
#include <cstdint>
#include <string>

struct SpeechData;

// Parameter kinds of speech data: a base kind in the low 6 bits and the qualifier bits below.
// Their values are those of the recogniser's files and model sets.
enum class ParmKindBase : std::int16_t {
    Waveform = 0, Lpc = 1, LpRefC = 2, LpCepstra = 3, LpDelCep = 4, IRefC = 5,
    Mfcc = 6, FBank = 7, MelSpec = 8, Anon = 9
};
inline constexpr std::int16_t kParmBaseMask = 0x3f;
inline constexpr std::int16_t kHasEnergy = 0x40;  // "_E": an energy term follows the statics
inline constexpr std::int16_t kHasNullE = 0x80;   // "_N": the absolute energy is left out
inline constexpr std::int16_t kHasDelta = 0x100;  // "_D": first differentials appended
inline constexpr std::int16_t kHasAccs = 0x200;   // "_A": second differentials appended

// The text form of a kind: "MFCC_E_D_A" and the like. Unknown qualifier letters are fatal 18,
// unknown base names fatal 1 (case matters).
[[nodiscard]] std::int16_t Str2SampKind(const std::string& text);
// The base name followed by "_E", "_D", "_N" and "_A" for the bits that are set, in that order.
[[nodiscard]] std::string SampKind2Str(std::int16_t kind);
[[nodiscard]] std::string ParmKindName(std::int16_t base);  // "ANON" for codes outside 0 .. 9

[[nodiscard]] std::int16_t BaseParmKind(std::int16_t kind);
[[nodiscard]] int HasEnergy(std::int16_t kind);
[[nodiscard]] int HasNullE(std::int16_t kind);
[[nodiscard]] int HasDelta(std::int16_t kind);
[[nodiscard]] int HasAccs(std::int16_t kind);

// Element counts of a block's vectors: all (V), static (s, energy included) and the static
// coefficients, which is also the 0-based position of the energy term.
[[nodiscard]] int VectorElements(const SpeechData& data);
[[nodiscard]] int StaticElements(const SpeechData& data);
[[nodiscard]] int StaticCoefs(const SpeechData& data);

// The process-wide kind that opened data is converted to; 9 (ANON) converts nothing.
[[nodiscard]] std::int16_t GetTargetKind();
void SetTargetKind(std::int16_t kind);

// Converts a block already in memory to the target kind, in place inside its allocation, which
// the caller has sized for the result. Refusals are fatal (codes 18 and 20).
void ConvertHMMData(SpeechData& data);
void XformParms(SpeechData& data);
// Removes elements first .. last (0-based, inclusive) from every vector.
void DeleteElements(SpeechData& data, int first, int last);
// Appends the regression differentials of elements first .. last with the given window to
// every vector. Blocks of fewer than 2 * window frames repeat their edge frames for the window.
void AddDifferentials(SpeechData& data, int first, int last, int window);
