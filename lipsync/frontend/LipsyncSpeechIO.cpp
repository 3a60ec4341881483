// Speech-data files: the process-wide format state, byte order, and the open, load and save of
// a block. A file is read into a block built aside, which replaces the caller's only once it is
// loaded, converted and swapped; a refusal releases the half-built block before it reports.
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/LipsyncModuleResets.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/SpeechData.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <limits>
#include <utility>

namespace lipsync_speechio {

// The position in this table is the format's number: Format2Str indexes with it and Str2Format
// returns it. Entries must therefore stay in the order of SpeechFileFormat, with ALIEN last as the
// fallback.
constexpr std::array<const char*, 10> kFormatNames = {"NOHEAD", "SPED", "HMM",   "TIMIT", "NIST",
                                                      "SCRIBE", "AIFF", "SDES1", "SUNAU8", "ALIEN"};
constexpr int kDefaultFormat = static_cast<int>(SpeechFileFormat::Hmm);

// The format SpOpen assumes for the next file; it is not detected from the contents.
int g_fileFormat = kDefaultFormat;

bool Is(int format, SpeechFileFormat expected) {
    return format == static_cast<int>(expected);
}

SpeechHeaderFlags ReadHeader(std::istream& in, SpeechData& data) {
    using F = SpeechFileFormat;
    switch (static_cast<F>(data.format)) {
    case F::Sped: return GetSPEDHeaderInfo(in, data);
    case F::Hmm: return GetHMMHeaderInfo(in, data);
    case F::Timit: return GetTIMITHeaderInfo(in, data);
    case F::Nist: return GetNISTHeaderInfo(in, data);
    case F::Scribe: return GetScribeHeaderInfo(in, data);
    case F::Aiff: return GetAIFFHeaderInfo(in, data);
    case F::Sdes1: return GetSDES1HeaderInfo(in, data);
    case F::SunAu8: return GetSunAU8HeaderInfo(in, data);
    // Catches numbers without a reader above. The call does not return, so no value is needed
    // after it.
    default: ReportFatalError(999, "SpOpen: Unknown format %s", Format2Str(data.format).c_str());
    }
}

// The order matters: the header sets the sizes LoadData allocates from, conversion needs the
// loaded bytes, and swapping comes last.
void ReadFile(std::ifstream& in, SpeechData& data) {
    const SpeechHeaderFlags flags = ReadHeader(in, data);
    const bool mulaw = Is(data.format, SpeechFileFormat::SunAu8);
    // Mu-law sound has one byte per sample on disk although sampSize is already that of the
    // expanded form: 1000 samples read 1000 bytes into a block of 2000.
    const std::int64_t count = static_cast<std::int64_t>(data.nSamples) * (mulaw ? 1 : data.sampSize);
    LoadData(count, data, in);
    if (flags.mustConvert) {
        if (Is(data.format, SpeechFileFormat::Hmm)) ConvertHMMData(data);
        else if (mulaw) ExpandMuLaw(data);
        else ReportFatalError(999, "SpOpen: No Convertor for format %s", Format2Str(data.format).c_str());
    }
    if (flags.mustSwap) SwapSamples(data);
}

}  // namespace lipsync_speechio

// Numbers outside the table read as ALIEN, so the result is usable in any message.
std::string Format2Str(int format) {
    if (format < 0 || format > static_cast<int>(SpeechFileFormat::Alien)) format = static_cast<int>(SpeechFileFormat::Alien);
    return lipsync_speechio::kFormatNames[static_cast<std::size_t>(format)];
}

// The match is exact, including case; an unknown name gives Alien.
int Str2Format(const std::string& name) {
    const auto& names = lipsync_speechio::kFormatNames;
    const auto found = std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; });
    return found == names.end() ? static_cast<int>(SpeechFileFormat::Alien) : static_cast<int>(found - names.begin());
}

// The number is stored unchecked; one without a reader is refused when SpOpen reaches ReadHeader.
void SetFileFormat(int format) { lipsync_speechio::g_fileFormat = format; }
int GetFileFormat() { return lipsync_speechio::g_fileFormat; }

void ResetSpeechIO() {
    lipsync_speechio::g_fileFormat = lipsync_speechio::kDefaultFormat;
    SetTargetKind(static_cast<std::int16_t>(ParmKindBase::Anon));
    ResetNISTScanner();
}

bool MachineIsLittleEndian() {
    return std::endian::native == std::endian::little;
}

// Order 0 is little-endian and 1 big-endian; any other value means the machine's own order and
// asks for no swap.
bool MustSwap(int order) {
    if (order == 0) return !MachineIsLittleEndian();
    if (order == 1) return MachineIsLittleEndian();
    return false;
}

// Works on the unsigned form so that the right shift brings in zeros and not copies of the sign
// bit; 0x1234 becomes 0x3412.
void Swap16(std::int16_t& value) {
    const auto bits = static_cast<std::uint16_t>(value);
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>((bits << 8) | (bits >> 8)));
}

void Swap32(std::int32_t& value) {
    const auto bits = static_cast<std::uint32_t>(value);
    value = static_cast<std::int32_t>((bits << 24) | ((bits << 8) & 0x00ff0000u) | ((bits >> 8) & 0x0000ff00u) | (bits >> 24));
}

bool HMMHeaderNumbersValid(const SpeechData& data) {
    const auto size = static_cast<std::int16_t>(data.sampSize);
    return size > 0 && data.nSamples >= 0 && data.sampKind >= 0 && BaseParmKind(data.sampKind) <= 8 &&
           data.sampPeriod > 0 && data.sampPeriod <= kMaxSampPeriod;
}

// Gives the block size that holds the data both before and after conversion. Statics are 4 bytes
// each, and deltas and accelerations each add as much again, whether the file or the target kind
// asks for them. With 13 static elements, 100 samples and both extras this is 5200 * 3 = 15600
// bytes.
std::int64_t ConvertedDataSize(const SpeechData& data) {
    const std::int16_t target = GetTargetKind();
    const bool deltas = HasDelta(data.sampKind) || HasDelta(target);
    const bool accs = HasAccs(data.sampKind) || HasAccs(target);
    const std::int64_t statics = static_cast<std::int64_t>(StaticElements(data)) * data.nSamples * 4;
    const std::int64_t converted = statics * (1 + (deltas ? 1 : 0) + (accs ? 1 : 0));
    // The file's own bytes are loaded into the block first, so it may not be smaller than they
    // are.
    return std::max(converted, static_cast<std::int64_t>(data.nSamples) * data.sampSize);
}

void SpOpen(const std::string& path, SpeechData& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ReportFatalError(3, "SpOpen: Cannot open data file %s", path.c_str());
    SpeechData read;
    read.format = static_cast<std::int16_t>(GetFileFormat());
    // Must precede ReadFile, because GetHMMHeaderInfo sizes the block through ConvertedDataSize,
    // which asks for the target kind.
    SetTargetKind(Str2SampKind("MFCC_E_D_A"));
    try {
        lipsync_speechio::ReadFile(in, read);
    } catch (...) {
        CloseSpeechData(read);
        throw;
    }
    in.close();
    if (in.fail()) {
        CloseSpeechData(read);
        ReportFatalError(3, "SpOpen: Unable to close file %s", path.c_str());
    }
    data = read;
}

void SpSave(const std::string& path, const SpeechData& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) ReportFatalError(3, "SpSave: Cannot create data file %s for save", path.c_str());
    PutHMMHeaderInfo(out, data);
    out.seekp(kHmmHeaderSize);
    if (!out) ReportFatalError(3, "SpSave: Cannot seek to start of file data area for save to %s", path.c_str());
    // Negative counts or sizes are treated as 0, so such a block saves as a header alone.
    const std::int64_t bytes = static_cast<std::int64_t>(std::max(data.nSamples, 0)) * std::max(data.sampSize, 0);
    // Writing more than dataSize would read past the end of the block.
    if (bytes > data.dataSize || (bytes > 0 && !data.data)) ReportFatalError(3, "SpSave: Cannot write data to file %s", path.c_str());
    out.write(static_cast<const char*>(data.data), static_cast<std::streamsize>(bytes));
    if (!out) ReportFatalError(3, "SpSave: Cannot write data to file %s", path.c_str());
    // Closing flushes the buffered bytes, so a write that fails late shows up here; left to the
    // destructor it would go unnoticed.
    out.close();
    if (out.fail()) ReportFatalError(3, "SpSave: Unable to close save file %s", path.c_str());
}

// Counts the bytes after the header; the result is negative when hdrSize exceeds the file. The
// stream is left at its end, so callers must seek before they read again.
std::int64_t FileBytes(std::istream& in, const SpeechData& data) {
    in.clear();
    in.seekg(0, std::ios::end);
    if (!in) ReportFatalError(3, "FileBytes: Cannot seek to end of data file");
    const std::streamoff end = in.tellg();
    if (end < 0) ReportFatalError(3, "FileBytes: Cannot read data file end position");
    return static_cast<std::int64_t>(end) - data.hdrSize;
}

void LoadData(std::int64_t count, SpeechData& data, std::istream& in) {
    // Compared with the file's real length before anything is allocated, so a count the file
    // cannot hold is refused early.
    if (count < 0 || FileBytes(in, data) < count)
        ReportFatalError(21, "LoadData: File too small to hold %d data bytes", static_cast<int>(count));
    // dataSize exceeds count when the samples grow during conversion, which then happens in this
    // block.
    const std::int64_t size = std::max(static_cast<std::int64_t>(data.dataSize), count);
    // At least one byte is requested so that an empty file still has a block to ask for. A size
    // beyond 32 bits skips the allocation and is reported as a failed one.
    void* block = size <= std::numeric_limits<std::int32_t>::max() ? LipsyncAlloc(static_cast<std::size_t>(std::max<std::int64_t>(size, 1)))
                                                                   : nullptr;
    if (!block) ReportFatalError(2, "LoadData: Cannot allocate memory for file data");
    // Stored before the read, so that when a later step throws, SpOpen finds the block in its
    // object and releases it.
    data.data = block;
    data.dataSize = static_cast<std::int32_t>(size);
    in.clear();
    in.seekg(data.hdrSize);
    if (data.hdrSize < 0 || !in) ReportFatalError(3, "LoadData: Cannot seek to start of file data area");
    in.read(static_cast<char*>(block), static_cast<std::streamsize>(count));
    if (in.gcount() != static_cast<std::streamsize>(count)) ReportFatalError(3, "LoadData: Cannot read data into memory");
}

// An index out of range or a missing block leaves the destination as it was. The destination must
// have room for sampSize bytes.
void GetSample(const SpeechData& data, int index, void* destination) {
    if (index < 0 || index >= data.nSamples || !data.data) return;
    const auto* from = static_cast<const char*>(data.data) + static_cast<std::ptrdiff_t>(index) * data.sampSize;
    std::memcpy(destination, from, static_cast<std::size_t>(data.sampSize));
}

void CloseSpeechData(SpeechData& data) {
    LipsyncFree(data.data);
    data.data = nullptr;
}

void SwapSamples(SpeechData& data) {
    // The loop below treats the block as 16-bit integers, which would scramble parameter data.
    if (data.sampKind != static_cast<std::int16_t>(ParmKindBase::Waveform))
        ReportFatalError(999, "Attempt to swap non-waveform data");
    const std::int64_t bytes = std::min(static_cast<std::int64_t>(data.nSamples) * data.sampSize, static_cast<std::int64_t>(data.dataSize));
    auto* samples = static_cast<std::int16_t*>(data.data);
    for (std::int64_t i = 0; i < bytes / 2; ++i) Swap16(samples[i]);
}

void ExpandMuLaw(SpeechData& data) {
    constexpr int kBias = 132;  // added before the exponent's shift, so that code 0 decodes to 0
    // Each result takes 2 bytes, so half of dataSize is the most the block can hold.
    const std::int64_t count = std::min(static_cast<std::int64_t>(data.nSamples), static_cast<std::int64_t>(data.dataSize) / 2);
    const auto* bytes = static_cast<const std::uint8_t*>(data.data);
    auto* samples = static_cast<std::int16_t*>(data.data);
    // Runs from the last sample down because the results overwrite the codes in the same block.
    // Sample i covers bytes 2i and 2i + 1, whose codes are already decoded; going upwards, sample
    // 0 would destroy code 1.
    for (std::int64_t i = count - 1; i >= 0; --i) {
        // Mu-law bytes are stored with their bits inverted.
        const auto code = static_cast<std::uint8_t>(~bytes[i]);
        const int exponent = (code >> 4) & 0x07;
        const int mantissa = code & 0x0f;
        // Byte 0x00 inverts to 0xFF, with exponent 7 and mantissa 15: (120 + 132) * 128 - 132 =
        // 32124, and the set top bit makes it -32124.
        const int magnitude = ((mantissa * 8 + kBias) << exponent) - kBias;
        samples[i] = static_cast<std::int16_t>((code & 0x80) != 0 ? -magnitude : magnitude);
    }
}
