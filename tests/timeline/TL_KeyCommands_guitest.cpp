// The key and peg commands' questions on a scene, with no timeline window (the rows measure
// their check box, so a QApplication runs): the channels each scene-planning tool keys, and for
// a table of selections the elements the peg edits reach and the kinds the menus look for.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_KeyCommands.h"

#include "render/views/SP_SceneToolManagerInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace key_commands_tests {

// Checks the answers of TL_KeyCommands against tables of cases. The channels depend on the tool
// number alone, so that test needs no scene. The peg edit tests select shown rows of the
// ElementKindsTest scene, or clear the selection and move the current cell, and then compare the
// names of the elements returned. The kind questions are asked of the same selections.
TEST(KeyCommandsTest, EachToolKeysItsOwnChannelAndEveryOtherToolKeysAllFour) {
    using Tools = SP_SceneToolManagerInterface;
    // Default-constructed, this is the answer expected for the tools without a channel of their
    // own and for -1. The other cases spell out all four fields, because a field left out would
    // take its default.
    const SP_KeyChannels all;
    struct Case {
        const char* what;
        std::int32_t tool;
        SP_KeyChannels keyed;
    } const cases[] = {
        {"rotate", Tools::kRotateTool, {.position = false, .rotation = true, .scaling = false, .skew = false}},
        {"scale", Tools::kScaleTool, {.position = false, .rotation = false, .scaling = true, .skew = false}},
        {"skew", Tools::kSkewTool, {.position = false, .rotation = false, .scaling = false, .skew = true}},
        {"motion", Tools::kMotionTool, {.position = true, .rotation = false, .scaling = false, .skew = false}},
        {"select", Tools::kSelectTool, all},
        {"transform", Tools::kTransformTool, all},
        {"no tool", -1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TL_KeyCommands::ChannelsOfTool(c.tool), c.keyed);
    }
}

class KeyCommandsOnRowsTest : public ElementKindsTest {
protected:
    // Joins the names with spaces in the order of the ids, so a comparison also checks the order;
    // no ids give an empty string.
    [[nodiscard]] std::string Names(const std::vector<std::int32_t>& ids) const {
        std::string names;
        for (const std::int32_t id : ids) {
            if (!names.empty()) names += ' ';
            // The cast to char is enough for the plain ASCII names of this scene.
            for (const char16_t ch : scene->GetLevel(id)->GetName()) names += static_cast<char>(ch);
        }
        return names;
    }
};

TEST_F(KeyCommandsOnRowsTest, EachSelectionNamesTheElementsThePegEditsReachAndTheKindsItHolds) {
    ASSERT_EQ(ShownNames(), "P A Clipping: E Q C");
    using Level = AS_DopeSheetLevelObj;
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> selected;
        const char* pegEdits;
        bool drawing, peg, effect;
    } const cases[] = {
        {"a peg: its shown children are not selected", {0}, "P", false, true, false},
        {"a peg and its children", {0, 1, 2}, "P A", true, true, true},
        {"a drawing", {1}, "A", true, false, false},
        {"an effect takes no peg edit", {2}, "", false, false, true},
        {"a camera takes no peg edit", {4}, "", false, false, false},
        {"a drawing and the camera", {1, 4}, "A", true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SelectShownRows(k.selected);
        // With rows 0, 1 and 2 selected, the effect counts for the kind questions below but is
        // left out here, which gives "P A".
        EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), k.pegEdits);
        // One selected element of either kind is enough: a drawing selected together with the
        // camera still gives true.
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kVectorDrawing, Level::kBitmapDrawing}),
                  k.drawing);
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kPeg}), k.peg);
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kEffect}), k.effect);
    }
}

TEST_F(KeyCommandsOnRowsTest, WithoutASelectionThePegEditsReachTheCurrentCellsElement) {
    SelectShownRows({});
    // The current cell takes an index in the level order, not an id or a shown row, so the id is
    // looked up first.
    cell.SetCurrentCell(0, 1, Order().FindLevelIndex(a->GetId()));
    EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), "A");
    // As the current cell's element, the camera is refused just as it is when selected.
    cell.SetCurrentCell(0, 1, Order().FindLevelIndex(c->GetId()));
    EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), "");
}

}  // namespace key_commands_tests
