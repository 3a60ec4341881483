/*
 * Checks that pixels pushed out of memory by the cache go to a TGA file and come back unchanged,
 * in all the pixel formats listed here. A round trip fills a map with random bytes, remembers
 * them, evicts the buffer, lets Qt and optionally ImageMagick open the file, and then pins the map
 * again to compare. The order matters: the file is examined after the eviction that writes it, and
 * the comparison comes last because pinning reloads the pixels. Other tests cover records behind
 * the pixels, very wide maps, writes that fail and the naming of files.
 */
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/PL_FileSpec.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Copies the whole buffer, with row padding and any records behind the pixels. The copy is made
// before the pin is released, so the result stays valid after an eviction. Pinning also reloads a
// map that was stored out; if that fails, the result is empty.
std::vector<std::uint8_t> bufferBytes(const BM_UncompressedBitmap& map) {
    Pin pin;
    if (!map.LockPixels(pin, false)) return {};
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    return {buffer->GetData(), buffer->GetData() + buffer->GetDataSize()};
}

// The bytes of the pixels, row by row, without the padding at the end of each row.
template <class P>
std::vector<std::uint8_t> mapPixelBytes(const BM_PixelMap<P>& map) {
    const std::vector<std::uint8_t> all = bufferBytes(map);
    const auto rowBytes = static_cast<std::size_t>(BM_PixelMap<P>::BytesForWidth(map.GetWidth()));
    std::vector<std::uint8_t> pixels;
    // An empty buffer means the lock failed. The loop is then skipped, as there are no rows to
    // point into.
    for (std::int32_t y = 0; y < map.GetHeight() && !all.empty(); ++y) {
        // Rows start a full stride apart, while only the bytes that hold pixels are taken: 7 RGB
        // 24 pixels give 21 bytes, whatever the stride is.
        const auto* row = all.data() + static_cast<std::size_t>(y) * map.GetBytesPerRow();
        pixels.insert(pixels.end(), row, row + rowBytes);
    }
    return pixels;
}

// A map of width x height whose pixel bytes (not the row padding) are random.
template <class P>
std::unique_ptr<BM_PixelMap<P>> randomMap(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    // The generator gives the same sequence for the same seed, so a failing round trip can be
    // repeated exactly.
    std::mt19937 random(seed);
    Pin pin;
    EXPECT_TRUE(map->LockPixels(pin));
    std::uint8_t* data = map->GetPixelAddress(0, 0);
    const auto rowBytes = BM_PixelMap<P>::BytesForWidth(width);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int64_t i = 0; i < rowBytes; ++i)
            data[static_cast<std::size_t>(y) * map->GetBytesPerRow() + i] = static_cast<std::uint8_t>(random());
    return map;
}

bool hasAlpha(std::uint16_t format) {
    switch (format) {
    case BM_PixelBgra32::kFormat: case BM_PixelRgba32::kFormat: case BM_PixelRgba64::kFormat:
    case BM_PixelArgb32::kFormat: case BM_PixelGbar32::kFormat: case BM_PixelHsva32::kFormat:
    case BM_PixelBgra16::kFormat: case BM_PixelArgb16::kFormat: return true;
    default: return false;
    }
}

// What ImageMagick's identify says of a file: "<width> <height> <channels>"; empty when the
// file cannot be read.
std::string identify(const std::string& path) {
    // Error output is discarded, so what is read from the pipe is the formatted answer alone.
    const std::string command = "identify -format '%w %h %[channels]' '" + path + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // Output counts only if the command succeeded; what a failing run had already printed is
    // dropped.
    return pclose(pipe) == 0 ? out : std::string();
}

// The shell's command -v exits with 0 when it finds the program.
bool identifyIsInstalled() { return std::system("command -v identify >/dev/null 2>&1") == 0; }

}  // namespace

class BM_CacheableBitmapBufferStoreTest : public BitmapCacheFixture {
protected:
    // withIdentify: ImageMagick's identify also reads each file.
    template <class P>
    void CheckRoundTrip(std::uint32_t seed, bool withIdentify);
    void CheckEveryFormat(bool withIdentify);
};

// Every format goes out to a TGA file and comes back bit for bit; the file is a TGA image
// that other readers open with the map's size, in 32 bits for the formats with alpha.
template <class P>
void BM_CacheableBitmapBufferStoreTest::CheckRoundTrip(std::uint32_t seed, bool withIdentify) {
    // With 7 pixels a row, the formats below 8 bits end inside a byte: 7, 14 and 28 bits for the
    // 1, 2 and 4-bit formats. The spare bits are random too and have to come back with the rest.
    const auto map = randomMap<P>(7, 5, seed);
    const std::vector<std::uint8_t> before = mapPixelBytes(*map);
    Evict(map->GetBuffer());
    // Without this check the last comparison could pass on pixels that had never left memory.
    ASSERT_FALSE(map->HasPixelsInMemory()) << P::kFormat;

    const UT_String file = map->GetBuffer().GetCurrentFile();
    ASSERT_FALSE(file.empty()) << P::kFormat;
    EXPECT_EQ(PL_FileSpec(file).GetExtension(), u"tga");
    const std::string path = PL_FileSpec(file).ToNarrowString();

    QImageReader reader(QString::fromStdString(path), "tga");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(7, 5)) << P::kFormat << ' ' << reader.errorString().toStdString();
    if (withIdentify) {
        EXPECT_EQ(identify(path), hasAlpha(P::kFormat) ? "7 5 srgba" : "7 5 srgb") << P::kFormat;
    }

    // Reading the bytes pins the map, which loads them from the file just examined.
    EXPECT_EQ(mapPixelBytes(*map), before) << P::kFormat;
}

void BM_CacheableBitmapBufferStoreTest::CheckEveryFormat(bool withIdentify) {
    // Each format gets its own seed, 1 to 16, and so its own bytes. A failed ASSERT leaves only
    // the round trip it is in, so the remaining formats are still tested.
    std::uint32_t seed = 1;
    CheckRoundTrip<BM_PixelBgra32>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelRgba32>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelRgba64>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelArgb32>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelGbar32>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelHsva32>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelBgr24>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelRgb24>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelHsv24>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelBgra16>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelArgb16>(seed++, withIdentify);
    CheckRoundTrip<BM_Pixel8>(seed++, withIdentify);
    CheckRoundTrip<BM_PixelGray8>(seed++, withIdentify);
    CheckRoundTrip<BM_Pixel4>(seed++, withIdentify);
    CheckRoundTrip<BM_Pixel2>(seed++, withIdentify);
    CheckRoundTrip<BM_Pixel1>(seed++, withIdentify);
}

TEST_F(BM_CacheableBitmapBufferStoreTest, EveryFormatComesBackBitForBitFromATgaFile) { CheckEveryFormat(false); }

TEST_F(BM_CacheableBitmapBufferStoreTest, ImageMagickReadsEveryFormatsTgaFile) {
    if (!identifyIsInstalled()) GTEST_SKIP() << "ImageMagick's identify is not on PATH";
    CheckEveryFormat(true);
}

TEST_F(BM_CacheableBitmapBufferStoreTest, TheTgaPictureShowsTheColoursOfTheMap) {
    BM_PixelMap<BM_PixelArgb16> map(2, 2);
    // 248 and 8 have their low three bits clear, so a channel kept in five bits loses nothing and
    // exact colours can be expected.
    const BM_PixelBgra32 colour{0, 248, 8, 255};  // b, g, r, a
    map.SetPixel(1, 0, &colour);
    Evict(map.GetBuffer());
    const QImage image(QString::fromStdString(PL_FileSpec(map.GetBuffer().GetCurrentFile()).ToNarrowString()), "tga");
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(8, 248, 0, 255));
    // Pixels that were not set start out as zero, which shows as transparent black.
    EXPECT_EQ(image.pixelColor(0, 1), QColor(0, 0, 0, 0));
}

TEST_F(BM_CacheableBitmapBufferStoreTest, RecordsAfterThePixelsSurviveTheCache) {
    const auto map = randomMap<BM_PixelRgb24>(5, 2, 42);
    struct {
        // 16 is the 8-byte header plus two int32 values.
        BM_BitmapRecord header{4, 16};
        std::int32_t values[2] = {123, -7};
    } record;
    map->AppendRecord(&record.header);
    // Taken from the whole buffer, so the record bytes are compared as well as the pixels.
    const std::vector<std::uint8_t> before = bufferBytes(*map);
    Evict(map->GetBuffer());
    ASSERT_FALSE(map->HasPixelsInMemory());

    // Keeps the buffer loaded while the record pointers below point into it; the pin inside
    // bufferBytes ends with that call.
    Pin pin;
    ASSERT_TRUE(map->LockPixels(pin));
    EXPECT_EQ(bufferBytes(*map), before);
    const BM_BitmapRecord* first = map->FirstRecord();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key, 4);
    EXPECT_EQ(map->NextRecord(first), map->EndOfRecords());
}

TEST_F(BM_CacheableBitmapBufferStoreTest, SidesBeyondWhatTgaHoldsComeBackToo) {
    // A TGA header stores each side in 16 bits, at most 65,535, so a width of 70,000 cannot be
    // written there as it is.
    const auto map = randomMap<BM_PixelGray8>(70000, 1, 3);
    const std::vector<std::uint8_t> before = bufferBytes(*map);
    Evict(map->GetBuffer());
    ASSERT_FALSE(map->HasPixelsInMemory());
    EXPECT_EQ(bufferBytes(*map), before);
}

TEST_F(BM_CacheableBitmapBufferStoreTest, AFailedWriteKeepsThePixelsAndTouchesNothingAtThePath) {
    const auto map = randomMap<BM_PixelRgba32>(3, 3, 9);
    const std::vector<std::uint8_t> before = bufferBytes(*map);
    // The cache's file for the map is a folder with a file in it: no file can be written there.
    (void)UT_Cache::Instance()->NewCacheFileName();  // makes the run folder
    const std::filesystem::path runFolder(std::u16string(UT_Cache::Instance()->GetRunFolder()));
    const std::filesystem::path blocked = runFolder / "blocked.tga";
    // WriteFile is given a path relative to the test folder, hence the conversion from the
    // absolute one.
    m_folder.WriteFile((blocked / "inside.txt").lexically_relative(m_folder.Path()).string(), "keep me");
    map->GetBuffer().SetFileName(UT_String(blocked.u16string()), true);

    Evict(map->GetBuffer());
    // The pixels in memory are the only copy once the write has failed, so freeing them would lose
    // the picture.
    EXPECT_TRUE(map->HasPixelsInMemory());
    EXPECT_FALSE(map->GetBuffer().IsOnDisk());
    EXPECT_EQ(bufferBytes(*map), before);
    // The folder in the way must survive: a store that cleared the path before writing would
    // delete this file.
    EXPECT_TRUE(std::filesystem::exists(blocked / "inside.txt"));
}

TEST_F(BM_CacheableBitmapBufferStoreTest, MakeFileNameGivesTheTgaExtension) {
    const BM_CacheableBitmapBuffer buffer;
    EXPECT_EQ(buffer.MakeFileName(u"/cache/{id}.cc"), u"/cache/{id}.tga");
    EXPECT_EQ(buffer.MakeFileName(u"/cache/name"), u"/cache/name.tga");
    // The dot belongs to the folder name, so the extension is added at the end and the folder is
    // left alone.
    EXPECT_EQ(buffer.MakeFileName(u"/cache.d/name"), u"/cache.d/name.tga");
}
