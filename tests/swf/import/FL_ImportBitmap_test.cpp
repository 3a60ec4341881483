#include "swf/import/FL_ImportBitmap.h"

#include "swf/import/FL_FlashImport.h"

#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaLosslessBits.h"
#include "swf/flaMovie.h"

#include "tests/commands/CommandTestSupport.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/PL_FileSpec.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace fl_import_bitmap_test {

using Bytes = std::vector<std::uint8_t>;
using Rgba = std::array<std::uint8_t, 4>;

// The picture every case stores: 3 by 2 (odd, so the 8- and 16-bit rows are padded), its
// colours multiples of 8 so the 15-bit format keeps them, half of them half transparent for
// the alpha kind.
constexpr int kWidth = 3;
constexpr int kHeight = 2;
const std::array<Rgba, kWidth * kHeight> kPicture = {
    Rgba{248, 0, 0, 255},  Rgba{0, 248, 0, 128}, Rgba{0, 0, 248, 255},
    Rgba{128, 64, 32, 128}, Rgba{248, 248, 248, 255}, Rgba{0, 0, 0, 128},
};

[[nodiscard]] Bytes deflate(const Bytes& plain) {
    uLongf length = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(length);
    EXPECT_EQ(compress(out.data(), &length, plain.data(), static_cast<uLong>(plain.size())), Z_OK);
    out.resize(length);
    return out;
}

[[nodiscard]] std::uint8_t premultiplied(std::uint8_t c, std::uint8_t a) {
    return static_cast<std::uint8_t>((c * a + 127) / 255);
}

// The picture as a lossless bitmap of the format, as a writer stores it (the alpha kind's
// colours premultiplied); the opaque kind drops the picture's alpha.
[[nodiscard]] std::unique_ptr<flaLosslessBits> losslessOf(std::uint8_t format, bool withAlpha) {
    auto bits = std::make_unique<flaLosslessBits>();
    bits->format = format;
    bits->width = kWidth;
    bits->height = kHeight;
    Bytes plain;
    const auto colour = [&](const Rgba& p, int channel) {
        return withAlpha ? premultiplied(p[static_cast<std::size_t>(channel)], p[3]) : p[static_cast<std::size_t>(channel)];
    };
    if (format == flaLosslessBits::kColorMapped) {
        bits->colorCount = static_cast<std::int32_t>(kPicture.size());
        for (const Rgba& p : kPicture) {
            for (int c = 0; c < 3; ++c) plain.push_back(colour(p, c));
            if (withAlpha) plain.push_back(p[3]);
        }
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) plain.push_back(static_cast<std::uint8_t>(y * kWidth + x));
            plain.push_back(0);  // padding to 4 bytes
        }
    } else if (format == flaLosslessBits::kRgb15) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Rgba& p = kPicture[static_cast<std::size_t>(y * kWidth + x)];
                const auto v = static_cast<std::uint16_t>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
                plain.push_back(static_cast<std::uint8_t>(v >> 8));
                plain.push_back(static_cast<std::uint8_t>(v & 0xFF));
            }
            plain.push_back(0);  // padding to 4 bytes
            plain.push_back(0);
        }
    } else {
        for (const Rgba& p : kPicture) {
            plain.push_back(withAlpha ? p[3] : 0);
            for (int c = 0; c < 3; ++c) plain.push_back(colour(p, c));
        }
    }
    bits->data = deflate(plain);
    return bits;
}

// A movie of one lossless bitmap and a square filled with it in its one frame.
[[nodiscard]] Bytes movieWithBitmap(std::unique_ptr<flaLosslessBits> bits, bool withAlpha) {
    flaMovie movie;
    movie.SetSize(640, 480);
    movie.SetFrameRate(24);
    const std::int32_t id = withAlpha ? movie.AddLossless2(std::move(bits)) : movie.AddLossless(std::move(bits));
    auto shape = std::make_unique<flaGeometry>(movie.NextCharacterId());
    flaShapeGroup* group = shape->AddGroup();
    const std::uint32_t noId[2] = {0, 0};
    auto styles = std::make_unique<flaPathStyles>();
    styles->fill1 = group->FindOrAddBitmapFill(0, id, flaMatrix(), noId);
    group->AddPath(std::make_unique<flaPointList>(
                       flaPointList{{0.1f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}, {0.1f, 0.3f}, {0.1f, 0.1f}}),
                   std::move(styles));
    flaCharacter* shown = shape.get();
    movie.AddCharacter(std::move(shape));
    movie.AddFrames(1);
    flaPlacedObject object;
    object.character = shown;
    object.depth = 1;
    movie.GetFrame(0)->AddObject(object);
    flaDump dump(640, nullptr);
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

class FL_ImportBitmapTest : public CommandTest {};

// Every lossless format of both kinds, written into a movie and read back, decodes to the
// picture it was made from, and the shape filled with it gets a texture of it.
TEST_F(FL_ImportBitmapTest, LosslessBitmapsOfEveryFormatDecodeToTheirPixels) {
    struct Case {
        std::uint8_t format;
        bool withAlpha;
    };
    for (const Case c : {Case{flaLosslessBits::kColorMapped, false}, Case{flaLosslessBits::kColorMapped, true},
                         Case{flaLosslessBits::kRgb15, false}, Case{flaLosslessBits::kRgb32, false},
                         Case{flaLosslessBits::kRgb32, true}}) {
        SCOPED_TRACE(testing::Message() << "format " << int{c.format} << (c.withAlpha ? " with alpha" : ""));
        const Bytes bytes = movieWithBitmap(losslessOf(c.format, c.withAlpha), c.withAlpha);
        FL_FlashImport import(u"pixels.swf", Scene(1), nullptr);
        std::unique_ptr<flaMovie> movie =
            import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_NE(movie, nullptr);
        const auto& kind = c.withAlpha ? movie->GetLossless2() : movie->GetLossless();
        ASSERT_EQ(kind.size(), 1u);
        const std::unique_ptr<BM_UncompressedBitmap> map = FL_ImportBitmapPixelMap(*movie, kind.front()->GetId());
        ASSERT_NE(map, nullptr);
        auto* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(map.get());
        ASSERT_NE(rgba, nullptr);
        ASSERT_EQ(rgba->GetWidth(), kWidth);
        ASSERT_EQ(rgba->GetHeight(), kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Rgba& want = kPicture[static_cast<std::size_t>(y * kWidth + x)];
                const std::uint8_t* got = rgba->GetPixelAddress(x, y);
                ASSERT_NE(got, nullptr);
                const int alpha = c.withAlpha ? want[3] : 255;
                EXPECT_EQ(got[3], alpha) << x << "," << y;
                // Premultiplied and back loses at most a couple of levels at half alpha; five
                // bits widen to eight with their top bits repeated below (31 is 255).
                for (int k = 0; k < 3; ++k) {
                    const int v = want[static_cast<std::size_t>(k)];
                    const int expected = c.format == flaLosslessBits::kRgb15 ? (v | v >> 5) : v;
                    EXPECT_NEAR(got[k], expected, alpha == 255 ? 0 : 3) << x << "," << y << " channel " << k;
                }
            }

        const FL_ImportResult result = import.Convert(*movie);
        ASSERT_EQ(result.paletteIds.size(), 1u);
        const CM_Palette* palette = Scene(1).GetPaletteList()->FindPalette(result.paletteIds[0]);
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->GetColorCount(), 1u);
        EXPECT_NE(dynamic_cast<const CM_Texture*>(palette->GetColor(0)), nullptr) << "the fill is the bitmap";
    }
}

// Bytes that do not inflate to the size the header gives, or a format no writer uses, decode
// to nothing rather than to a picture of garbage.
TEST_F(FL_ImportBitmapTest, DamagedLosslessBitmapsDecodeToNothing) {
    flaMovie movie;
    auto shortData = losslessOf(flaLosslessBits::kRgb32, false);
    shortData->height = kHeight + 1;  // one row more than the bytes hold
    auto badFormat = losslessOf(flaLosslessBits::kRgb32, false);
    badFormat->format = 7;
    auto notDeflate = losslessOf(flaLosslessBits::kRgb32, true);
    notDeflate->data = Bytes(40, 0xAB);
    auto huge = losslessOf(flaLosslessBits::kRgb32, false);
    huge->width = huge->height = 65535;  // four gigapixels from a few bytes
    const std::int32_t ids[] = {movie.AddLossless(std::move(shortData)), movie.AddLossless(std::move(badFormat)),
                                movie.AddLossless2(std::move(notDeflate)), movie.AddLossless(std::move(huge))};
    for (const std::int32_t id : ids) EXPECT_EQ(FL_ImportBitmapPixelMap(movie, id), nullptr) << id;
}

}  // namespace fl_import_bitmap_test
