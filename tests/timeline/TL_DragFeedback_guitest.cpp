// The layer list's drag feedback: the pointer's frame clamped into the scene's frames before the
// rows show it, and the frame spans the drags use.
#include "TimelineLayerSupport.h"

#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_Selection.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TL_PegLayer> FeedbackPeg(std::int32_t depth, std::int32_t start, std::int32_t length) {
    return std::make_unique<TL_PegLayer>(
        nullptr, TL_RowState{.name = u"Peg", .depth = depth, .start = start, .length = length}, length, nullptr);
}

std::unique_ptr<TL_ElementLayer> FeedbackDrawing(std::int32_t depth, std::int32_t start, std::int32_t length) {
    return std::make_unique<TL_ElementLayer>(
        nullptr, nullptr, TL_RowState{.name = u"Drawing", .depth = depth, .start = start, .length = length}, false);
}

const PL_KeyModifiers kPlain;

}  // namespace

TEST(TL_DragFeedback, BarsNeverStartBeforeZeroNorEndPastTheLastFrame) {
    SelectingLayerList list;
    auto a = FeedbackDrawing(0, 10, 5);  // 10 .. 14
    auto b = FeedbackDrawing(0, 20, 4);  // 20 .. 23
    list.rows = {a.get(), b.get()};
    list.selection.AddRow(0);
    list.selection.AddRow(1);
    EXPECT_EQ(list.GetSelectionFirstFrame(), 10);
    EXPECT_EQ(list.GetSelectionFrameSpan(), 14);
    // Grabbed 3 frames into the selection and dragged left of frame 3: the selection starts at 0.
    list.DragBars(3, 1, kPlain);
    EXPECT_EQ(a->GetFeedbackStart(), 0);
    EXPECT_EQ(b->GetFeedbackStart(), 10);
    // Dragged far right: the selection's last frame is 15999.
    list.DragBars(3, 20000, kPlain);
    EXPECT_EQ(b->GetFeedbackStart() + b->GetFeedbackCount() - 1, 15999);
    EXPECT_EQ(a->GetFeedbackStart(), 15986);
    list.ResetRows();
    EXPECT_EQ(a->GetFeedbackCount(), 0);
}

TEST(TL_DragFeedback, BarEndsKeepTheMinimumLengthAndABeginAfterTheEndIsNoChange) {
    SelectingLayerList list;
    auto peg = FeedbackPeg(0, 10, 6);  // 10 .. 15, at least 2 frames
    list.rows = {peg.get()};
    list.selection.AddRow(0);
    list.DragBarEnd(4, kPlain);
    EXPECT_EQ(peg->GetFeedbackStart(), 10);
    EXPECT_EQ(peg->GetFeedbackCount(), 2);
    list.DragBarEnd(30000, kPlain);
    EXPECT_EQ(peg->GetFeedbackStart() + peg->GetFeedbackCount() - 1, 15999);
    list.DragBarBegin(40, kPlain);  // after the end: at most the minimum length back
    EXPECT_EQ(peg->GetFeedbackStart() + peg->GetFeedbackCount() - 1, 15);
    EXPECT_EQ(peg->GetFeedbackStart(), 14);
    list.DragBarBegin(-7, kPlain);  // before frame 0
    EXPECT_EQ(peg->GetFeedbackStart(), 0);
    EXPECT_EQ(peg->GetFeedbackCount(), 16);
    auto drawing = FeedbackDrawing(0, 10, 6);  // minimum length 1
    list.rows = {drawing.get()};
    list.DragBarBegin(40, kPlain);
    EXPECT_EQ(drawing->GetFeedbackStart(), 15);
    EXPECT_EQ(drawing->GetFeedbackCount(), 1);
}

TEST(TL_DragFeedback, SpansOfEmptyRowsAndOfAPegsSubtree) {
    SelectingLayerList list;
    auto peg = FeedbackPeg(0, 5, 2);
    auto child = FeedbackDrawing(1, 3, 4);    // 3 .. 6
    auto empty = FeedbackDrawing(1, 0, 0);
    auto grandchild = FeedbackDrawing(2, 8, 10);  // 8 .. 17
    auto sibling = FeedbackDrawing(0, 1, 40);
    list.rows = {peg.get(), child.get(), grandchild.get(), empty.get(), sibling.get()};
    EXPECT_EQ(list.GetSubtreeFirstFrame(0), 3);
    EXPECT_EQ(list.GetSubtreeLastFrame(0), 17);
    EXPECT_EQ(list.GetSubtreeFirstFrame(3), 0);  // only an empty track
    EXPECT_EQ(list.GetSubtreeFirstFrame(9), 0);
    list.selection.AddRow(3);
    EXPECT_EQ(list.GetSelectionFrameSpan(), 0);
    EXPECT_TRUE(list.CanChangeDuration() == false);
    list.selection = TL_Selection(0);
    EXPECT_TRUE(list.CanChangeDuration());
    EXPECT_TRUE(list.CanChangeLoops());
}
