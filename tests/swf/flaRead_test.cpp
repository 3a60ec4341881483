/*
 * Runs the reader over bytes and checks what it yields, where it stops and when it throws.
 * Compressed input is inflated while the reader is constructed, so bad data throws there. The
 * matrix, colour, tag header and sound tests write with a flaDump and read its buffer back, which
 * ties the reader to the writer's bit layout.
 */
#include "swf/flaColorTransform.h"
#include "swf/flaDump.h"
#include "swf/flaMatrix.h"
#include "swf/flaRead.h"
#include "swf/flaSoundStart.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <sstream>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// A CWS file of the given version whose header states statedLength for the body given.
Bytes Compressed(std::uint8_t version, const Bytes& body, std::uint32_t statedLength) {
    // Room for the worst case; compress then stores the real size here. Without the resize, unused
    // bytes would trail the stream.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, body.data(), static_cast<uLong>(body.size())), Z_OK);
    packed.resize(size);
    Bytes file{'C', 'W', 'S', version};
    // Written as given, without a look at the body, so a test can state a wrong length. A true one
    // includes the 8 header bytes.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(statedLength >> (8 * i)));
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

flaRead Over(const Bytes& bytes) { return flaRead(static_cast<std::int32_t>(bytes.size()), bytes.data()); }
}  // namespace

TEST(flaRead, ACompressedFileBecomesAnUncompressedOneOfTheSameVersion) {
    const Bytes body{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bytes file = Compressed(8, body, static_cast<std::uint32_t>(8 + body.size()));
    flaRead in(static_cast<std::int32_t>(file.size()), file.data());
    Bytes expected{'F', 'W', 'S', 8, 18, 0, 0, 0};
    expected.insert(expected.end(), body.begin(), body.end());
    EXPECT_EQ(Bytes(in.GetData(), in.GetData() + in.GetDataLength()), expected);
    std::uint8_t header[8];
    in.ReadHeader(header);
    EXPECT_EQ(in.GetVersion(), 8);

    std::istringstream stream(std::string(file.begin(), file.end()));
    flaRead fromStream(stream);
    EXPECT_EQ(Bytes(fromStream.GetData(), fromStream.GetData() + fromStream.GetDataLength()), expected);
}

TEST(flaRead, CompressedDataThatDoesNotInflateToItsStatedLengthIsRefused) {
    const Bytes body(100, 42);
    // The true length is 108. The first four cases state 110, 107, 7 and one above the cap; in the
    // last, the bytes after the header are no zlib data.
    const std::pair<const char*, Bytes> cases[] = {
        {"stated two longer than the content", Compressed(8, body, 8 + 102)},
        {"stated shorter than the content", Compressed(8, body, 8 + 99)},
        {"stated below the header", Compressed(8, body, 7)},
        {"stated above the cap", Compressed(8, body, flaRead::kMaxInflatedLength + 1)},
        {"not a zlib stream", Bytes{'C', 'W', 'S', 8, 20, 0, 0, 0, 1, 2, 3, 4}},
    };
    for (const auto& [what, file] : cases)
        EXPECT_THROW(Over(file), flaRead::dekompressError) << what;
    // A complete stream one byte short of what the header states keeps what it holds.
    const Bytes oneShort = Compressed(8, body, 8 + 101);
    flaRead in(static_cast<std::int32_t>(oneShort.size()), oneShort.data());
    // The header states 109, but the length follows the content. Two bytes short is refused above,
    // so one is the whole allowance.
    ASSERT_EQ(in.GetDataLength(), 8 + 100);
    EXPECT_EQ(Bytes(in.GetData() + 8, in.GetData() + in.GetDataLength()), body);
}

TEST(flaRead, ACompressedFileInflatesAsItsDataComesWhateverLengthItStates) {
    // Bodies beside and across the steps the inflated data grows by.
    for (const std::size_t size : {flaRead::kInflateChunk - 8, flaRead::kInflateChunk, 5 * flaRead::kInflateChunk + 3}) {
        Bytes body(size);
        // i * 7 alone repeats every 256 bytes; i / 251 shifts it, so byte 0 is 0 but byte 256 is 1
        // and a misplaced block would show.
        for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        const Bytes file = Compressed(9, body, static_cast<std::uint32_t>(8 + size));
        flaRead in(static_cast<std::int32_t>(file.size()), file.data());
        ASSERT_EQ(in.GetDataLength(), static_cast<std::int32_t>(8 + size)) << size;
        EXPECT_EQ(Bytes(in.GetData() + 8, in.GetData() + in.GetDataLength()), body) << size;
    }
    // A file of a few bytes stating the largest length: refused once its stream ends, having
    // grown no further than what it held.
    const Bytes small = Compressed(8, Bytes{1, 2, 3}, flaRead::kMaxInflatedLength);
    EXPECT_LT(small.size(), 20u);
    EXPECT_THROW(Over(small), flaRead::dekompressError);
}

TEST(flaRead, AMatrixWithoutScaleAndRotateIsTheIdentityWithItsTranslationScaled) {
    flaDump dump(1, nullptr);  // twips factor 20: a translation of 5 writes 100 twips
    flaMatrix written;
    written.tx = 5.0f;
    written.ty = -2.0f;
    written.Write(dump);
    flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
    // Has to be set before Read, which applies it to the translation: 5 is stored as 100 twips and
    // becomes 50, -2 as -40 and becomes -20.
    in.SetCoordinateScale(0.5f);
    // Starts from 3s so that a field the read left alone would show; absent scale and rotate must
    // be set to 1 and 0.
    flaMatrix read(3, 3, 3, 3, 3, 3);
    read.Read(in);
    EXPECT_EQ(read, flaMatrix(1, 0, 0, 1, 50.0f, -20.0f));
    EXPECT_EQ(in.GetPosition(), in.GetDataLength());
}

TEST(flaRead, AMatrixWithScaleAndRotateReadsBackWhatWasWritten) {
    flaDump dump(1, nullptr);
    // Scale and rotate are stored as 16.16 fixed point. These values are exact in it, -0.5 being
    // -32768, so no tolerance is needed.
    const flaMatrix written(2.0f, -0.5f, 0.25f, 0.75f, 1.0f, 3.0f);
    written.Write(dump);
    flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
    in.SetCoordinateScale(1.0f / 20.0f);
    flaMatrix read;
    read.Read(in);
    EXPECT_EQ(read, written);
}

TEST(flaRead, ColourTransformsReadTheirAbsentTermsAsNeutral) {
    flaColorTransform addOnly;
    addOnly.Set(256, 256, 256, 256, 10, -5, 0, 3);
    flaColorTransform both;
    both.Set(128, 256, 300, 64, -255, 0, 0, 0);
    for (const flaColorTransform& written : {addOnly, both}) {
        flaDump dump(1, nullptr);
        written.Write(dump);
        dump.Align();
        flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
        flaColorTransform read;
        read.Read(in, true);
        EXPECT_EQ(read, written);
        // Checked term by term as well, so the multiply terms missing from addOnly are seen to
        // come back as 256.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(read.mul[i], written.mul[i]);
    }
    // CXFORM without alpha: add only, width 4, terms 1, 2, 3.
    flaDump dump(1, nullptr);
    // Add flag 1, multiply flag 0, width 0100, then 0001 0010 0011: 18 bits, which Align pads to
    // the bytes 90 48 C0.
    dump.WriteBit(1);
    dump.WriteBit(0);
    dump.WriteUnsignedBits(4, 4);
    for (int v : {1, 2, 3}) dump.WriteSignedBits(v, 4);
    dump.Align();
    flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
    flaColorTransform read;
    read.Read(in, false);
    EXPECT_TRUE(read.hasAdd);
    EXPECT_FALSE(read.hasMultiply);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.mul[i], 256);
    EXPECT_EQ(read.add[0], 1);
    EXPECT_EQ(read.add[2], 3);
    // This form has no alpha term, so its add is 0 and is not taken from the padding.
    EXPECT_EQ(read.add[3], 0);
}

TEST(flaRead, TagHeadersTakeTheLongLengthAfterSixtyThree) {
    flaDump dump(1, nullptr);
    dump.WriteTagHeader(9, 62);
    for (int i = 0; i < 62; ++i) dump.WriteU8(0);
    // 63 in the length bits marks the long form, so a length of 63 already needs it. Six header
    // bytes and 63 of body run from 64 to 133.
    dump.WriteTagHeader(26, 63);
    for (int i = 0; i < 63; ++i) dump.WriteU8(0);
    flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
    EXPECT_EQ(in.ReadTagHeader(), 9);
    EXPECT_EQ(in.GetTagLength(), 62);
    EXPECT_EQ(in.GetTagEnd(), 64);
    // Reading a header does not skip the body, so the caller has to move to the tag's end to reach
    // the next one.
    in.SetPosition(in.GetTagEnd());
    EXPECT_EQ(in.ReadTagHeader(), 26);
    EXPECT_EQ(in.GetTagStart(), 64);
    EXPECT_EQ(in.GetTagLength(), 63);
    EXPECT_EQ(in.GetTagEnd(), in.GetDataLength());
}

TEST(flaRead, BitReadsSignExtendAndRefillOneByteAtATime) {
    const Bytes bytes{0b10110011, 0b11000000, 0x2A};
    flaRead in = Over(bytes);
    // The first byte gives 101 and 100; its last two bits join the first two of the second byte as
    // 1111. Six bits then remain there, which ReadU8 passes over.
    EXPECT_EQ(in.ReadBits(3), 0b101u);
    EXPECT_EQ(in.ReadSignedBits(3), -4);  // 100
    EXPECT_EQ(in.ReadSignedBits(4), -1);  // 1111 across the byte boundary
    EXPECT_EQ(in.ReadU8(), 0x2A);         // byte reads drop the rest of the byte
}

TEST(flaRead, EveryReadStopsAtTheEndOfTheData) {
    struct Case {
        const char* what;
        Bytes data;
        std::function<void(flaRead&)> read;
    };
    const Bytes three{0x41, 0x00, 0xFF};  // a tag of code 1 and length 1 that fits
    // Some rows miss by the least amount: 25 bits out of 24, position 4 in 3 bytes. The RECT
    // starts on 0xFF, so its width field asks for 31 bits a side. The long tag length is
    // 0x80000001, negative as a signed 32-bit number, and must still count as too long.
    const Case cases[] = {
        {"a header under 8 bytes", three, [](flaRead& in) { std::uint8_t h[8]; in.ReadHeader(h); }},
        {"u32 over 3 bytes", three, [](flaRead& in) { (void)in.ReadU32(); }},
        {"a string without its NUL", {0x41, 0x42}, [](flaRead& in) { (void)in.ReadString(); }},
        {"a string at the end", three, [](flaRead& in) { in.SetPosition(3); (void)in.ReadString(); }},
        {"bits past the end", three, [](flaRead& in) { (void)in.ReadBits(25); }},
        {"a RECT past the end", three, [](flaRead& in) { in.SetPosition(2); (void)in.ReadRect(); }},
        {"a tag length past the data", {0x42, 0x00, 0xFF}, [](flaRead& in) { (void)in.ReadTagHeader(); }},
        {"a long tag length past the data", {0x7F, 0x00, 0x01, 0, 0, 0x80},
         [](flaRead& in) { (void)in.ReadTagHeader(); }},
        {"no room for a tag header", three, [](flaRead& in) { in.SetPosition(2); (void)in.ReadTagHeader(); }},
        {"a position past the data", three, [](flaRead& in) { in.SetPosition(4); }},
        {"a colour past the end", three, [](flaRead& in) { std::uint8_t c[4]; in.ReadColor(c, true); }},
    };
    for (const Case& c : cases) {
        // Reads move the position, so each case gets its own reader. It is built outside
        // EXPECT_THROW, where a throw from the constructor would not pass for a read error.
        flaRead in = Over(c.data);
        EXPECT_THROW(c.read(in), flaRead::readError) << c.what;
    }
    flaRead fits = Over(three);
    EXPECT_EQ(fits.ReadTagHeader(), 1);
    EXPECT_EQ(fits.GetTagEnd(), 3);
}

TEST(flaRead, AStartSoundWithMoreThanEightEnvelopePointsKeepsTheFirstEight) {
    flaDump dump(1, nullptr);
    dump.WriteU16(3);     // sound id
    dump.WriteU8(0x09);   // envelope and in point
    dump.WriteU32(1000);  // in point
    dump.WriteU8(10);
    for (std::uint32_t i = 0; i < 10; ++i) {
        dump.WriteU32(i * 100);
        dump.WriteU16(static_cast<std::uint16_t>(i));
        dump.WriteU16(static_cast<std::uint16_t>(i + 1));
    }
    flaRead in(static_cast<std::int32_t>(dump.GetBuffer().size()), dump.GetBuffer().data());
    flaSoundStart start;
    start.Read(in);
    EXPECT_EQ(start.soundId, 3);
    EXPECT_TRUE(start.hasInPoint);
    EXPECT_EQ(start.inPoint, 1000u);
    EXPECT_EQ(start.envelopeCount, 8);
    EXPECT_EQ(start.envelope[7].position, 700u);
    // Id and flags, in point, count and eight points make 72 bytes. The data read had 88, so the
    // length follows what was kept.
    EXPECT_EQ(start.GetTagLength(), 3 + 4 + 1 + 8 * 8);
    // The two surplus points are dropped but still read over; otherwise the reader would stop 16
    // bytes early.
    EXPECT_EQ(in.GetPosition(), in.GetDataLength());
}
