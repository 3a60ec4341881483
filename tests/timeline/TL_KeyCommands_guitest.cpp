// The key and peg commands' questions on a scene, with no timeline window (the rows measure
// their check box, so a QApplication runs): the channels each scene-planning tool keys, and for
// a table of selections the elements the peg edits reach and the kinds the menus look for.
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_KeyCommands.h"

#include "render/views/SP_ScenePlanningToolManager.h"
#include "scene/AS_CameraLevelObj.h"

#include <gtest/gtest.h>

#include <string>

namespace key_commands_tests {

std::string Id(const AS_DopeSheetLevelObj& level) { return std::to_string(level.GetId()); }

TEST(KeyCommandsTest, EachToolKeysItsOwnChannelAndEveryOtherToolKeysAllFour) {
    using Tools = SP_ScenePlanningToolManager;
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

// P (peg) holding A (drawing) and E (effect); C (camera) at the top level.
class KeyCommandsOnRowsTest : public LayerListTest {
protected:
    KeyCommandsOnRowsTest() {
        p = &Peg(u"P", 0, 10);
        a = &Drawing(u"A", 0, "AA");
        e = &Effect(u"E");
        c = &CreateCamera();
        Place(Id(*p) + ":1 " + Id(*a) + ":2 " + Id(*e) + ":2 " + Id(*c) + ":1");
        AttachAndBuild();
    }
    AS_DopeSheetLevelObj& CreateCamera() {
        auto level = CreateDefaultCameraLevel(u"C", scene->NewLevelId());
        AS_DopeSheetLevelObj& added = *level;
        EXPECT_TRUE(scene->AddLevel(std::move(level)));
        return added;
    }
    void SelectShown(std::initializer_list<std::int32_t> positions) {
        TL_Selection selection;
        for (const std::int32_t position : positions) selection.AddRow(position);
        list.SetSelection(selection);
    }
    [[nodiscard]] std::string Names(const std::vector<std::int32_t>& ids) const {
        std::string names;
        for (const std::int32_t id : ids) {
            if (!names.empty()) names += ' ';
            for (const char16_t ch : scene->GetLevel(id)->GetName()) names += static_cast<char>(ch);
        }
        return names;
    }

    AS_PegLevelObj* p = nullptr;
    AS_VectorGraphicLevelObj* a = nullptr;
    AS_EffectLevel* e = nullptr;
    AS_DopeSheetLevelObj* c = nullptr;
};

TEST_F(KeyCommandsOnRowsTest, EachSelectionNamesTheElementsThePegEditsReachAndTheKindsItHolds) {
    ASSERT_EQ(ShownNames(), "P A Clipping: E C");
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
        {"a camera takes no peg edit", {3}, "", false, false, false},
        {"a drawing and the camera", {1, 3}, "A", true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SelectShown(k.selected);
        EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), k.pegEdits);
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kVectorDrawing, Level::kBitmapDrawing}),
                  k.drawing);
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kPeg}), k.peg);
        EXPECT_EQ(TL_KeyCommands::HasSelectedElementOfKind(list, {Level::kEffect}), k.effect);
    }
}

TEST_F(KeyCommandsOnRowsTest, WithoutASelectionThePegEditsReachTheCurrentCellsElement) {
    SelectShown({});
    cell.SetCurrentCell(0, 1, Order().FindLevelIndex(a->GetId()));
    EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), "A");
    cell.SetCurrentCell(0, 1, Order().FindLevelIndex(c->GetId()));
    EXPECT_EQ(Names(TL_KeyCommands::PegEditLevels(list)), "");
}

}  // namespace key_commands_tests
