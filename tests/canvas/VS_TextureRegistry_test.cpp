/*
 * Drives the shared texture registry through the life of its keys: shaders are filed under a key
 * and a scale, found again by nearest scale, notified through hooks and removed. The registry
 * holds a reference to a shader while it is filed. Because the tests work on one common instance,
 * the fixture empties it before and after each of them.
 */
#include "canvas/VS_TextureRegistry.h"

#include "tests/canvas/FakeShader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TextureRegistryTest : public ::testing::Test {
protected:
    // Reset also restarts the key counter, which the test expecting 1 as its first key depends on.
    void SetUp() override { registry.Reset(); }
    void TearDown() override { registry.Reset(); }

    static UT_SharePtr<FakeShader> MakeShader() { return UT_SharePtr<FakeShader>(new FakeShader()); }

    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
};

TEST_F(TextureRegistryTest, KeysCountUpFromOne) {
    EXPECT_EQ(registry.NewKey(), 1);
    EXPECT_EQ(registry.NewKey(), 2);
    EXPECT_EQ(registry.NewKey(), 3);
}

TEST_F(TextureRegistryTest, InsertingAPairTwiceKeepsTheFirstShader) {
    const std::int32_t key = registry.NewKey();
    const VS_ShaderRef first = MakeShader();
    EXPECT_TRUE(registry.Insert(key, first, 0.0f));
    EXPECT_FALSE(registry.Insert(key, MakeShader(), 0.0f));
    EXPECT_EQ(registry.FindMatch(key, 0.0f, 2.0f), first);
    EXPECT_EQ(registry.CountEntries(key), 1U);

    registry.RemoveKey(key + 1);  // a key without entries: nothing changes
    EXPECT_EQ(registry.GetEntryCount(), 1U);
    registry.RemoveKey(key);
    EXPECT_EQ(registry.GetEntryCount(), 0U);
    EXPECT_EQ(first->GetReferenceCount(), 1);  // the registry let its reference go
}

TEST_F(TextureRegistryTest, FindMatchTakesTheNearestScaleInRange) {
    const std::int32_t key = registry.NewKey();
    const std::int32_t other = registry.NewKey();
    const VS_ShaderRef zero = MakeShader(), one = MakeShader(), two = MakeShader(), four = MakeShader();
    registry.Insert(key, one, 1.0f);
    registry.Insert(key, two, 2.0f);
    registry.Insert(key, four, 4.0f);
    registry.Insert(other, MakeShader(), 3.0f);
    registry.Insert(other, MakeShader(), 0.0f);
    struct Case {
        const char* name;
        std::int32_t key;
        float scale;
        float factor;
        VS_ShaderRef expected;
    };
    // The range runs from scale / factor to scale * factor, ends included. For 3 and factor 3 that
    // is 1 to 9, where 2 and 4 both lie 1 away. For 3 and 1.2 it is 2.5 to 3.6, which holds only
    // the other key's entry. Factor 0.5 turns 2 into the empty range 4 to 1, so even the entry at
    // exactly 2 is not found.
    const Case cases[] = {
        {"a tie goes to the smaller scale", key, 3.0f, 3.0f, two},
        {"an exact scale at once", key, 4.0f, 3.0f, four},
        {"exact only with factor 1", key, 4.0f, 1.0f, four},
        {"nothing between 5 and 20", key, 10.0f, 2.0f, {}},
        {"another key's entry never matches", key, 3.0f, 1.2f, {}},
        {"scale 0 without a scale-0 entry", key, 0.0f, 2.0f, {}},
        {"a factor below 1 spans nothing", key, 2.0f, 0.5f, {}},
    };
    // The scale-0 entry goes in after this loop, since one case relies on its absence.
    for (const Case& c : cases) EXPECT_EQ(registry.FindMatch(c.key, c.scale, c.factor), c.expected) << c.name;

    // Scale 0 finds only the entry inserted at scale 0.
    registry.Insert(key, zero, 0.0f);
    EXPECT_EQ(registry.FindMatch(key, 0.0f, 2.0f), zero);
}

TEST_F(TextureRegistryTest, HooksReachTheShaders) {
    const std::int32_t key = registry.NewKey();
    const std::int32_t other = registry.NewKey();
    const UT_SharePtr<FakeShader> a = MakeShader(), b = MakeShader(), c = MakeShader();
    registry.Insert(key, VS_ShaderRef(a), 0.0f);
    registry.Insert(key, VS_ShaderRef(b), 2.0f);
    registry.Insert(other, VS_ShaderRef(c), 0.0f);

    registry.InvalidateKey(key);
    EXPECT_TRUE(a->IsUnloaded());
    EXPECT_TRUE(b->IsUnloaded());
    EXPECT_FALSE(c->IsUnloaded());

    registry.MarkColoursEdited();
    registry.ReleaseDeviceTextures();
    // The logs are compared whole, so an extra, missing or reordered call fails. The last two
    // hooks take no key and so reach c as well.
    const std::vector<std::string> keyed{"SetUnloaded(1)", "SetColorsStale(1)", "Invalidate"};
    EXPECT_EQ(a->calls, keyed);
    EXPECT_EQ(b->calls, keyed);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"SetColorsStale(1)", "Invalidate"}));
    EXPECT_TRUE(c->AreColorsStale());
}

}  // namespace
