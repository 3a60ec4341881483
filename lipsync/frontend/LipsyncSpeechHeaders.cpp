// The header readers of the speech-data formats. Each rewinds the stream, reads its header
// into a byte buffer and takes its fields from there: in the machine's byte order, except the
// Sun audio and AIFF headers, whose fields are big-endian as those formats define (the Sun
// magic number is compared byte by byte, in file order). Every count, size and rate is checked
// before a block is sized from it. NIST headers are text, scanned token by token with one
// character of look-ahead.
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/SpeechData.h"
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <string>
#include <vector>

namespace lipsync_speechheaders {

// MustSwap acts on 0 and 1 alone, so this value leaves the bytes as read.
constexpr int kMachineOrder = 2;               // fields as the machine stores them
constexpr int kBigEndian = 1;
// Divided by a rate in samples per second this gives the sample period: 16000 gives 625.
constexpr std::int32_t kPeriodUnitsPerSecond = 10000000;  // 100-ns units
constexpr std::int32_t kSunAu8Period = 1248;  // the period the recogniser gives 8-bit mu-law sound
constexpr std::int32_t kScribePeriod = 500;
constexpr std::size_t kNistMaxToken = 99;
constexpr int kEof = std::char_traits<char>::eof();

// Holds the character read but not yet consumed, shared by GetNISTToken and NISTSkipLine. The end
// of the file is kept here too, as kEof.
int g_nistAhead = 0;  // the NIST scanner's look-ahead character

using Bytes = std::vector<unsigned char>;

// Rewinds and reads `count` header bytes; a short read is fatal 3 with `message`.
Bytes ReadHeaderBytes(std::istream& in, std::size_t count, const char* message) {
    Bytes bytes(count);
    // A stream that hit its end or failed earlier refuses to seek until its state is cleared.
    in.clear();
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    if (!in || in.gcount() != static_cast<std::streamsize>(count)) ReportFatalError(3, "%s", message);
    return bytes;
}

// Copies the bytes because a field need not lie at an aligned address. There is no range check:
// the caller must have read at least at + 4 bytes. The bytes 00 00 00 18 read with kBigEndian give
// 24 on either kind of machine.
std::int32_t Int32At(const Bytes& b, std::size_t at, int order = kMachineOrder) {
    std::int32_t value = 0;
    std::memcpy(&value, b.data() + at, sizeof value);
    if (MustSwap(order)) Swap32(value);
    return value;
}

std::int16_t Int16At(const Bytes& b, std::size_t at, int order = kMachineOrder) {
    std::int16_t value = 0;
    std::memcpy(&value, b.data() + at, sizeof value);
    if (MustSwap(order)) Swap16(value);
    return value;
}

// Sets the kind to Waveform, so a reader with another kind must store it after this call.
void SetWaveform(SpeechData& data, std::int32_t samples, std::int32_t period, std::int32_t size, std::int32_t header) {
    data.nSamples = samples;
    data.sampPeriod = period;
    data.sampSize = size;
    data.hdrSize = header;
    data.sampKind = static_cast<std::int16_t>(ParmKindBase::Waveform);
    // The product is formed in 64 bits and capped: 2000000000 samples of 2 bytes store 2147483647.
    // ReadFile forms the byte count again in 64 bits, so the cap does not hide an oversized file
    // from LoadData.
    data.dataSize = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(samples) * size, std::numeric_limits<std::int32_t>::max()));
}

int NistNext(std::istream& in) {
    return in.get();
}

// Leaves the white space that ended the token in the look-ahead, so that NISTSkipLine can see a
// line end right after it. A token cut off by the end of the file is fatal, hence even the closing
// end_head needs a character behind it.
std::string GetNISTToken(std::istream& in) {
    while (g_nistAhead != kEof && std::isspace(g_nistAhead)) g_nistAhead = NistNext(in);
    if (g_nistAhead == kEof) ReportFatalError(19, "GetNISTToken: Unexpected end of file");
    std::string token;
    while (!std::isspace(g_nistAhead)) {
        // Characters beyond the limit are read and dropped, so the scanner still stops at the end
        // of the word.
        if (token.size() < kNistMaxToken) token += static_cast<char>(g_nistAhead);
        g_nistAhead = NistNext(in);
        if (g_nistAhead == kEof) ReportFatalError(19, "GetNISTToken: Unexpected end of file");
    }
    return token;
}

// Starts from the look-ahead: when the last token ended the line, just that line end is consumed
// and the next line is kept.
void NISTSkipLine(std::istream& in) {
    while (g_nistAhead != '\n') {
        g_nistAhead = NistNext(in);
        if (g_nistAhead == kEof) ReportFatalError(19, "NISTSkipLine: Unexpected end of file");
    }
    // Meeting the end of the file here is not an error yet; the next GetNISTToken reports it.
    g_nistAhead = NistNext(in);
}

// A decimal integer token; anything else (or a value beyond 32 bits) gives -1.
std::int32_t NistInt(const std::string& token) {
    std::int32_t value = -1;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    return error == std::errc() ? value : -1;
}

// Expects the type word and then the value, as in "sample_rate -i 16000", with the field's name
// already consumed.
std::int32_t GetNISTIVal(std::istream& in) {
    if (GetNISTToken(in) != "-i") ReportFatalError(19, "GetNISTIVal: NIST type indicator -i expected");
    return NistInt(GetNISTToken(in));
}

// A field the header does not mention stays at -1, which GetNISTHeaderInfo refuses.
struct NistFields {
    std::int32_t count = -1;
    std::int32_t rate = -1;
    std::int32_t size = -1;
};

NistFields ReadNistFields(std::istream& in) {
    NistFields fields;
    for (std::string token = GetNISTToken(in); token != "end_head"; token = GetNISTToken(in)) {
        if (token == "sample_count") fields.count = GetNISTIVal(in);
        else if (token == "sample_rate") fields.rate = GetNISTIVal(in);
        else if (token == "sample_n_bytes") fields.size = GetNISTIVal(in);
        // Runs after known and unknown fields alike, so each round begins with the first word of a
        // line and the words of an unknown field's value are not taken for names. A field given
        // twice keeps its last value.
        NISTSkipLine(in);
    }
    return fields;
}

// The 80-bit IEEE extended value of an AIFF sample rate: sign, 15-bit exponent, 64-bit mantissa.
double ExtendedAt(const Bytes& b, std::size_t at) {
    // The mask removes the sign bit, which is applied at the end. For the bytes 40 0C FA followed
    // by zeros the exponent is 16396, 13 above the bias, and the value is 1.953125 * 8192 = 16000.
    const int exponent = ((b[at] & 0x7f) << 8) | b[at + 1];
    std::uint64_t mantissa = 0;
    for (std::size_t i = 0; i < 8; ++i) mantissa = (mantissa << 8) | b[at + 2 + i];
    // The mantissa is held as an integer whose top bit stands for 1, hence the extra 63. Extreme
    // exponents end as 0 or infinity, and the caller's range check refuses both.
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (b[at] & 0x80) != 0 ? -value : value;
}

// The defaults mark a chunk as not found: common stays false without COMM and dataAt stays -1
// without SSND.
struct AiffFields {
    bool common = false;
    int channels = 0;
    std::int64_t frames = -1;
    int bits = 0;
    double rate = 0.0;
    std::int64_t dataAt = -1;
};

// Walks the chunks of a FORM AIFF file for its COMM and SSND chunks.
AiffFields ReadAiffChunks(std::istream& in, std::int64_t fileSize) {
    constexpr std::size_t kCommBytes = 18;
    AiffFields fields;
    // The first chunk follows "FORM", the 4-byte size and "AIFF".
    std::int64_t at = 12;
    // Ends once both chunks are found, in whichever order they come, or when no room is left for
    // another 8-byte chunk header.
    while (at + 8 <= fileSize && (!fields.common || fields.dataAt < 0)) {
        Bytes chunk(8);
        in.clear();
        in.seekg(at);
        // A short read just ends the walk. The fields then still lack a chunk, and the caller
        // reports the error.
        if (!in.read(reinterpret_cast<char*>(chunk.data()), 8)) break;
        // Taken as unsigned, so a size with its top bit set cannot move the position backwards.
        // Each round advances by at least 8 bytes, which guarantees an end.
        const std::uint32_t size = static_cast<std::uint32_t>(Int32At(chunk, 4, kBigEndian));
        const std::string id(reinterpret_cast<const char*>(chunk.data()), 4);
        if (id == "COMM" && size >= kCommBytes) {
            Bytes comm(kCommBytes);
            if (!in.read(reinterpret_cast<char*>(comm.data()), kCommBytes)) break;
            fields.common = true;
            fields.channels = Int16At(comm, 0, kBigEndian);
            // Widened as unsigned, so a count above the 32-bit signed range stays large and
            // positive and the caller can refuse it.
            fields.frames = static_cast<std::uint32_t>(Int32At(comm, 2, kBigEndian));
            fields.bits = Int16At(comm, 6, kBigEndian);
            fields.rate = ExtendedAt(comm, 8);
        } else if (id == "SSND" && size >= 8) {
            Bytes ssnd(8);
            if (!in.read(reinterpret_cast<char*>(ssnd.data()), 8)) break;
            // Skips the 8-byte chunk header and the two 4-byte fields that open the chunk, then
            // the offset stored in the first of them. With SSND at 38 and offset 0 the samples
            // start at 54.
            fields.dataAt = at + 16 + static_cast<std::uint32_t>(Int32At(ssnd, 0, kBigEndian));
        }
        // An odd size has one pad byte that the size does not count: a chunk of size 5 advances
        // the position by 14.
        at += 8 + static_cast<std::int64_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    return fields;
}

}  // namespace lipsync_speechheaders

void ResetNISTScanner() {
    lipsync_speechheaders::g_nistAhead = 0;
}

// Reads the layout PutHMMHeaderInfo writes: two 4-byte fields, then two 2-byte ones, in machine
// order.
SpeechHeaderFlags GetHMMHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    const Bytes b = ReadHeaderBytes(in, kHmmHeaderSize, "GetHMMHeaderInfo: Cannot read HMM format header");
    data.nSamples = Int32At(b, 0);
    data.sampPeriod = Int32At(b, 4);
    data.sampSize = Int16At(b, 8);
    data.sampKind = Int16At(b, 10);
    data.hdrSize = kHmmHeaderSize;
    // Must come before the sizes below, which are computed from these numbers.
    if (!HMMHeaderNumbersValid(data)) ReportFatalError(19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    SpeechHeaderFlags flags;
    // Waveforms need no conversion, so they leave with their plain size before mustConvert is set.
    if (BaseParmKind(data.sampKind) == static_cast<std::int16_t>(ParmKindBase::Waveform)) {
        data.dataSize = static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(data.nSamples) * data.sampSize,
                                                                         std::numeric_limits<std::int32_t>::max()));
        return flags;
    }
    // Rewrites this kind as cepstra plus the delta flag and keeps the other qualifier bits. It has
    // to precede ConvertedDataSize, which looks at that flag.
    if (BaseParmKind(data.sampKind) == static_cast<std::int16_t>(ParmKindBase::LpDelCep))
        data.sampKind = static_cast<std::int16_t>((data.sampKind & ~kParmBaseMask) | static_cast<std::int16_t>(ParmKindBase::LpCepstra) | kHasDelta);
    // LoadData allocates dataSize bytes, so the room the converted data needs must be known before
    // the block exists.
    data.dataSize = static_cast<std::int32_t>(std::min<std::int64_t>(ConvertedDataSize(data), std::numeric_limits<std::int32_t>::max()));
    flags.mustConvert = true;
    return flags;
}

void PutHMMHeaderInfo(std::ostream& out, const SpeechData& data) {
    std::array<char, kHmmHeaderSize> header{};
    // Narrowed to the field's own width first, so the two bytes copied are the value's on a
    // machine of either byte order.
    const auto size = static_cast<std::int16_t>(data.sampSize);
    std::memcpy(header.data(), &data.nSamples, 4);
    std::memcpy(header.data() + 4, &data.sampPeriod, 4);
    std::memcpy(header.data() + 8, &size, 2);
    std::memcpy(header.data() + 10, &data.sampKind, 2);
    out.seekp(0);
    out.write(header.data(), kHmmHeaderSize);
    if (!out) ReportFatalError(3, "PutHMMHeaderInfo: Cannot write HMM format header");
}

SpeechHeaderFlags GetSPEDHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    constexpr std::int32_t kSpedHeaderSize = 116;
    constexpr int kMicrosecondsToPeriod = 10;
    // The last field used is the kind at byte 52, so 56 bytes are enough; the samples start
    // further on, at kSpedHeaderSize.
    const Bytes b = ReadHeaderBytes(in, 56, "GetSPEDHeaderInfo: Cannot read SPED format header");
    const std::int32_t samples = Int32At(b, 0);
    const std::int16_t size = Int16At(b, 4);
    const std::int32_t period = Int32At(b, 8);
    const int kind = b[52];
    if (size <= 0 || samples < 0 || kind >= 9 || period < 1 || period > kMaxSampPeriod)
        ReportFatalError(19, "GetSPEDHeaderInfo: Bad Numbers in SPED format header");
    // The field is in microseconds and the period in 100-ns units: 125 becomes 1250.
    SetWaveform(data, samples, period * kMicrosecondsToPeriod, size, kSpedHeaderSize);
    // Replaces the Waveform kind that SetWaveform has just stored.
    data.sampKind = static_cast<std::int16_t>(kind);
    SpeechHeaderFlags flags;
    // SwapSamples is fatal for any other kind, so the flag is tied to waveforms. The samples are
    // taken as big-endian, though the header fields were read in machine order.
    flags.mustSwap = kind == static_cast<int>(ParmKindBase::Waveform) && MachineIsLittleEndian();
    return flags;
}

SpeechHeaderFlags GetTIMITHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    constexpr int kLittleEndian = 0;
    const Bytes b = ReadHeaderBytes(in, 12, "GetTIMITHeaderInfo: Cannot read TIMIT format header");
    const std::int16_t kind = Int16At(b, 4, kLittleEndian);
    const std::int16_t rate = Int16At(b, 6, kLittleEndian);
    const std::int32_t samples = Int32At(b, 8, kLittleEndian);
    if (samples < 0 || rate < 0 || kind < 0 || kind > 8)
        ReportFatalError(19, "GetTIMITHeaderInfo: Bad Numbers in TIMIT format header");
    // The field is scaled by 2.5 in integer arithmetic: 250 gives 625, and 251 gives 627 with the
    // remainder dropped.
    SetWaveform(data, samples, rate * 10 / 4, 2, 12);
    SpeechHeaderFlags flags;
    flags.mustSwap = MustSwap(kLittleEndian);
    return flags;
}

SpeechHeaderFlags GetNISTHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    in.clear();
    in.seekg(0);
    // A blank makes the first token start with a fresh read; a character left from an earlier file
    // would otherwise become part of the label.
    g_nistAhead = ' ';
    // Four characters are compared, so a label that goes on after "NIST" is accepted.
    if (GetNISTToken(in).substr(0, 4) != "NIST") ReportFatalError(19, "GetNISTHeaderInfo: NIST header label missing");
    NISTSkipLine(in);
    // The second line holds the header's size, which becomes the offset of the samples. LoadData
    // seeks there, so it does not matter where the text scan stops.
    const std::int32_t header = NistInt(GetNISTToken(in));
    NISTSkipLine(in);
    const NistFields fields = ReadNistFields(in);
    if (fields.size != 2) ReportFatalError(19, "GetNISTHeaderInfo: Sample size = %d in NIST header", fields.size);
    if (fields.count < 0) ReportFatalError(19, "GetNISTHeaderInfo: Num samples undefined in NIST header");
    if (fields.rate <= 0) ReportFatalError(19, "GetNISTHeaderInfo: Sample Rate undefined in NIST header");
    if (header < 0) ReportFatalError(19, "GetNISTHeaderInfo: Bad header size in NIST header");
    // Integer division: 16000 gives 625, while 11025 gives 907 with the fraction dropped.
    SetWaveform(data, fields.count, kPeriodUnitsPerSecond / fields.rate, 2, header);
    SpeechHeaderFlags flags;
    flags.mustSwap = !MachineIsLittleEndian();
    return flags;
}

SpeechHeaderFlags GetScribeHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    // FileBytes subtracts hdrSize, so it is given a fresh object instead of data, whose header
    // size is not set yet.
    SpeechData probe;
    const std::int64_t bytes = FileBytes(in, probe);
    // There is no header to state a count, so it comes from the file's length at 2 bytes per
    // sample; 32001 bytes give 16000 samples and the odd byte is ignored.
    SetWaveform(data, static_cast<std::int32_t>(std::min<std::int64_t>(bytes / 2, std::numeric_limits<std::int32_t>::max())),
                kScribePeriod, 2, 0);
    SpeechHeaderFlags flags;
    flags.mustSwap = !MachineIsLittleEndian();
    return flags;
}

SpeechHeaderFlags GetAIFFHeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    constexpr int kAiffBits = 16;
    const Bytes b = ReadHeaderBytes(in, 12, "GetAIFFHeaderInfo: Cannot read AIFF format header");
    SpeechData probe;
    const std::int64_t fileSize = FileBytes(in, probe);
    // The size stored between the two labels is not used; the real length of the file bounds the
    // walk over the chunks.
    if (std::memcmp(b.data(), "FORM", 4) != 0 || std::memcmp(b.data() + 8, "AIFF", 4) != 0)
        ReportFatalError(19, "GetAIFFHeaderInfo: Bad Numbers in AIFF format header");
    const AiffFields f = ReadAiffChunks(in, fileSize);
    // A rate of at least 1 keeps the period within 32 bits, and the upper limit keeps it from
    // being truncated to 0.
    const bool rateOk = f.rate >= 1.0 && f.rate <= kPeriodUnitsPerSecond;
    // A missing chunk shows up here through its default, so absent and unsuitable chunks share one
    // message. The two limit checks protect the narrowing casts below.
    if (!f.common || f.dataAt < 0 || f.channels != 1 || f.bits != kAiffBits || !rateOk ||
        f.frames > std::numeric_limits<std::int32_t>::max() || f.dataAt > std::numeric_limits<std::int32_t>::max())
        ReportFatalError(19, "GetAIFFHeaderInfo: Bad Numbers in AIFF format header");
    // Divides in floating point and then truncates: 44100 gives 226.
    SetWaveform(data, static_cast<std::int32_t>(f.frames), static_cast<std::int32_t>(kPeriodUnitsPerSecond / f.rate), 2,
                static_cast<std::int32_t>(f.dataAt));
    SpeechHeaderFlags flags;
    flags.mustSwap = MustSwap(kBigEndian);
    return flags;
}

SpeechHeaderFlags GetSDES1HeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    constexpr std::int16_t kSdes1Marker = 1336;  // also the header's size in bytes
    const Bytes b = ReadHeaderBytes(in, 1032, "GetSDES1HeaderInfo: Cannot read SDES1 format header");
    if (Int16At(b, 0) != kSdes1Marker) ReportFatalError(19, "GetSDES1HeaderInfo: Bad HeaderSize in SDES1 format header");
    const std::int32_t bytes = Int32At(b, 184);
    const std::int32_t rate = Int32At(b, 1020);
    // The field counts bits, so 16 gives 2 bytes; below 8 bits the result is 0 and is refused.
    const int size = Int16At(b, 1028) / 8;
    if (bytes < 0 || rate <= 0 || size <= 0) ReportFatalError(19, "GetSDES1HeaderInfo: Bad Numbers in SDES1 format header");
    SetWaveform(data, bytes / 2, kPeriodUnitsPerSecond / rate, size, kSdes1Marker);
    return {};
}

SpeechHeaderFlags GetSunAU8HeaderInfo(std::istream& in, SpeechData& data) {
    using namespace lipsync_speechheaders;
    constexpr std::int32_t kUnknownSize = -1;  // a stream written without its length
    constexpr std::int32_t kMinimumOffset = 24;
    const Bytes b = ReadHeaderBytes(in, 28, "GetSunAU8HeaderInfo: Cannot read SunAU8 format header");
    const std::int32_t offset = Int32At(b, 4, kBigEndian);
    std::int32_t count = Int32At(b, 8, kBigEndian);
    const bool mulawMono = Int32At(b, 12, kBigEndian) == 1 && Int32At(b, 20, kBigEndian) == 1;
    if (std::memcmp(b.data(), ".snd", 4) != 0 || !mulawMono || offset < kMinimumOffset || count < kUnknownSize)
        ReportFatalError(19, "GetSUNAU8HeaderInfo: Bad Numbers in SUNAU8 format header");
    // Called with no samples at first, because FileBytes below needs hdrSize to count what follows
    // the header.
    SetWaveform(data, 0, kSunAu8Period, 2, offset);
    // One byte is one sample here. A file of 1024 bytes with offset 24 and no stated length gives
    // 1000 samples.
    if (count == kUnknownSize) count = static_cast<std::int32_t>(std::clamp<std::int64_t>(FileBytes(in, data), 0, std::numeric_limits<std::int32_t>::max() / 2));
    // Samples double in size when expanded, so the count must stay below half the 32-bit range. A
    // length taken from the file is clamped above; a stated one is refused.
    if (count > std::numeric_limits<std::int32_t>::max() / 2) ReportFatalError(19, "GetSUNAU8HeaderInfo: Bad Numbers in SUNAU8 format header");
    data.nSamples = count;
    // Room for the expanded samples, twice what is read from the file, so that ExpandMuLaw can
    // work inside the same block.
    data.dataSize = 2 * count;
    SpeechHeaderFlags flags;
    flags.mustConvert = true;
    return flags;
}
