/*
 * Checks how colour transforms turn one colour into another and how a drawing context uses them.
 * Transforms are exercised alone on single colours, ranges and colour records, then through an
 * adapter, and last inside a context. The context has one current transform, which a scope object
 * swaps and puts back, and its picking mode decides whether the picking colour replaces the colour
 * asked for. Expected values are exact bytes, so clamping, truncation and the treatment of alpha
 * are all fixed here.
 */
#include "drawing/render/GR_GraphicOpsColorTransform.h"

#include "drawing/render/ColorTransform.h"
#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsColorWashColorTransform.h"
#include "drawing/render/GR_GraphicOpsHiliteColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_PickingColorTransform.h"

#include "color/CM_Color.h"
#include "color/CM_Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

// Each channel is multiplied, then offset, then clamped to 0..255 and cut to a whole number: 10 x
// 1.5 + 10.7 = 25.7 gives 25. Offsetting first would give 31.
TEST(GR_GraphicOpsColorTransform, PerChannelTransformClampsAndTruncates) {
    struct Case {
        const char* what;
        std::array<float, 4> multipliers;
        std::array<float, 4> offsets;
        CM_ColorRGBA in;
        CM_ColorRGBA out;
    };
    const Case cases[] = {
        {"multiplier 2 saturates", {2, 1, 1, 1}, {0, 0, 0, 0}, {200, 10, 20, 30}, {255, 10, 20, 30}},
        {"offset -300 gives 0", {1, 1, 1, 1}, {-300, -300, -300, -300}, {255, 128, 1, 255}, {0, 0, 0, 0}},
        {"multiplier 0.5 truncates", {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 0}, {255, 255, 3, 1}, {127, 127, 1, 0}},
        {"offset and multiplier", {1.5f, 1, 1, 1}, {10.7f, 0, 0, -1}, {10, 0, 0, 0}, {25, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GR_GraphicNormalColorTransform t;
        t.SetMultipliers(c.multipliers);
        t.SetOffsets(c.offsets);
        EXPECT_EQ(t.Transform(c.in), c.out) << c.what;
        EXPECT_EQ(t.Transform(c.in), c.out) << c.what << " (from the cache)";
        EXPECT_FALSE(t.IsIdentity()) << c.what;
    }
}

// Alpha 0 is raised to 255 before the multiplier, so 255 x 0.5 gives 127; transforming the colour
// as given would leave alpha 0.
TEST(GR_GraphicOpsColorTransform, TransformRgbMakesTheInputOpaqueFirst) {
    GR_GraphicNormalColorTransform t;
    t.SetMultipliers({1, 1, 1, 0.5f});
    EXPECT_EQ(t.TransformRgb(CM_ColorRGBA(10, 20, 30, 0)), CM_ColorRGBA(10, 20, 30, 127));
}

TEST(GR_GraphicOpsColorTransform, ColourRecordsResolveColoursAndGiveTexturesOpaqueBlack) {
    GR_GraphicNormalColorTransform half;
    half.SetMultipliers({0.5f, 0.5f, 0.5f, 0.5f});
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"solid", CM_Color::kSolid, UT_UniqueId(), false);
    static_cast<void>(color.AddGradientStop(version, {0.0, {200, 100, 50, 255}}));
    const CM_FoundColor found{&color, version};
    EXPECT_EQ(half.TransformColorRecord(found), CM_ColorRGBA(100, 50, 25, 127));
    CM_Texture texture;
    // The transform isn't applied to this fallback: `half` would have cut alpha 255 to 127. The
    // same holds when nothing was found.
    EXPECT_EQ(half.TransformColorRecord(CM_FoundColor{&texture, UT_UniqueId()}), CM_ColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(half.TransformColorRecord(CM_FoundColor{}), CM_ColorRGBA(0, 0, 0, 255));
}

TEST(GR_GraphicOpsColorTransform, OnlyAnExactNormalTransformIsTheIdentity) {
    EXPECT_TRUE(GR_GraphicNormalColorTransform::GetIdentity().IsIdentity());
    GR_GraphicNormalColorTransform nearly;
    // This literal rounds to the float just above 1, so the check shows that the comparison has no
    // tolerance.
    nearly.SetMultipliers({1, 1, 1, 1.0000001f});
    EXPECT_FALSE(nearly.IsIdentity());
    // An amount of 0 still caps bright colours, so a wash can't be treated as the identity and
    // skipped.
    GR_GraphicOpsWashColorTransform wash(0.0f);
    EXPECT_FALSE(wash.IsIdentity());
    EXPECT_TRUE(wash.ChangesColors());
    GR_GraphicOpsHiliteColorTransform hilite(0.0f);
    EXPECT_FALSE(hilite.IsIdentity());
    GR_PickingColorTransform picking;
    EXPECT_FALSE(picking.IsIdentity());
    EXPECT_FALSE(GR_GraphicNormalColorTransform::GetIdentity().ChangesColors());
}

// A wash lifts brightness by its amount up to a ceiling of 230 and leaves alpha alone: black by
// 0.5 gives 127, while white comes down to 230. A highlight also raises alpha, from 0 to 127 at
// 0.5, and limits its amount to 0..1. Its ceiling depends on the amount: white at 0.5 comes down
// to 217, but an amount of 1 reaches 255.
TEST(GR_GraphicOpsColorTransform, WashAndHighlightCases) {
    struct Case {
        const char* what;
        GR_GraphicOpsColorTransform* transform;
        CM_ColorRGBA in;
        CM_ColorRGBA out;
    };
    // The table below stores the addresses of these transforms, so they must be declared before it
    // and outlive the loop.
    GR_GraphicOpsWashColorTransform wash0(0.0f);
    GR_GraphicOpsWashColorTransform wash05(0.5f);
    GR_GraphicOpsWashColorTransform wash1(1.0f);
    GR_GraphicOpsWashColorTransform washNegative(-0.5f);
    GR_GraphicOpsWashColorTransform wash2(2.0f);
    GR_GraphicOpsHiliteColorTransform hilite05(0.5f);
    GR_GraphicOpsHiliteColorTransform hiliteNegative(-0.5f);
    GR_GraphicOpsHiliteColorTransform hilite0(0.0f);
    GR_GraphicOpsHiliteColorTransform hilite3(3.0f);
    GR_GraphicOpsHiliteColorTransform hilite1(1.0f);
    const Case cases[] = {
        {"white washed by 0", &wash0, {255, 255, 255, 17}, {230, 230, 230, 17}},
        {"white washed by 0.5", &wash05, {255, 255, 255, 255}, {230, 230, 230, 255}},
        {"white washed by 1", &wash1, {255, 255, 255, 0}, {230, 230, 230, 0}},
        {"black washed by 0.5", &wash05, {0, 0, 0, 255}, {127, 127, 127, 255}},
        {"wash of 0 caps a bright red", &wash0, {255, 0, 0, 255}, {230, 0, 0, 255}},
        {"wash of 0 keeps a dark colour", &wash0, {100, 50, 0, 9}, {100, 50, 0, 9}},
        // Amounts beyond 0..1 keep saturation and value within 0..1: no channel wraps around.
        {"dark grey washed by -0.5", &washNegative, {50, 50, 50, 255}, {0, 0, 0, 255}},
        {"red washed by 2", &wash2, {255, 0, 0, 255}, {230, 230, 230, 255}},
        {"highlight of alpha 0", &hilite05, {0, 0, 0, 0}, {127, 127, 127, 127}},
        {"highlight keeps alpha 255", &hilite05, {0, 0, 0, 255}, {127, 127, 127, 255}},
        {"highlight darkens a bright grey", &hilite05, {255, 255, 255, 255}, {217, 217, 217, 255}},
        {"highlight -0.5 acts as 0", &hiliteNegative, {100, 50, 0, 255}, {100, 50, 0, 255}},
        {"highlight 3 acts as 1", &hilite3, {100, 50, 0, 255}, {255, 127, 0, 255}},
        {"highlight 1 gives full saturation", &hilite1, {100, 50, 0, 255}, {255, 127, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.transform->Transform(c.in), c.out) << c.what;
    // An amount of 0 changes only bright colours and the alpha.
    EXPECT_EQ(hilite0.Transform(CM_ColorRGBA(100, 50, 0, 255)), CM_ColorRGBA(100, 50, 0, 255));
}

TEST(GR_GraphicOpsColorTransform, ColourWashTintsWithOneColourKeepingAlpha) {
    // Black lifted by 0.5 is 127 on each channel, so red and green inputs give the same grey. The
    // alpha of the input survives, and the tint's own alpha of 3 has no effect.
    GR_GraphicOpsColorWashColorTransform tint(0.5f, CM_ColorRGBA(0, 0, 0, 3));
    EXPECT_EQ(tint.Transform(CM_ColorRGBA(255, 0, 0, 40)), CM_ColorRGBA(127, 127, 127, 40));
    EXPECT_EQ(tint.Transform(CM_ColorRGBA(0, 255, 0, 200)), CM_ColorRGBA(127, 127, 127, 200));
}

TEST(GR_GraphicOpsColorTransform, RangesAreCopiedByTheIdentityAndTransformedOtherwise) {
    const std::vector<CM_ColorRGBA> in{{255, 255, 255, 1}, {0, 0, 0, 2}};
    std::vector<CM_ColorRGBA> out(2);
    // The range is half open: the second pointer is one past the last colour, and the output must
    // already have room for as many.
    GR_GraphicNormalColorTransform::GetIdentity().TransformColors(in.data(), in.data() + 2, out.data());
    EXPECT_EQ(out, in);
    GR_GraphicOpsWashColorTransform wash(0.5f);
    ColorTransform adapter(wash);
    EXPECT_TRUE(adapter.NeedsOverlay());
    EXPECT_FALSE(adapter.IsPerGroup());
    EXPECT_EQ(adapter.GetGroupValue(), 0);
    adapter.TransformColors(in.data(), in.data() + 2, out.data());
    EXPECT_EQ(out, (std::vector<CM_ColorRGBA>{{230, 230, 230, 1}, {127, 127, 127, 2}}));
    CM_ColorRGBA one;
    adapter.TransformColor(one, CM_ColorRGBA(0, 0, 0, 9));
    EXPECT_EQ(one, CM_ColorRGBA(127, 127, 127, 9));
    EXPECT_FALSE(ColorTransform(GR_GraphicNormalColorTransform::GetIdentity()).NeedsOverlay());
}

// Set remembers the transform it replaces, and the end of the scope puts back the one remembered
// last. In the second block that is `first`, not the `second` in force when the scope opened; with
// no Set at all the context is left as it is.
TEST(GR_GraphicOpsColorTransform, ScopePutsBackWhatItRemembered) {
    GR_GraphicOps ops;
    GR_GraphicOpsWashColorTransform first(0.5f);
    GR_GraphicOpsWashColorTransform second(0.2f);
    {
        GR_ColorTransformScope scope(ops);
        EXPECT_TRUE(ops.IsDefaultColorTransform());
        scope.Set(&first);
        EXPECT_EQ(ops.GetColorTransform(), &first);
    }
    EXPECT_TRUE(ops.IsDefaultColorTransform());
    ops.SetColorTransform(&second);
    {
        GR_ColorTransformScope scope(ops);
        scope.Set(&first);
        scope.Set(&GR_GraphicNormalColorTransform::GetIdentity());  // now remembers `first`
    }
    EXPECT_EQ(ops.GetColorTransform(), &first);
    {
        GR_ColorTransformScope untouched(ops);
    }
    EXPECT_EQ(ops.GetColorTransform(), &first);
}

TEST(GR_GraphicOpsColorTransform, PickingModesDrawThePickingColour) {
    GR_GraphicOps ops;
    GR_PickingColorTransform picking;
    picking.SetCurrentColor(CM_ColorRGBA(1, 2, 3, 255));
    ops.SetColorTransform(&picking);
    EXPECT_EQ(ops.GetPickingColorTransform(), &picking);
    ops.SetPickingMode(GR_GraphicOps::kPickParts);
    EXPECT_EQ(ops.TransformRgba(CM_ColorRGBA(90, 90, 90, 0)), CM_ColorRGBA(1, 2, 3, 255));
    // The picking transform is still installed, yet outside a picking mode the colour asked for
    // comes through, with its alpha raised to 255.
    ops.SetPickingMode(GR_GraphicOps::kPickNone);
    EXPECT_EQ(ops.TransformRgba(CM_ColorRGBA(90, 90, 90, 0)), CM_ColorRGBA(90, 90, 90, 255));
}
