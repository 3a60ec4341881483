/*
 * Checks a writer that turns 16-bit or 8-bit samples into an AIFF-C or a wave file, either in
 * memory or straight to a path. The first constructor argument chooses AIFF-C, and samples are
 * handed over in counts of frames. A memory writer gives its file through FinishInMemory or
 * SaveToFile, while a file writer completes its header only when it is destroyed, so those tests
 * close its scope before they read the file. Contents are checked byte by byte at fixed offsets
 * and, for several files, with soxi and ffprobe as well.
 */
#include "sound/MMX_SoundFileWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace sound_file_writer_test {

constexpr std::size_t kFrames = 1000;

// 1000 stereo 16-bit frames whose two bytes differ, so that a swap shows.
std::vector<std::uint8_t> stereoSamples() {
    std::vector<std::uint8_t> bytes(kFrames * 4);
    // A byte at an even index and the next one differ by 7 + 91 = 98, also after wrapping at 256,
    // so no sample looks the same with its bytes swapped.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + (i % 2) * 91);
    return bytes;
}

// Reads n bytes as a number, lowest byte first, as wave headers store them. The loop starts at the
// last byte so that it ends up highest; n may be at most 4.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The counterpart for AIFF-C headers, where the highest byte comes first: 0x0F 0xE0 gives 4064.
std::uint32_t be(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}

std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The length is passed along because a four-letter tag in the file has no terminating zero.
    return {reinterpret_cast<const char*>(b.data() + at), 4};
}

// A file that cannot be opened gives an empty vector, which the size checks in the tests then
// catch.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first line the command prints; empty when it fails.
std::string firstLine(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::array<char, 256> line{};
    std::string out;
    if (std::fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) out = line.data();
    // The exit status is known only after closing, so output already read is dropped when the
    // command fails.
    if (::pclose(pipe) != 0) return {};
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

class SoundFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs and tests that go on at the same time out
        // of each other's files.
        m_folder = std::filesystem::temp_directory_path() /
                   ("pv-writer-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override {
        std::error_code error;
        // With an error code the removal does not throw, so a failed cleanup cannot disturb a
        // test's result.
        std::filesystem::remove_all(m_folder, error);
    }
    // Writes the bytes to a file of the folder and returns its path.
    std::filesystem::path Save(const std::string& name, const std::uint8_t* data, std::size_t size) const {
        const std::filesystem::path path = m_folder / name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed to another program.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }
    // soxi's and ffprobe's view of the file: rate, channels, sample frames. soxi does not read
    // the compression type "raw " of 8-bit AIFF-C files at all, which ffprobe reads.
    static void ExpectToolsRead(const std::filesystem::path& path, int rate, int channels, std::size_t frames,
                                bool soxReadsIt = true) {
        const std::string quoted = "'" + path.string() + "'";
        if (soxReadsIt) {
            EXPECT_EQ(firstLine("soxi -r " + quoted + " 2>/dev/null"), std::to_string(rate));
            EXPECT_EQ(firstLine("soxi -c " + quoted + " 2>/dev/null"), std::to_string(channels));
            EXPECT_EQ(firstLine("soxi -s " + quoted + " 2>/dev/null"), std::to_string(frames));
        }
        EXPECT_EQ(firstLine("ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate,channels "
                            "-of csv=p=0 " + quoted),
                  std::to_string(rate) + "," + std::to_string(channels));
    }

    std::filesystem::path m_folder;
};

TEST_F(SoundFileWriterTest, AMemoryAiffcFileHasItsHeaderAndByteSwappedSamples) {
    MMX_SoundFileWriter writer(true, 22050, 16, 2);
    const std::vector<std::uint8_t> samples = stereoSamples();
    ASSERT_TRUE(writer.WriteSamples(samples.data(), 400));
    // 400 frames of 4 bytes went out before, so the rest starts at byte 1600.
    ASSERT_TRUE(writer.WriteSamples(samples.data() + 1600, 600));  // grows past its first capacity
    std::size_t size = 0;
    const std::uint8_t* data = writer.FinishInMemory(size);
    ASSERT_NE(data, nullptr);
    const std::vector<std::uint8_t> file(data, data + size);
    EXPECT_EQ(writer.GetDataSize(), 4000U);
    // 72 bytes of header and 4000 of samples. The FORM size leaves out its own 8-byte chunk head:
    // 4072 - 8 = 4064.
    ASSERT_EQ(file.size(), 4072U);
    EXPECT_EQ(tag(file, 0), "FORM");
    EXPECT_EQ(be(file, 4, 4), 4064U);
    EXPECT_EQ(tag(file, 8), "AIFC");
    EXPECT_EQ(tag(file, 12), "FVER");
    EXPECT_EQ(be(file, 20, 4), 0xA2805140U);
    EXPECT_EQ(tag(file, 24), "COMM");
    EXPECT_EQ(be(file, 32, 2), 2U);
    EXPECT_EQ(be(file, 34, 4), 1000U);
    EXPECT_EQ(be(file, 38, 2), 16U);
    // The rate is an 80-bit floating-point number: exponent 0x400D - 0x3FFF = 14 and leading
    // mantissa 0xAC44 = 44100, so 44100 / 32768 * 2^14 = 22050.
    const std::vector<std::uint8_t> rate22050 = {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 40, file.begin() + 50), rate22050);
    EXPECT_EQ(tag(file, 50), "twos");
    // The compression name is stored with its length in front: one character, a space, which makes
    // an even two bytes.
    EXPECT_EQ(file[54], 1);
    EXPECT_EQ(file[55], ' ');
    EXPECT_EQ(tag(file, 56), "SSND");
    // The sound chunk counts 8 bytes of offset and block size before the 4000 sample bytes.
    EXPECT_EQ(be(file, 60, 4), 4008U);
    // The writer takes low byte first and AIFF-C stores high byte first, so the bytes of each pair
    // change places.
    for (std::size_t i = 0; i < samples.size(); i += 2) {
        ASSERT_EQ(file[72 + i], samples[i + 1]) << i;
        ASSERT_EQ(file[72 + i + 1], samples[i]) << i;
    }
    ExpectToolsRead(Save("m.aifc", data, size), 22050, 2, kFrames);
}

TEST_F(SoundFileWriterTest, AMemoryWaveFileHasItsHeaderAndUnchangedSamples) {
    MMX_SoundFileWriter writer(false, 22050, 16, 2);
    const std::vector<std::uint8_t> samples = stereoSamples();
    ASSERT_TRUE(writer.WriteSamples(samples.data(), kFrames));
    std::size_t size = 0;
    const std::uint8_t* data = writer.FinishInMemory(size);
    ASSERT_NE(data, nullptr);
    const std::vector<std::uint8_t> file(data, data + size);
    ASSERT_EQ(file.size(), 4044U);
    EXPECT_EQ(tag(file, 0), "RIFF");
    // The RIFF size also leaves out its own 8 bytes: 4044 - 8 = 4036.
    EXPECT_EQ(le(file, 4, 4), 4036U);
    EXPECT_EQ(tag(file, 8), "WAVE");
    EXPECT_EQ(tag(file, 12), "fmt ");
    EXPECT_EQ(le(file, 16, 4), 16U);
    EXPECT_EQ(le(file, 20, 2), 1U);
    EXPECT_EQ(le(file, 22, 2), 2U);
    EXPECT_EQ(le(file, 24, 4), 22050U);
    // Bytes per second are 22050 frames * 4 bytes a frame; the frame size itself follows at offset
    // 32.
    EXPECT_EQ(le(file, 28, 4), 88200U);
    EXPECT_EQ(le(file, 32, 2), 4U);
    EXPECT_EQ(le(file, 34, 2), 16U);
    EXPECT_EQ(tag(file, 36), "data");
    EXPECT_EQ(le(file, 40, 4), 4000U);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 44, file.end()), samples);
    ExpectToolsRead(Save("m.wav", data, size), 22050, 2, kFrames);
}

TEST_F(SoundFileWriterTest, EightBitAiffcIsRawAndKeepsItsBytes) {
    const std::filesystem::path path = m_folder / "eight.aifc";
    const std::vector<std::uint8_t> samples = {0, 64, 128, 200, 255, 1, 2, 3};
    {
        // The block ends the writer's life before the file is read; its sizes are final only then.
        MMX_SoundFileWriter writer(true, path.u16string(), 11025, 8, 1);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.WriteSamples(samples.data(), samples.size()));
    }
    const std::vector<std::uint8_t> file = readFile(path);
    ASSERT_EQ(file.size(), 72U + samples.size());
    EXPECT_EQ(tag(file, 50), "raw ");
    EXPECT_EQ(be(file, 4, 4), 64U + samples.size());
    // With one channel of 8 bits a frame is one byte, so the frame count equals the byte count.
    EXPECT_EQ(be(file, 34, 4), samples.size());
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 72, file.end()), samples);
    ExpectToolsRead(path, 11025, 1, samples.size(), false);
    EXPECT_EQ(firstLine("ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 '" +
                        path.string() + "'"),
              "pcm_u8");
}

TEST_F(SoundFileWriterTest, AFileWriterRewritesItsHeaderOnDestruction) {
    const std::filesystem::path path = m_folder / "file.wav";
    const std::vector<std::uint8_t> samples = stereoSamples();
    {
        MMX_SoundFileWriter writer(false, path.u16string(), 22050, 16, 2);
        ASSERT_TRUE(writer.IsOpen());
        ASSERT_TRUE(writer.WriteSamples(samples.data(), 10));
        // Continues at byte 40, after the 10 frames of 4 bytes already written; the two parts must
        // join without a gap.
        ASSERT_TRUE(writer.WriteSamples(samples.data() + 40, kFrames - 10));
        // The value 7 shows that the call sets the size to 0 even when it returns null.
        std::size_t size = 7;
        EXPECT_EQ(writer.FinishInMemory(size), nullptr);  // the samples are in the file
        EXPECT_EQ(size, 0U);
    }
    const std::vector<std::uint8_t> file = readFile(path);
    ASSERT_EQ(file.size(), 4044U);
    EXPECT_EQ(le(file, 4, 4), 4036U);
    EXPECT_EQ(le(file, 40, 4), 4000U);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 44, file.end()), samples);
    ExpectToolsRead(path, 22050, 2, kFrames);
}

TEST_F(SoundFileWriterTest, AFileWriterDestroyedWithoutSamplesLeavesAnEmptyHeader) {
    for (const bool aiff : {false, true}) {
        const std::filesystem::path path = m_folder / (aiff ? "empty.aifc" : "empty.wav");
        { MMX_SoundFileWriter writer(aiff, path.u16string(), 22050, 16, 2); }
        const std::vector<std::uint8_t> file = readFile(path);
        // Only the header is there, and its sizes count no samples: 72 - 8 = 64 and 8 for AIFF-C,
        // 44 - 8 = 36 and 0 for wave.
        ASSERT_EQ(file.size(), aiff ? 72U : 44U);
        if (aiff) {
            EXPECT_EQ(be(file, 4, 4), 64U);
            EXPECT_EQ(be(file, 34, 4), 0U);
            EXPECT_EQ(be(file, 60, 4), 8U);
        } else {
            EXPECT_EQ(le(file, 4, 4), 36U);
            EXPECT_EQ(le(file, 40, 4), 0U);
        }
    }
}

TEST_F(SoundFileWriterTest, AMemoryWriterWithoutSamplesGivesNothing) {
    MMX_SoundFileWriter writer(true, 22050, 16, 2);
    // A writer without a path has no file open, so IsOpen is false here although it can take
    // samples.
    EXPECT_FALSE(writer.IsOpen());
    std::size_t size = 99;
    EXPECT_EQ(writer.FinishInMemory(size), nullptr);
    EXPECT_EQ(size, 0U);
    // With nothing to save the call fails before a file is created, so no empty file is left
    // behind.
    EXPECT_FALSE(writer.SaveToFile((m_folder / "none.aifc").u16string()));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "none.aifc"));
}

TEST_F(SoundFileWriterTest, AMemoryWriterSavesItsFileAndTellsWhenItCannot) {
    MMX_SoundFileWriter writer(false, 22050, 16, 2);
    const std::vector<std::uint8_t> samples = stereoSamples();
    ASSERT_TRUE(writer.WriteSamples(samples.data(), kFrames));
    const std::filesystem::path path = m_folder / "saved.wav";
    // Saving does not use up the samples: the same file can still be fetched from memory
    // afterwards.
    ASSERT_TRUE(writer.SaveToFile(path.u16string()));
    std::size_t size = 0;
    const std::uint8_t* data = writer.FinishInMemory(size);
    EXPECT_EQ(readFile(path), std::vector<std::uint8_t>(data, data + size));
    // A missing folder is not created on the way; the save fails instead.
    EXPECT_FALSE(writer.SaveToFile((m_folder / "missing" / "saved.wav").u16string()));
    EXPECT_FALSE(writer.SaveToFile(u""));
}

TEST_F(SoundFileWriterTest, AnUnwritablePathIsToldAndTheSamplesStayInMemory) {
    const std::filesystem::path path = m_folder / "no-such-folder" / "x.wav";
    MMX_SoundFileWriter writer(false, path.u16string(), 22050, 16, 2);
    // IsOpen is how a caller learns that the path failed, since WriteSamples still succeeds and
    // collects the samples in memory.
    EXPECT_FALSE(writer.IsOpen());
    const std::vector<std::uint8_t> samples = stereoSamples();
    ASSERT_TRUE(writer.WriteSamples(samples.data(), kFrames));
    std::size_t size = 0;
    ASSERT_NE(writer.FinishInMemory(size), nullptr);
    EXPECT_EQ(size, 4044U);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SoundFileWriterTest, BackSlashesInAPathReadAsSlashes) {
    std::u16string path = (m_folder / "slashed.wav").u16string();
    // The separators of the whole path are turned, not just the last one. Taken literally, the
    // result would be one long file name in the current folder, and the check for the file below
    // would fail.
    for (char16_t& c : path)
        if (c == u'/') c = u'\\';
    { MMX_SoundFileWriter writer(false, path, 22050, 16, 2); EXPECT_TRUE(writer.IsOpen()); }
    EXPECT_TRUE(std::filesystem::exists(m_folder / "slashed.wav"));
}

}  // namespace sound_file_writer_test
