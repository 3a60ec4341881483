#include "bitmap/BM_ImageFileTest.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/QT_Exception.h"
#include "platform/UT_LocalizedString.h"

#include "tests/bitmap/BitmapPixelBytes.h"
#include "tests/bitmap/TgaFileBytes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

PL_FileSpec specOf(const std::filesystem::path& path) { return PL_FileSpec(UT_String(path.u16string())); }

QString qtPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A width x height picture whose pixel (x, y) is (10x, 20y, 7, 255 - 20x), channels modulo 256.
QImage makePicture(int width, int height, bool withAlpha) {
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(10 * x % 256, 20 * y % 256, 7, withAlpha ? (255 - 20 * x) & 0xFF : 255));
    return image;
}

std::filesystem::path savePicture(const TestFolder& folder, const std::string& name, const QImage& image,
                                  const char* format) {
    const std::filesystem::path path = folder.Path() / name;
    EXPECT_TRUE(image.save(qtPath(path), format));
    return path;
}

std::int32_t codeOfReading(const std::filesystem::path& path) {
    try {
        (void)BM_ReadImageFile(specOf(path), 0, true);
    } catch (const QT_Exception& error) {
        return error.GetCode();
    }
    return 0;
}

// Whether the file gives a map; one that no reader takes at all gives none.
bool tgaLoads(const std::filesystem::path& path) {
    try {
        return BM_ReadImageFile(specOf(path), 0, true) != nullptr;
    } catch (const QT_Exception&) {
        return false;
    }
}

// The 3 x 2 picture of the TGA tests, read from the file as RGBA: pixel (x, y) has the red
// red(x, y), green 100y, blue 7 and alpha 200 at 32 bits, else 255.
void expectThreeByTwoTga(const std::filesystem::path& path, int bits, int (*red)(int x, int y)) {
    const std::string name = path.filename().string();
    const auto map = BM_ReadImageFile(specOf(path), 0, true);
    ASSERT_NE(map, nullptr) << name;
    ASSERT_EQ(map->GetWidth(), 3);
    ASSERT_EQ(map->GetHeight(), 2);
    BM_PixelMap<BM_PixelRgba32> rgba(true, true);
    ASSERT_TRUE(BM_ConvertInto(rgba, *map));
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    ASSERT_TRUE(rgba.LockPixels(pin));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::uint8_t* pixel = rgba.GetConstPixelAddress(x, y);
            EXPECT_EQ(pixel[0], red(x, y)) << name << " " << x << "," << y;
            EXPECT_EQ(pixel[1], 100 * y) << name << " " << x << "," << y;
            EXPECT_EQ(pixel[2], 7) << name;
            EXPECT_EQ(pixel[3], bits == 32 ? 200 : 255) << name;
        }
    }
}

// The map's pixels as a QImage (RGBA, alpha straight), or a null image.
QImage imageOf(const BM_UncompressedBitmap& map) {
    BM_PixelMap<BM_PixelRgba32> rgba(true, true);
    if (!BM_ConvertInto(rgba, map)) return {};
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!rgba.LockPixels(pin)) return {};
    QImage image(rgba.GetWidth(), rgba.GetHeight(), QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.GetHeight(); ++y)
        std::memcpy(image.scanLine(y), rgba.GetConstPixelAddress(0, y), static_cast<std::size_t>(rgba.GetWidth()) * 4);
    return image;
}

// The largest difference of any channel between two pictures of one size; 256 for sizes that differ.
int largestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int i = 0; i < x.width() * 4; ++i)
            largest = std::max(largest, std::abs(x.constScanLine(row)[i] - y.constScanLine(row)[i]));
    return largest;
}

// ImageMagick's convert with the arguments; false when it is not installed or fails.
bool imageMagick(const std::string& arguments) {
    return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}
bool haveImageMagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

}  // namespace

TEST(BM_ImageFiles, AJpegLoadsAsRgb24AndAPngWithAlphaAsRgba32) {
    const TestFolder folder;
    const auto jpeg = savePicture(folder, "photo.jpg", makePicture(6, 4, false), "JPEG");
    const auto png = savePicture(folder, "logo.png", makePicture(6, 4, true), "PNG");

    const auto fromJpeg = BM_ReadImageFile(specOf(jpeg), 0, true);
    ASSERT_NE(fromJpeg, nullptr);
    EXPECT_EQ(fromJpeg->GetFormat(), BM_PixelRgb24::kFormat);
    EXPECT_EQ(fromJpeg->GetWidth(), 6);
    EXPECT_EQ(fromJpeg->GetHeight(), 4);

    const auto fromPng = BM_ReadImageFile(specOf(png), 0, false);
    ASSERT_NE(fromPng, nullptr);
    EXPECT_EQ(fromPng->GetFormat(), BM_PixelRgba32::kFormat);
    const std::vector<std::uint8_t> bytes = pixelBytes(*fromPng);
    const std::size_t pixel = (2 * 6 + 3) * 4;  // (3, 2): lossless, alpha straight
    EXPECT_EQ(bytes[pixel], 30);
    EXPECT_EQ(bytes[pixel + 1], 40);
    EXPECT_EQ(bytes[pixel + 2], 7);
    EXPECT_EQ(bytes[pixel + 3], 255 - 60);

    const auto asked32 = BM_ReadImageFile(specOf(jpeg), 32, true);
    ASSERT_NE(asked32, nullptr);
    EXPECT_EQ(asked32->GetFormat(), BM_PixelRgba32::kFormat);
}

TEST(BM_ImageFiles, AnImageHeldInMemoryIsReadWhateverItsFormatNameSays) {
    const TestFolder folder;
    const auto png = savePicture(folder, "logo.png", makePicture(3, 2, true), "PNG");
    std::ifstream in(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    for (const char* formatName : {"png", "jpg", ""}) {
        BM_ImageFileData data(formatName, 0);
        data.Resize(static_cast<std::int32_t>(bytes.size()));
        ASSERT_TRUE(data.CopyBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), data.GetSize()));
        const auto map = BM_ReadImageData(data, 0);
        ASSERT_NE(map, nullptr) << formatName;
        EXPECT_EQ(map->GetFormat(), BM_PixelRgba32::kFormat);
    }
}

TEST(BM_ImageFiles, ATgaWithAColourMapIsNotHandedToTheTgaReader) {
    // True colour, 38 x 3 pixels, a colour map whose length bytes the reader would misread:
    // it then reads byte by byte for minutes past the end of these 48 bytes.
    const unsigned char header[] = {0x00, 0x01, 0x02, 0x00, 0x00, 0x7f, 0xfd, 0xbb, 0x9e, 0x4e, 0x73, 0x00,
                                    0x26, 0x00, 0x03, 0x00, 0x18, 0x00};
    const TestFolder folder;
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    bytes += std::string(30, '\x11');
    EXPECT_EQ(codeOfReading(folder.WriteFile("mapped.tga", bytes)), QT_Exception::kNoCodec);
}

TEST(BM_ImageFiles, ARunLengthCodedTgaIsReadAsItsPixels) {
    // 3 x 2 pixels, top row first, as ffmpeg and ImageMagick write them: pixel (x, y) is
    // (R, G, B) = (10x, 100y, 7), alpha 200. The top row is one raw packet of three pixels;
    // the bottom row, whose pixels are all (20, 100, 7), one run of three. No footer.
    const auto tga = [](int bits, std::size_t cut) {
        std::string bytes(18, '\0');
        bytes[2] = 10;
        bytes[12] = 3;
        bytes[14] = 2;
        bytes[16] = static_cast<char>(bits);
        bytes[17] = static_cast<char>(0x20 | (bits == 32 ? 8 : 0));
        const auto pixel = [bits](int red, int green) {
            std::string one{'\x07', static_cast<char>(green), static_cast<char>(red)};
            if (bits == 32) one += static_cast<char>(200);
            return one;
        };
        bytes += '\x02';  // raw, three pixels
        for (int x = 0; x < 3; ++x) bytes += pixel(10 * x, 0);
        bytes += '\x82';  // repeated, three pixels
        bytes += pixel(20, 100);
        return bytes.substr(0, bytes.size() - cut);
    };
    const TestFolder folder;
    for (const int bits : {24, 32}) {
        const std::string name = "runs" + std::to_string(bits) + ".tga";
        ASSERT_NO_FATAL_FAILURE(expectThreeByTwoTga(folder.WriteFile(name, tga(bits, 0)), bits,
                                                    [](int x, int y) { return y == 0 ? 10 * x : 20; }));
        // Its last run cut short (one byte of its pixel missing), it gives no map.
        EXPECT_FALSE(tgaLoads(folder.WriteFile("cut" + std::to_string(bits) + ".tga", tga(bits, 1)))) << bits;
    }
}

TEST(BM_ImageFiles, ATgaDeclaringMorePixelsThanItHoldsIsRefusedBeforeDecoding) {
    const auto tga = [](int type, int width, int height, int bits, std::size_t pixelBytes) {
        return TgaFileBytes(type, width, height, bits, pixelBytes, '\x7f');
    };
    const TestFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"cache.tga", tga(2, 65280, 125, 32, 50), false},     // a cache file of 68 bytes
        {"imported.tga", tga(2, 11640, 120, 24, 30), false},  // an imported file of 48 bytes
        {"grey.tga", tga(3, 4000, 4000, 8, 100), false},
        {"runs.tga", tga(10, 4000, 4000, 32, 1000), false},   // 125,000 packets needed at the least
        {"one_short.tga", tga(2, 30, 20, 24, 30 * 20 * 3 - 1), false},
        {"exact.tga", tga(2, 30, 20, 24, 30 * 20 * 3), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tgaLoads(folder.WriteFile(c.name, c.bytes)), c.loads) << c.name;
    }
    // A large picture that holds its pixels still loads.
    BM_PixelMap<BM_PixelRgba32> large(3000, 2000, true, true);
    const auto written = folder.Path() / "large.tga";
    ASSERT_TRUE(BM_WriteImageFile(specOf(written), large, "tga", 0));
    const auto map = BM_ReadImageFile(specOf(written), 0, true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWidth(), 3000);
    EXPECT_EQ(map->GetHeight(), 2000);
}

TEST(BM_ImageFiles, APlainTgaWithoutTheFooterIsReadInEitherRowOrder) {
    // 3 x 2 pixels, uncompressed true colour without the version 2 footer, as many writers
    // leave it out; pixel (x, y) is (R, G, B) = (10x, 100y, 7), alpha 200.
    const auto tga = [](int bits, bool topRowFirst, std::size_t cut) {
        std::string bytes(18, '\0');
        bytes[2] = 2;
        bytes[12] = 3;
        bytes[14] = 2;
        bytes[16] = static_cast<char>(bits);
        bytes[17] = static_cast<char>((topRowFirst ? 0x20 : 0) | (bits == 32 ? 8 : 0));
        for (int stored = 0; stored < 2; ++stored) {
            const int y = topRowFirst ? stored : 1 - stored;
            for (int x = 0; x < 3; ++x) {
                bytes += {'\x07', static_cast<char>(100 * y), static_cast<char>(10 * x)};
                if (bits == 32) bytes += static_cast<char>(200);
            }
        }
        return bytes.substr(0, bytes.size() - cut);
    };
    const TestFolder folder;
    for (const int bits : {24, 32}) {
        for (const bool top : {true, false}) {
            const std::string name = "plain" + std::to_string(bits) + (top ? "top" : "bottom") + ".tga";
            ASSERT_NO_FATAL_FAILURE(expectThreeByTwoTga(folder.WriteFile(name, tga(bits, top, 0)), bits,
                                                        [](int x, int) { return 10 * x; }));
        }
        // One byte short of its pixels, it gives no map.
        EXPECT_FALSE(tgaLoads(folder.WriteFile("short" + std::to_string(bits) + ".tga", tga(bits, false, 1)))) << bits;
    }
}

TEST(BM_ImageFiles, AJpegIsTurnedAsItsExifOrientationSays) {
    // 8 x 4 stored, the left half red and the right half blue, with orientation 6 (shown turned
    // a quarter clockwise): 4 x 8 shown, red above blue.
    QImage stored(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) stored.setPixelColor(x, y, x < 4 ? QColor(230, 20, 20) : QColor(20, 20, 230));
    const TestFolder folder;
    const auto plain = savePicture(folder, "plain.jpg", stored, "JPEG");
    std::ifstream in(plain, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An APP1 segment of one IFD entry, big-endian: Orientation (0x0112), SHORT, 1, 6.
    const std::string tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 26);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    const auto length = static_cast<int>(exif.size() + 2);
    bytes.insert(2, std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + exif);
    const auto turned = folder.WriteFile("turned.jpg", bytes);

    const auto map = BM_ReadImageFile(specOf(turned), 0, true);
    ASSERT_NE(map, nullptr);
    const QImage ours = imageOf(*map);
    ASSERT_EQ(ours.size(), QSize(4, 8));
    EXPECT_GT(ours.pixelColor(2, 1).red(), 150);
    EXPECT_GT(ours.pixelColor(2, 6).blue(), 150);
    if (haveImageMagick()) {
        const std::string reference = (folder.Path() / "reference.png").string();
        ASSERT_TRUE(imageMagick(turned.string() + " -auto-orient " + reference));
        EXPECT_LE(largestDifference(ours, QImage(QString::fromStdString(reference))), 8);
    }
}

TEST(BM_ImageFiles, AColourMappedTgaIsReadThroughItsMap) {
    // 3 x 2, 8-bit indices into a map of 24-bit (B, G, R) or 32-bit entries starting at index
    // 2, the top row first or (as the header's default says) the bottom row first: pixel (x, y)
    // shows entry x + 3y.
    const auto mapped = [](int entryBits, bool topFirst = true) {
        std::string bytes(18, '\0');
        bytes[1] = 1;                      // a colour map
        bytes[2] = 1;                      // colour-mapped pixels
        bytes[3] = 2;                      // the map's first index
        bytes[5] = 6;                      // its length
        bytes[7] = static_cast<char>(entryBits);
        bytes[12] = 3;
        bytes[14] = 2;
        bytes[16] = 8;
        bytes[17] = static_cast<char>((entryBits == 32 ? 0x08 : 0x00) | (topFirst ? 0x20 : 0x00));
        for (int i = 0; i < 6; ++i) {
            bytes += static_cast<char>(7);         // blue
            bytes += static_cast<char>(100 * (i / 3));  // green: 100y
            bytes += static_cast<char>(40 * i);     // red
            if (entryBits == 32) bytes += static_cast<char>(200);
        }
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 3; ++x) bytes += static_cast<char>(2 + x + 3 * (topFirst ? row : 1 - row));
        return bytes;
    };
    const TestFolder folder;
    for (const int bits : {24, 32})
        ASSERT_NO_FATAL_FAILURE(expectThreeByTwoTga(folder.WriteFile("mapped" + std::to_string(bits) + ".tga", mapped(bits)),
                                                    bits, [](int x, int y) { return 40 * (x + 3 * y); }));
    ASSERT_NO_FATAL_FAILURE(expectThreeByTwoTga(folder.WriteFile("bottom.tga", mapped(24, false)), 24,
                                                [](int x, int y) { return 40 * (x + 3 * y); }));
    // An index past the map refuses the file.
    std::string outside = mapped(24);
    outside.back() = 9;
    EXPECT_FALSE(tgaLoads(folder.WriteFile("outside.tga", outside)));
    // Indices cut short refuse it too.
    std::string cut = mapped(24);
    cut.pop_back();
    EXPECT_FALSE(tgaLoads(folder.WriteFile("cut.tga", cut)));
}

TEST(BM_ImageFiles, ACmykTiffIsReadAsItsColours) {
    if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick writes the CMYK file";
    const TestFolder folder;
    // A small gradient, and a picture of scattered colours large enough for LZW's codes to
    // grow to 12 bits and its table to fill and be cleared.
    QImage picture(6, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) picture.setPixelColor(x, y, QColor(40 * x, 60 * y, 255 - 40 * x));
    QImage scattered(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < scattered.height(); ++y)
        for (int x = 0; x < scattered.width(); ++x)
            scattered.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x * 5 + y * 53) % 256));
    const auto small = savePicture(folder, "picture.png", picture, "PNG");
    const auto large = savePicture(folder, "scattered.png", scattered, "PNG");
    // As ImageMagick writes them: plain, LZW and deflate coded, 16 bits a channel plain, LZW
    // (with horizontal differencing, as it writes them, or without, in either byte order) and
    // deflate coded: Qt's reader takes 16-bit inks for colours.
    for (const auto& png : {small, large})
        for (const char* options : {"", "-compress lzw", "-compress zip", "-depth 16", "-depth 16 -compress zip",
                                    "-depth 16 -compress lzw", "-depth 16 -compress lzw -define tiff:predictor=1",
                                    "-depth 16 -compress lzw -endian MSB"}) {
            SCOPED_TRACE(png.filename().string() + " " + options);
            const std::string tiff = (folder.Path() / "cmyk.tif").string();
            const std::string reference = (folder.Path() / "reference.png").string();
            ASSERT_TRUE(imageMagick(png.string() + " -colorspace CMYK " + options + " " + tiff));
            ASSERT_TRUE(imageMagick(tiff + " -colorspace sRGB -depth 8 " + reference));
            const auto map = BM_ReadImageFile(specOf(tiff), 0, true);
            ASSERT_NE(map, nullptr);
            const QImage ours = imageOf(*map);
            EXPECT_EQ(ours.pixelColor(0, 0).alpha(), 255);
            // ImageMagick's own way back to RGB, to within rounding.
            const QImage back(QString::fromStdString(reference));
            EXPECT_LE(largestDifference(ours, back), 3);
        }
    // LZW codes past the table give no picture rather than a wrong one.
    const std::filesystem::path tiff = folder.Path() / "damaged.tif";
    ASSERT_TRUE(imageMagick(large.string() + " -colorspace CMYK -depth 16 -compress lzw " + tiff.string()));
    const std::vector<std::uint8_t> bytes = ReadFileBytes(tiff);
    ASSERT_GT(bytes.size(), 2000U);
    std::string garbled(bytes.begin(), bytes.end());
    std::fill(garbled.begin() + 600, garbled.begin() + 640, '\xFF');
    EXPECT_EQ(BM_ReadImageFile(specOf(folder.WriteFile("garbled.tif", garbled)), 0, true), nullptr);
}

TEST(BM_ImageFiles, FilesThatGiveNoImageThrowWithTheirCode) {
    const TestFolder folder;
    EXPECT_EQ(codeOfReading(folder.Path() / "missing.png"), QT_Exception::kNullResult);
    EXPECT_EQ(codeOfReading(folder.WriteFile("notes.png", "these are no pixels")), QT_Exception::kNoCodec);
    EXPECT_EQ(codeOfReading(folder.WriteFile("empty.jpg")), QT_Exception::kNoCodec);
    // A folder has a size but gives no bytes: the read falls short of it.
    std::filesystem::create_directory(folder.Path() / "album.png");
    EXPECT_EQ(codeOfReading(folder.Path() / "album.png"), QT_Exception::kEndOfFile);

    // A damaged image of a known kind gives no map, but no exception either.
    const auto png = savePicture(folder, "cut.png", makePicture(40, 40, false), "PNG");
    std::filesystem::resize_file(png, std::filesystem::file_size(png) / 2);
    EXPECT_EQ(BM_ReadImageFile(specOf(png), 0, true), nullptr);
}

TEST(BM_ImageFiles, TheByteLimitIsComputedIn64Bits) {
    struct Case {
        std::int64_t width, height;
        int depth;
        bool exceeds;
    };
    for (const Case& c : {Case{5000, 4000, 32, true}, Case{4999, 4000, 32, false}, Case{5000, 4000, 24, false},
                          Case{6667, 4000, 24, true}, Case{65536, 65536, 32, true}, Case{1 << 30, 4, 24, true},
                          Case{80'000'000, 1, 24, true}, Case{0, 4000, 32, false}}) {
        EXPECT_EQ(BM_ExceedsImageByteLimit(c.width, c.height, c.depth), c.exceeds) << c.width << " x " << c.height;
    }
}

TEST(BM_ImageFiles, AnImageAtTheByteLimitGivesNullAndOneJustBelowGivesAMap) {
    const TestFolder folder;
    // At the limit: refused on what the header says, before a pixel is decoded (the file has none).
    std::string header(18, '\0');
    header[2] = 2;  // uncompressed true colour
    header[12] = static_cast<char>(5000 & 0xFF);
    header[13] = static_cast<char>(5000 >> 8);
    header[14] = static_cast<char>(4000 & 0xFF);
    header[15] = static_cast<char>(4000 >> 8);
    header[16] = 32;
    header[17] = 8;
    std::string footer(8, '\0');
    footer += "TRUEVISION-XFILE.";
    footer += '\0';
    const auto atLimit = folder.WriteFile("large.tga", header + footer);
    EXPECT_EQ(BM_ReadImageFile(specOf(atLimit), 32, true), nullptr);

    QImage picture(4999, 4000, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const auto belowLimit = savePicture(folder, "smaller.bmp", picture, "BMP");
    picture = QImage();
    const auto map = BM_ReadImageFile(specOf(belowLimit), 32, true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWidth(), 4999);
    EXPECT_EQ(map->GetFormat(), BM_PixelRgba32::kFormat);
}

TEST(BM_ImageFiles, WriterFormatsAreLookedUpByTheirThreeLetterKey) {
    BM_PixelMap<BM_PixelRgb24> map(4, 3);
    const BM_PixelBgra32 colour{10, 200, 30, 255};
    map.SetPixel(1, 1, &colour);

    BM_ImageFileData jpg("JPG", 0);
    ASSERT_TRUE(BM_WriteImageData(map, jpg));
    ASSERT_GE(jpg.GetSize(), 2);
    EXPECT_EQ(jpg.GetData()[0], 0xFF);  // a JPEG starts with its SOI marker
    EXPECT_EQ(jpg.GetData()[1], 0xD8);

    for (const char* refused : {"jpeg", "xyz", ""}) {
        BM_ImageFileData data(refused, 0);
        EXPECT_FALSE(BM_WriteImageData(map, data)) << refused;
    }
    BM_ImageFileData png("png", 0);
    const BM_PixelMap<BM_PixelRgb24> empty;
    EXPECT_FALSE(BM_WriteImageData(empty, png));
}

TEST(BM_ImageFiles, MapsOfEveryKindOfFormatAreWrittenWithTheirColours) {
    const TestFolder folder;
    const BM_PixelBgra32 colour{40, 80, 200, 255};  // b, g, r, a
    BM_PixelMap<BM_PixelGray8> grey(3, 2);
    grey.SetPixel(2, 1, &colour);
    BM_PixelMap<BM_PixelArgb32> argb(3, 2);
    argb.SetPixel(2, 1, &colour);
    BM_PixelMap<BM_Pixel1> bits(3, 2);
    bits.SetPixel(2, 1, &colour);

    struct Case {
        const BM_UncompressedBitmap* map;
        QColor expected;
    };
    int n = 0;
    for (const Case& c : {Case{&grey, QColor(200, 200, 200)}, Case{&argb, QColor(200, 80, 40)},
                          Case{&bits, QColor(255, 255, 255)}}) {
        const auto path = folder.Path() / ("image" + std::to_string(n++) + ".png");
        ASSERT_TRUE(BM_WriteImageFile(specOf(path), *c.map, "png", 0));
        const QImage read(qtPath(path));
        ASSERT_EQ(read.size(), QSize(3, 2));
        EXPECT_EQ(read.pixelColor(2, 1).rgb(), c.expected.rgb()) << n;
        EXPECT_EQ(read.pixelColor(0, 0).rgb(), QColor(0, 0, 0).rgb()) << n;
    }
}

TEST(BM_ImageFiles, OurTgaFilesOpenInTheTgaReaderOfQt) {
    const TestFolder folder;
    BM_PixelMap<BM_PixelRgba32> withAlpha(5, 3);
    const BM_PixelBgra32 colour{30, 20, 10, 128};
    withAlpha.SetPixel(4, 0, &colour);
    BM_PixelMap<BM_PixelGray8> opaque(7, 2);
    opaque.SetPixel(0, 1, &colour);

    const auto rgba = folder.Path() / "alpha.tga";
    const auto grey = folder.Path() / "grey.tga";
    ASSERT_TRUE(BM_WriteImageFile(specOf(rgba), withAlpha, "tga", 0));
    ASSERT_TRUE(BM_WriteImageFile(specOf(grey), opaque, "TGA", 0));

    QImageReader reader(qtPath(rgba), "tga");
    const QImage alphaImage = reader.read();
    ASSERT_FALSE(alphaImage.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(alphaImage.size(), QSize(5, 3));
    EXPECT_TRUE(alphaImage.hasAlphaChannel());
    EXPECT_EQ(alphaImage.pixelColor(4, 0), QColor(10, 20, 30, 128));  // the top row is the top row
    EXPECT_EQ(alphaImage.pixelColor(0, 2), QColor(0, 0, 0, 0));

    const QImage greyImage = QImageReader(qtPath(grey), "tga").read();
    ASSERT_EQ(greyImage.size(), QSize(7, 2));
    EXPECT_EQ(greyImage.pixelColor(0, 1), QColor(30, 30, 30, 255));

    // And back through the image reader: 32 bits with alpha, 24 without.
    const auto readAlpha = BM_ReadImageFile(specOf(rgba), 0, true);
    ASSERT_NE(readAlpha, nullptr);
    EXPECT_EQ(readAlpha->GetFormat(), BM_PixelRgba32::kFormat);
    EXPECT_EQ(pixelBytes(*readAlpha), pixelBytes(withAlpha));
    const auto readGrey = BM_ReadImageFile(specOf(grey), 0, true);
    ASSERT_NE(readGrey, nullptr);
    EXPECT_EQ(readGrey->GetFormat(), BM_PixelRgb24::kFormat);
}

TEST(BM_ImageFiles, TheFilterListsEveryFormatWithItsPatterns) {
    const BM_ImporterFormats formats = {
        {"JPEG image", {"jpe", "jpeg", "jpg"}}, {"MacPaint", {"pnt"}}, {"PNG image", {"png"}}};
    UT_String extension;
    UT_String filter;
    ASSERT_TRUE(BM_GetImageFileFilterFor(formats, extension, filter));
    EXPECT_EQ(extension, u"bmp");
    const UT_String supported = UT_GetLocalizedString("IDS_BM_SUPPORTED_IMAGE_FORMATS", "BM_Strings");
    const UT_String all = UT_GetLocalizedString("IDS_BM_ALL_FILES", "BM_Strings");
    EXPECT_EQ(filter, supported + u" (*.jpe *.jpeg *.jpg *.png);;JPEG image (*.jpe *.jpeg *.jpg);;MacPaint ();;"
                                  u"PNG image (*.png);;" + all + u" (*)");

    extension = u"png";
    filter = u"unchanged";
    EXPECT_FALSE(BM_GetImageFileFilterFor({}, extension, filter));
    EXPECT_EQ(extension, u"bmp");
    EXPECT_EQ(filter, u"unchanged");
}

TEST(BM_ImageFiles, TheFilterIsBuiltFromTheFormatsQtReads) {
    const BM_ImporterFormats& formats = BM_GetImporterFormats();
    ASSERT_FALSE(formats.empty());
    UT_String extension;
    UT_String filter;
    ASSERT_TRUE(BM_GetImageFileFilter(extension, filter));
    for (const char16_t* pattern : {u"*.png", u"*.jpg", u"*.jpeg", u"*.bmp", u"*.tga", u"*.gif"})
        EXPECT_NE(filter.find(pattern), UT_String::npos) << UT_String(pattern).size();
    EXPECT_EQ(filter.substr(filter.size() - 4), u" (*)");
    std::size_t groups = 0;
    for (std::size_t at = filter.find(u");;"); at != UT_String::npos; at = filter.find(u");;", at + 1)) ++groups;
    EXPECT_EQ(groups, formats.size() + 1);
}

TEST(BM_ImageFiles, ExtensionsMatchExactlyAndWithoutCase) {
    EXPECT_TRUE(BM_IsImportableImageExtension(u"png"));
    EXPECT_TRUE(BM_IsImportableImageExtension(u"JPG"));
    EXPECT_TRUE(BM_IsImportableImageExtension(u"tga"));
    for (const char16_t* part : {u"pe", u"jp", u"pn", u"", u"png.", u"wav"})
        EXPECT_FALSE(BM_IsImportableImageExtension(part)) << UT_String(part).size();

    std::string mime;
    EXPECT_TRUE(BM_GetMimeTypeForExtension("JPEG", mime));
    EXPECT_EQ(mime, "image/jpeg");
    EXPECT_FALSE(BM_GetMimeTypeForExtension("pe", mime));
    EXPECT_FALSE(BM_GetMimeTypeForExtension("", mime));

    EXPECT_TRUE(BM_IsImportableImageFile(u"/pictures/cat.Png"));
    EXPECT_FALSE(BM_IsImportableImageFile(u"/pictures.png/cat"));
    EXPECT_FALSE(BM_IsImportableImageFile(u"cat"));
    const BM_ImageFileTest images{true};
    const BM_ImageFileTest others{false};
    EXPECT_TRUE(images(u"/a/b.jpg"));
    EXPECT_FALSE(others(u"/a/b.jpg"));
    EXPECT_TRUE(others(u"/a/song.wav"));

    BM_ImporterFormats copy;
    EXPECT_TRUE(BM_CopyImporterFormats(copy));
    EXPECT_EQ(copy, BM_GetImporterFormats());
}
