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

}  // namespace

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
