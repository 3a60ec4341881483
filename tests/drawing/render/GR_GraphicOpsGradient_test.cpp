/*
 * Checks that a gradient is built from the right version of a colour, and that the gradient shader
 * registered for a colour keeps up with changes to it. A colour stores separate stops per version;
 * the context uses its palette list and scene to choose the version whose stops fill the gradient.
 * The shaders are looked up in a shared registry by the colour's render key, without a context.
 */
#include "drawing/render/GR_GraphicOps.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "canvas/VS_GradientShader.h"
#include "canvas/VS_TextureRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr CM_ColorRGBA kRed{255, 0, 0, 255};
constexpr CM_ColorRGBA kGreen{0, 255, 0, 255};
constexpr CM_ColorRGBA kBlue{0, 0, 255, 200};

std::vector<VS_GradientStop> stopsOf(const VS_Gradient& gradient) { return gradient.stops; }

}  // namespace

TEST(GR_GraphicOpsGradient, StopsComeFromTheVersionTheContextsPaletteChooses) {
    CM_PaletteList palettes;
    palettes.OnSceneAdded(1);
    CM_Palette* palette = palettes.CreatePalette(u"P", u"A");
    const UT_UniqueId first = palette->GetFlavours()[0].version;
    const UT_UniqueId id = UT_UniqueId::New();
    auto owned = std::make_unique<CM_Color>(first, u"g", CM_Color::kLinear, id, true);
    owned->AddGradientStop(first, {0.25, kRed});
    owned->AddGradientStop(first, {0.75, kGreen});
    // Kept because the palette takes over ownership on the next line.
    CM_Color* color = owned.get();
    palette->AppendColor(std::move(owned));
    // Duplicating also makes the copy the current flavour, which is where the second version id
    // comes from.
    palette->DuplicateFlavour(u"B");
    const UT_UniqueId second = palette->GetCurrentFlavourVersion();
    ASSERT_NE(second, first);
    // One blue stop, unlike the red and green pair of the first version, so choosing the wrong
    // version changes the stops.
    color->SetVersion(second, {CM_GradientData(0.0, kBlue)});

    GR_GraphicOps ops;
    ops.SetPaletteList(&palettes, 1);
    for (const UT_UniqueId& chosen : {first, second}) {
        palettes.SetSceneFlavour(1, palette->GetId(), chosen);
        VS_Gradient gradient;
        ASSERT_TRUE(ops.GetGradient(*color, gradient));
        EXPECT_EQ(gradient.kind, CM_Color::kLinear);
        EXPECT_EQ(gradient.colorAtStart, color->GetColorAt(chosen, 0.0));
        std::vector<VS_GradientStop> expected;
        for (const CM_GradientData& stop : color->GetGradientStops(chosen))
            expected.push_back({stop.position, stop.color});
        EXPECT_EQ(stopsOf(gradient), expected);
    }

    // Without palettes: the colour's first version.
    GR_GraphicOps bare;
    VS_Gradient gradient;
    ASSERT_TRUE(bare.GetGradient(*color, gradient));
    const UT_UniqueId lowest = color->GetVersions().begin()->first;
    EXPECT_EQ(gradient.stops.size(), color->GetGradientStops(lowest).size());
    EXPECT_EQ(gradient.colorAtStart, color->GetColorAt(lowest, 0.0));
}

TEST(GR_GraphicOpsGradient, TheGradientShaderFollowsItsColoursKind) {
    const UT_UniqueId version = UT_UniqueId::New();
    CM_Color color(version, u"g", CM_Color::kRadial, UT_UniqueId::New(), false);
    // Looks the shader up afresh on each call, so no stale pointer is checked after a change of
    // kind; a shader of another class gives null.
    const auto shader = [&color] {
        return dynamic_cast<VS_GradientShader*>(
            VS_TextureRegistry::Instance().FindMatch(color.GetRenderKey(), 0.0f, 2.0f).Get());
    };
    ASSERT_NE(shader(), nullptr);
    EXPECT_EQ(shader()->GetKind(), CM_Color::kRadial);
    color.SetGradientType(CM_Color::kLinear);
    EXPECT_EQ(shader()->GetKind(), CM_Color::kLinear);

    CM_Color source(version, u"s", CM_Color::kRadial, UT_UniqueId::New(), false);
    source.AddGradientStop(version, {0.0, kRed});
    // Copying a version takes over the source's kind too, not just its stops.
    color.CopyVersionFrom(version, version, source);
    EXPECT_EQ(shader()->GetKind(), CM_Color::kRadial);
    // The bounds follow: a radial shader covers the square of the covering radius.
    VS_Vec3 outMin, outMax;
    // The distance from (0, 0) to (3, 4) is 5, so the bounds reach past the end point on both
    // axes.
    ASSERT_TRUE(shader()->GetBounds({0, 0, 0}, {3, 4, 0}, outMin, outMax));
    EXPECT_EQ(outMax, (VS_Vec3{5, 5, 0}));
}
