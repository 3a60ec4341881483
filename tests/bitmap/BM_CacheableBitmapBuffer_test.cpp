/*
 * Checks the life of a pixel buffer in the cache: pinned, released, stored to a file, freed from
 * memory and loaded again at the next pin. The common pattern is to fill a small map, evict its
 * buffer, confirm that the pixels have left memory, and compare the bytes after a new pin.
 * Variations change pixels between two stores, delete or damage the file, or use memory that the
 * buffer does not own or must not store. The last test captures Qt log messages to see which of
 * these steps are reported, and at what level.
 */
#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_CopyRect.h"
#include "bitmap/BM_PixelMap.h"

#include "platform/PL_FileSpec.h"

#include "tests/bitmap/BitmapCacheFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

class BM_CacheableBitmapBufferTest : public BitmapCacheFixture {};
using Pin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// Pinning inside the helper means that reading a stored-out map also reloads it. Check isStoredOut
// before calling this, not after.
std::vector<std::uint8_t> pixelsOf(const BM_UncompressedBitmap& map) {
    Pin pin;
    if (!map.LockPixels(pin)) return {};
    const BM_CacheableBitmapBuffer* buffer = pin.GetConst();
    return {buffer->GetData(), buffer->GetData() + map.GetDataSize()};
}

// A 3 x 2 RGBA map whose bytes are 1, 2, 3, ...
std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> numberedMap() {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(3, 2);
    Pin pin;
    EXPECT_TRUE(map->LockPixels(pin));
    std::uint8_t* data = map->GetPixelAddress(0, 0);
    // 3 pixels of 4 bytes in 2 rows make 24 bytes, numbered 1 to 24. No byte is zero, so cleared
    // memory cannot pass for the original.
    for (int i = 0; i < map->GetDataSize(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);
    return map;
}

bool isStoredOut(const BM_Bitmap& map) { return !map.HasPixelsInMemory(); }

TEST_F(BM_CacheableBitmapBufferTest, AHolderThatDoesNotOwnItsBufferIsNeverCacheable) {
    UT_CacheablePtr<BM_CacheableBitmapBuffer> holder(nullptr, 0, false, false);
    EXPECT_FALSE(holder.IsCacheable());

    std::vector<std::uint8_t> memory(12, 5);
    BM_PixelMap<BM_PixelRgb24> map(memory.data(), 4, 1, false);
    {
        Pin pin;
        EXPECT_TRUE(map.LockPixels(pin));
        // Checked while the pin is held; the checks after the block then cover what its release
        // did.
        EXPECT_FALSE(InBudget(map.GetBuffer()));
    }
    EXPECT_FALSE(map.GetBuffer().IsOnDisk());
    EXPECT_FALSE(UT_Cache::Instance()->HasRecord(map.GetBuffer().GetId()));
    // The wrapped memory still belongs to the vector, so it must be readable and unchanged after
    // the release.
    EXPECT_EQ(pixelsOf(map), memory);
}

TEST_F(BM_CacheableBitmapBufferTest, TheLastReleaseStoresAndFreesAndTheNextPinReloads) {
    const auto map = numberedMap();
    const std::vector<std::uint8_t> before = pixelsOf(*map);
    ASSERT_TRUE(InBudget(map->GetBuffer()));

    Evict(map->GetBuffer());
    EXPECT_TRUE(isStoredOut(*map));
    EXPECT_TRUE(map->GetBuffer().IsOnDisk());

    Pin pin;
    ASSERT_TRUE(map->LockPixels(pin));
    EXPECT_FALSE(isStoredOut(*map));
    EXPECT_EQ(pixelsOf(*map), before);
    EXPECT_TRUE(InBudget(map->GetBuffer()));
}

TEST_F(BM_CacheableBitmapBufferTest, PixelsChangedAfterAStoreSurviveTheNextStore) {
    const auto map = numberedMap();
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));

    // Changed through SetPixel, which pins and reloads on its own ...
    const BM_PixelBgra32 colour{10, 20, 30, 40};
    map->SetPixel(2, 1, &colour);
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));
    EXPECT_EQ(pixelsOf(*map)[20], 30);

    // ... and through a pixel address under a pin of the caller's.
    {
        Pin pin;
        ASSERT_TRUE(map->LockPixels(pin, false));
        // Written through a raw pointer, with no call that reports the change. The file from the
        // earlier store still has 1 in this place, and the next store has to replace it.
        map->GetPixelAddress(0, 0)[0] = 99;
    }
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));
    const std::vector<std::uint8_t> after = pixelsOf(*map);
    EXPECT_EQ(after[0], 99);
    EXPECT_EQ(after[20], 30);
    EXPECT_EQ(after[1], 2);
}

TEST_F(BM_CacheableBitmapBufferTest, NewPixelsInstalledAfterAStoreSurviveTheNextStore) {
    const auto map = numberedMap();
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));

    map->Resize(1, 1);  // new memory in the same buffer object, under the same cache entry
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));
    // One RGBA pixel, all zero. Loading the file of the former 3 x 2 map would bring back the
    // numbered bytes.
    EXPECT_EQ(pixelsOf(*map), (std::vector<std::uint8_t>{0, 0, 0, 0}));

    const BM_PixelBgra32 colour{1, 2, 3, 4};
    map->SetPixel(0, 0, &colour);
    Evict(map->GetBuffer());
    ASSERT_TRUE(isStoredOut(*map));
    // The colour was given as blue 1, green 2, red 3, and the map stores red first.
    EXPECT_EQ(pixelsOf(*map), (std::vector<std::uint8_t>{3, 2, 1, 4}));
}

TEST_F(BM_CacheableBitmapBufferTest, PixelsThatCannotBeReloadedAreNeverAddressed) {
    const auto map = numberedMap();
    Evict(map->GetBuffer());
    // With the file gone and the memory freed, no copy of the pixels is left. Delete returns 0 on
    // success.
    ASSERT_TRUE(PL_FileSpec(map->GetBuffer().GetCurrentFile()).Delete() == 0);

    Pin pin;
    EXPECT_FALSE(map->LockPixels(pin));
    EXPECT_EQ(map->GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(map->GetConstPixelAddress(1, 1), nullptr);
    const BM_PixelBgra32 colour{1, 2, 3, 4};
    // The call has to return without writing, as the address for this pixel is null.
    map->SetPixel(1, 1, &colour);  // nothing to write into
    EXPECT_EQ(map->Clone(), nullptr);

    BM_PixelMap<BM_PixelRgba32> target(1, 1);
    // Gives the target known bytes, so that a copy which failed but still cleared or overwrote
    // them would be noticed.
    target.SetPixel(0, 0, &colour);
    EXPECT_FALSE(target.CopyFrom(*map));
    EXPECT_EQ(pixelsOf(target), (std::vector<std::uint8_t>{3, 2, 1, 4}));
    BM_CopyRect(target, 0, 0, 1, 1, *map, 0, 0);
    EXPECT_EQ(pixelsOf(target), (std::vector<std::uint8_t>{3, 2, 1, 4}));
}

TEST_F(BM_CacheableBitmapBufferTest, MemoryThatIsNeverStoredIsNeverFreed) {
    BM_PixelMap<BM_PixelGray8> map(4, 1);  // a cacheable holder ...
    // The array is released from its unique_ptr so that it is not deleted at the end of this
    // statement while the map still uses it.
    map.Attach(std::make_unique<std::uint8_t[]>(4).release(), 4, 1, true, true);  // ... over memory never stored
    ASSERT_TRUE(InBudget(map.GetBuffer()));
    const BM_PixelBgra32 grey{7, 7, 7, 255};
    map.SetPixel(2, 0, &grey);
    Evict(map.GetBuffer());
    // Eviction asks for the memory back, but with no file to reload from, freeing it would lose
    // the pixels.
    EXPECT_FALSE(isStoredOut(map));
    EXPECT_EQ(pixelsOf(map), (std::vector<std::uint8_t>{0, 0, 7, 0}));
}

TEST_F(BM_CacheableBitmapBufferTest, StoreWithoutAnOwnerOrWithNoStoreWritesNothing) {
    const UT_String folder = UT_String(m_folder.Path().u16string());
    auto data = std::make_unique<std::uint8_t[]>(4);
    BM_CacheableBitmapBuffer orphan(nullptr, data.release(), 4, true, false);
    UT_String name = folder + u"/orphan.cc";
    // The call returns the data size, 4, although nothing was written, so the result alone does
    // not tell whether a file exists.
    EXPECT_EQ(orphan.StoreAndFree(name), 4);
    EXPECT_FALSE(PL_FileSpec(name).IsFile());
    EXPECT_FALSE(orphan.IsUnloaded());  // not written, so not freed

    std::vector<std::uint8_t> borrowed(4, 1);
    BM_CacheableBitmapBuffer unowned(nullptr, borrowed.data(), 4, false, false);
    // A buffer over memory it does not own reports itself as not to be stored. Deleting that
    // memory would clash with the vector that holds it.
    EXPECT_TRUE(unowned.IsNoStore());
    EXPECT_EQ(unowned.FreeMemory(), 4);
}

TEST_F(BM_CacheableBitmapBufferTest, AReloadFromACorruptFileLeavesTheBufferUnloaded) {
    const auto map = numberedMap();
    Evict(map->GetBuffer());
    const UT_String file = map->GetBuffer().GetCurrentFile();
    // The explicit lengths are needed because the contents include zero bytes, where a string
    // built from a plain literal would end.
    for (const std::string& content : {std::string(), std::string("PVBM"), std::string("XXXX\x18\0\0\0", 8),
                                       std::string("PVBM\x18\0\0\0abc", 11), std::string("PVBM\x08\0\0\0abcdefgh", 16)}) {
        // Opening with wb empties the file, so each content fully replaces the one before.
        std::FILE* out = PL_FileSpec(file).OpenFile("wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(content.data(), 1, content.size(), out);
        std::fclose(out);
        Pin pin;
        // No eviction is needed between rounds: a failed load leaves the buffer without pixels,
        // and the next pin tries the file again.
        EXPECT_FALSE(map->LockPixels(pin, false)) << content.size();
    }
}

// The routine lines (pixels stored out, reloaded) are debug output, off unless asked for; a
// reload that finds nothing is a warning, always written.
std::vector<std::pair<QtMsgType, QString>>* g_messages = nullptr;

TEST_F(BM_CacheableBitmapBufferTest, RoutineLinesAreDebugOutputAndAFailedReloadIsAWarning) {
    std::vector<std::pair<QtMsgType, QString>> messages;
    g_messages = &messages;
    // Qt takes a plain function pointer here, so the lambda cannot capture the local list and
    // reaches it through g_messages. Messages of other categories are dropped while it is
    // installed.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (g_messages != nullptr && QString::fromUtf8(context.category) == QStringLiteral("pv.bitmap")) g_messages->emplace_back(type, text);
    });
    const auto map = numberedMap();
    Evict(map->GetBuffer());
    { Pin pin; ASSERT_TRUE(map->LockPixels(pin)); }
    // The streamed text is evaluated only when the check fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(messages.empty()) << messages.front().second.toStdString();

    QLoggingCategory::setFilterRules(QStringLiteral("pv.bitmap.debug=true"));
    Evict(map->GetBuffer());
    { Pin pin; ASSERT_TRUE(map->LockPixels(pin)); }
    QLoggingCategory::setFilterRules(QString());
    const auto has = [&](QtMsgType type, const QString& start) {
        return std::any_of(messages.begin(), messages.end(), [&](const auto& m) { return m.first == type && m.second.startsWith(start); });
    };
    // Matched by its start, because the rest of the line varies.
    EXPECT_TRUE(has(QtDebugMsg, QStringLiteral("BM_CacheableBitmapBuffer::FreeMemory 0x")));
    EXPECT_TRUE(has(QtDebugMsg, QStringLiteral("BM_CacheableBitmapBuffer::Load")));

    // Leaves just the messages of the failed reload to be counted. The store by this eviction
    // writes no line, as debug output is off again.
    messages.clear();
    Evict(map->GetBuffer());
    ASSERT_EQ(PL_FileSpec(map->GetBuffer().GetCurrentFile()).Delete(), 0);
    { Pin pin; EXPECT_FALSE(map->LockPixels(pin, false)); }
    // Put back before the ASSERT below can leave the test, since the list the handler writes to is
    // a local of this function.
    qInstallMessageHandler(previous);
    g_messages = nullptr;
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front().first, QtWarningMsg);
    EXPECT_TRUE(messages.front().second.startsWith(QStringLiteral("Bitmap not found 0x")));
}

}  // namespace
