/*
 * Sends small generated pixel maps through the bitmap exporter into a movie and checks the JPEG
 * payload bytes, the shapes placed on frames and the pictures or textures the import functions
 * read back. Picture makes the input, Drawing wraps it for the tests that place shapes, and
 * ShapeAt finds the result in a frame's display list. An exporter writes into the movie it was
 * built with, so the movie is created first and outlives it. It also remembers what it has
 * written, so a repeated export gives the same character, and tests comparing two qualities need
 * two exporters.
 */
#include "swf/export/FL_BitmapExporter.h"
#include "swf/flaBitsJpeg.h"
#include "swf/flaMovie.h"
#include "swf/import/FL_ImportBitmap.h"

#include "color/CM_Texture.h"

#include "swf/flaFrame.h"
#include "swf/flaStyle.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "geometry/GR_BoundingBox.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace FL_BitmapExporterTest {
using Bytes = std::vector<std::uint8_t>;

// Without noise each pixel starts with the bytes 40, 120, 200, a flat colour that JPEG changes
// little. With noise the bytes stay within 40 to 167, 120 to 183 and 137 to 200, so none wraps.
// The fixed seed gives the same picture on each call.
template <class P>
std::unique_ptr<BM_PixelMap<P>> Picture(std::int32_t width, std::int32_t height, std::uint8_t alpha, bool noisy) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    std::uint32_t seed = 7;
    for (std::int32_t y = 0; y < height; ++y) {
        // The address is asked for row by row, so the fill makes no assumption about padding
        // between rows.
        std::uint8_t* row = map->GetPixelAddress(0, y);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t* pixel = row + static_cast<std::ptrdiff_t>(x) * (BM_PixelMap<P>::kBitsPerPixel / 8);
            seed = seed * 1103515245u + 12345u;
            // The top byte of the generator is taken because the low bits of such a sequence
            // repeat after short periods.
            const auto noise = static_cast<std::uint8_t>(noisy ? seed >> 24 : 0);
            pixel[0] = static_cast<std::uint8_t>(40 + noise / 2);
            pixel[1] = static_cast<std::uint8_t>(120 + noise / 4);
            pixel[2] = static_cast<std::uint8_t>(200 - noise / 4);
            // The test is made at compile time: in a 3-byte format a fourth byte would belong to
            // the next pixel, or lie past the last one.
            if constexpr ((BM_PixelMap<P>::kBitsPerPixel / 8) == 4) pixel[3] = alpha;
        }
    }
    return map;
}

// A range too short for the head gives false before anything is compared, so callers may pass an
// offset beyond the end.
bool StartsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> head, std::size_t at = 0) {
    if (bytes.size() < at + head.size()) return false;
    return std::equal(head.begin(), head.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

bool EndsWith(const Bytes& bytes, std::initializer_list<std::uint8_t> tail) {
    return bytes.size() >= tail.size() && std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

TEST(FL_BitmapExporter, A24BitImageIsAJpeg2AfterTheEmptyMarkerPairWithItsMarkersOnce) {
    flaMovie movie;
    FL_BitmapExporter exporter(movie, 80);
    const auto map = Picture<BM_PixelRgb24>(10, 6, 255, false);
    // The second argument comes back as the character's size category.
    const std::int32_t id = exporter.AddBitmapCharacter(*map, 3);
    ASSERT_GE(id, 1);
    // The cast also checks the kind chosen: a picture without alpha becomes a flaBitsJpeg2, one
    // with alpha a flaBitsJpeg3.
    const auto* bits = dynamic_cast<const flaBitsJpeg2*>(movie.FindJpeg(id));
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits->GetSizeCategory(), 3);
    const Bytes& payload = bits->GetData();
    EXPECT_TRUE(StartsWith(payload, {0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xD8}));
    EXPECT_FALSE(StartsWith(payload, {0xFF, 0xD8}, 6));  // the start marker is not doubled
    EXPECT_TRUE(EndsWith(payload, {0xFF, 0xD9}));
    EXPECT_FALSE(EndsWith(payload, {0xFF, 0xD9, 0xFF, 0xD9}));

    Bytes encoded;
    ASSERT_TRUE(FL_EncodeJpeg(*map, 80, encoded));
    // The encoder's output already has its start and end markers, so the payload grows only by the
    // 4 bytes of the leading FF D9 FF D8 pair.
    EXPECT_EQ(payload.size(), encoded.size() + 4);
    const auto back = FL_ImportBitmapPixelMap(movie, id);
    ASSERT_NE(back, nullptr);
    // The width stays 10 here; the widening to a multiple of 8 seen in the next test does not
    // apply to this picture.
    EXPECT_EQ(back->GetWidth(), 10);
    EXPECT_EQ(back->GetHeight(), 6);
}

TEST(FL_BitmapExporter, A32BitImageIsWidenedPremultipliedAndCarriesItsAlphaPlane) {
    flaMovie movie;
    FL_BitmapExporter exporter(movie, 90);
    const auto map = Picture<BM_PixelRgba32>(5, 3, 128, false);
    const std::int32_t id = exporter.AddBitmapCharacter(*map, 0);
    const auto* bits = dynamic_cast<const flaBitsJpeg3*>(movie.FindJpeg(id));
    ASSERT_NE(bits, nullptr);
    const Bytes& payload = bits->GetData();
    // The length is little-endian. The last byte is made unsigned before the shift by 24, which
    // could otherwise reach the sign bit of an int.
    const std::uint32_t offset = payload[0] | (payload[1] << 8) | (payload[2] << 16) | (static_cast<std::uint32_t>(payload[3]) << 24);
    // Bytes must remain after the stream, since the compressed alpha plane starts right behind it.
    ASSERT_LT(offset + 4, payload.size());
    // The offset is the stream's length: the encoded bytes between their own markers, plus 4.
    const Bytes stream(payload.begin() + 4, payload.begin() + 4 + offset);
    EXPECT_TRUE(StartsWith(stream, {0xFF, 0xD8}));
    EXPECT_TRUE(EndsWith(stream, {0xFF, 0xD9}));
    EXPECT_FALSE(StartsWith(stream, {0xFF, 0xD8}, 2));

    // The buffer is larger than the 24 bytes expected, so a plane somewhat too long shows up as a
    // wrong length and not just as a failed call.
    Bytes alpha(64, 0);
    // uncompress reads this as the room available and overwrites it with the number of bytes
    // produced.
    uLongf length = alpha.size();
    ASSERT_EQ(uncompress(alpha.data(), &length, payload.data() + 4 + offset, static_cast<uLong>(payload.size() - 4 - offset)), Z_OK);
    ASSERT_EQ(length, 8u * 3u);  // widened to 8 pixels
    // Columns 0 to 4 are the picture with alpha 128; columns 5 to 7 were added by the widening and
    // are fully transparent.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(alpha[static_cast<std::size_t>(y * 8 + x)], x < 5 ? 128 : 0);

    const auto back = FL_ImportBitmapPixelMap(movie, id);
    auto* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(back.get());
    ASSERT_NE(rgba, nullptr);
    // The import returns the widened picture; the original width of 5 is not restored.
    EXPECT_EQ(rgba->GetWidth(), 8);
    // Pixel (1, 1) lies inside the original 5 columns. At alpha 128 a colour byte of 40 is stored
    // as about 20, so an error of 1 there becomes about 2 once the alpha is divided out.
    const std::uint8_t* pixel = rgba->GetConstPixelAddress(1, 1);
    EXPECT_EQ(pixel[3], 128);
    // Premultiplied on the way out, undone on the way in: the JPEG's loss counts twice.
    EXPECT_NEAR(pixel[0], 40, 10);
    EXPECT_NEAR(pixel[2], 200, 10);
}

TEST(FL_BitmapExporter, PremultiplyingKeepsOpaqueColoursAndLiftsTransparentWhiteToOne) {
    // Full alpha has to leave all 256 values alone, which a plain product shifted by 8 would not:
    // 255 * 255 >> 8 is 254.
    for (int c = 0; c < 256; ++c) ASSERT_EQ(FL_PremultiplyByte(static_cast<std::uint8_t>(c), 255), c);
    EXPECT_EQ(FL_PremultiplyByte(255, 0), 1);
    EXPECT_EQ(FL_PremultiplyByte(0, 0), 0);
    // 200 * 127 / 255 is about 99.6, and 100 is expected.
    EXPECT_EQ(FL_PremultiplyByte(200, 127), 100);
}

TEST(FL_BitmapExporter, TheExportQualityReachesTheEncoder) {
    // The picture is noisy because a flat one has hardly any detail for a lower quality to drop,
    // and the sizes would say little.
    const auto map = Picture<BM_PixelRgb24>(64, 64, 255, true);
    Bytes low;
    Bytes high;
    ASSERT_TRUE(FL_EncodeJpeg(*map, 20, low));
    ASSERT_TRUE(FL_EncodeJpeg(*map, 90, high));
    EXPECT_LT(low.size(), high.size());

    flaMovie movie;
    // One exporter would return the first character again for the same map. Two of them on one
    // movie also show that this memory belongs to the exporter, not to the movie.
    FL_BitmapExporter lowExporter(movie, 20);
    FL_BitmapExporter highExporter(movie, 90);
    const auto* lowBits = movie.FindJpeg(lowExporter.AddBitmapCharacter(*map, 0));
    const auto* highBits = movie.FindJpeg(highExporter.AddBitmapCharacter(*map, 0));
    ASSERT_NE(lowBits, nullptr);
    ASSERT_NE(highBits, nullptr);
    EXPECT_LT(lowBits->GetLength(), highBits->GetLength());
}

TEST(FL_BitmapExporter, EachPixelMapIsWrittenOnceAndAnEmptyOneNotAtAll) {
    flaMovie movie;
    FL_BitmapExporter exporter(movie, 75);
    const auto map = Picture<BM_PixelBgra32>(4, 4, 255, false);
    const std::int32_t id = exporter.AddBitmapCharacter(*map, 0);
    EXPECT_GE(id, 1);
    EXPECT_EQ(exporter.AddBitmapCharacter(*map, 0), id);
    EXPECT_EQ(movie.GetJpegs().size(), 1u);
    BM_PixelMap<BM_PixelRgb24> empty;
    // A map without pixels is answered with -1, which cannot be confused with the ids from 1 up,
    // and the movie gains no character.
    EXPECT_EQ(exporter.AddBitmapCharacter(empty, 0), -1);
    EXPECT_EQ(movie.GetJpegs().size(), 1u);
}

TEST(FL_BitmapExporter, PayloadsAddMarkersOnlyToAStreamWithoutThem) {
    const Bytes bare{1, 2, 3};
    // The bare stream gets a start and an end marker of its own behind the leading pair; the
    // stream that has both gets only the pair.
    EXPECT_EQ(FL_MakeJpeg2Payload(bare), (Bytes{0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9}));
    const Bytes own{0xFF, 0xD8, 7, 0xFF, 0xD9};
    EXPECT_EQ(FL_MakeJpeg2Payload(own), (Bytes{0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xD8, 7, 0xFF, 0xD9}));
    // This form has no leading pair. Its first 4 bytes hold the stream length after markers were
    // added, 3 + 4 = 7 for the bare stream and an unchanged 5 for the other, and the alpha bytes
    // follow directly.
    EXPECT_EQ(FL_MakeJpeg3Payload(bare, {9}), (Bytes{7, 0, 0, 0, 0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9, 9}));
    EXPECT_EQ(FL_MakeJpeg3Payload(own, {9}), (Bytes{5, 0, 0, 0, 0xFF, 0xD8, 7, 0xFF, 0xD9, 9}));
}

// Ownership of the map moves into the bitmap, so a test that needs the map afterwards has to reach
// it through the drawing.
std::unique_ptr<GR_BitmapDrawingObj> Drawing(std::unique_ptr<BM_UncompressedBitmap> map) {
    return GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::make_unique<BM_KwyBitmap>(std::move(map)));
}

// Null stands both for a depth with nothing on it and for a character that is not a flaGeometry,
// so callers check the result before using it.
const flaGeometry* ShapeAt(const flaFrame& frame, std::int32_t depth) {
    const auto found = frame.GetDisplayList().find(depth);
    return found == frame.GetDisplayList().end() ? nullptr : dynamic_cast<const flaGeometry*>(found->second.character);
}

TEST(FL_BitmapExporter, ABitmapDrawingIsOneShapeFilledWithItsBitmapPlacedAndClipping) {
    flaMovie movie;
    movie.AddFrames(2);
    FL_BitmapExporter exporter(movie, 75);
    const auto drawing = Drawing(Picture<BM_PixelRgb24>(20, 10, 255, false));
    const flaMatrix placement(1.0f, 0.0f, 0.0f, 1.0f, 0.1f, 0.2f);
    // The last two arguments return below as the clip depth and the shape's size category.
    exporter.ExportBitmapDrawing(*movie.GetFrame(0), 10, placement, *drawing, flaColorTransform(), 3, 4);
    exporter.ExportBitmapDrawing(*movie.GetFrame(1), 2, placement, *drawing, flaColorTransform(), 0, 4);

    const flaGeometry* shape = ShapeAt(*movie.GetFrame(0), 10);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(ShapeAt(*movie.GetFrame(1), 2), shape);  // one shape however often it shows
    // The 3 passed at depth 10 gives 10 + 3 - 1 = 12, the last depth the shape clips. The 0 passed
    // for the second frame leaves it clipping nothing.
    EXPECT_EQ(movie.GetFrame(0)->GetDisplayList().at(10).clipDepth, 12);
    EXPECT_EQ(movie.GetFrame(1)->GetDisplayList().at(2).clipDepth, 0);
    EXPECT_FLOAT_EQ(movie.GetFrame(0)->GetDisplayList().at(10).matrix.tx, 0.1f);
    EXPECT_EQ(shape->GetSizeCategory(), 4);
    EXPECT_EQ(movie.GetJpegs().size(), 1u);
    ASSERT_EQ(shape->GetGroups().size(), 1u);
    const flaShapeGroup& group = *shape->GetGroups().front();
    ASSERT_EQ(group.GetFillStyles().size(), 1u);
    const flaStyle& fill = *group.GetFillStyles().front();
    EXPECT_EQ(fill.bitmapId, movie.GetJpegs().front()->GetId());
    EXPECT_EQ(fill.repeat, 0);  // clipped, not tiled
    ASSERT_EQ(group.GetPaths().size(), 1u);
    // Four corners, with the first repeated to close the outline.
    EXPECT_EQ(group.GetPaths()[0].points.size(), 5u);
    // The path has to point at the group's own style object, not at an equal copy.
    EXPECT_EQ(group.GetPaths()[0].styles.fill1, &fill);
}

TEST(FL_BitmapExporter, OnePixelMapInTwoDrawingsIsOneBitmapCharacter) {
    flaMovie movie;
    movie.AddFrames(1);
    FL_BitmapExporter exporter(movie, 75);
    auto first = Drawing(Picture<BM_PixelRgb24>(8, 8, 255, false));
    // The pixel map, already written for a texture colour, then shown by a bitmap drawing.
    const BM_UncompressedBitmap* shared = first->GetBitmap()->GetPixelMap();
    const std::int32_t id = exporter.AddBitmapCharacter(*shared, 0);
    exporter.ExportBitmapDrawing(*movie.GetFrame(0), 1, flaMatrix(), *first, flaColorTransform(), 0, 0);
    EXPECT_EQ(movie.GetJpegs().size(), 1u);
    EXPECT_EQ(ShapeAt(*movie.GetFrame(0), 1)->GetGroups().front()->GetFillStyles().front()->bitmapId, id);
}

TEST(FL_BitmapExporter, ADrawingWhoseBitmapCannotBeEncodedKeepsAnEmptyShape) {
    flaMovie movie;
    movie.AddFrames(1);
    FL_BitmapExporter exporter(movie, 75);
    // A default-constructed map has no pixels, the same input for which AddBitmapCharacter returns
    // -1.
    const auto drawing = Drawing(std::make_unique<BM_PixelMap<BM_PixelRgb24>>());
    exporter.ExportBitmapDrawing(*movie.GetFrame(0), 1, flaMatrix(), *drawing, flaColorTransform(), 0, 0);
    const flaGeometry* shape = ShapeAt(*movie.GetFrame(0), 1);
    ASSERT_NE(shape, nullptr);  // placed all the same
    // Either form of emptiness will do, no group or a group without paths. The order matters, as
    // front() may only be called when there is a group.
    EXPECT_TRUE(shape->GetGroups().empty() || shape->GetGroups().front()->GetPaths().empty());
    EXPECT_TRUE(movie.GetJpegs().empty());
}

TEST(FL_BitmapExporter, TheRectangleScalesTheFillToTwipsPerPixelAndAnEmptyBoxToZero) {
    GR_BoundingBox box;
    box.AddPoint({-1000.0, -500.0});
    box.AddPoint({1000.0, 500.0});
    // The factors give 20 units a pixel, times 640 / 5000 = 2.56, times 20 = 51.2. Only the pixel
    // width is passed in, so the vertical scale takes the same value.
    const FL_BitmapRectangle rectangle = FL_MakeBitmapRectangle(box, VS_Matrix4::MakeIdentity(), 100, 640);
    // 2000 units over 100 pixels, 640 pixels over 5000 units, 20 twips a pixel.
    EXPECT_FLOAT_EQ(rectangle.fill.a, static_cast<float>(2000.0 / 100 * 640 / 5000 * 20));
    EXPECT_FLOAT_EQ(rectangle.fill.d, rectangle.fill.a);
    // The offset stays in drawing units: it is the box's corner at -1000 and 500, without the 640
    // / 5000 factor.
    EXPECT_FLOAT_EQ(rectangle.fill.tx, -1000.0f);
    EXPECT_FLOAT_EQ(rectangle.fill.ty, 500.0f);
    ASSERT_EQ(rectangle.points.size(), 5u);
    EXPECT_EQ(rectangle.points.front(), rectangle.points.back());
    // A box that never received a point has no usable extent, and its scale must come out as 0.
    EXPECT_EQ(FL_MakeBitmapRectangle(GR_BoundingBox(), VS_Matrix4::MakeIdentity(), 100, 640).fill.a, 0.0f);
}

TEST(FL_BitmapExporter, ExportedBitmapsComeBackAsTexturesTiledOnlyWhenNamed) {
    flaMovie movie;
    FL_BitmapExporter exporter(movie, 75);
    const auto map = Picture<BM_PixelRgb24>(6, 6, 255, false);
    const std::int32_t id = exporter.AddBitmapCharacter(*map, 0);
    // The import and the later queries use the same version id, since the texture's tiling and
    // bitmap are asked for by version.
    const UT_UniqueId version(7, 8);
    const UT_UniqueId saved(0x1234, 0x5678);
    const auto fromFill = FL_ImportTextureFromFill(movie, id, u"saved", saved, version);
    ASSERT_NE(fromFill, nullptr);
    // The import from a fill keeps the id it is given, while the import by name, which is given
    // none, must produce a different one.
    EXPECT_EQ(fromFill->GetId(), saved);
    EXPECT_EQ(fromFill->GetName(), u"saved");
    EXPECT_FALSE(fromFill->IsTiled(version));
    ASSERT_NE(fromFill->GetBitmap(version), nullptr);
    EXPECT_EQ(fromFill->GetBitmap(version)->GetWidth(), 6);

    const auto named = FL_ImportTextureNamed(movie, id, u"named", version);
    ASSERT_NE(named, nullptr);
    EXPECT_NE(named->GetId(), saved);
    EXPECT_EQ(named->GetName(), u"named");
    EXPECT_TRUE(named->IsTiled(version));
    // No character has this id, so the result is null and not an empty texture.
    EXPECT_EQ(FL_ImportTextureNamed(movie, id + 100, u"none", version), nullptr);
}

TEST(FL_BitmapExporter, AStreamNamingAFrameFarLargerThanItsBytesIsNotDecoded) {
    Bytes jpeg;
    ASSERT_TRUE(FL_EncodeJpeg(*Picture<BM_PixelRgb24>(16, 16, 255, false), 75, jpeg));
    // The frame header (FF C0): length, precision, then height and width.
    std::size_t at = 2;
    while (at + 9 < jpeg.size() && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xC0)) at += 2 + (jpeg[at + 2] << 8 | jpeg[at + 3]);
    ASSERT_LT(at + 9, jpeg.size());
    // With the marker at at, the length is at +2, the precision at +4, the height at +5 and the
    // width at +7. Both sizes become 0xEA60 = 60000, which claims 3.6 billion pixels for a stream
    // made from 16 x 16.
    for (const std::size_t field : {at + 5, at + 7}) {
        jpeg[field] = 0xEA;  // 60000 pixels
        jpeg[field + 1] = 0x60;
    }
    flaMovie movie;
    // The altered stream goes into the movie directly, because the exporter encodes its pictures
    // itself. Adding it succeeds, and the refusal is expected only when it is imported.
    const std::int32_t id = movie.AddJpeg(std::make_unique<flaBitsJpeg2>(0, FL_MakeJpeg2Payload(jpeg)));
    EXPECT_EQ(FL_ImportBitmapPixelMap(movie, id), nullptr);
}

}  // namespace FL_BitmapExporterTest
