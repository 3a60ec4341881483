// The element commands' questions: the base name of each element kind, and whether a current
// drawing may be deleted, cloned and its hidden neighbours shown.
#include "tests/dopesheet/DopeSheetCellEditSupport.h"

#include "dopesheet/DS_ElementCommands.h"

#include "scene/AS_DopeSheetLevelObj.h"

#include <gtest/gtest.h>

namespace element_commands_tests {

TEST(DopeSheetElementCommands, EachKindAddsUnderItsBaseNameAndEffectsShareOne) {
    using Level = AS_DopeSheetLevelObj;
    struct Case {
        std::int32_t kind;
        const char* key;
    } const cases[] = {
        {Level::kVectorDrawing, "IDS_DRAWING_BASE_NAME"}, {Level::kBitmapDrawing, "IDS_BASE_IMAGE_NAME"},
        {Level::kSound, "IDS_BASE_SOUND_NAME"},           {Level::kPeg, "IDS_BASE_PEG_NAME"},
        {Level::kCamera, "IDS_BASE_CAMERA_NAME"},         {Level::kMediaLink, "IDS_BASE_MEDIA_NAME"},
        {Level::kEffect, "IDS_EFFECT_BASE_NAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(DS_ElementCommands::DefaultNameKey(c.kind), c.key);
    }
}

class DopeSheetElementQuestions : public DopeSheetCellEditTest {};

// The scene's own elements stay in its composition order (only hidden from the sheet), so a
// drawing added beside them is never the last content element.
TEST_F(DopeSheetElementQuestions, ADrawingBesideOtherContentMayBeDeletedAndCloned) {
    AddNamedLevel(u"A", 2);
    MakeView();
    Select(0, 0, 0, 0);
    EXPECT_TRUE(DS_ElementCommands::CanDeleteElement(Impl()));
    EXPECT_TRUE(DS_ElementCommands::CanCloneElement());
    EXPECT_EQ(DS_ElementCommands::ExposureViewCount(Impl()), 1);
    EXPECT_TRUE(DS_ElementCommands::CanShowAll(Impl()));  // the hidden ones can be shown
}

}  // namespace element_commands_tests
