/*
 * Checks how a palette list resolves colours and keeps flavour choices per scene. A lookup by id
 * goes through the palettes in order and pairs the colour found with the version the scene has
 * chosen for that palette; an id found nowhere gives a special colour rather than null. A lookup
 * by RGB value returns ids and adds a colour when nothing matches. Other tests cover palette
 * names, insertion and removal, and many work on two palettes that hold the same colour id with
 * different values.
 */
#include "ColorTestSupport.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<CM_Color> solidWithId(const UT_UniqueId& version, CM_ColorRGBA value, const UT_UniqueId& id) {
    auto color = std::make_unique<CM_Color>(version, u"c", CM_Color::kSolid, id, true);
    color->AddGradientStop(version, {0.0, value});
    return color;
}

CM_ColorRGBA foundValue(const CM_FoundColor& found) {
    return static_cast<const CM_Color*>(found.color)->GetColorValue(found.version);
}

// Two palettes of two flavours each, both holding the colour `shared`; scene 1 known.
struct TwoPalettes {
    CM_PaletteList list{true};
    CM_Palette* first = nullptr;
    CM_Palette* second = nullptr;
    UT_UniqueId shared = UT_UniqueId::New();

    TwoPalettes() {
        list.OnSceneAdded(1);
        first = list.CreatePalette(u"First", u"A");
        second = list.CreatePalette(u"Second", u"A");
        for (CM_Palette* palette : {first, second}) {
            palette->DuplicateFlavour(u"B");
            // DuplicateFlavour makes the copy current, so the first flavour, A, is made current
            // again.
            palette->SetCurrentFlavourIndex(0);
        }
        // Green here and blue in the second palette, under one id, show which palette answered a
        // lookup.
        first->AppendColor(solidWithId(first->GetFlavours()[0].version, kGreen, shared));
        second->AppendColor(solidWithId(second->GetFlavours()[0].version, kBlue, shared));
    }
};

}  // namespace

TEST(CM_PaletteList, UnknownAndSpecialIdsResolveToTheSpecialColours) {
    CM_PaletteList list(true);
    struct Case {
        UT_UniqueId id;
        const char16_t* name;
        CM_ColorRGBA value;
    };
    const std::vector<Case> cases = {
        {UT_UniqueId::New(), u"NoColor", {255, 0, 0, 255}},
        {UT_UniqueId(-1), u"NoColor", {255, 0, 0, 255}},
        {UT_UniqueId(1), u"EraserColor", {255, 255, 255, 255}},
        {UT_UniqueId(2), u"DefaultColor", {178, 24, 17, 255}},
    };
    for (const Case& c : cases) {
        // Scene 1 was not added to this list, and the lookup still answers. A special colour is
        // read under the list's own id as its version, not under a palette's flavour.
        const CM_FoundColor found = list.FindColor(1, c.id);
        ASSERT_NE(found.color, nullptr);
        EXPECT_EQ(found.color->GetName(), c.name);
        EXPECT_EQ(found.version, list.GetListId());
        EXPECT_EQ(foundValue(found), c.value);
    }
}

TEST(CM_PaletteList, AColourInTwoPalettesResolvesToTheEarlierWithTheScenesChoice) {
    TwoPalettes t;
    const UT_UniqueId b = t.first->GetFlavours()[1].version;
    static_cast<CM_Color*>(t.first->GetColor(0))->SetVersion(b, {{0.0, kBlue}});
    EXPECT_EQ(t.list.FindColor(1, t.shared).color, t.first->GetColor(0));
    EXPECT_EQ(foundValue(t.list.FindColor(1, t.shared)), kGreen);
    t.list.SetSceneFlavour(1, t.first->GetId(), b);
    EXPECT_EQ(t.list.FindColor(1, t.shared).version, b);
    EXPECT_EQ(foundValue(t.list.FindColor(1, t.shared)), kBlue);
    // The index follows palette edits.
    t.first->RemoveColor(t.shared);
    EXPECT_EQ(t.list.FindColor(1, t.shared).color, t.second->GetColor(0));
    EXPECT_EQ(t.list.FindPaletteOfColor(t.shared), t.second);
    t.list.RemovePalette(t.second->GetId());
    EXPECT_EQ(t.list.FindColor(1, t.shared).color->GetName(), u"NoColor");
}

TEST(CM_PaletteList, UniquePaletteNamesNumberOnFromATrailingNumber) {
    CM_PaletteList list(true);
    for (const char16_t* taken : {u"Palette", u"Palette 2", u"Palette 0", u"Blue 12x", u"Blue"}) list.CreatePalette(taken, u"A");
    struct Case {
        const char16_t* name;
        const char16_t* unique;
    };
    // "Palette" counts on from 2, which is taken, to 3. "Palette 2" drops its number and goes on
    // to 3. A trailing 0 does not count as a number, so "Palette 0" gets a 2 of its own. In "Blue
    // 12x" the 12 is read and the x is lost, which gives "Blue 13".
    for (const Case c : {Case{u"Free", u"Free"}, Case{u"Palette", u"Palette 3"}, Case{u"Palette 2", u"Palette 3"},
                         Case{u"Palette 0", u"Palette 0 2"}, Case{u"Blue 12x", u"Blue 13"}})
        EXPECT_EQ(list.MakeUniquePaletteName(c.name), c.unique);
}

TEST(CM_PaletteList, InsertingAPaletteWhoseIdIsTakenChangesNothing) {
    TwoPalettes t;
    auto copy = std::make_unique<CM_Palette>(u"Copy", u"A");
    copy->SetId(t.first->GetId());
    // InsertPalette takes the pointer by reference, so a refusal leaves the palette with the
    // caller, who can give it a new id and try again.
    EXPECT_FALSE(t.list.InsertPalette(copy, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(t.list.GetPaletteCount(), 2u);
    copy->SetId(UT_UniqueId::New());
    EXPECT_TRUE(t.list.InsertPalette(copy, 0));
    EXPECT_EQ(t.list.GetPalette(0)->GetName(), u"Copy");
    EXPECT_TRUE(t.list.GetSceneFlavours().at(1).contains(t.list.GetPalette(0)->GetId()));
}

TEST(CM_PaletteList, TheDefaultPaletteHoldsTheBaseColoursInOneFlavourOfItsName) {
    CM_PaletteList list(false);
    CM_Palette* palette = list.CreateDefaultPalette();
    const UT_String name = UT_GetLocalizedString("IDS_CM_DEFAULT", "CM_Strings");
    // Rules out a lookup that just returns the key, which would make the comparisons below pass
    // with no real text.
    EXPECT_NE(name, u"IDS_CM_DEFAULT");
    ASSERT_EQ(list.GetPaletteCount(), 1u);
    EXPECT_EQ(palette->GetName(), name);
    ASSERT_EQ(palette->GetFlavours().size(), 1u);
    EXPECT_EQ(palette->GetFlavours()[0].name, name);
    EXPECT_EQ(palette->GetColorCount(), 120u);
    // The list was built not live; creating the default palette makes it live.
    EXPECT_TRUE(list.IsLive());
}

TEST(CM_PaletteList, AColourOfNoSolidEntryIsMadeOnceAsAutoInTheFirstPalette) {
    TwoPalettes t;
    EXPECT_EQ(t.list.FindOrCreateColorsByRGB(1, 0x00FF00), (std::vector<UT_UniqueId>{t.shared}));
    // The lowest byte is red: 0x332211 gives red 0x11, green 0x22 and blue 0x33, and alpha is 255.
    const std::vector<UT_UniqueId> made = t.list.FindOrCreateColorsByRGB(1, 0x332211);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(t.first->GetColorCount(), 2u);
    EXPECT_EQ(t.first->GetColor(1)->GetId(), made[0]);
    EXPECT_EQ(t.first->GetColor(1)->GetName(), u"Auto");
    EXPECT_EQ(foundValue(t.list.FindColor(1, made[0])), (CM_ColorRGBA{0x11, 0x22, 0x33, 255}));
    // The second call finds the colour the first one made, so repeated lookups do not pile up
    // entries.
    EXPECT_EQ(t.list.FindOrCreateColorsByRGB(1, 0x332211), made);
    EXPECT_EQ(t.first->GetColorCount(), 2u);
}

// The colour pots give the pen a gradient's first stop as its colour: looked up again (a
// project opened), the value finds that gradient instead of adding an "Auto" colour, while a
// solid colour of the value still comes first.
TEST(CM_PaletteList, AValueOfNoSolidEntryFindsTheGradientItStartsAndAddsNothing) {
    TwoPalettes t;
    const UT_UniqueId version = t.second->GetFlavours()[0].version;
    auto gradient = std::make_unique<CM_Color>(version, u"Gradient", CM_Color::kLinear, UT_UniqueId(), false);
    gradient->AddGradientStop(version, {0.0, {0x11, 0x22, 0x33, 255}});
    gradient->AddGradientStop(version, {1.0, {0xFF, 0xFF, 0xFF, 255}});
    const UT_UniqueId gradientId = gradient->GetId();
    t.second->AppendColor(std::move(gradient));
    EXPECT_EQ(t.list.FindOrCreateColorsByRGB(1, 0x332211), (std::vector<UT_UniqueId>{gradientId}));
    EXPECT_EQ(t.first->GetColorCount(), 1u);
    EXPECT_EQ(t.second->GetColorCount(), 2u);
    // Its last stop is no colour of its own.
    const std::vector<UT_UniqueId> made = t.list.FindOrCreateColorsByRGB(1, 0xFFFFFF);
    // White is only the gradient's last stop, and no solid colour has it, so a new colour goes
    // into the first palette, whose count rises from 1 to 2.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0], gradientId);
    EXPECT_EQ(t.first->GetColorCount(), 2u);
    // A solid colour of the value comes before the gradient.
    EXPECT_EQ(t.list.FindOrCreateColorsByRGB(1, 0x00FF00), (std::vector<UT_UniqueId>{t.shared}));
}

TEST(CM_PaletteList, ScenesKeepTheirChoicesAcrossRemovalAndNewScenesStartWithFirstFlavours) {
    TwoPalettes t;
    const UT_UniqueId b = t.first->GetFlavours()[1].version;
    t.list.SetSceneFlavour(1, t.first->GetId(), b);
    t.list.OnSceneUpdate(CM_PaletteList::kCodeSceneRemoved, 1);
    EXPECT_FALSE(t.list.GetSceneFlavours().contains(1));
    t.list.OnSceneUpdate(CM_PaletteList::kCodeSceneAdded, 1);
    EXPECT_EQ(t.list.GetSceneFlavours().at(1).at(t.first->GetId()), b);
    // Makes B current in the second palette, to show that the new scene 7 starts with the first
    // flavour and not the current one.
    t.second->SetCurrentFlavourIndex(1);
    t.list.OnSceneUpdate(CM_PaletteList::kCodeSceneAdded, 7);
    EXPECT_EQ(t.list.GetSceneFlavours().at(7).at(t.second->GetId()), t.second->GetFlavours()[0].version);
    // Making a scene current moves its choices into the palettes: the first ends at index 1 and
    // the second goes from 1 back to 0, because scene 1 had chosen B and A.
    t.list.OnSceneUpdate(CM_PaletteList::kCodeSceneMadeCurrent, 1);
    EXPECT_EQ(t.first->GetCurrentFlavourIndex(), 1);
    EXPECT_EQ(t.second->GetCurrentFlavourIndex(), 0);
    t.list.OnSceneUpdate(3, 1);  // other codes are not the list's
}

TEST(CM_PaletteList, RemovingAFlavourMovesTheScenesThatChoseItToTheCurrentOne) {
    TwoPalettes t;
    const UT_UniqueId b = t.first->GetFlavours()[1].version;
    t.list.SetSceneFlavour(1, t.first->GetId(), b);
    t.list.RemoveFlavour(*t.first, b);
    EXPECT_EQ(t.list.GetSceneFlavours().at(1).at(t.first->GetId()), t.first->GetCurrentFlavourVersion());

    // The version handed in by reference into the palette's own flavours, as the colour panel
    // removes the current one: the scene that showed it still follows.
    t.first->DuplicateFlavour(u"C");
    t.first->DuplicateFlavour(u"D");
    t.first->SetCurrentFlavourIndex(1);
    t.list.SetSceneFlavour(1, t.first->GetId(), t.first->GetCurrentFlavourVersion());
    // The argument refers into the flavour list that this call shrinks. RemoveFlavour has to keep
    // the id by value before erasing, or it would compare the scenes' choices with another
    // flavour's version and leave scene 1 on a removed one.
    t.list.RemoveFlavour(*t.first, t.first->GetCurrentFlavourVersion());
    EXPECT_EQ(t.first->GetFlavours().size(), 2u);
    EXPECT_EQ(t.list.GetSceneFlavours().at(1).at(t.first->GetId()), t.first->GetCurrentFlavourVersion());
}
