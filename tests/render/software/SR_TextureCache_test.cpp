#include "render/software/SR_BitMapShader.h"
#include "render/software/SR_TextureCache.h"
#include "render/software/SR_TextureFiltered.h"
#include "render/software/SR_TextureUnfiltered.h"
#include "tests/bitmap/BitmapCacheFixture.h"
#include "bitmap/BM_RLECompressedGray8Bitmap.h"
#include "tests/render/software/SR_TestBitmaps.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SR_TextureCacheTest : public BitmapCacheFixture {
protected:
    // A device-to-drawing matrix that makes one device pixel scale texels of texture space.
    static SR_Matrix4d Scale(double scale) {
        SR_Matrix4d m;
        m.SetBasic(0, scale, scale, 1.0);
        return m;
    }
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        m_grey = srTest::makeGrey(64, 64, [](int x, int y) { return (x * 3 + y) % 256; });
    }

    std::unique_ptr<BM_PixelMap<BM_PixelGray8>> m_grey;
};

// Textures in the cache's order, oldest first.
std::vector<const SR_Texture*> order(const SR_TextureCache& cache) {
    std::vector<const SR_Texture*> textures;
    for (const auto& texture : cache.GetTextures()) textures.push_back(texture.get());
    return textures;
}

TEST_F(SR_TextureCacheTest, ShadersOfOneTextureAndFootprintShareItUntilBothAreGone) {
    SR_TextureCache cache;
    const SR_TextureKey key{nullptr, 42};
    std::optional<SR_BitMapShader> first;
    std::optional<SR_BitMapShader> second;
    first.emplace(GR_Matrix2d(), Scale(0.25), key, m_grey.get(), false, true, cache);
    second.emplace(GR_Matrix2d(), Scale(0.25), key, m_grey.get(), false, true, cache);
    EXPECT_EQ(&first->GetTexture(), &second->GetTexture());
    EXPECT_EQ(first->GetTexture().GetRefCount(), 2);
    EXPECT_EQ(cache.GetTextureCount(), 2u);  // the filtered texture and its base
    first.reset();
    cache.Purge();
    EXPECT_EQ(cache.GetTextureCount(), 2u);
    second.reset();
    cache.Purge();
    EXPECT_EQ(cache.GetTextureCount(), 0u);
}

TEST_F(SR_TextureCacheTest, TexturesAreFoundByTheirWholeKeyAndCopySize) {
    SR_TextureCache cache;
    SR_Texture& a = cache.FindOrCreateUnfiltered({nullptr, 1}, m_grey.get(), false);
    SR_Texture& b = cache.FindOrCreateUnfiltered({nullptr, 2}, m_grey.get(), false);
    SR_Texture& again = cache.FindOrCreateUnfiltered({nullptr, 1}, m_grey.get(), false);
    EXPECT_EQ(&a, &again);
    EXPECT_NE(&a, &b);
    // A filtered texture of key 1 takes the unfiltered one as its base; another size is another texture.
    SR_Texture& quarter = cache.FindOrCreateFiltered({nullptr, 1}, m_grey.get(), 0.25f, 0.25f, false);
    SR_Texture& half = cache.FindOrCreateFiltered({nullptr, 1}, m_grey.get(), 0.5f, 0.5f, false);
    EXPECT_EQ(&dynamic_cast<SR_TextureFiltered&>(quarter).GetBase(), &a);
    EXPECT_NE(&quarter, &half);
    EXPECT_EQ(&cache.FindOrCreateFiltered({nullptr, 1}, m_grey.get(), 0.25f, 0.25f, false), &quarter);
    EXPECT_EQ(a.GetRefCount(), 2 + 2);  // two finds and two filtered textures
    EXPECT_EQ(quarter.GetRefCount(), 2);
    for (SR_Texture* t : {&a, &a, &b, &quarter, &quarter, &half}) t->ReleaseRef();
    cache.Purge();
    EXPECT_EQ(cache.GetTextureCount(), 0u);
}

TEST_F(SR_TextureCacheTest, PurgeKeepsTexturesWithReferencesOrMemory) {
    SR_TextureCache cache;
    cache.SetBudget(1 << 20);
    SR_Texture& held = cache.FindOrCreateUnfiltered({nullptr, 1}, m_grey.get(), false);
    SR_Texture& withCopy = cache.FindOrCreateFiltered({nullptr, 2}, m_grey.get(), 0.5f, 0.5f, false);
    SR_Color out;
    withCopy.Sample(0.5f, 0.5f, out);
    withCopy.ReleaseRef();
    cache.Purge();
    // The held texture, the filtered one with its copy and the filtered one's base stay.
    EXPECT_EQ(cache.GetTextureCount(), 3u);
    EXPECT_EQ(cache.GetUsedBytes(), 2 * 2 * 4);
    cache.SetBudget(0);  // releases the copy; the purge then deletes the filtered texture and its base
    EXPECT_EQ(cache.GetUsedBytes(), 0);
    ASSERT_EQ(cache.GetTextureCount(), 1u);
    EXPECT_EQ(cache.GetTextures().front().get(), &held);
    held.ReleaseRef();
}

TEST_F(SR_TextureCacheTest, ReserveReleasesUnlockedTexturesOldestFirstAndNeverRefuses) {
    SR_TextureCache cache;
    cache.SetBudget(3 * 16 * 16 * 4);
    std::vector<SR_Texture*> textures;
    for (std::uint64_t id = 1; id <= 3; ++id) {
        textures.push_back(&cache.FindOrCreateFiltered({nullptr, id}, m_grey.get(), 1.0f / 16, 1.0f / 16, false));
        SR_Color out;
        textures.back()->Sample(0.5f, 0.5f, out);
    }
    EXPECT_EQ(cache.GetUsedBytes(), 3 * 1024);
    textures[0]->Lock();  // now the most recently used, and locked
    EXPECT_EQ(order(cache).back(), textures[0]);
    cache.Reserve(1024);  // the oldest unlocked texture (id 2) gives its copy back
    EXPECT_EQ(textures[0]->GetMemorySize(), 1024);
    EXPECT_EQ(textures[1]->GetMemorySize(), 0);
    EXPECT_EQ(textures[2]->GetMemorySize(), 1024);
    cache.Reserve(100 * 1024);  // more than can be freed: unlocked ones go, the locked one stays
    EXPECT_EQ(textures[2]->GetMemorySize(), 0);
    EXPECT_EQ(textures[0]->GetMemorySize(), 1024);
    EXPECT_EQ(cache.GetUsedBytes(), 1024);
    textures[0]->Unlock();
    SR_Color out;
    textures[1]->Sample(0.5f, 0.5f, out);  // rebuilt on demand
    EXPECT_EQ(textures[1]->GetMemorySize(), 1024);
    for (SR_Texture* t : textures) t->ReleaseRef();
}

TEST_F(SR_TextureCacheTest, GreyCopiesCountAgainstTheBudget) {
    BM_RLECompressedGray8Bitmap rle(*m_grey);
    SR_TextureCache cache;
    SR_Texture& texture = cache.FindOrCreateUnfiltered({nullptr, 9}, &rle, false);
    EXPECT_EQ(cache.GetUsedBytes(), 64 * 64);
    cache.Reserve(1);
    EXPECT_EQ(cache.GetUsedBytes(), 0);
    SR_Color out;
    texture.Sample(0.0f, 0.0f, out);
    EXPECT_EQ(cache.GetUsedBytes(), 64 * 64);
    texture.ReleaseRef();
    cache.DestroyAll();
    EXPECT_EQ(cache.GetUsedBytes(), 0);
}

TEST_F(SR_TextureCacheTest, BudgetsBeyondThirtyTwoBitsAreKept) {
    SR_TextureCache cache;
    constexpr std::int64_t kSixGigabytes = 6LL << 30;
    cache.SetBudget(kSixGigabytes);
    EXPECT_EQ(cache.GetBudget(), kSixGigabytes);
    SR_Texture& texture = cache.FindOrCreateFiltered({nullptr, 1}, m_grey.get(), 0.5f, 0.5f, false);
    SR_Color out;
    texture.Sample(0.5f, 0.5f, out);
    EXPECT_EQ(texture.GetMemorySize(), 2 * 2 * 4);  // kept: far below the budget
    texture.ReleaseRef();
}

TEST_F(SR_TextureCacheTest, DestroyingWithReferencesLeftDeletesFilteredTexturesBeforeTheirBases) {
    auto cache = std::make_unique<SR_TextureCache>();
    SR_Texture& base = cache->FindOrCreateUnfiltered({nullptr, 1}, m_grey.get(), false);
    SR_Texture& filtered = cache->FindOrCreateFiltered({nullptr, 1}, m_grey.get(), 0.5f, 0.5f, false);
    base.Lock();  // the base becomes the newest texture, after the filtered one
    EXPECT_EQ(order(*cache).back(), &base);
    base.Unlock();
    (void)filtered;
    cache.reset();  // the sanitizer catches a base deleted before the texture that refers to it
}

}  // namespace
