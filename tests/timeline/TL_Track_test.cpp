// A row's timing: its shown and element spans, its colours against the default of every row,
// its per-frame symbols and runs, and the shared symbol tables.
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_Track.h"

#include <gtest/gtest.h>

#include <set>

// The default background is shared by the rows of the whole process. Each test gets a new fixture,
// which reads the colour when it is built and puts it back when destroyed, so a test that changes
// it, even one that fails, does not affect the next.
class TimelineTrackTest : public ::testing::Test {
protected:
    ~TimelineTrackTest() override { SetDefaultBackgroundColour(m_default); }

private:
    TL_Colour m_default = GetDefaultBackgroundColour();
};

TEST_F(TimelineTrackTest, ALengthChangeKeepsTheElementLengthAndEmptiesTheFrames) {
    TL_Track track(4, 10, TL_MakeColour(1, 2, 3), false, 0);
    EXPECT_EQ(track.GetElementStart(), 4);
    EXPECT_EQ(track.GetElementLength(), 10);
    track.SetSymbol(9, GetKeyFrameSymbol());
    track.SetExposureKind(0, GetExposureSymbol(2));
    track.AddRun(4, 3);
    track.AddRun(9, 5);
    EXPECT_EQ(track.GetRuns(), (std::vector<TL_Track::Run>{{4, 3}, {9, 5}}));

    // The false flag changes the shown span and leaves the element's length at 10; the true flag
    // further down moves both.
    track.SetLength(12, false);
    EXPECT_EQ(track.GetLength(), 12);
    EXPECT_EQ(track.GetElementLength(), 10);
    EXPECT_TRUE(track.GetRuns().empty());
    // Runs to the new length, so it covers frames 0 and 9, which held entries, as well as the two
    // added frames.
    for (std::int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(track.GetSymbol(i), nullptr) << i;
        EXPECT_EQ(track.GetExposureKind(i), nullptr) << i;
    }
    track.SetLength(3, true);
    EXPECT_EQ(track.GetElementLength(), 3);
    track.SetStart(7, false);
    EXPECT_EQ(track.GetStart(), 7);
    EXPECT_EQ(track.GetElementStart(), 4);
    track.SetStart(8, true);
    EXPECT_EQ(track.GetElementStart(), 8);

    const TL_Track empty(0, 0, 0, false, 0);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(empty.GetElementLength(), 0);
}

TEST_F(TimelineTrackTest, TheBackgroundFollowsTheDefaultUntilTheRowHasItsOwn) {
    // The flag is false, so the colour 9, 9, 9 passed with it has no effect.
    TL_Track track(0, 1, 0, false, TL_MakeColour(9, 9, 9));
    SetDefaultBackgroundColour(TL_MakeColour(10, 20, 30));
    EXPECT_EQ(track.GetBackgroundColour(), TL_MakeColour(10, 20, 30));
    // A second change shows that the row looks the default up when asked instead of keeping a
    // copy.
    SetDefaultBackgroundColour(TL_MakeColour(40, 50, 60));
    EXPECT_EQ(track.GetBackgroundColour(), TL_MakeColour(40, 50, 60));
    track.SetBackgroundColour(TL_MakeColour(1, 1, 1));
    EXPECT_EQ(track.GetBackgroundColour(), TL_MakeColour(1, 1, 1));
    track.ClearBackgroundColour();
    EXPECT_EQ(track.GetBackgroundColour(), TL_MakeColour(40, 50, 60));
    const TL_Track own(0, 1, 0, true, TL_MakeColour(7, 7, 7));
    EXPECT_EQ(own.GetBackgroundColour(), TL_MakeColour(7, 7, 7));
}

TEST_F(TimelineTrackTest, SymbolsAreSharedOnePerKindAndState) {
    for (std::int32_t kind = 0; kind < 5; ++kind) {
        EXPECT_EQ(GetExposureSymbol(kind), GetExposureSymbol(kind)) << kind;
        EXPECT_EQ(GetExposureSymbol(kind)->GetKind(), kind);
        EXPECT_FALSE(GetExposureSymbol(kind)->IsShown());
    }
    EXPECT_EQ(GetDrawingSymbol(1)->GetKind(), 1);
    EXPECT_EQ(GetDrawingSymbol(2)->GetKind(), 2);
    EXPECT_EQ(GetKeyFrameSymbol(), GetKeyFrameSymbol());
    EXPECT_TRUE(GetKeyFrameSymbol()->GetSecondFlag());
    EXPECT_FALSE(GetKeyFrameSymbol()->IsHighlighted());

    // The peg table: the first state varies fastest.
    EXPECT_EQ(TL_PegSymbol::IndexOf(2, 1, 0, 2), 59);
    // With three values per state the index is 2 + 1 * 3 + 0 * 9 + 2 * 27 = 59.
    const TL_PegSymbol* peg = GetPegSymbolAt(59);
    EXPECT_EQ(peg, GetPegSymbol(2, 1, 0, 2));
    EXPECT_EQ(peg->GetState(0), 2);
    EXPECT_EQ(peg->GetState(1), 1);
    EXPECT_EQ(peg->GetState(2), 0);
    EXPECT_EQ(peg->GetState(3), 2);
    // Collects addresses: 81 distinct ones, three to the fourth power, mean that no two state
    // combinations share a symbol, while the round trip through IndexOf shows that the table and
    // the formula agree on the order.
    std::set<const TL_PegSymbol*> distinct;
    for (std::int32_t i = 0; i < TL_PegSymbol::kTableSize; ++i) {
        const TL_PegSymbol* symbol = GetPegSymbolAt(i);
        distinct.insert(symbol);
        EXPECT_EQ(TL_PegSymbol::IndexOf(symbol->GetState(0), symbol->GetState(1), symbol->GetState(2),
                                        symbol->GetState(3)),
                  i);
    }
    EXPECT_EQ(distinct.size(), 81U);
}
