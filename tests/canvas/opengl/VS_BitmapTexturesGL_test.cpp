/*
 * Checks how a bitmap is cut, padded and converted into texture tiles, and how copies between
 * render targets are clipped, without making an OpenGL context. The colour map tests fill a map
 * whose bytes encode each pixel's position, pass it through upload(), and read the recorded tiles
 * to see which source pixel landed where. Grey maps carry extra input in records that have to be
 * appended before the upload: level limits or an encoded region of squares. The last test calls
 * the clipping directly, then copies between targets that were never created.
 */
#include "canvas/opengl/VS_BitmapTexturesGL.h"

#include "bitmap/BM_MaskOperations.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "canvas/opengl/VS_RenderTarget3D.h"

#include "platform/UT_SquareRegionSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Each pixel of the test maps tells where it came from: R = x mod 256, G = y mod 256, B = x / 256.
template <class Map>
void fillCoordinates(Map& map) {
    for (std::int32_t y = 0; y < map.GetHeight(); ++y) {
        for (std::int32_t x = 0; x < map.GetWidth(); ++x) {
            std::uint8_t* p = map.GetPixelAddress(x, y);
            const auto r = static_cast<std::uint8_t>(x % 256);
            const auto g = static_cast<std::uint8_t>(y % 256);
            const auto b = static_cast<std::uint8_t>(x / 256);
            // Bytes are written in the map's own order, so one position means one colour in either
            // layout: x = 2 puts its red into p[2] of a BGR map and into p[0] of an RGB map.
            if constexpr (std::is_same_v<typename Map::Pixel, BM_PixelBgr24> ||
                          std::is_same_v<typename Map::Pixel, BM_PixelBgra32>) {
                p[0] = b;
                p[2] = r;
            } else {
                p[0] = r;
                p[2] = b;
            }
            p[1] = g;
            // Decided at compile time because a 24-bit pixel has no fourth byte: writing p[3]
            // there would touch the next pixel, or run past the last one. 200 differs from a
            // filled-in 255, so a preserved alpha can be recognised.
            if constexpr (Map::kBitsPerPixel == 32) p[3] = 200;
        }
    }
}

// The tests index the tiles, so they must stay in the order in which they were handed over.
struct Upload {
    std::vector<VS_BitmapTextureTile> tiles;
    std::int32_t bytesPerPixel = 0;
};

// Runs the cut with no device: the first callback returns an empty texture object and the second
// keeps a copy of the tile. That second callback holds `result` by reference, so `result` is
// declared before `textures` and outlives it.
Upload upload(const BM_UncompressedBitmap& bitmap, std::int32_t maxSize) {
    Upload result;
    VS_BitmapTexturesGL textures(
        bitmap, maxSize, [](const VS_BitmapTextureTile&) { return VS_CanvasTextureRef(new VS_CanvasTextureObj()); },
        [&](const VS_BitmapTextureTile& tile, const VS_CanvasTextureRef&) { result.tiles.push_back(tile); });
    result.bytesPerPixel = textures.GetBytesPerPixel();
    textures.Upload();
    return result;
}

// The header is the first member, so a pointer to it is also the address of the whole record, with
// `value` following it in memory.
struct Record {
    BM_BitmapRecord header;
    std::int32_t value;
};

}  // namespace

TEST(VS_BitmapTexturesGL, SmallBitmapIsOnePaddedTexture) {
    BM_PixelMap<BM_PixelRgb24> map(100, 60);
    fillCoordinates(map);
    const Upload result = upload(map, 256);
    ASSERT_EQ(result.tiles.size(), 1u);
    const VS_BitmapTextureTile& tile = result.tiles[0];
    // The sides grow to powers of two, 100 to 128 and 60 to 64, while tu1 and tv1 end where the
    // bitmap's own pixels end.
    EXPECT_EQ(tile.width, 128);
    EXPECT_EQ(tile.height, 64);
    EXPECT_FLOAT_EQ(tile.tu1, 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(tile.tv1, 60.0f / 64.0f);
    EXPECT_EQ(tile.x0, 0.0f);
    EXPECT_EQ(tile.x1, 1.0f);
    EXPECT_EQ(tile.y1, 1.0f);
    // Column 100 repeats column 99, row 60 row 59, and the corner the last pixel.
    EXPECT_EQ(tile.Pixel(100, 10)[0], 99);
    EXPECT_EQ(tile.Pixel(100, 10)[1], 10);
    EXPECT_EQ(tile.Pixel(30, 60)[0], 30);
    EXPECT_EQ(tile.Pixel(30, 60)[1], 59);
    EXPECT_EQ(tile.Pixel(100, 60)[0], 99);
    EXPECT_EQ(tile.Pixel(100, 60)[1], 59);
    EXPECT_EQ(tile.Pixel(101, 10)[0], 0);  // beyond the padding: nothing
}

TEST(VS_BitmapTexturesGL, LargeBitmapIsCutIntoOverlappingTiles) {
    BM_PixelMap<BM_PixelRgb24> map(600, 300);
    fillCoordinates(map);
    const Upload result = upload(map, 256);
    std::vector<std::pair<float, float>> starts;
    for (const VS_BitmapTextureTile& t : result.tiles) starts.emplace_back(t.x0 * 600.0f, t.y0 * 300.0f);
    // A full tile of 256 gives up one pixel on each side as border, so tiles advance by 254: x
    // starts at 0, 254, 508 and y at 0, 254. They come column by column, which the indexes 1, 2
    // and 4 used below depend on.
    const std::vector<std::pair<float, float>> expected{{0, 0}, {0, 254}, {254, 0}, {254, 254}, {508, 0}, {508, 254}};
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The starts are rebuilt from fractions of the bitmap size, such as 254 / 600 * 600, so
        // float rounding needs a tolerance.
        EXPECT_NEAR(starts[i].first, expected[i].first, 1e-3) << i;
        EXPECT_NEAR(starts[i].second, expected[i].second, 1e-3) << i;
    }
    // The inner tile at (254, 0) copies from x 253: one border pixel left and right.
    const VS_BitmapTextureTile& inner = result.tiles[2];
    EXPECT_EQ(inner.sourceX, 253);
    EXPECT_EQ(inner.sourceY, 0);
    EXPECT_EQ(inner.width, 256);
    EXPECT_EQ(inner.Pixel(0, 0)[0], 253);
    // Texel 255 is source column 253 + 255 = 508, stored as red 252 and blue 1; red alone would
    // not tell column 508 from column 252.
    EXPECT_EQ(inner.Pixel(255, 0)[0], 508 % 256);
    EXPECT_EQ(inner.Pixel(255, 0)[2], 508 / 256);
    // The drawn part runs from texel 1 to texel 255, leaving both border pixels outside it.
    EXPECT_FLOAT_EQ(inner.tu0, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ(inner.tu1, 255.0f / 256.0f);
    // The last column of tiles touches the right edge and repeats column 599 once.
    const VS_BitmapTextureTile& last = result.tiles[4];
    EXPECT_EQ(last.sourceX, 507);
    EXPECT_EQ(last.width, 128);  // 92 pixels + 2
    // Column 599 lands on texel 92, so its repeat is texel 93, with red 599 - 512 = 87.
    const std::int32_t lastColumn = 599 - 507;
    EXPECT_EQ(last.Pixel(lastColumn + 1, 3)[0], 599 % 256);
    EXPECT_FLOAT_EQ(last.x1, 1.0f);
    // The bottom tiles repeat row 299.
    const VS_BitmapTextureTile& bottom = result.tiles[1];
    EXPECT_EQ(bottom.sourceY, 253);
    // Row 299 lands on texel row 46 and is repeated in row 47, with green 299 - 256 = 43.
    EXPECT_EQ(bottom.Pixel(5, 299 - 253 + 1)[1], 299 % 256);
}

TEST(VS_BitmapTexturesGL, FormatsBecomeTexturePixelOrder) {
    BM_PixelMap<BM_PixelBgr24> bgr(3, 2);
    fillCoordinates(bgr);
    const Upload fromBgr = upload(bgr, 256);
    ASSERT_EQ(fromBgr.tiles.size(), 1u);
    EXPECT_EQ(fromBgr.bytesPerPixel, 3);
    // This red was written to byte 2 of the BGR pixel, where blue is 0, so a 2 in byte 0 proves
    // the swap.
    EXPECT_EQ(fromBgr.tiles[0].Pixel(2, 1)[0], 2);  // red first
    EXPECT_EQ(fromBgr.tiles[0].Pixel(2, 1)[1], 1);

    BM_PixelMap<BM_PixelBgra32> bgra(3, 2);
    fillCoordinates(bgra);
    const Upload fromBgra = upload(bgra, 256);
    ASSERT_EQ(fromBgra.tiles.size(), 1u);
    EXPECT_EQ(fromBgra.bytesPerPixel, 4);
    EXPECT_EQ(fromBgra.tiles[0].Pixel(2, 1)[0], 2);
    EXPECT_EQ(fromBgra.tiles[0].Pixel(2, 1)[3], 200);

    BM_PixelMap<BM_PixelRgba32> rgba(3, 2);
    fillCoordinates(rgba);
    EXPECT_EQ(upload(rgba, 256).tiles.at(0).Pixel(1, 1)[0], 1);

    // Maps of other formats, and empty maps, give no texture.
    BM_PixelMap<BM_PixelArgb32> argb(3, 2);
    EXPECT_TRUE(upload(argb, 256).tiles.empty());
    BM_PixelMap<BM_PixelRgb24> empty;
    EXPECT_TRUE(upload(empty, 256).tiles.empty());
}

TEST(VS_BitmapTexturesGL, GreyLevelsAreStretchedUnlessFull) {
    struct Case {
        std::int32_t low, high;
        std::vector<std::uint8_t> in, out;
    };
    // With limits 100 and 200 the low level becomes 1 and the high level 255, leaving 0 for values
    // below: 150 gives 1 + 50 * 254 / 100 = 128. Limits of 0 and 255 leave the values as they are.
    const std::vector<Case> cases{
        {100, 200, {99, 100, 150, 200}, {0, 1, 128, 255}},
        {0, 255, {99, 100, 150, 200}, {99, 100, 150, 200}},
    };
    for (const Case& c : cases) {
        BM_GrayMap grey(4, 1);
        for (std::int32_t x = 0; x < 4; ++x) *grey.GetPixelAddress(x, 0) = c.in[static_cast<std::size_t>(x)];
        // The 12 is the record's whole length in bytes, header included, just as record.size() is
        // in the mask test below.
        const Record low{{VS_BitmapTexturesGL::kLowLevelKey, 12}, c.low};
        const Record high{{VS_BitmapTexturesGL::kHighLevelKey, 12}, c.high};
        grey.AppendRecord(&low.header);
        grey.AppendRecord(&high.header);
        const Upload result = upload(grey, 256);
        ASSERT_EQ(result.tiles.size(), 1u);
        EXPECT_EQ(result.bytesPerPixel, 1);
        for (std::int32_t x = 0; x < 4; ++x)
            EXPECT_EQ(result.tiles[0].Pixel(x, 0)[0], c.out[static_cast<std::size_t>(x)]) << c.low << " " << x;
    }
}

TEST(VS_BitmapTexturesGL, GreyMasksUploadOnlyTheirSquares) {
    BM_GrayMap grey(64, 64);
    UT_SquareRegionSet squares(6, 3);
    // The arguments are pixel coordinates: 8 / 6 = 1 and 16 / 6 = 2 select column 1, row 2, which
    // covers x 6 to 11 and y 12 to 17.
    squares.SetCell(8, 16, true);
    std::vector<std::uint8_t> encoded;
    encode_square_region(squares, encoded);
    // The encoded squares follow the header directly. The buffer is sized with kHeaderSize but
    // filled by sizeof(header), so the two must stay equal.
    std::vector<std::uint8_t> record(BM_BitmapRecord::kHeaderSize + encoded.size());
    const BM_BitmapRecord header{VS_BitmapTexturesGL::kSquareRegionKey, static_cast<std::int32_t>(record.size())};
    std::memcpy(record.data(), &header, sizeof(header));
    std::memcpy(record.data() + sizeof(header), encoded.data(), encoded.size());
    grey.AppendRecord(reinterpret_cast<const BM_BitmapRecord*>(record.data()));
    const Upload result = upload(grey, 256);
    // The cell holding pixel (8, 16) is the only square: cells are 6 pixels a side.
    const auto cell = static_cast<float>(squares.GetCellSide());
    ASSERT_EQ(cell, 6.0f);
    ASSERT_EQ(result.tiles.size(), 1u);
    EXPECT_FLOAT_EQ(result.tiles[0].x0, cell / 64.0f);
    EXPECT_FLOAT_EQ(result.tiles[0].y0, 2.0f * cell / 64.0f);
    EXPECT_FLOAT_EQ(result.tiles[0].x1, 2.0f * cell / 64.0f);
    EXPECT_FLOAT_EQ(result.tiles[0].y1, 3.0f * cell / 64.0f);
    EXPECT_EQ(result.tiles[0].width, 8);  // 6 pixels + 2
}

TEST(VS_RenderTarget3D, CopiesAreClippedToTheTarget) {
    struct Case {
        VS_TargetRect destination, source, clippedDestination, clippedSource;
    };
    // Whatever is cut from one rectangle is cut from the other: five columns left of the target
    // move the source's left edge from 0 to 5, and ten columns past x = 100 shorten a source 20
    // wide to 10. The far edges are exclusive.
    const std::vector<Case> cases{
        {{-5, -3, 20, 10}, {0, 0, 25, 13}, {0, 0, 20, 10}, {5, 3, 25, 13}},
        {{90, 40, 110, 60}, {0, 0, 20, 20}, {90, 40, 100, 50}, {0, 0, 10, 10}},
        {{10, 10, 20, 20}, {1, 2, 11, 12}, {10, 10, 20, 20}, {1, 2, 11, 12}},
    };
    for (const Case& c : cases) {
        VS_TargetRect destination = c.destination;
        VS_TargetRect source = c.source;
        VS_RenderTarget3D::ClipCopy(destination, source, 100, 50);
        EXPECT_EQ(destination, c.clippedDestination);
        EXPECT_EQ(source, c.clippedSource);
    }
    // Wholly off the target: an empty copy that succeeds without a framebuffer.
    VS_RenderTarget3D target;
    VS_RenderTarget3D source;
    EXPECT_TRUE(target.CopyFrom({200, 200, 220, 220}, source, {0, 0, 20, 20}));
    // A target without a framebuffer answers opaque black.
    EXPECT_EQ(target.ReadPixel(0, 0), CM_ColorRGBA(0, 0, 0, 255));
}
