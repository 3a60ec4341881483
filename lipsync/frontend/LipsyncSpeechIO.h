#pragma once
#include "lipsync/frontend/SpeechHeaderFlags.h"
#include <cstdint>
#include <iosfwd>
#include <string>

struct SpeechData;

// The speech-data files of the recogniser: their formats and header readers, the native
// format's writer, the loading of a file's data into a block, and the process-wide state the
// in-memory road shares (the current file format and, through the kinds, the target kind).
// Every failure is a fatal report (ReportFatalError), never a half-filled block.

// File-format codes; their values are the recogniser's own.
enum class SpeechFileFormat : std::int16_t {
    NoHead = 0, Sped = 1, Hmm = 2, Timit = 3, Nist = 4, Scribe = 5, Aiff = 6, Sdes1 = 7, SunAu8 = 8, Alien = 9
};
inline constexpr int kHmmHeaderSize = 12;       // bytes of the native header
inline constexpr std::int32_t kMaxSampPeriod = 1000000;  // 100-ns units: 0.1 s

[[nodiscard]] std::string Format2Str(int format);  // "ALIEN" for codes outside the table
[[nodiscard]] int Str2Format(const std::string& name);  // 9 ("ALIEN") for an unknown name
void SetFileFormat(int format);
[[nodiscard]] int GetFileFormat();
void ResetSpeechIO();
void ResetNISTScanner();  // the NIST reader's look-ahead character back to 0

// Byte order: order 0 is little-endian data, 1 big-endian data, anything else the machine's.
[[nodiscard]] bool MachineIsLittleEndian();
[[nodiscard]] bool MustSwap(int order);
void Swap16(std::int16_t& value);
void Swap32(std::int32_t& value);

// The header readers: each rewinds the stream, fills the block's numbers (nSamples,
// sampPeriod, sampSize, hdrSize, sampKind, dataSize) and says what the loaded data still need.
[[nodiscard]] SpeechHeaderFlags GetHMMHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetSPEDHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetTIMITHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetNISTHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetScribeHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetAIFFHeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetSDES1HeaderInfo(std::istream& in, SpeechData& data);
[[nodiscard]] SpeechHeaderFlags GetSunAU8HeaderInfo(std::istream& in, SpeechData& data);
void PutHMMHeaderInfo(std::ostream& out, const SpeechData& data);

// The native header's numbers checked, as both the file and the in-memory roads check them.
[[nodiscard]] bool HMMHeaderNumbersValid(const SpeechData& data);
// The bytes a block of parameter data needs once converted to the target kind (never fewer
// than it holds before conversion).
[[nodiscard]] std::int64_t ConvertedDataSize(const SpeechData& data);

// Reads a file into `data` (format: the current one), converted and byte-swapped as its
// header asks. `data` is only changed when the whole file was read.
void SpOpen(const std::string& path, SpeechData& data);
// Writes the native header and the data (at byte 12, after the header).
void SpSave(const std::string& path, const SpeechData& data);
// Allocates the block (dataSize bytes) and reads `count` bytes into it from hdrSize on.
void LoadData(std::int64_t count, SpeechData& data, std::istream& in);
[[nodiscard]] std::int64_t FileBytes(std::istream& in, const SpeechData& data);  // bytes after the header
void GetSample(const SpeechData& data, int index, void* destination);  // index from 0; out of range copies nothing
void CloseSpeechData(SpeechData& data);
void SwapSamples(SpeechData& data);  // the 16-bit samples of a WAVEFORM block
void ExpandMuLaw(SpeechData& data);  // nSamples mu-law bytes into 16-bit samples, in place
