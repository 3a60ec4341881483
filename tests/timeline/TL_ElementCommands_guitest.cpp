// The element commands' questions: what each add-element type makes, how many new elements the
// element limit leaves room for, the rename dialog's title by element kind and which selected
// rows can be cloned or duplicated (on a scene, with no timeline window; the rows measure their
// check box, so a QApplication runs).
#include "tests/timeline/LayerListSupport.h"

#include "timeline/TL_ElementCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace element_commands_tests {

// Puts tables of cases to TL_ElementCommands, each case under a trace that labels a failure. What
// an add-element type makes needs no scene, so NewElementOf is called directly. The other tests
// use the scene and shown rows of ElementKindsTest: a rename title is asked of the level itself,
// while GetCopyableElement reads the list's selection, so a case selects its row before asking.
TEST(ElementCommandsTest, EachAddElementTypeMakesItsBaseNameAndLength) {
    struct Case {
        TL_ElementType type;
        const char* baseNameKey;
        std::int32_t length;
    } const cases[] = {
        {TL_ElementType::kDrawing, "IDS_AS_DRAWING_BASE_NAME", 10},
        {TL_ElementType::kImage, "IDS_AS_IMAGE_BASE_NAME", 10},
        {TL_ElementType::kSound, "IDS_AS_SOUND_BASE_NAME", 10},
        {TL_ElementType::kPeg, "IDS_AS_PEG_BASE_NAME", 0},
        {TL_ElementType::kCamera, "IDS_AS_CAMERA_BASE_NAME", 10},
        {TL_ElementType::kMedia, "IDS_AS_MEDIA_BASE_NAME", 10},
        {TL_ElementType::kColorTransform, "IDS_AS_EFFECT_BASE_NAME", 20},
        {TL_ElementType::kClip, "IDS_AS_EFFECT_BASE_NAME", 20},
        {TL_ElementType::kDropShadow, "IDS_AS_EFFECT_BASE_NAME", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseNameKey);
        const TL_NewElement made = TL_ElementCommands::NewElementOf(c.type);
        EXPECT_STREQ(made.baseNameKey, c.baseNameKey);
        EXPECT_EQ(made.length, c.length);
    }
}

using ElementCommandsOnRowsTest = ElementKindsTest;

TEST_F(ElementCommandsOnRowsTest, EachKindHasItsRenameTitleAndOnlyContentElementsCanBeCopied) {
    // The table numbers the shown rows from 0, so the order is asserted first: with other rows,
    // selected 3 might not be the effect parameters q.
    ASSERT_EQ(ShownNames(), "P A Clipping: E Q C");
    struct Case {
        const char* what;
        std::int32_t selected;
        const AS_DopeSheetLevelObj* level;
        const char* titleKey;
        bool copyable;
    } const cases[] = {
        {"a peg", 0, p, "IDS_TL_RENAME_PEG_ELEMENT", true},
        {"a drawing", 1, a, "IDS_TL_RENAME_DRAWING_ELEMENT", true},
        {"an effect", 2, e, "IDS_TL_RENAME_EFFECT_ELEMENT", false},
        {"effect parameters have no title", 3, q, nullptr, false},
        {"a camera", 4, c, "IDS_TL_RENAME_CAMERA_ELEMENT", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const char* key = TL_ElementCommands::RenameTitleKey(*k.level);
        // A null titleKey means that no title may come back, so the pointer is checked; otherwise
        // the key's text is compared.
        if (k.titleKey == nullptr) EXPECT_EQ(key, nullptr);
        else EXPECT_STREQ(key, k.titleKey);
        SelectShownRows({k.selected});
        EXPECT_EQ(TL_ElementCommands::GetCopyableElement(list) != nullptr, k.copyable);
    }
    SelectShownRows({});
    EXPECT_EQ(TL_ElementCommands::GetCopyableElement(list), nullptr);
}

TEST_F(ElementCommandsOnRowsTest, TheElementLimitLeavesRoomForOnlySoManyNewElements) {
    // Lets a case set the limit around the number of elements already present, without filling the
    // scene.
    class LimitedList : public TL_StrivelLayerList {
    public:
        [[nodiscard]] std::int32_t GetMaxElements() const override { return limit; }
        std::int32_t limit = 0;
    } limited;
    limited.Attach(&project, &cell, false);
    const std::int32_t present = Order().GetCount();
    // The room is the smaller of asked and limit minus present, but not below 0: with present + 3,
    // asking 5 gives 3; present - 1 gives 0, not -1.
    struct Case {
        std::int32_t limit, asked, room;
    } const cases[] = {
        {present + 3, 2, 2}, {present + 3, 5, 3}, {present, 1, 0}, {present - 1, 1, 0}, {present + 3, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.limit - present);
        limited.limit = k.limit;
        EXPECT_EQ(TL_ElementCommands::RoomForElements(limited, k.asked), k.room);
    }
    // The last case left the limit at present + 3, so one element would still fit: the 0 comes
    // from the detached scene.
    limited.Attach(nullptr, nullptr, false);
    EXPECT_EQ(TL_ElementCommands::RoomForElements(limited, 1), 0);  // no scene
}

}  // namespace element_commands_tests
