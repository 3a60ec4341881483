#include "tools/framework/DT_CursorHolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the cursors of one test did: where each was drawn and erased, and how many were
// deleted.
struct CursorLog {
    std::vector<UT_Point> draws;
    std::vector<UT_Point> erases;
    int deleted = 0;
};

class CountingCursor : public DT_Cursor {
public:
    CountingCursor(std::int32_t id, CursorLog& log) : DT_Cursor(id), m_log(log) {}
    ~CountingCursor() override { ++m_log.deleted; }
    void Draw(PL_PixmapRef* /*surface*/, UT_Point point) override { m_log.draws.push_back(point); }
    void Erase(PL_PixmapRef* /*surface*/, UT_Point point) override { m_log.erases.push_back(point); }

private:
    CursorLog& m_log;
};

TEST(DT_CursorHolder, WithoutACursorNothingIsShownAndTheIdIsZero) {
    DT_CursorHolder holder;
    holder.MoveTo(nullptr, {5, 5});
    holder.ShowAt(nullptr, {5, 5});
    holder.EraseShown(nullptr);
    EXPECT_EQ(holder.GetCursorId(), 0);
    EXPECT_FALSE(holder.GetShown());
    EXPECT_EQ(holder.GetLastPoint(), (UT_Point{0, 0}));
}

TEST(DT_CursorHolder, ShowingMovingAndErasingReleaseEveryCursorOnce) {
    CursorLog log;
    {
        DT_CursorHolder holder;
        holder.SetCursor(UT_SharePtr<DT_Cursor>(new CountingCursor(15, log)));
        EXPECT_EQ(holder.GetCursorId(), 15);
        holder.ShowAt(nullptr, {1, 2});
        holder.MoveTo(nullptr, {3, 4});
        EXPECT_EQ(log.draws, (std::vector<UT_Point>{{1, 2}, {3, 4}}));
        EXPECT_EQ(log.erases, (std::vector<UT_Point>{{1, 2}}));

        // A new current cursor: the old one lives on while it is shown.
        holder.SetCursor(UT_SharePtr<DT_Cursor>(new CountingCursor(12, log)));
        EXPECT_EQ(holder.GetCursorId(), 12);
        EXPECT_EQ(log.deleted, 0);
        holder.EraseShown(nullptr);
        EXPECT_EQ(log.erases.back(), (UT_Point{3, 4}));
        EXPECT_EQ(log.deleted, 1);
        holder.EraseShown(nullptr);  // nothing shown any more
        EXPECT_EQ(log.erases.size(), 2U);

        // Shown and current at once, then shown only: forgetting releases without erasing.
        holder.ShowAt(nullptr, {7, 7});
        holder.SetCursor(nullptr);
        EXPECT_EQ(log.deleted, 1);
        holder.ForgetShown();
        EXPECT_EQ(log.deleted, 2);
        EXPECT_EQ(log.erases.size(), 2U);

        holder.SetCursor(UT_SharePtr<DT_Cursor>(new CountingCursor(1, log)));
        holder.ShowAt(nullptr, {9, 9});
    }
    EXPECT_EQ(log.deleted, 3);  // the last one with the holder, once for both references
}

}  // namespace
