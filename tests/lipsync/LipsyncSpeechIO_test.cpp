/*
 * Builds speech files in several formats byte by byte or with sox, opens them through SpOpen, and
 * checks the sample count, period, sizes and decoded samples. Damaged headers must end in a fatal
 * error with a given code and message, and several tests also check that no memory block is left
 * behind. SetFileFormat picks the reader for the SpOpen calls that follow it, so it comes before
 * them. Periods are in units of 100 ns, and blocks come from the memory manager that each test
 * creates before it opens anything.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncParmKinds.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace lipsync_speechio_test {

// The highest byte goes first whatever the machine's own order: 8000 is 0x1F40 and is stored as 00
// 00 1F 40.
void PutBigEndian32(std::vector<char>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A Sun audio header of 8-bit mu-law mono at 8000 Hz (fields big-endian) and its data bytes.
std::vector<char> SunAudio(const std::vector<unsigned char>& samples) {
    std::vector<char> bytes(28, 0);
    std::memcpy(bytes.data(), ".snd", 4);
    // The header gives its own length, 28, as the place where the data starts. The six fields fill
    // 24 bytes and the last four stay zero.
    PutBigEndian32(bytes, 4, 28);
    PutBigEndian32(bytes, 8, static_cast<std::uint32_t>(samples.size()));
    PutBigEndian32(bytes, 12, 1);
    PutBigEndian32(bytes, 16, 8000);
    PutBigEndian32(bytes, 20, 1);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

// Writes a text header and then 16-bit samples in the machine's order. The rate and size lines are
// passed in whole, so a test can spoil one of them and keep the rest valid.
std::vector<char> NistFile(const std::string& rateLine, const std::string& sizeLine, int samples) {
    std::string header = "NIST_1A\n   1024\nsample_count -i " + std::to_string(samples) + "\n" + rateLine + "\n" + sizeLine +
                         "\nend_head\n";
    // Blanks fill the header up to the 1024 bytes announced in its second line, so the samples
    // start exactly there.
    header.resize(1024, ' ');
    std::vector<char> bytes(header.begin(), header.end());
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<std::int16_t>(i * 300 - 1000);
        const char* p = reinterpret_cast<const char*>(&value);
        bytes.insert(bytes.end(), p, p + 2);
    }
    return bytes;
}

// Copies the samples out, so the result outlives CloseSpeechData. The block must hold 16-bit
// values.
std::vector<std::int16_t> Samples(const SpeechData& data) {
    const auto* p = static_cast<const std::int16_t*>(data.data);
    return {p, p + data.nSamples};
}

}  // namespace lipsync_speechio_test

using namespace lipsync_speechio_test;

TEST(LipsyncSpeechIO, FormatNamesAndCodes) {
    EXPECT_EQ(Str2Format("NIST"), 4);
    // The lookup respects case: "nist" does not find NIST and gets 9, the same number as WAV.
    EXPECT_EQ(Str2Format("nist"), 9);
    EXPECT_EQ(Str2Format("WAV"), 9);
    EXPECT_EQ(Format2Str(2), "HMM");
    EXPECT_EQ(Format2Str(8), "SUNAU8");
    EXPECT_TRUE(MachineIsLittleEndian());
    // Order 1 stands for big-endian data and 0 for little-endian, so exactly one of them needs
    // swapping on a given machine. Order 2 is not swapped at all.
    EXPECT_EQ(MustSwap(1), MachineIsLittleEndian());
    EXPECT_EQ(MustSwap(0), !MachineIsLittleEndian());
    EXPECT_FALSE(MustSwap(2));
    std::int32_t value = 0x01020304;
    Swap32(value);
    EXPECT_EQ(value, 0x04030201);
}

TEST(LipsyncSpeechIO, TheNativeHeaderRoundTripsWithWaveformData) {
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    SpeechData data;
    data.nSamples = 5;
    // At 16000 Hz a sample lasts 10000000 / 16000 = 625 units.
    data.sampPeriod = 625;
    data.sampSize = 2;
    data.dataSize = 10;
    const std::int16_t samples[5] = {1, -2, 300, -32768, 32767};
    data.data = LipsyncAlloc(10);
    std::memcpy(data.data, samples, 10);
    SpSave(folder.File("wave.htk"), data);
    const std::vector<char> file = ReadLipsyncFile(folder.File("wave.htk"));
    // A 12-byte header and five samples of 2 bytes: 12 + 10 = 22.
    ASSERT_EQ(file.size(), 22u);

    SpeechData read;
    SpOpen(folder.File("wave.htk"), read);
    EXPECT_EQ(read.nSamples, 5);
    EXPECT_EQ(read.sampPeriod, 625);
    EXPECT_EQ(read.sampSize, 2);
    EXPECT_EQ(read.sampKind, 0);
    EXPECT_EQ(read.hdrSize, 12);
    // Number 2 is the format that Format2Str calls HMM, the native one.
    EXPECT_EQ(read.format, 2);
    EXPECT_EQ(Samples(read), std::vector<std::int16_t>(samples, samples + 5));
    CloseSpeechData(read);
    EXPECT_EQ(read.data, nullptr);
}

TEST(LipsyncSpeechIO, BadNativeNumbersAreRefusedAndTheBlockKept) {
    LipsyncMemoryManager manager;
    // The count lies at byte 0, the period at 4, the sample size at 8 and the kind at 10, all in
    // the machine's order.
    const auto header = [](std::int32_t n, std::int32_t period, std::int16_t size, std::int16_t kind) {
        std::string bytes(12, '\0');
        std::memcpy(bytes.data(), &n, 4);
        std::memcpy(bytes.data() + 4, &period, 4);
        std::memcpy(bytes.data() + 8, &size, 2);
        std::memcpy(bytes.data() + 10, &kind, 2);
        return bytes;
    };
    // Each header spoils one field of the valid set 4, 625, 2, 0: a zero period, a negative count,
    // a zero size, a kind of 9 and a period that is too long.
    for (const std::string& bytes : {header(4, 0, 2, 0), header(-1, 625, 2, 0), header(4, 625, 0, 0),
                                     header(4, 625, 2, 9), header(4, 1000001, 2, 0)}) {
        std::istringstream in(bytes);
        SpeechData data;
        ExpectLipsyncFatal([&] { (void)GetHMMHeaderInfo(in, data); }, 19, "GetHMMHeaderInfo: Bad Numbers in HMM format header");
    }
    // One byte short of the 12, so this fails as a read error with code 3, not as bad numbers with
    // code 19.
    std::istringstream shortHeader(std::string(11, '\0'));
    SpeechData data;
    ExpectLipsyncFatal([&] { (void)GetHMMHeaderInfo(shortHeader, data); }, 3, "GetHMMHeaderInfo: Cannot read HMM format header");

    LipsyncScratchFolder folder;
    WriteLipsyncFile(folder.File("bad.htk"), std::vector<char>(12, '\0'));
    SpeechData kept;
    kept.nSamples = 3;
    ExpectLipsyncFatal([&] { SpOpen(folder.File("bad.htk"), kept); }, 19, "Bad Numbers");
    // A failed open must leave the caller's block as it was and give back whatever it had
    // allocated.
    EXPECT_EQ(kept.nSamples, 3);
    EXPECT_EQ(manager.GetBlockCount(), 0);
}

TEST(LipsyncSpeechIO, AnMfccEFileOpensWithItsDifferentials) {
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    SpeechData data = MakeParameterBlock(70, 6, 9, [](int t, int j) { return static_cast<float>(t * t + j); }, 1);
    SpSave(folder.File("mfcc.htk"), data);
    CloseSpeechData(data);
    SpeechData read;
    SpOpen(folder.File("mfcc.htk"), read);
    // Kind 70 gains the flags for first and second differentials: 70 + 256 + 512 = 838. Each frame
    // grows from 9 to 27 floats, which is 108 bytes.
    EXPECT_EQ(read.sampKind, 838);
    EXPECT_EQ(read.sampSize, 108);
    EXPECT_EQ(read.dataSize, 3 * 6 * 36);
    // Element 9 is the first differential of element 0, whose values are t * t. Around frame 2 the
    // neighbours are 1 and 9, then 0 and 16, which gives (8 + 32) / 10 = 4, the slope of t * t at
    // 2.
    EXPECT_FLOAT_EQ(ElementOf(read, 2, 9), (1 * (9 - 1) + 2 * (16 - 0)) / 10.0f);
    EXPECT_FLOAT_EQ(ElementOf(read, 0, 0), 0.0f);
    CloseSpeechData(read);
}

TEST(LipsyncSpeechIO, ScribeFilesAreHalvedIntoSamples) {
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    SetFileFormat(Str2Format("SCRIBE"));
    // The format has no header, so the size alone gives the count: 1001 bytes make 500 samples and
    // the odd byte is dropped. An empty file opens with no samples.
    for (const auto& [bytes, samples] : std::vector<std::pair<std::size_t, int>>{{1001, 500}, {0, 0}}) {
        WriteLipsyncFile(folder.File("scribe"), std::vector<char>(bytes, '\x11'));
        SpeechData read;
        SpOpen(folder.File("scribe"), read);
        EXPECT_EQ(read.nSamples, samples);
        EXPECT_EQ(read.sampPeriod, 500);
        EXPECT_EQ(read.hdrSize, 0);
        if (samples > 0) {
            // Both bytes of a sample are 0x11, so the value is the same in either byte order.
            EXPECT_EQ(Samples(read)[499], 0x1111);
        }
        CloseSpeechData(read);
    }
}

TEST(LipsyncSpeechIO, NistHeadersNameCountRateAndSize) {
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    SetFileFormat(Str2Format("NIST"));
    WriteLipsyncFile(folder.File("good.nist"), NistFile("sample_rate -i 16000", "sample_n_bytes -i 2", 7));
    SpeechData read;
    SpOpen(folder.File("good.nist"), read);
    EXPECT_EQ(read.nSamples, 7);
    EXPECT_EQ(read.sampPeriod, 625);
    EXPECT_EQ(read.hdrSize, 1024);
    // The last sample has index 6, and 6 * 300 - 1000 = 800.
    EXPECT_EQ(Samples(read)[6], 800);
    CloseSpeechData(read);

    // Each entry breaks one rule: the type mark of the rate, a sample size other than 2, no rate
    // line, a header that stops early, and a wrong label.
    const std::vector<std::tuple<std::vector<char>, std::string>> refusals = {
        {NistFile("sample_rate -r 16000", "sample_n_bytes -i 2", 7), "GetNISTIVal: NIST type indicator -i expected"},
        {NistFile("sample_rate -i 16000", "sample_n_bytes -i 1", 7), "GetNISTHeaderInfo: Sample size = 1 in NIST header"},
        {NistFile("sample_coding -s3 pcm", "sample_n_bytes -i 2", 7), "GetNISTHeaderInfo: Sample Rate undefined in NIST header"},
        {std::vector<char>{'N', 'I', 'S', 'T', '\n', ' ', '1'}, "GetNISTToken: Unexpected end of file"},
        {std::vector<char>{'R', 'I', 'F', 'F', '\n'}, "GetNISTHeaderInfo: NIST header label missing"},
    };
    for (const auto& [bytes, message] : refusals) {
        WriteLipsyncFile(folder.File("bad.nist"), bytes);
        SpeechData refused;
        ExpectLipsyncFatal([&] { SpOpen(folder.File("bad.nist"), refused); }, 19, message);
    }
    // The good file was closed and the refused ones must have freed their blocks, so none remain.
    EXPECT_EQ(manager.GetBlockCount(), 0);
}

TEST(LipsyncSpeechIO, SunAudioIsReadInFileOrderAndExpanded) {
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    SetFileFormat(Str2Format("SUNAU8"));
    // Mu-law codes store all bits inverted: 0xff and 0x7f are the two zeros, 0x80 and 0x00 the
    // largest values of either sign. 0xe5 inverts to 0x1a, exponent 1 and mantissa 10, so ((10 * 8
    // + 132) * 2) - 132 = 292.
    WriteLipsyncFile(folder.File("tone.snd"), SunAudio({0xff, 0x00, 0x80, 0x7f, 0xe5}));
    SpeechData read;
    SpOpen(folder.File("tone.snd"), read);
    // This reader reports 1248, although a rate of 8000 divides out to 1250. Each data byte
    // becomes a 2-byte sample, so five bytes give a data size of 10.
    EXPECT_EQ(read.sampPeriod, 1248);
    EXPECT_EQ(read.dataSize, 10);
    EXPECT_EQ(Samples(read), (std::vector<std::int16_t>{0, -32124, 32124, 0, 292}));
    CloseSpeechData(read);

    std::vector<char> reversed = SunAudio({1, 2});
    // Just the label is reversed; the other fields stay valid, so the label alone causes the
    // refusal.
    std::memcpy(reversed.data(), "dns.", 4);
    WriteLipsyncFile(folder.File("reversed.snd"), reversed);
    ExpectLipsyncFatal([&] { SpOpen(folder.File("reversed.snd"), read); }, 19, "GetSUNAU8HeaderInfo: Bad Numbers in SUNAU8 format header");
    std::vector<char> truncated = SunAudio({1, 2, 3});
    // The header still promises 3 data bytes and 2 are left. Reading the header succeeds, so the
    // failure comes from the loader with code 21.
    truncated.pop_back();
    WriteLipsyncFile(folder.File("short.snd"), truncated);
    ExpectLipsyncFatal([&] { SpOpen(folder.File("short.snd"), read); }, 21, "LoadData: File too small to hold 3 data bytes");
}

TEST(LipsyncSpeechIO, SoxMuLawAndAiffFilesReadAsSoxDecodesThem) {
    if (!LipsyncToolAvailable("sox --version")) GTEST_SKIP() << "sox is not installed";
    LipsyncMemoryManager manager;
    LipsyncScratchFolder folder;
    const std::string tone = folder.File("tone.raw");
    // 0.3 seconds at 8000 Hz make 2400 samples. The raw files are little-endian, the order in
    // which the lambda below copies them on such a machine.
    ASSERT_TRUE(RunLipsyncTool("sox -n -r 8000 -b 16 -e signed -c 1 -L " + tone + " synth 0.3 sine 440 vol 0.6"));
    ASSERT_TRUE(RunLipsyncTool("sox -r 8000 -b 16 -e signed -c 1 -L " + tone + " -e u-law " + folder.File("tone.au")));
    ASSERT_TRUE(RunLipsyncTool("sox " + folder.File("tone.au") + " -e signed -b 16 -L " + folder.File("decoded.raw")));
    ASSERT_TRUE(RunLipsyncTool("sox -r 8000 -b 16 -e signed -c 1 -L " + tone + " " + folder.File("tone.aiff")));
    const auto expected = [](const std::string& path) {
        const std::vector<char> raw = ReadLipsyncFile(path);
        std::vector<std::int16_t> s(raw.size() / 2);
        std::memcpy(s.data(), raw.data(), 2 * s.size());
        return s;
    };

    SetFileFormat(Str2Format("SUNAU8"));
    SpeechData au;
    SpOpen(folder.File("tone.au"), au);
    EXPECT_EQ(au.sampPeriod, 1248);
    EXPECT_EQ(au.nSamples, 2400);
    // Mu-law loses precision, so the reference is sox's own decoding of the same file and not the
    // original tone.
    EXPECT_EQ(Samples(au), expected(folder.File("decoded.raw")));
    CloseSpeechData(au);

    SetFileFormat(Str2Format("AIFF"));
    SpeechData aiff;
    SpOpen(folder.File("tone.aiff"), aiff);
    EXPECT_EQ(aiff.sampPeriod, 1250);
    // AIFF keeps the 16-bit samples exactly, so here the original tone is the reference.
    EXPECT_EQ(Samples(aiff), expected(tone));
    CloseSpeechData(aiff);
}

TEST(LipsyncSpeechIO, FixedHeadersAreCheckedBeforeUse) {
    LipsyncMemoryManager manager;
    std::string timit(12, '\0');
    const std::int16_t rate = 2500;
    // A negative sample count has to be refused before it is used as a size.
    const std::int32_t count = -4;
    std::memcpy(timit.data() + 6, &rate, 2);
    std::memcpy(timit.data() + 8, &count, 4);
    std::istringstream in(timit);
    SpeechData data;
    ExpectLipsyncFatal([&] { (void)GetTIMITHeaderInfo(in, data); }, 19, "GetTIMITHeaderInfo: Bad Numbers in TIMIT format header");

    std::string sped(56, '\0');
    std::istringstream spedIn(sped);
    ExpectLipsyncFatal([&] { (void)GetSPEDHeaderInfo(spedIn, data); }, 19, "GetSPEDHeaderInfo: Bad Numbers in SPED format header");
    std::istringstream sdes(std::string(1032, '\0'));
    ExpectLipsyncFatal([&] { (void)GetSDES1HeaderInfo(sdes, data); }, 19, "GetSDES1HeaderInfo: Bad HeaderSize in SDES1 format header");
    std::istringstream aiff("FORM\0\0\0\4AIFF");
    ExpectLipsyncFatal([&] { (void)GetAIFFHeaderInfo(aiff, data); }, 3, "GetAIFFHeaderInfo: Cannot read AIFF format header");

    SpeechData parameters;
    // Kind 70 marks parameters, not a waveform. The kind alone is enough for the refusal, since
    // this block has no data.
    parameters.sampKind = 70;
    ExpectLipsyncFatal([&] { SwapSamples(parameters); }, 999, "Attempt to swap non-waveform data");
}
