#include "library/browser/TB_CategoriesSelector.h"

#include "library/browser/TB_ItemMap.h"
#include "tests/support/TestConfig.h"

#include "platform/UT_Config.h"

#include <gtest/gtest.h>

#include <memory>

namespace tb_empty_catalog_picture_test {

// An edition that shows catalogues as books.
class BookConfig : public TestProductConfig {
protected:
    bool FillTables() override {
        SetFlag(47, true);
        return true;
    }
};

// The book picture ships with the program: the selector sizes itself and its buttons by it.
TEST(EmptyCataloguePicture, BookEditionsFindThePictureAndSizeTheSelectorByIt) {
    UT_Config::SetInstance(new BookConfig());
    TB_ItemMap map;
    auto selector = std::make_unique<TB_CategoriesSelector>(&map, nullptr);
    const QPixmap& picture = selector->GetEmptyPicture();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(selector->height(), picture.height() + 10);
    EXPECT_GT(picture.width(), 0);
    selector.reset();
    UT_Config::SetInstance(new TestProductConfig());
}

}  // namespace tb_empty_catalog_picture_test
