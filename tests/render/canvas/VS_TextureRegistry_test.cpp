/*
 * Checks how shaders are stored under a key and a scale and found again. Instance() hands the
 * tests one shared registry, so each takes a fresh key from NewKey, and those that insert remove
 * their keys at the end; entries left behind would stay for later tests.
 */
#include "render/canvas/VS_TextureRegistry.h"

#include <gtest/gtest.h>

namespace {

VS_ShaderRef makeShader() { return VS_ShaderRef(new VS_Shader()); }

}  // namespace

TEST(VS_TextureRegistry, KeysStartAtOneAndNeverRepeat) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const std::int32_t first = registry.NewKey();
    // Other tests in the same process may have taken keys already, so 1 is just the lower bound.
    EXPECT_GE(first, 1);
    EXPECT_EQ(registry.NewKey(), first + 1);
}

TEST(VS_TextureRegistry, ScaleZeroWithFactorTwoFindsOnlyTheScaleZeroEntry) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const std::int32_t key = registry.NewKey();
    const VS_ShaderRef shader = makeShader();
    ASSERT_TRUE(registry.Insert(key, shader, 0.0f));
    ASSERT_TRUE(registry.Insert(key, makeShader(), 0.5f));
    // Zero multiplied or divided by the factor stays zero, so 0.5 is out of reach.
    EXPECT_EQ(registry.FindMatch(key, 0.0f, 2.0f), shader);
    registry.RemoveKey(key);
    EXPECT_FALSE(registry.FindMatch(key, 0.0f, 2.0f));
    EXPECT_EQ(registry.CountEntries(key), 0u);
}

TEST(VS_TextureRegistry, NearestScaleWinsWithTheSmallerOneOnATie) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const std::int32_t key = registry.NewKey();
    const VS_ShaderRef one = makeShader(), two = makeShader(), four = makeShader();
    registry.Insert(key, one, 1.0f);
    registry.Insert(key, two, 2.0f);
    registry.Insert(key, four, 4.0f);
    registry.Insert(key + 1000, makeShader(), 3.0f);  // another key inside the range never matches
    // Factor 3 around 3 reaches from 1 to 9, so 1, 2 and 4 qualify; 2 and 4 are both 1 away and
    // the smaller wins. Around 10 with factor 2, the range 5 to 20 holds none.
    EXPECT_EQ(registry.FindMatch(key, 3.0f, 3.0f), two);
    EXPECT_EQ(registry.FindMatch(key, 4.0f, 3.0f), four);
    EXPECT_FALSE(registry.FindMatch(key, 10.0f, 2.0f));
    registry.RemoveKey(key);
    registry.RemoveKey(key + 1000);
}

TEST(VS_TextureRegistry, InsertingAPairTwiceKeepsTheFirstShader) {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    const std::int32_t key = registry.NewKey();
    const VS_ShaderRef first = makeShader();
    EXPECT_TRUE(registry.Insert(key, first, 0.0f));
    EXPECT_FALSE(registry.Insert(key, makeShader(), 0.0f));
    EXPECT_EQ(registry.FindMatch(key, 0.0f, 2.0f), first);
    registry.RemoveKey(key);
    registry.RemoveKey(key);  // a key without entries: nothing
    EXPECT_EQ(registry.CountEntries(key), 0u);
}
