// The ADPCM codec against ffmpeg's: speech made by espeak-ng and sox, coded by ffmpeg and by
// us, each set of blocks wrapped into a small movie of one stream block per frame and decoded
// by both sides. Skipped when one of the programs is missing.
#include "swf/FL_AdpcmCodec.h"
#include "swf/flaMovie.h"

#include "tests/support/ExternalPrograms.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace FL_AdpcmFfmpegTest {
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

constexpr int kRate = 22050;
constexpr int kRateCode22k = 2;

void PutU16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(Bytes& bytes, int code, const Bytes& body) {
    PutU16(bytes, static_cast<std::uint32_t>(code << 6 | 0x3F));
    PutU16(bytes, static_cast<std::uint32_t>(body.size()));
    PutU16(bytes, static_cast<std::uint32_t>(body.size() >> 16));
    bytes.insert(bytes.end(), body.begin(), body.end());
}

// An uncompressed movie of 320 x 240 pixels at 5 frames a second whose stream sound (mono,
// 22050 Hz, 16-bit ADPCM) has one block per frame.
Bytes StreamMovie(const std::vector<Bytes>& blocks, std::uint16_t samplesPerBlock) {
    Bytes body;
    // RECT of 15-bit fields: 0, 6400, 0, 4800 twips.
    const Bytes rect{0x78, 0x00, 0x03, 0x20, 0x00, 0x00, 0x09, 0x60, 0x00};
    body.insert(body.end(), rect.begin(), rect.end());
    PutU16(body, 5 << 8);
    PutU16(body, static_cast<std::uint32_t>(blocks.size()));
    const std::uint8_t format = static_cast<std::uint8_t>(1 << 4 | kRateCode22k << 2 | 1 << 1);  // ADPCM, 16-bit, mono
    Bytes head{static_cast<std::uint8_t>(kRateCode22k << 2 | 1 << 1), format};
    PutU16(head, samplesPerBlock);
    PutU16(head, 0);
    PutTag(body, 45, head);
    for (const Bytes& block : blocks) {
        PutTag(body, 19, block);
        PutTag(body, 1, {});
    }
    PutTag(body, 0, {});
    Bytes movie{'F', 'W', 'S', 6};
    const auto length = static_cast<std::uint32_t>(body.size() + 8);
    PutU16(movie, length & 0xFFFF);
    PutU16(movie, length >> 16);
    movie.insert(movie.end(), body.begin(), body.end());
    return movie;
}

Samples ReadRaw(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    Samples samples(static_cast<std::size_t>(bytes.size()) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return samples;
}

bool WriteFile(const QString& path, const Bytes& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

// The audio packets of an FLV file: each audio tag's data after its one-byte sound header.
std::vector<Bytes> FlvAudioPackets(const QString& path) {
    QFile file(path);
    std::vector<Bytes> packets;
    if (!file.open(QIODevice::ReadOnly)) return packets;
    const QByteArray flv = file.readAll();
    const auto byte = [&](qsizetype at) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(flv[at])); };
    qsizetype at = 9 + 4;
    while (at + 11 <= flv.size()) {
        const std::uint32_t type = byte(at);
        const qsizetype size = static_cast<qsizetype>(byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3));
        const qsizetype data = at + 11;
        if (data + size > flv.size()) break;
        if (type == 8 && size > 1) packets.emplace_back(flv.begin() + data + 1, flv.begin() + data + size);
        at = data + size + 4;
    }
    return packets;
}

// Our decoding of a movie's stream: the blocks of its frames in order.
Samples DecodeMovie(const Bytes& movieBytes) {
    flaMovie movie;
    if (!movie.ImportMemory(movieBytes.data(), static_cast<std::int32_t>(movieBytes.size()), nullptr)) return {};
    Samples samples;
    for (int i = 0; i < movie.GetFrameCount(); ++i)
        if (const flaSoundBuffer* block = movie.GetFrame(i)->GetStreamBlock())
            FL_AppendAdpcmStreamBlock(*block, 1, samples);
    return samples;
}

class FL_AdpcmFfmpegTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"ffmpeg", "espeak-ng", "sox"})
            if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program << " is not installed";
        ASSERT_TRUE(m_dir.isValid());
        const QString voice = Path("voice.wav");
        const auto spoken = RunProgram("espeak-ng", {"-w", voice, "Seven silver swans swam slowly southward"});
        ASSERT_TRUE(spoken && spoken->ok);
        const auto converted = RunProgram("sox", {voice, "-r", QString::number(kRate), "-c", "1", "-b", "16", Path("speech.wav")});
        ASSERT_TRUE(converted && converted->ok);
        const auto raw = RunProgram("sox", {Path("speech.wav"), "-t", "raw", "-e", "signed", "-b", "16", "-L", Path("speech.raw")});
        ASSERT_TRUE(raw && raw->ok);
        m_source = ReadRaw(Path("speech.raw"));
        ASSERT_GT(m_source.size(), 10000u);
    }

    QString Path(const char* name) const { return m_dir.filePath(name); }

    Samples FfmpegDecode(const QString& movie, const char* rawName) {
        const auto run = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", movie, "-f", "s16le", "-ac", "1", Path(rawName)});
        if (!run || !run->ok) return {};
        return ReadRaw(Path(rawName));
    }

    QTemporaryDir m_dir;
    Samples m_source;
};

TEST_F(FL_AdpcmFfmpegTest, OurDecoderGivesTheSamplesFfmpegDecodesFromItsOwnBlocks) {
    // ffmpeg writes ADPCM into SWF only as FLV packets (its SWF writer takes MP3 alone).
    const auto encoded = RunProgram("ffmpeg", {"-v", "error", "-y", "-i", Path("speech.wav"), "-c:a", "adpcm_swf", Path("speech.flv")});
    ASSERT_TRUE(encoded && encoded->ok) << encoded->err.constData();
    const std::vector<Bytes> packets = FlvAudioPackets(Path("speech.flv"));
    ASSERT_GT(packets.size(), 2u);
    EXPECT_EQ(packets[0][0] >> 6, 2);  // ffmpeg codes with 4 bits
    const Bytes movie = StreamMovie(packets, FL_AdpcmEncoder::kPacketFrames);
    ASSERT_TRUE(WriteFile(Path("ffmpeg.swf"), movie));

    const Samples theirs = FfmpegDecode(Path("ffmpeg.swf"), "ffmpeg.raw");
    const Samples ours = DecodeMovie(movie);
    ASSERT_GT(theirs.size(), m_source.size() - 1);
    EXPECT_EQ(ours, theirs);
}

TEST_F(FL_AdpcmFfmpegTest, FfmpegDecodesOurBlocksToOurSamplesAndCloseToTheSource) {
    constexpr std::int32_t kBlockFrames = 4410;  // a tenth of a second at 44.1 kHz: several packets a block
    std::vector<Bytes> blocks;
    for (std::size_t start = 0; start < m_source.size(); start += kBlockFrames) {
        const auto count = static_cast<std::int32_t>(std::min<std::size_t>(kBlockFrames, m_source.size() - start));
        flaSoundBuffer block;
        FL_EncodeAdpcmBlock(count, 1, m_source.data() + start, count, block);
        blocks.push_back(block.bytes);
    }
    const Bytes movie = StreamMovie(blocks, kBlockFrames);
    ASSERT_TRUE(WriteFile(Path("ours.swf"), movie));

    const Samples theirs = FfmpegDecode(Path("ours.swf"), "ours.raw");
    const Samples ours = DecodeMovie(movie);
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(theirs, ours);

    // A padded last byte can carry one extra code per block; compare each block's own frames.
    double signal = 0;
    double noise = 0;
    std::size_t at = 0;
    for (std::size_t start = 0; start < m_source.size(); start += kBlockFrames) {
        const std::size_t count = std::min<std::size_t>(kBlockFrames, m_source.size() - start);
        const std::size_t decoded = static_cast<std::size_t>(
            FL_AdpcmDecoder::CountFrames(blocks[start / kBlockFrames].data(),
                                         static_cast<std::int32_t>(blocks[start / kBlockFrames].size()), 1));
        ASSERT_GE(decoded, count);
        ASSERT_LE(at + count, ours.size());
        for (std::size_t i = 0; i < count; ++i) {
            const double s = m_source[start + i];
            const double d = s - ours[at + i];
            signal += s * s;
            noise += d * d;
        }
        at += decoded;
    }
    EXPECT_GE(10.0 * std::log10(signal / std::max(noise, 1.0)), 20.0);
}

}  // namespace FL_AdpcmFfmpegTest
