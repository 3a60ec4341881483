#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_FileTransaction.h"
#include "persistence/DB_FileWrappers.h"

#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FolderContents.h"

#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A picture read from the user's folder under a memory budget smaller than the picture: every
// release of its pixels sends them to the disk cache, from the very read on.
class BM_KwyBitmapEvictionTest : public BitmapCacheFixture {
protected:
    static constexpr std::int64_t kTinyBudgetBytes = 1;  // one budget unit, less than the picture
    static constexpr int kSide = 300;                    // 270000 bytes of RGB 24: above one unit

    void SetUp() override {
        BitmapCacheFixture::SetUp();
        InstallBitmapBudget(kTinyBudgetBytes);
        m_picture = m_user.Path() / "pic.png";
        QImage image(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) image.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
        ASSERT_TRUE(image.save(QString::fromStdString(m_picture.string()), "PNG"));
        // Files of the user's that share the picture's name: never to be touched.
        (void)m_user.WriteFile("pic.tga", "the user's own picture");
        (void)m_user.WriteFile("notes.txt", "pic.png is the texture");
        m_before = FolderContents(m_user.Path());
    }

    [[nodiscard]] static UT_String Wide(const fs::path& path) { return UT_String(path.u16string()); }
    [[nodiscard]] UT_String RunFolder() const { return UT_Cache::Instance()->GetRunFolder(); }

    // The picture as the image readers give it, kept out of the cache.
    [[nodiscard]] std::unique_ptr<BM_UncompressedBitmap> Expected() const {
        return BM_ReadImageFile(PL_FileSpec(Wide(m_picture)), 0, true);
    }
    // The map's bytes, reloading them; empty when they cannot be had.
    [[nodiscard]] static std::vector<std::uint8_t> Pixels(const BM_UncompressedBitmap& map) {
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        if (!map.LockPixels(pin, false) || pin.GetConst() == nullptr || pin.GetConst()->GetData() == nullptr)
            return {};
        const std::uint8_t* data = pin.GetConst()->GetData();
        return {data, data + map.GetDataSize()};
    }

    TestFolder m_user;
    fs::path m_picture;
    std::map<std::string, std::string> m_before;
};

TEST_F(BM_KwyBitmapEvictionTest, APictureBiggerThanTheBudgetComesBackAndItsFolderIsNeverWritten) {
    BM_KwyBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(PL_FileSpec(Wide(m_picture)), true, false, u""));
    BM_UncompressedBitmap& map = *bitmap.GetPixelMap();
    UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = map.GetBuffer();
    ASSERT_FALSE(InBudget(holder));
    ASSERT_FALSE(map.HasPixelsInMemory());  // gone to the disk cache while it was read

    const std::unique_ptr<BM_UncompressedBitmap> expected = Expected();
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(Pixels(map), Pixels(*expected));
    EXPECT_FALSE(map.HasPixelsInMemory());
    EXPECT_EQ(holder.GetSourceFileName(), Wide(m_picture));
    EXPECT_EQ(FolderContents(m_user.Path()), m_before);

    // Changed pixels go to the cache's own folder, under a name of its own.
    const BM_PixelBgra32 colour{1, 2, 3, 255};
    map.SetPixel(5, 7, &colour);
    expected->SetPixel(5, 7, &colour);
    EXPECT_FALSE(map.HasPixelsInMemory());
    const UT_String current = holder.GetCurrentFile();
    EXPECT_EQ(current.substr(0, RunFolder().size()), RunFolder());
    EXPECT_EQ(PL_FileSpec(current).GetExtension(), u"tga");
    EXPECT_EQ(FolderContents(m_user.Path()), m_before);
    EXPECT_EQ(Pixels(map), Pixels(*expected));
    EXPECT_EQ(Pixels(map), Pixels(*expected));  // and again, from the same file
    EXPECT_EQ(FolderContents(m_user.Path()), m_before);
}

// A picture removed behind the program's back loses its unchanged pixels; a TGA of the user's
// beside it, of the same size, is never taken for them.
TEST_F(BM_KwyBitmapEvictionTest, AReloadNeverTakesTheUsersFileBesideAMissingPicture) {
    BM_KwyBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(PL_FileSpec(Wide(m_picture)), true, false, u""));
    const BM_UncompressedBitmap& map = *bitmap.GetPixelMap();
    const std::unique_ptr<BM_UncompressedBitmap> expected = Expected();
    ASSERT_EQ(Pixels(map), Pixels(*expected));
    ASSERT_FALSE(map.HasPixelsInMemory());

    BM_PixelMap<BM_PixelRgb24> other(kSide, kSide, true, true);
    const BM_PixelBgra32 colour{9, 9, 9, 255};
    other.SetPixel(1, 1, &colour);
    ASSERT_TRUE(BM_WriteImageFile(PL_FileSpec(Wide(m_user.Path() / "pic.tga")), other, "tga", 0));
    fs::remove(m_picture);
    EXPECT_TRUE(Pixels(map).empty());
}

TEST_F(BM_KwyBitmapEvictionTest, ASaveCopiesTheOriginalPictureOrWritesChangedPixelsInItsFormat) {
    const TestFolder project;
    BM_KwyBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadFromFile(PL_FileSpec(Wide(m_picture)), true, false, u""));
    BM_UncompressedBitmap& map = *bitmap.GetPixelMap();
    const std::unique_ptr<BM_UncompressedBitmap> expected = Expected();
    ASSERT_EQ(Pixels(map), Pixels(*expected));  // read back once, then stored out again

    const fs::path saved = project.Path() / "Textures" / "pic.png";
    fs::create_directories(saved.parent_path());
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(bitmap.SaveToFile(PL_FileSpec(Wide(saved))));
        ASSERT_TRUE(transaction->Commit());
    }
    EXPECT_EQ(ReadFileBytes(saved), ReadFileBytes(m_picture));
    EXPECT_EQ(map.GetBuffer().GetSourceFileName(), Wide(saved));
    EXPECT_EQ(FolderContents(m_user.Path()), m_before);

    // The saved picture is the user's project now: a change stored out leaves it alone too.
    const auto savedBefore = FolderContents(project.Path());
    const BM_PixelBgra32 colour{200, 10, 20, 255};
    map.SetPixel(0, 0, &colour);
    expected->SetPixel(0, 0, &colour);
    EXPECT_FALSE(map.HasPixelsInMemory());
    EXPECT_EQ(FolderContents(project.Path()), savedBefore);
    EXPECT_EQ(Pixels(map), Pixels(*expected));

    // Saving the changed pixels writes them as a PNG picture, as the file's name says.
    {
        const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
        ASSERT_TRUE(bitmap.SaveToFile(PL_FileSpec(Wide(saved))));
        ASSERT_TRUE(transaction->Commit());
    }
    const std::vector<std::uint8_t> bytes = ReadFileBytes(saved);
    const std::vector<std::uint8_t> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(bytes.size(), pngSignature.size());
    EXPECT_TRUE(std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin()));
    const std::unique_ptr<BM_UncompressedBitmap> reread = BM_ReadImageFile(PL_FileSpec(Wide(saved)), 0, true);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(Pixels(*reread), Pixels(*expected));
    EXPECT_EQ(FolderContents(m_user.Path()), m_before);
}

}  // namespace
