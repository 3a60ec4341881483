/*
 * Checks two small value types of the import: the CMYK colour with its conversion to RGBA, and the
 * container for a filter kernel with its limits on size.
 */
#include "import/IM_CMYK.h"
#include "import/IM_FilterContainer.h"

#include <gtest/gtest.h>

#include <array>

namespace im_value_types_test {

TEST(CmykTest, ConvertsToRgbaWithFullAlpha) {
    struct Case {
        IM_CMYK cmyk;
        CM_ColorRGBA rgba;
    };
    // Each channel is 255 minus its ink minus black, not below 0. For (200, 0, 0, 100) red would
    // be -45 and becomes 0, while green and blue are 255 - 100 = 155.
    for (const Case& c : {Case{{0, 0, 0, 0}, {255, 255, 255, 255}}, Case{{0, 0, 0, 255}, {0, 0, 0, 255}},
                          Case{{127, 0, 0, 0}, {128, 255, 255, 255}}, Case{{200, 0, 0, 100}, {0, 155, 155, 255}},
                          Case{{10, 20, 30, 5}, {240, 230, 220, 255}}}) {
        SCOPED_TRACE(testing::Message() << int(c.cmyk.GetCyan()) << " " << int(c.cmyk.GetBlack()));
        EXPECT_EQ(c.cmyk.ToRgba(), c.rgba);
    }
}

TEST(CmykTest, ValuesDifferingOnlyInBlackAreNotEqual) {
    IM_CMYK a(1, 2, 3, 4);
    EXPECT_NE(a, IM_CMYK(1, 2, 3, 5));
    a.Set(9, 8, 7, 6);
    EXPECT_EQ(a, IM_CMYK(9, 8, 7, 6));
    EXPECT_EQ(a.GetMagenta(), 8);
    EXPECT_EQ(a.GetYellow(), 7);
}

TEST(FilterContainerTest, KeepsTheKernelInOrderOrStaysEmptyWhenTooLarge) {
    IM_FilterContainer kernel(4, 3, 3);
    const std::array<float, 9> values{1, 2, 3, 4, 5, 6, 7, 8, 9};
    kernel.SetValues(values);
    EXPECT_EQ(kernel.GetValues(), std::vector<float>(values.begin(), values.end()));
    EXPECT_EQ(kernel.GetKind(), 4);
    EXPECT_EQ(kernel.GetWidth(), 3U);

    // The first size asks for 2^30 values. In the second the product wraps to 1 in 32 bits, so a
    // check of the wrapped product would accept it. Both must leave an empty container with the
    // empty kind, not the requested one.
    for (const auto& [w, h] : {std::pair{1U << 15, 1U << 15}, std::pair{0xffffffffU, 0xffffffffU}}) {
        const IM_FilterContainer huge(4, w, h);
        EXPECT_TRUE(huge.IsEmpty());
        EXPECT_EQ(huge.GetWidth(), 0U);
        EXPECT_EQ(huge.GetHeight(), 0U);
        EXPECT_EQ(huge.GetKind(), IM_FilterContainer::kEmptyKind);
    }
    IM_FilterContainer small(2, 2, 1);
    small.SetValues(values);  // read only as far as the kernel goes
    EXPECT_EQ(small.GetValues(), (std::vector<float>{1, 2}));
}

}  // namespace im_value_types_test
