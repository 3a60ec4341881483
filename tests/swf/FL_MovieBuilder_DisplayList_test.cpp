/*
 * Checks how FL_MovieBuilder turns a composed frame into a flat display list for effects, masks
 * and media links. Each case builds a child frame, inserts render entries into it, and inserts an
 * entry for the effect or link that refers to this child into the fixture's frame. Flatten then
 * passes that frame to the builder with a default entry as the inherited state, and the case reads
 * the order, matrices, colours and clip counts from the list. Render entries hold raw pointers to
 * levels, so the levels must stay alive while the frame is flattened.
 */
#include "swf/export/FL_DisplayEntry.h"
#include "swf/export/FL_MovieBuilder.h"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_RenderEntry.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"

#include "functions/CInterpolation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace FL_MovieBuilderDisplayListTest {

using Channels = std::array<float, 4>;

// Builds a colour transform that is constant over time, since its functions start and end at the
// same value. The channels before kAddRed are multipliers and get the argument; the additive ones
// get 0.
std::unique_ptr<FX_ColorTransform> Tint(float multiplier) {
    auto transform = std::make_unique<FX_ColorTransform>();
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c) {
        const double value = c < FX_ColorTransform::kAddRed ? multiplier : 0.0;
        (void)transform->SetChannelFunction(static_cast<FX_ColorTransform::Channel>(c),
                                            std::make_unique<CInterpolation>(static_cast<float>(value), 0, value,
                                                                             FX_ColorTransform::kDefaultLastKey, value));
    }
    transform->SetFlatten(true);
    return transform;
}

// Leaves matrices and colours at their defaults, so a case sets just the values it is about.
AS_RenderEntry Drawable(AS_DopeSheetLevelObj* level, std::int32_t index, AS_ComposedFrame* sub = nullptr) {
    AS_RenderEntry entry;
    entry.level = level;
    entry.compositionIndex = index;
    entry.subFrame = sub;
    return entry;
}

// A builder with default settings and the levels the cases place in composed frames.
class DisplayListTest : public ::testing::Test {
protected:
    FL_MovieBuilder builder{FL_MovieBuilder::Settings{}};
    std::unique_ptr<AS_VectorGraphicLevelObj> a = AS_VectorGraphicLevelObj::Create(u"a", 1);
    std::unique_ptr<AS_VectorGraphicLevelObj> b = AS_VectorGraphicLevelObj::Create(u"b", 2);
    std::unique_ptr<AS_VectorGraphicLevelObj> mask = AS_VectorGraphicLevelObj::Create(u"mask", 3);
    AS_ComposedFrame frame;
    FL_DisplayList list;
    const AS_RenderEntry identity;

    // A case that flattens more than once clears the list first, so that its size counts a single
    // run.
    void Flatten() { builder.FlattenComposedFrame(list, frame, 0, false, identity, nullptr); }
};

TEST_F(DisplayListTest, AColourEffectIsOneEntryWhoseTransformFollowsTheInheritedOne) {
    auto effect = AS_EffectLevel::Create(u"tint", 10, Tint(0.5f));
    AS_ComposedFrame& group = frame.NewChild();
    group.InsertEntry(Drawable(a.get(), 1, &group));
    group.InsertEntry(Drawable(b.get(), 2, &group));
    AS_RenderEntry drawable = Drawable(effect.get(), 0, &group);
    drawable.colorMultipliers = {0.5f, 1.0f, 1.0f, 1.0f};
    drawable.colorOffsets = {10.0f, 0.0f, 0.0f, 0.0f};
    frame.InsertEntry(drawable);
    Flatten();

    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, effect.get());
    const FL_DisplayEntry& entry = *list[0].second;
    // The tint is applied to the inherited result: 0.5 * (0.5 * x + 10) = 0.25 * x + 5. In the
    // opposite order the offset would stay at 10.
    EXPECT_FLOAT_EQ(entry.multipliers[0], 0.25f);
    EXPECT_FLOAT_EQ(entry.offsets[0], 5.0f);
    EXPECT_EQ(entry.clipCount, 0);
    // The two drawings of the group hang below the entry of the effect instead of standing in the
    // list themselves.
    EXPECT_EQ(entry.children.size(), 2u);
    const flaColorTransform swf = entry.GetSwfColorTransform();
    // The multipliers are scaled by 256: 0.25 becomes 64, and the 0.5 of the next channel, which
    // inherits 1, becomes 128.
    EXPECT_EQ(swf.mul[0], 64);
    EXPECT_EQ(swf.mul[1], 128);
    EXPECT_EQ(swf.add[0], 5);
}

TEST_F(DisplayListTest, ADropShadowIsAShadowEntryInItsColourThenTheObject) {
    auto shadow = std::make_unique<FX_DropShadow>();
    shadow->SetShadowColor({10, 20, 30, 0});
    shadow->SetAlpha(0.5f);
    // The reference is taken before the pointer moves into the level. The object lives on there,
    // so the change made through it later reaches the level's effect.
    FX_DropShadow& effect = *shadow;
    auto level = AS_EffectLevel::Create(u"shadow", 10, std::move(shadow));
    AS_ComposedFrame& group = frame.NewChild();
    AS_RenderEntry inner = Drawable(a.get(), 1, &group);
    inner.shadowMatrix.SetTranslation(7.0f, -7.0f, 0.0f);
    group.InsertEntry(inner);
    frame.InsertEntry(Drawable(level.get(), 0, &group));
    Flatten();

    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, level.get());
    EXPECT_EQ(list[1].first, a.get());
    const FL_DisplayEntry& entry = *list[0].second;
    // The alpha offset is 0.5 * 255 = 127.5. With zero multipliers nothing of the drawing's own
    // colours remains, and the offsets alone give the colour.
    EXPECT_EQ(entry.offsets, (Channels{10.0f, 20.0f, 30.0f, 127.5f}));
    EXPECT_EQ(entry.multipliers, (Channels{0.0f, 0.0f, 0.0f, 0.0f}));
    const flaColorTransform swf = entry.GetSwfColorTransform();
    EXPECT_EQ(swf.add[0], 10);
    EXPECT_EQ(swf.add[1], 20);
    EXPECT_EQ(swf.add[2], 30);
    // The half is cut off on conversion, so 127.5 becomes 127.
    EXPECT_EQ(swf.add[3], 127);
    EXPECT_EQ(swf.mul[3], 0);
    // The shadow's copy of the drawing goes through the shadow's map; the object does not.
    ASSERT_EQ(entry.children.size(), 1u);
    EXPECT_FLOAT_EQ(entry.children[0].second->matrix.At(3, 0), 7.0f);
    EXPECT_EQ(entry.children[0].second->offsets[3], 127.5f);
    EXPECT_FLOAT_EQ(list[1].second->matrix.At(3, 0), 0.0f);
    EXPECT_EQ(list[1].second->multipliers, (Channels{1.0f, 1.0f, 1.0f, 1.0f}));

    // Shadow only: the entry alone.
    effect.SetHideElements(true);
    list.clear();
    Flatten();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(builder.CountDepthSlots(frame, 0, false), 1);
}

TEST_F(DisplayListTest, AClipEffectPutsItsMaskAndItsDrawingsInlineTheMaskCoveringThem) {
    auto clip = AS_EffectLevel::Create(u"clip", 10, std::make_unique<FX_ClipEffect>());
    auto sound = AS_SoundLevel::CreateWithNewContent(u"sound", 11);
    auto hidden = AS_VectorGraphicLevelObj::Create(u"second mask drawing", 12);
    AS_ComposedFrame& group = frame.NewChild();
    AS_RenderEntry maskEntry = Drawable(mask.get(), 1, &group);
    // The two entries with parameterDepth 1 are the content of the mask; the others keep the
    // default and are what it covers.
    maskEntry.parameterDepth = 1;
    AS_RenderEntry otherMask = Drawable(hidden.get(), 2, &group);
    otherMask.parameterDepth = 1;
    group.InsertEntry(maskEntry);
    group.InsertEntry(otherMask);
    group.InsertEntry(Drawable(a.get(), 3, &group));
    group.InsertEntry(Drawable(b.get(), 4, &group));
    group.InsertEntry(Drawable(sound.get(), 5, &group));
    frame.InsertEntry(Drawable(clip.get(), 0, &group));
    Flatten();

    ASSERT_EQ(list.size(), 4u);  // no entry for the effect, none for the other mask content
    EXPECT_EQ(list[0].first, mask.get());
    EXPECT_EQ(list[0].second->clipCount, 3);  // the mask and the two drawings; the sound takes no slot
    EXPECT_EQ(list[1].first, b.get());        // the later level in the list is drawn first
    EXPECT_EQ(list[2].first, a.get());
    EXPECT_EQ(list[3].first, sound.get());
    EXPECT_EQ(list[1].second->clipCount, 0);
    // The list has four entries but takes three slots, because the sound needs none. The effect
    // adds no slot of its own, so counting the group directly gives the same number.
    EXPECT_EQ(builder.CountDepthSlots(frame, 0, false), 3);
    EXPECT_EQ(builder.CountDepthSlots(group, 0, true), 3);
}

TEST_F(DisplayListTest, AMediaLinkIsFlattenedInlineUnlessExportedAsASprite) {
    auto link = AS_MediaLinkLevelObj::CreateWithNewContent(u"link", 20);
    AS_ComposedFrame& content = frame.NewChild();
    content.SetFrame(4);
    AS_RenderEntry inner = Drawable(a.get(), 1, &content);
    inner.matrix.SetTranslation(100.0f, 0.0f, 0.0f);
    inner.colorMultipliers = {0.5f, 0.5f, 0.5f, 1.0f};
    content.InsertEntry(inner);
    AS_RenderEntry linkEntry = Drawable(link.get(), 0, &content);
    linkEntry.matrix.SetTranslation(0.0f, 50.0f, 0.0f);
    linkEntry.colorMultipliers = {0.5f, 1.0f, 1.0f, 1.0f};
    frame.InsertEntry(linkEntry);

    // The link is not marked for export as a sprite, so both passes must give the same inline
    // result.
    for (const auto pass : {FL_MovieBuilder::Pass::Scan, FL_MovieBuilder::Pass::Export}) {
        builder.SetPass(pass);
        list.clear();
        Flatten();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].first, a.get());
        const FL_DisplayEntry& entry = *list[0].second;
        // The translations of both levels add up: 100 in x from the drawing and 50 in y from the
        // link. The red multipliers combine to 0.5 * 0.5 = 0.25.
        EXPECT_FLOAT_EQ(entry.matrix.At(3, 0), 100.0f);
        EXPECT_FLOAT_EQ(entry.matrix.At(3, 1), 50.0f);
        EXPECT_FLOAT_EQ(entry.multipliers[0], 0.25f);
        // The frame number comes from the link's content, which was set to 4, and not from the
        // outer frame.
        EXPECT_EQ(entry.contentFrame, 4);
    }
}

}  // namespace FL_MovieBuilderDisplayListTest
