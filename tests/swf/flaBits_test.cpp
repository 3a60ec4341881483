/*
 * Checks that the JPEG and lossless bitmap tags keep their data through reading and writing, and
 * that each JPEG flavour yields a stream Qt can decode. The JPEG test encodes one small image,
 * cuts it into tables and image data, wraps it in the different tag layouts and compares every
 * view with the source. The lossless test writes a tag, checks its length and fields by offset,
 * then reads it back into a second object. Tags to be read are copied into the buffer of a stream
 * constructed without data.
 */
#include "swf/flaBitsJpeg.h"
#include "swf/flaDump.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Bytes = std::vector<std::uint8_t>;

// A small complete JPEG stream.
Bytes BitsJpeg() {
    // Width and height differ, so a decoder result with the two swapped would not pass for the
    // right size.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return Bytes(encoded.begin(), encoded.end());
}

// Decodes the whole image instead of just its header. A stream that fails to decode gives a null
// image of size 0 by 0, which matches no expected size.
QSize BitsDecodedSize(const flaJpegView& view) {
    QByteArray bytes(reinterpret_cast<const char*>(view.jpeg), view.jpegLength);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().size();
}

// Returns the offset of the first pair a, b. The search starts behind the two bytes of the start
// marker, so 0 can never be a match and serves as the not-found result.
std::size_t BitsFind(const Bytes& bytes, std::uint8_t a, std::uint8_t b) {
    for (std::size_t i = 2; i + 1 < bytes.size(); ++i)
        if (bytes[i] == a && bytes[i + 1] == b) return i;
    return 0;
}

Bytes BitsConcat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes BitsWritten(flaLosslessBits& bits, std::uint16_t header) {
    flaDump dump(1, nullptr);
    bits.Write(dump, header);
    return dump.GetBuffer();
}

}  // namespace

TEST(flaBitsJpegTest, EveryViewIsACompleteJpeg) {
    const Bytes jpeg = BitsJpeg();
    ASSERT_GT(jpeg.size(), 4u);
    const QSize size(16, 8);

    // DefineBits: the image after the frame header, completed by the tables.
    const std::size_t frame = BitsFind(jpeg, 0xFF, 0xC0);
    // FF C0 opens a baseline frame header. Without one there would be no place to cut, and 0 would
    // leave the tables empty.
    ASSERT_NE(frame, 0u);
    flaMovie movie;
    flaBitsJpeg bits(&movie);
    flaJpegView view;
    EXPECT_FALSE(bits.GetJpeg(view));  // no data, no tables
    // The tables take everything before the frame header plus an end marker; the image takes a
    // start marker plus the rest. Dropping those two added markers and joining the parts gives
    // back the source byte for byte, which the comparison after SetJpegTables relies on.
    const Bytes tables = BitsConcat({Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(frame)), {0xFF, 0xD9}});
    const Bytes image = BitsConcat({{0xFF, 0xD8}, Bytes(jpeg.begin() + static_cast<std::ptrdiff_t>(frame), jpeg.end())});
    {
        // Read from a tag: the id, then the data.
        Bytes tag = {static_cast<std::uint8_t>((6 * 64 + 63) & 0xFF), static_cast<std::uint8_t>((6 * 64 + 63) >> 8)};
        // The length covers the 2-byte id as well as the image. Its bytes are copied straight from
        // memory, which gives the file's order on a little-endian machine.
        const auto length = static_cast<std::uint32_t>(image.size() + 2);
        tag.insert(tag.end(), reinterpret_cast<const std::uint8_t*>(&length), reinterpret_cast<const std::uint8_t*>(&length) + 4);
        tag.insert(tag.end(), {9, 0});
        tag.insert(tag.end(), image.begin(), image.end());
        flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
        // The stream was given a size but no data, so the tag is copied into its own buffer before
        // the first read.
        std::memcpy(in.GetData(), tag.data(), tag.size());
        (void)in.ReadTagHeader();
        // Read expects the header to be consumed already and starts at the id.
        bits.Read(in);
        EXPECT_EQ(bits.GetId(), 9);
        EXPECT_EQ(bits.GetData(), image);
        // Written back the same.
        flaDump dump(1, nullptr);
        bits.Write(dump);
        // Compares the header too, so the long form and the length must come out as they were put
        // together above.
        EXPECT_EQ(dump.GetBuffer(), tag);
    }
    EXPECT_FALSE(bits.GetJpeg(view));  // a movie without tables gives no JPEG
    // The tables belong to the movie, not to the tag: the same bits object that failed a moment
    // ago now gives a JPEG.
    movie.SetJpegTables(tables);
    ASSERT_TRUE(bits.GetJpeg(view));
    // The joined stream exists in neither part, so the view has to hold memory of its own, unlike
    // the JPEG2 view below.
    EXPECT_TRUE(view.owned);
    EXPECT_EQ(Bytes(view.jpeg, view.jpeg + view.jpegLength), jpeg);
    EXPECT_EQ(BitsDecodedSize(view), size);

    // A DefineBits of one byte gives no JPEG.
    flaBitsJpeg tiny(&movie);
    EXPECT_FALSE(tiny.GetJpeg(view));

    // JPEG2: an empty marker pair in front is skipped.
    flaBitsJpeg2 prefixed(0, BitsConcat({{0xFF, 0xD9, 0xFF, 0xD8}, jpeg}));
    ASSERT_TRUE(prefixed.GetJpeg(view));
    EXPECT_FALSE(view.owned);
    // The view is four bytes shorter than the tag data: the marker pair FF D9 FF D8 is gone.
    EXPECT_EQ(view.jpegLength, static_cast<std::int32_t>(jpeg.size()));
    EXPECT_EQ(view.jpeg[0], 0xFF);
    EXPECT_EQ(view.jpeg[1], 0xD8);
    EXPECT_EQ(BitsDecodedSize(view), size);
    // The counterpart without a prefix: here nothing may be cut off.
    flaBitsJpeg2 plain(0, jpeg);
    ASSERT_TRUE(plain.GetJpeg(view));
    EXPECT_EQ(view.jpegLength, static_cast<std::int32_t>(jpeg.size()));

    // JPEG3: the alpha after the offset; an offset at the end gives an empty alpha, beyond
    // it no alpha at all.
    const auto offset = static_cast<std::uint32_t>(jpeg.size());
    const Bytes alpha = {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01};
    // The JPEG3 data starts with a 4-byte offset, counted from behind itself, that tells where the
    // JPEG ends and the alpha begins.
    Bytes body(reinterpret_cast<const std::uint8_t*>(&offset), reinterpret_cast<const std::uint8_t*>(&offset) + 4);
    flaBitsJpeg3 withAlpha(0, BitsConcat({body, jpeg, alpha}));
    ASSERT_TRUE(withAlpha.GetJpeg(view));
    EXPECT_EQ(view.jpegLength, static_cast<std::int32_t>(jpeg.size()));
    EXPECT_EQ(view.alphaLength, static_cast<std::int32_t>(alpha.size()));
    EXPECT_EQ(view.alpha[0], 0x78);
    EXPECT_EQ(BitsDecodedSize(view), size);
    flaBitsJpeg3 noAlpha(0, BitsConcat({body, jpeg}));
    ASSERT_TRUE(noAlpha.GetJpeg(view));
    EXPECT_EQ(view.alphaLength, 0);
    EXPECT_EQ(BitsDecodedSize(view), size);
    // Read as a signed number this is -16, so it also catches a comparison that would take the
    // offset for a small one. The view then treats everything behind the offset field as JPEG.
    const std::uint32_t beyond = 0xFFFFFFF0u;
    flaBitsJpeg3 lying(0, BitsConcat({Bytes(reinterpret_cast<const std::uint8_t*>(&beyond),
                                            reinterpret_cast<const std::uint8_t*>(&beyond) + 4),
                                      jpeg}));
    ASSERT_TRUE(lying.GetJpeg(view));
    EXPECT_EQ(view.alpha, nullptr);
    EXPECT_EQ(view.alphaLength, 0);
    EXPECT_EQ(view.jpegLength, static_cast<std::int32_t>(jpeg.size()));
    // Three bytes cannot even hold the 4-byte offset.
    flaBitsJpeg3 empty(0, Bytes{1, 0, 0});
    EXPECT_FALSE(empty.GetJpeg(view));

    // Written with their headers and length + 2.
    flaDump dump(1, nullptr);
    withAlpha.SetId(4);
    withAlpha.Write(dump);
    const Bytes& written = dump.GetBuffer();
    EXPECT_EQ(written[0] | (written[1] << 8), flaBitsJpeg3::kHeader);
    std::uint32_t length = 0;
    std::memcpy(&length, &written[2], 4);
    // The data already includes the offset field, so the id alone accounts for the 2.
    EXPECT_EQ(length, withAlpha.GetData().size() + 2);
}

TEST(flaLosslessBitsTest, LengthsAndTableByteFollowTheFormat) {
    struct Case {
        std::uint8_t format;
        std::int32_t colors;
        std::uint16_t header;
        // Body bytes besides the pixel data: id 2, format 1, width 2 and height 2 make 7. The
        // colour-mapped format adds one byte for the table size.
        std::uint32_t extra;
    };
    for (const Case c : {Case{flaLosslessBits::kRgb32, 1, flaLosslessBits::kHeaderLossless, 7},
                         Case{flaLosslessBits::kColorMapped, 256, flaLosslessBits::kHeaderLossless2, 8}}) {
        SCOPED_TRACE(c.format);
        flaLosslessBits bits;
        bits.SetId(12);
        bits.format = c.format;
        // 300 does not fit in one byte, so a width cut to 8 bits would come back as 44.
        bits.width = 300;
        bits.height = 2;
        bits.colorCount = c.colors;
        bits.data = {1, 2, 3, 4, 5};
        const Bytes tag = BitsWritten(bits, c.header);
        EXPECT_EQ(tag[0] | (tag[1] << 8), c.header);
        std::uint32_t length = 0;
        std::memcpy(&length, &tag[2], 4);
        EXPECT_EQ(length, bits.data.size() + c.extra);
        // The 6 is the long header, used although bodies of 12 and 13 bytes would fit the short
        // one. A mismatch stops the test before the fixed offset below is read.
        ASSERT_EQ(tag.size(), 6 + length);
        if (c.format == flaLosslessBits::kColorMapped) {
            // Offset 13 is 6 header bytes plus the 7 fixed ones. The byte holds the colour count
            // minus one, as 256 itself would not fit.
            EXPECT_EQ(tag[13], 255);
        }

        flaRead in(static_cast<std::int32_t>(tag.size()), nullptr);
        std::memcpy(in.GetData(), tag.data(), tag.size());
        (void)in.ReadTagHeader();
        flaLosslessBits back;
        back.Read(in);
        EXPECT_EQ(back.GetId(), 12);
        EXPECT_EQ(back.format, c.format);
        EXPECT_EQ(back.width, 300);
        // The 32-bit case stores no table byte, so its count of 1 has to come from Read itself.
        EXPECT_EQ(back.colorCount, c.colors);
        // The tag has no separate data length; the size follows from the tag length, 12 - 7 or 13
        // - 8, which is 5 both times.
        EXPECT_EQ(back.data, bits.data);
    }
}
