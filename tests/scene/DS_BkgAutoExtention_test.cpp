#include "scene/DS_BkgAutoExtention.h"

#include "scene/CDopeSheetObj.h"
#include "tests/scene/SceneTestLevels.h"
#include "tests/support/TestConfig.h"

#include <gtest/gtest.h>

namespace {

class FixedEndConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(46, true);
        SetInt(2, 7);
        return true;
    }
};

struct ContentEndTest : ::testing::Test {
    ~ContentEndTest() override {
        DS_BkgAutoExtention::GetInstance().SetBackgroundLevelIds({});
        UT_Config::SetInstance(nullptr);
    }
    CDopeSheetObj scene;
};

TEST_F(ContentEndTest, TheLastContentFrameLeavesTheBackgroundsOut) {
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    EXPECT_EQ(extension.GetContentEnd(nullptr), -1);
    EXPECT_EQ(extension.GetContentEnd(&scene), -1);
    scene.AddLevel(std::make_unique<TestLevel>(1, AS_DopeSheetLevelObj::kVectorDrawing, 0, 10));
    scene.AddLevel(std::make_unique<TestLevel>(2, AS_DopeSheetLevelObj::kVectorDrawing, 0, 30));
    EXPECT_EQ(extension.GetContentEnd(&scene), 30);
    extension.SetBackgroundLevelIds({2});
    EXPECT_EQ(extension.GetContentEnd(&scene), 10);
    UT_Config::SetInstance(new FixedEndConfig());
    EXPECT_EQ(extension.GetContentEnd(&scene), 7);  // the configuration's fixed end
}

TEST(DS_BkgAutoExtentionImports, ImportedLevelsAreKeptOncePerSceneUntilRemovedOrCleared) {
    DS_BkgAutoExtention& extension = DS_BkgAutoExtention::GetInstance();
    extension.ClearImportedLevels();
    extension.AddImportedLevel(3, 7);
    extension.AddImportedLevel(1, 7);
    extension.AddImportedLevel(3, 9);
    extension.AddImportedLevel(3, 7);  // once only
    EXPECT_EQ(extension.GetImportedLevelIds(3), (std::vector<std::int32_t>{7, 9}));
    EXPECT_EQ(extension.GetImportedLevelIds(1), (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(extension.GetImportedLevelIds(2).empty());
    EXPECT_EQ(extension.GetImportedSceneNumbers(), (std::vector<std::int32_t>{1, 3}));
    extension.RemoveImportedLevel(3, 7);
    extension.RemoveImportedLevel(2, 9);  // another scene's id stays
    EXPECT_EQ(extension.GetImportedLevelIds(3), (std::vector<std::int32_t>{9}));
    EXPECT_TRUE(extension.GetBackgroundLevelIds().empty());  // the background list is apart
    extension.ClearImportedLevels();
    EXPECT_TRUE(extension.GetImportedSceneNumbers().empty());
}

}  // namespace
