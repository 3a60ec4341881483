/*
 * Checks how a bitmap object travels through archive records and picture files, and what its hook,
 * the error collector and the file transaction see on the way. Most tests store a bitmap to a
 * memory archive or build the record byte by byte, load it into a second bitmap and compare
 * pixels, names and notifications. Records below version 58 carry the pixels inline, while from 58
 * on a leading flag chooses between inline pixels and a pair of file names. Archives opened on a
 * real file appear where the place of the archive decides which paths may be followed. The cache,
 * its run folder and the error collector are shared state that the fixture sets up for each test.
 */
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_RegisterBitmapTypes.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"
#include "persistence/DB_FileWrappers.h"
#include "persistence/DB_MemFile.h"

#include "platform/QT_Exception.h"

#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/bitmap/BitmapPixelBytes.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class BM_KwyBitmapTest : public BitmapCacheFixture {
protected:
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        BM_RegisterBitmapTypes();
        m_errors = DB_GetCurrentErrorCollector();
    }
    // Undoes SetUp in reverse order: the collector is let go before the base fixture takes down
    // what it set up.
    void TearDown() override {
        m_errors = {};
        BitmapCacheFixture::TearDown();
    }
    [[nodiscard]] UT_String RunFolder() const { return UT_Cache::Instance()->GetRunFolder(); }

    SharedHandle<DB_ErrorCollector> m_errors;  // keeps the collector of the test alive
};

// Counts the notifications it is told of.
class CountingHook final : public BM_KwyBitmapHook {
public:
    // The bitmap takes ownership of the hook, so the count lives in the test's own int and is held
    // here by reference. That int must still exist whenever OnChanged runs.
    explicit CountingHook(int& count) : m_count(count) {}
    void OnChanged() override { ++m_count; }

private:
    int& m_count;
};

// Little-endian bytes of an archive record.
class RecordBytes {
public:
    RecordBytes& Bool(bool value) { return Raw(std::string(1, value ? '\1' : '\0')); }
    RecordBytes& Int32(std::int64_t value) {
        // Taking 64 bits lets a test pass 0xFFFFFFFF as well as negative numbers; only the low
        // four bytes are written. 12 gives 0C 00 00 00 and -2 gives FE FF FF FF.
        for (int i = 0; i < 4; ++i) m_bytes += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    // The length counts UTF-16 units, not bytes, and no terminator follows. "ab" becomes 02 00 00
    // 00 61 00 62 00, and an empty text is just four zero bytes.
    RecordBytes& String(const UT_String& text) {
        Int32(static_cast<std::int64_t>(text.size()));
        for (const char16_t unit : text) {
            m_bytes += static_cast<char>(unit & 0xFF);
            m_bytes += static_cast<char>(unit >> 8);
        }
        return *this;
    }
    RecordBytes& Raw(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    [[nodiscard]] const std::string& Get() const noexcept { return m_bytes; }

private:
    std::string m_bytes;
};

// Loads the bitmap from a memory archive of the given version over the bytes; returns the
// bytes the archive did not read.
std::size_t loadFromMemory(BM_KwyBitmap& bitmap, const std::string& bytes, std::int32_t version) {
    // The version must be set before the load, because it decides the record's layout. The rewind
    // is needed since writing left the position behind the last byte. A result of 0 proves that
    // the load consumed the whole record, no more and no less.
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    DB_Archive archive(&file, true);
    archive.SetVersion(version);
    archive.Rewind();
    bitmap.Load(archive);
    return file.GetRemaining();
}

// The file map is fetched after the store, which is what fills it. The bytes are copied into the
// returned string while the memory file still exists.
std::string storeToMemory(BM_KwyBitmap& bitmap, std::map<UT_String, UT_String>* fileMap = nullptr,
                          std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    archive.SetVersion(version);
    bitmap.Store(archive);
    if (fileMap) *fileMap = archive.GetFileMap();
    return {reinterpret_cast<const char*>(file.GetData()), static_cast<std::size_t>(file.GetSize())};
}

// One pixel, in the last column of the last row, differs from the rest, and width and height
// differ too, so swapped coordinates or a flipped row order would show in a comparison.
std::unique_ptr<BM_UncompressedBitmap> colouredMap() {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(3, 2);
    const BM_PixelBgra32 colour{10, 20, 30, 255};
    map->SetPixel(2, 1, &colour);
    return map;
}

// The map's pixels as BGRA 32 rows, whatever its format and row length.
std::vector<std::uint8_t> canonicalPixels(const BM_UncompressedBitmap& map) {
    // A failed conversion gives an empty vector. Two failures would compare equal, so a caller has
    // to check that the expected side is not empty.
    BM_PixelMap<BM_PixelBgra32> bgra;
    if (!BM_ConvertInto(bgra, map)) return {};
    return pixelBytes(bgra);
}

// Each pixel gets its own four channel values, so a mixed-up channel, row or column shows. At x =
// 1, y = 1 they are 11, 42, 5 and 201. The maps used here are at most 5 wide and 3 high, which
// keeps every value below 256.
template <class P>
std::unique_ptr<BM_UncompressedBitmap> patternMap(std::int32_t width, std::int32_t height) {
    auto map = std::make_unique<BM_PixelMap<P>>(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const BM_PixelBgra32 colour{static_cast<std::uint8_t>(10 * x + 1), static_cast<std::uint8_t>(40 * y + 2),
                                        static_cast<std::uint8_t>(x + y + 3), static_cast<std::uint8_t>(200 + x)};
            map->SetPixel(x, y, &colour);
        }
    return map;
}

UT_String wide(const std::filesystem::path& path) { return UT_String(path.u16string()); }

// Makes the folders named in the relative path first, since saving an image does not create them.
// The size of 4 by 3 is what the reload test expects to find again. A failed save is recorded as a
// test failure, but the path is returned all the same.
std::filesystem::path saveKwyPicture(const TestFolder& folder, const std::string& relative) {
    const std::filesystem::path path = folder.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(200, 100, 50));
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path;
}

TEST_F(BM_KwyBitmapTest, TheTypeIsRegisteredAs401) {
    EXPECT_EQ(FindPersistentTypeId(typeid(BM_KwyBitmap)), std::optional<std::uint16_t>(401));
    EXPECT_EQ(FindPersistentTypeIdByName("BM_KwyBitmap"), std::optional<std::uint16_t>(401));
    // Looking up the id is not enough: the entry must also create an object of the real class, and
    // one that starts without pixels or hook.
    const auto created = FindPersistentType(401)->Create();
    const auto* bitmap = dynamic_cast<const BM_KwyBitmap*>(created.get());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetPixelMap(), nullptr);
    EXPECT_EQ(bitmap->GetHook(), nullptr);
}

TEST_F(BM_KwyBitmapTest, AVersion58RecordNamesTheCacheFileThatHoldsThePixels) {
    BM_KwyBitmap bitmap(colouredMap());
    std::map<UT_String, UT_String> fileMap;
    const std::string record = storeToMemory(bitmap, &fileMap);

    // Asked for after the store, because at this version storing is what puts the pixels into a
    // cache file. The record then holds a zero flag byte, this name and an empty source name.
    const UT_String cacheFile = bitmap.GetPixelMap()->GetBuffer().GetCacheFileName();
    EXPECT_EQ(record, RecordBytes().Bool(false).String(cacheFile).String(u"").Get());
    EXPECT_EQ(cacheFile.substr(0, RunFolder().size()), RunFolder());
    EXPECT_EQ(PL_FileSpec(cacheFile).GetExtension(), u"tga");
    EXPECT_TRUE(PL_FileSpec(cacheFile).IsFile());
    EXPECT_EQ(fileMap, (std::map<UT_String, UT_String>{{cacheFile, u""}}));

    BM_KwyBitmap read;
    int notified = 0;
    read.SetHook(std::make_unique<CountingHook>(notified));
    // Nothing may be left over, and the reading bitmap gets its pixels through the named cache
    // file, as the record itself holds none.
    EXPECT_EQ(loadFromMemory(read, record, 58), 0u);
    ASSERT_NE(read.GetPixelMap(), nullptr);
    EXPECT_EQ(read.GetPixelMap()->GetFormat(), BM_PixelRgb24::kFormat);
    EXPECT_EQ(pixelBytes(*read.GetPixelMap()), pixelBytes(*bitmap.GetPixelMap()));
    EXPECT_GE(notified, 1);
}

TEST_F(BM_KwyBitmapTest, RecordsOfTheCurrentVersionHoldTheFileNamesOnly) {
    const TestFolder pictures;
    const auto picture = saveKwyPicture(pictures, "pic.png");
    BM_KwyBitmap fromFile;
    ASSERT_TRUE(fromFile.LoadFromFile(PL_FileSpec(wide(picture)), true, false, u""));
    BM_KwyBitmap inMemory(colouredMap());
    BM_KwyBitmap empty;
    // Covers the three states a bitmap can be in: pixels from a user's picture, pixels made in
    // memory, and none. The empty one still writes a full record of 9 bytes, the flag and two
    // lengths of zero.
    for (BM_KwyBitmap* bitmap : {&fromFile, &inMemory, &empty}) {
        std::map<UT_String, UT_String> fileMap;
        const std::string record = storeToMemory(*bitmap, &fileMap);
        const UT_String cacheFile = bitmap->GetPixelMap() ? bitmap->GetPixelMap()->GetBuffer().GetCacheFileName() : u"";
        // Only the bitmap read from a picture has a source to name; the one made in memory leaves
        // that text empty.
        const UT_String sourceFile = bitmap == &fromFile ? wide(picture) : UT_String();
        EXPECT_EQ(record, RecordBytes().Bool(false).String(cacheFile).String(sourceFile).Get());
        // The file map is keyed by cache file, so a bitmap without pixels adds no entry.
        EXPECT_EQ(fileMap.size(), cacheFile.empty() ? 0u : 1u);
    }
}

TEST_F(BM_KwyBitmapTest, ABitmapWrittenAtEachVersionReadsBackTheSame) {
    // Rows of 3 RGB 24 pixels held 9 bytes apart, closer than the row rule's 12.
    const auto tightMap = [] {
        // Two rows of 9 bytes, filled with 1, 8, 15 and so on up to 120. It must come from new[],
        // because the final true hands the block to the map.
        auto* rows = new std::uint8_t[18];  // the map takes it over
        for (int i = 0; i < 18; ++i) rows[i] = static_cast<std::uint8_t>(7 * i + 1);
        return std::make_unique<BM_PixelMap<BM_PixelRgb24>>(rows, 3, 2, 9, 18, true);
    };
    struct Case {
        const char* name;
        // A function rather than a finished map, since the bitmap takes the map over and every
        // version needs a fresh one.
        std::function<std::unique_ptr<BM_UncompressedBitmap>()> make;
        std::uint16_t readFormat;  // 0: no pixel map read back
    };
    const std::vector<Case> cases{
        {"rgb24 with padded rows", [] { return patternMap<BM_PixelRgb24>(3, 2); }, BM_PixelRgb24::kFormat},
        {"rgba32", [] { return patternMap<BM_PixelRgba32>(2, 3); }, BM_PixelRgba32::kFormat},
        {"bgra32", [] { return patternMap<BM_PixelBgra32>(5, 1); }, BM_PixelRgba32::kFormat},
        {"grey 8", [] { return patternMap<BM_PixelGray8>(3, 3); }, BM_PixelRgba32::kFormat},
        {"rgb24 with tight rows",
         tightMap,
         BM_PixelRgb24::kFormat},
        {"no pixel map", [] { return nullptr; }, 0},
    };
    // The first three versions store pixels inline, the current one stores file names.
    for (const std::int32_t version : {41, 55, 57, DB_Archive::kCurrentVersion}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << version << ' ' << c.name);
            BM_KwyBitmap bitmap(c.make());
            // The three extra bytes stand for whatever follows in a real archive. Exactly 3 must
            // remain after the load: fewer means it ran into the next record, more means it
            // stopped short.
            const std::string record = storeToMemory(bitmap, nullptr, version) + "end";
            BM_KwyBitmap read;
            EXPECT_EQ(loadFromMemory(read, record, version), 3u);
            if (c.readFormat == 0) {
                EXPECT_EQ(read.GetPixelMap(), nullptr);
                continue;
            }
            ASSERT_NE(read.GetPixelMap(), nullptr);
            EXPECT_EQ(read.GetWidth(), bitmap.GetWidth());
            EXPECT_EQ(read.GetHeight(), bitmap.GetHeight());
            // An inline record tells the format only by its bits per pixel, so BGRA 32 comes back
            // as RGBA 32. With file names the format depends on the cache file instead and is not
            // checked.
            if (version < BM_KwyBitmap::kFileNameVersion) {
                EXPECT_EQ(read.GetPixelMap()->GetFormat(), c.readFormat);
            }
            // Formats and row lengths may differ after the round trip, so both sides are compared
            // as BGRA 32 pixels.
            const std::vector<std::uint8_t> expected = canonicalPixels(*bitmap.GetPixelMap());
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(canonicalPixels(*read.GetPixelMap()), expected);
        }
    }
}

TEST_F(BM_KwyBitmapTest, AnOlderVersionsRecordHoldsThePixelsInline) {
    // The final false leaves the bytes with this vector, which is declared before the bitmap and
    // so outlives the map pointing into it.
    std::vector<std::uint8_t> rows{1, 2, 3, 4, 5, 6, 7, 8, 9};
    BM_KwyBitmap bitmap(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(rows.data(), 3, 1, 9, 9, false));
    std::map<UT_String, UT_String> fileMap;
    // The map's row is 9 bytes long, but the record pads it to the next multiple of 4. The byte
    // count is therefore 12, followed by width 3, height 1, 24 bits, the nine bytes and three
    // zeros.
    EXPECT_EQ(storeToMemory(bitmap, &fileMap, 57),
              RecordBytes().Int32(12).Int32(3).Int32(1).Int32(24).Raw(std::string("\1\2\3\4\5\6\7\10\11\0\0\0", 12)).Bool(false).Get());
    EXPECT_TRUE(fileMap.empty());
    EXPECT_FALSE(bitmap.GetPixelMap()->GetBuffer().IsOnDisk());  // no cache file was written

    // A bitmap whose image was missing when it was read has no pixels to write.
    const std::string named = RecordBytes().Bool(false).String(RunFolder() + u"{gone}.tga").String(u"/nowhere/a.png").Get();
    BM_KwyBitmap missing;
    (void)loadFromMemory(missing, named, 58);
    // The whole record is a byte count of zero, with no size, depth or closing flag after it.
    EXPECT_EQ(storeToMemory(missing, nullptr, 57), RecordBytes().Int32(0).Get());
}

TEST_F(BM_KwyBitmapTest, InlineRecordsOfVersion57AndOfTheFlagAreRead) {
    struct Case {
        std::int32_t version;
        std::int32_t bitsPerPixel;
        std::uint16_t format;
        std::int32_t rowBytes;
    };
    // Two pixels of 24 bits take 6 bytes, padded to 8, and two of 32 bits take 8 exactly. The
    // record marked 8 bits also has rows of 8 bytes, that is four per pixel, and is read as RGBA
    // 32.
    for (const Case& c : {Case{57, 24, BM_PixelRgb24::kFormat, 8}, Case{57, 32, BM_PixelRgba32::kFormat, 8},
                          Case{57, 8, BM_PixelRgba32::kFormat, 8}, Case{58, 24, BM_PixelRgb24::kFormat, 8}}) {
        std::string pixels;
        // Two rows of 8 bytes numbered 1 to 16. The comparison below covers the padding as well,
        // so the block has to arrive unchanged and with no channels swapped.
        for (int i = 0; i < c.rowBytes * 2; ++i) pixels += static_cast<char>(i + 1);
        RecordBytes record;
        // The leading flag exists only from version 58 on; true announces inline pixels.
        if (c.version >= 58) record.Bool(true);
        record.Int32(static_cast<std::int64_t>(pixels.size())).Int32(2).Int32(2).Int32(c.bitsPerPixel).Raw(pixels).Bool(true);

        BM_KwyBitmap bitmap;
        EXPECT_EQ(loadFromMemory(bitmap, record.Get(), c.version), 0u);
        ASSERT_NE(bitmap.GetPixelMap(), nullptr);
        EXPECT_EQ(bitmap.GetPixelMap()->GetFormat(), c.format) << c.bitsPerPixel;
        EXPECT_EQ(bitmap.GetWidth(), 2);
        EXPECT_EQ(pixelBytes(*bitmap.GetPixelMap()), std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
    }
}

// A byte count of zero ends the record. The bitmap keeps the very same map object, not just equal
// pixels, and the hook stays silent, unlike after a failed load by file name, which does notify.
TEST_F(BM_KwyBitmapTest, AnEmptyInlineRecordChangesNothingAndTellsNobody) {
    BM_KwyBitmap bitmap(colouredMap());
    const BM_UncompressedBitmap* before = bitmap.GetPixelMap();
    int notified = 0;
    bitmap.SetHook(std::make_unique<CountingHook>(notified));
    EXPECT_EQ(loadFromMemory(bitmap, RecordBytes().Int32(0).Get(), 57), 0u);
    EXPECT_EQ(loadFromMemory(bitmap, RecordBytes().Bool(true).Int32(0).Get(), 58), 0u);
    EXPECT_EQ(bitmap.GetPixelMap(), before);
    EXPECT_EQ(notified, 0);
}

TEST_F(BM_KwyBitmapTest, DamagedInlineRecordsAreRefusedBeforeAnythingIsRead) {
    struct Case {
        std::int64_t byteCount, width, height, bitsPerPixel;
        std::size_t bytesPresent;
    };
    // In order: no width; a negative height; 15 bytes where 2 x 2 x 4 = 16 are needed; 20 bytes
    // where two rows of 12 need 24; 10 bytes present of 16; a count of 0xFFFFFFFF. The seventh
    // agrees with itself, 5000 x 4000 x 4 = 80000000, but has only 16 bytes behind it. The last
    // needs about 1.4e19 bytes, more than a signed 64-bit integer holds, so a size check that
    // wrapped round could miss it.
    for (const Case& c : {Case{16, 0, 2, 32, 16}, Case{16, 2, -2, 32, 16}, Case{15, 2, 2, 32, 15},
                          Case{20, 3, 2, 24, 20}, Case{16, 2, 2, 32, 10}, Case{0xFFFFFFFF, 2, 2, 32, 16},
                          Case{80'000'000, 5000, 4000, 32, 16}, Case{16, 0x7FFFFFFF, 0x7FFFFFFF, 24, 16}}) {
        BM_KwyBitmap bitmap(colouredMap());
        const BM_UncompressedBitmap* before = bitmap.GetPixelMap();
        const std::string record = RecordBytes()
                                       .Int32(c.byteCount)
                                       .Int32(c.width)
                                       .Int32(c.height)
                                       .Int32(c.bitsPerPixel)
                                       .Raw(std::string(c.bytesPresent, '\7'))
                                       .Get();
        EXPECT_THROW((void)loadFromMemory(bitmap, record, 57), DB_Exception) << c.byteCount << ' ' << c.width;
        // The exception has to come before the old map is given up, so a refused record leaves the
        // bitmap as it was.
        EXPECT_EQ(bitmap.GetPixelMap(), before);
    }
}

TEST_F(BM_KwyBitmapTest, ALostCacheFileReloadsFromTheSourceIntoThisRunsCacheFolder) {
    const TestFolder project;
    const auto picture = saveKwyPicture(project, "images/pic.png");
    // Written on another system: the cache file of that run is long gone.
    const std::string record =
        RecordBytes().Bool(false).String(u"C:\\Temp\\CurrentProjectCache\\{old-run}\\{b1}.tga").String(wide(picture)).Get();
    // The scene lies in the same folder tree as the picture. That matters because an archive on
    // disk follows a source name only inside its project.
    const auto scene = project.WriteFile("scene.bin", record);
    DB_File file;
    ASSERT_TRUE(file.OpenForReading(PL_FileSpec(wide(scene))));
    DB_Archive archive(&file, false);
    archive.SetVersion(58);

    BM_KwyBitmap bitmap;
    bitmap.Load(archive);
    ASSERT_NE(bitmap.GetPixelMap(), nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.GetHeight(), 3);
    // Only the last part of the recorded name is kept, cut at the backslashes of the other system,
    // and it is placed in the run folder of the present process.
    const UT_String recreated = RunFolder() + u"{b1}.tga";
    EXPECT_TRUE(PL_FileSpec(recreated).IsFile());
    EXPECT_EQ(bitmap.GetPixelMap()->GetBuffer().GetCurrentFile(), recreated);
    // A reload that succeeds from the source is no error, so nothing may be reported.
    EXPECT_TRUE(m_errors->IsEmpty());
}

TEST_F(BM_KwyBitmapTest, RecordedPathsAreFollowedOnlyWhereTheyMayLead) {
    const TestFolder outside;
    const auto foreign = outside.Path() / "secret.tga";
    {
        const auto map = colouredMap();
        // The target is a real, readable picture. A bitmap left empty below is thus due to the
        // path being refused and not to a missing or damaged file.
        ASSERT_TRUE(BM_WriteImageFile(PL_FileSpec(wide(foreign)), *map, "tga", 0));
    }
    const TestFolder project;
    struct Case {
        UT_String cacheFile;
        UT_String sourceFile;
        bool fromDisk;
        bool loads;
    };
    UT_String escape = RunFolder();
    for (int i = 0; i < 32; ++i) escape += u"../";  // far past the root, where ".." stays
    escape += wide(foreign.lexically_relative("/"));
    // The last two cases name the same source and differ only in the archive: read from disk the
    // name must stay inside the project folder, read from memory it may lead anywhere.
    for (const Case& c : {Case{wide(foreign), u"", true, false},            // a cache file outside the cache
                          Case{escape, u"", true, false},                    // climbing out of it
                          Case{u"", wide(foreign), true, false},             // a source outside the project
                          Case{u"", wide(foreign), false, true}}) {          // an archive of this run
        BM_KwyBitmap bitmap;
        const std::string record = RecordBytes().Bool(false).String(c.cacheFile).String(c.sourceFile).Get();
        if (c.fromDisk) {
            // Each round overwrites the same scene file, which keeps the archive's folder, and so
            // the project, the same.
            const auto written = project.WriteFile("scene.bin", record);
            DB_File file;
            ASSERT_TRUE(file.OpenForReading(PL_FileSpec(wide(written))));
            DB_Archive archive(&file, false);
            archive.SetVersion(58);
            bitmap.Load(archive);
        } else {
            (void)loadFromMemory(bitmap, record, 58);
        }
        EXPECT_EQ(bitmap.GetPixelMap() != nullptr, c.loads) << c.cacheFile.size() << ' ' << c.sourceFile.size();
    }
}

TEST_F(BM_KwyBitmapTest, AMissingImageIsReportedAndItsNamesAreWrittenAgain) {
    // This name lies in the run folder, where it would be allowed, but no such file exists. The
    // source does not exist either, so both ways to the pixels fail.
    const UT_String cacheFile = RunFolder() + u"{gone}.tga";
    const UT_String sourceFile = u"/nowhere/holiday.png";
    const std::string record = RecordBytes().Bool(false).String(cacheFile).String(sourceFile).Get();
    BM_KwyBitmap bitmap;
    int notified = 0;
    bitmap.SetHook(std::make_unique<CountingHook>(notified));
    EXPECT_EQ(loadFromMemory(bitmap, record, 58), 0u);

    EXPECT_EQ(bitmap.GetPixelMap(), nullptr);
    // The hook is told once even though no pixels arrived, because the bitmap's state has changed.
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(m_errors->GetErrors().size(), 1u);
    EXPECT_NE(m_errors->GetErrors()[0].find(u"holiday.png"), UT_String::npos);
    EXPECT_EQ(bitmap.GetMissingCacheFile(), cacheFile);
    EXPECT_EQ(storeToMemory(bitmap), record);  // a save keeps the reference

    // Giving the bitmap new pixels must drop the remembered names, or the next save would still
    // refer to the lost image.
    bitmap.SetPixelMap(colouredMap());
    EXPECT_TRUE(bitmap.GetMissingCacheFile().empty());
}

TEST_F(BM_KwyBitmapTest, LoadingAFileRegistersItOrWritesTheCacheFile) {
    const TestFolder pictures;
    const auto picture = saveKwyPicture(pictures, "pic.png");
    BM_KwyBitmap registered;
    ASSERT_TRUE(registered.LoadFromFile(PL_FileSpec(wide(picture)), true, false, u""));
    // Loaded this way, the picture itself serves as the file holding the pixels, and no cache name
    // is involved.
    EXPECT_EQ(registered.GetPixelMap()->GetBuffer().GetSourceFile(), wide(picture));
    EXPECT_EQ(registered.GetPixelMap()->GetBuffer().GetCurrentFile(), wide(picture));

    BM_KwyBitmap cached;
    // With the first flag false and a name given, the pixels are written to that cache file at
    // once, and it becomes the current file in place of the picture.
    const UT_String cacheName = RunFolder() + u"{named}.tga";
    ASSERT_TRUE(cached.LoadFromFile(PL_FileSpec(wide(picture)), false, false, cacheName));
    EXPECT_EQ(cached.GetPixelMap()->GetBuffer().GetCurrentFile(), cacheName);
    EXPECT_TRUE(PL_FileSpec(cacheName).IsFile());

    // A failed read throws before the old map is replaced, so the bitmap keeps the pixels it had.
    const BM_UncompressedBitmap* before = cached.GetPixelMap();
    const PL_FileSpec notAnImage(wide(pictures.WriteFile("bad.png", "no image")));
    EXPECT_THROW((void)cached.LoadFromFile(notAnImage, true, false, u""), QT_Exception);
    EXPECT_EQ(cached.GetPixelMap(), before);
}

TEST_F(BM_KwyBitmapTest, SavingCopiesThePixelFileAtCommitUnlessItIsThere) {
    const TestFolder project;
    BM_KwyBitmap bitmap(colouredMap());
    // Without a pixel map there is nothing to save, which is told by the result and not by an
    // exception.
    EXPECT_FALSE(BM_KwyBitmap().SaveToFile(PL_FileSpec(wide(project.Path() / "none.tga"))));

    // Held across both saves, so that they add their operations to the same transaction. The
    // target is checked only after Commit, which is when the copy is carried out.
    SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    const PL_FileSpec target(wide(project.Path() / "drawing.tga"));
    ASSERT_TRUE(bitmap.SaveToFile(target));
    const UT_String current = bitmap.GetPixelMap()->GetBuffer().GetCurrentFile();
    ASSERT_TRUE(bitmap.SaveToFile(PL_FileSpec(current)));  // onto its own file: nothing to copy
    // Two saves but one operation: the second named the file that already holds the pixels.
    EXPECT_EQ(transaction->GetOperations().size(), 1u);
    ASSERT_TRUE(transaction->Commit());

    EXPECT_TRUE(target.IsFile());
    // After the commit the saved file counts as the bitmap's source.
    EXPECT_EQ(bitmap.GetPixelMap()->GetBuffer().GetSourceFile(), target.GetString());
}

TEST_F(BM_KwyBitmapTest, AStoreWhosePixelsCannotBeWrittenThrowsAndWritesNothing) {
    BM_KwyBitmap bitmap(colouredMap());
    (void)UT_Cache::Instance()->NewCacheFileName();  // makes the run folder
    const std::filesystem::path blocked = std::filesystem::path(std::u16string(RunFolder())) / "blocked.tga";
    // Putting a file below blocked.tga makes that name a folder, so no picture can be written
    // there. The path is made relative because WriteFile takes names within the test folder.
    m_folder.WriteFile((blocked / "inside.txt").lexically_relative(m_folder.Path()).string(), "keep me");
    (void)bitmap.SetFileName(wide(blocked), true);

    DB_MemFile file;
    DB_Archive archive(&file, true);
    EXPECT_THROW(bitmap.Store(archive), DB_Exception);
    // The cache file must be written before the first byte of the record; otherwise the failure
    // would leave half a record in the archive.
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_FALSE(m_errors->IsEmpty());
    EXPECT_FALSE(bitmap.SaveToFile(PL_FileSpec(wide(m_folder.Path() / "copy.tga"))));
}

TEST_F(BM_KwyBitmapTest, SettingTheSameMapKeepsItAndStillNotifies) {
    BM_KwyBitmap bitmap(colouredMap());
    int notified = 0;
    bitmap.SetHook(std::make_unique<CountingHook>(notified));
    BM_UncompressedBitmap* map = bitmap.GetPixelMap();
    // A second unique_ptr over a map the bitmap already owns. This works only because SetPixelMap
    // recognises its own pointer; deleting the old map first would leave the bitmap with freed
    // memory.
    bitmap.SetPixelMap(std::unique_ptr<BM_UncompressedBitmap>(map));
    EXPECT_EQ(bitmap.GetPixelMap(), map);
    EXPECT_EQ(notified, 1);
    bitmap.SetPixelMap(nullptr);
    EXPECT_EQ(bitmap.GetWidth(), 0);
    EXPECT_EQ(notified, 2);
    // A file name belongs to the pixels, so setting one on a bitmap that has just lost its map
    // fails.
    EXPECT_FALSE(bitmap.SetFileName(u"/x.tga", true));
}

}  // namespace
