/*
 * Checks how a line style settles its kind and stored thickness when it is built, changed or read
 * from an archive, and how two styles compare. One table drives both the constructor and
 * SetThickness, so the two must agree, while loading has a table of its own because it treats a
 * negative thickness differently.
 */
#include "DrawingTestSupport.h"

#include <gtest/gtest.h>

TEST(GR_LineStyle, TheThicknessRuleAppliesInTheConstructorAndSetThickness) {
    struct Case {
        std::uint8_t kind;
        float thickness;
        std::uint8_t kindAfter;
        float thicknessAfter;
    };
    // For kind 4, 0.3 falls to kind 3 with thickness 0, while 0.7 is raised to 1 and stays kind 4.
    // A negative value becomes 0 but keeps its kind.
    const Case cases[] = {
        {0, 0.0F, 0, 0.0F}, {4, 0.3F, 3, 0.0F}, {1, 0.5F, 3, 0.0F}, {4, 0.7F, 4, 1.0F},
        {4, 1.5F, 4, 1.5F}, {4, -2.0F, 4, 0.0F}, {2, 0.2F, 3, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int{c.kind} << " thickness " << c.thickness);
        const GR_LineStyle made(c.kind, UT_UniqueId(4), c.thickness);
        EXPECT_EQ(made.GetKind(), c.kindAfter);
        EXPECT_EQ(made.GetStoredThickness(), c.thicknessAfter);
        // Starting from 2.0 means the values checked below must come from the SetThickness call.
        GR_LineStyle set(c.kind, UT_UniqueId(4), 2.0F);
        set.SetThickness(c.thickness);
        EXPECT_EQ(set.GetKind(), c.kindAfter);
        EXPECT_EQ(set.GetStoredThickness(), c.thicknessAfter);
    }
    EXPECT_EQ(GR_LineStyle(3, UT_UniqueId(1), 7.0F).GetThickness(), 0.0F);  // only kind 4 has one
    EXPECT_EQ(GR_LineStyle(4, UT_UniqueId(1), 7.0F).GetThickness(), 7.0F);
}

TEST(GR_LineStyle, LoadingKeepsANegativeThicknessAndAppliesTheRest) {
    for (const auto& [stored, kindAfter, thicknessAfter] :
         {std::tuple{-1.0F, 4, -1.0F}, std::tuple{0.4F, 3, 0.0F}, std::tuple{0.6F, 4, 1.0F}}) {
        DB_MemFile file;
        DB_Archive writer(&file, true);
        // Load has to read in this order: kind, thickness, colour id.
        writer.WriteChar(static_cast<unsigned char>(4)).WriteFloat(stored).WriteUniqueId(UT_UniqueId(9));
        DB_Archive reader(&file, true);
        GR_LineStyle style;
        style.Load(reader);
        EXPECT_EQ(style.GetKind(), kindAfter);
        EXPECT_EQ(style.GetStoredThickness(), thicknessAfter);
        EXPECT_EQ(style.GetColorId(), UT_UniqueId(9));
    }
}

TEST(GR_LineStyle, EqualityLooksAtColourOnlyForLineKindsAndOrderStartsWithTheSignedColourId) {
    EXPECT_EQ(GR_LineStyle(2, UT_UniqueId(1), 1.0F), GR_LineStyle(2, UT_UniqueId(2), 3.0F));
    EXPECT_NE(GR_LineStyle(3, UT_UniqueId(1), 0.0F), GR_LineStyle(3, UT_UniqueId(2), 0.0F));
    EXPECT_NE(GR_LineStyle(4, UT_UniqueId(1), 2.0F), GR_LineStyle(4, UT_UniqueId(1), 3.0F));
    EXPECT_EQ(GR_LineStyle(4, UT_UniqueId(1), 2.0F), GR_LineStyle(4, UT_UniqueId(1), 2.0F));
    EXPECT_NE(GR_LineStyle(1, UT_UniqueId(1), 1.0F), GR_LineStyle(2, UT_UniqueId(1), 1.0F));
    // Compared as unsigned, an id of -1 would sort last instead of first.
    EXPECT_LT(GR_LineStyle(4, UT_UniqueId(-1), 1.0F), GR_LineStyle(0, UT_UniqueId(1), 1.0F));
    EXPECT_LT(GR_LineStyle(0, UT_UniqueId(1), 1.0F), GR_LineStyle(4, UT_UniqueId(1), 1.0F));
    EXPECT_LT(GR_LineStyle(4, UT_UniqueId(1), 1.0F), GR_LineStyle(4, UT_UniqueId(1), 2.0F));
}
