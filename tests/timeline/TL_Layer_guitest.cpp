// Timeline rows: header colours, drag feedback, the answers of the seven kinds, the loop hooks
// and the painting of bars and wave forms.
#include "tests/timeline/TimelineLayerSupport.h"

#include "timeline/TL_PaintContext.h"
#include "timeline/TL_TimelineMapper.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace layerrows_tests {

// A blue that no feedback, exposure or picture background colour in these tests shares, so a pixel
// equal to it proves that a row's own bar was painted there.
constexpr TL_Colour kBlue = TL_MakeColour(0, 0, 200);
const PL_KeyModifiers kNoKeys;
const PL_KeyModifiers kControl(Qt::ControlModifier);

// The state leaves depth out, so the TL_RowState default applies; SharedConstantsAndPlacement
// counts on that default being one indent step. The other makers set depth 0 themselves.
std::unique_ptr<TL_ElementLayer> MakeDrawingRow(std::int32_t start, std::int32_t length, bool locked = false) {
    return std::make_unique<TL_ElementLayer>(
        nullptr, nullptr,
        TL_RowState{.name = u"Drawing", .start = start, .length = length, .colour = kBlue, .locked = locked}, false);
}

// The loop is given apart from the length because the green feedback and the loop arithmetic
// depend on whether the two are equal. Most tests start with both at 10.
std::unique_ptr<TL_PegLayer> MakePegRow(std::int32_t start, std::int32_t length, std::int32_t loop,
                                        TL_LayerList* list = nullptr) {
    return std::make_unique<TL_PegLayer>(
        nullptr, TL_RowState{.name = u"Peg", .depth = 0, .start = start, .length = length, .colour = kBlue}, loop,
        list);
}

std::unique_ptr<TL_EffectLayer> MakeEffectRow(std::int32_t start, std::int32_t length, std::int32_t loop) {
    return std::make_unique<TL_EffectLayer>(
        nullptr, TL_RowState{.name = u"Blur", .depth = 0, .start = start, .length = length, .colour = kBlue}, nullptr,
        loop, true, true);
}

// Brings a picture pixel into the type of the timeline's colour constants. The alpha byte is
// dropped, so just red, green and blue are compared.
TL_Colour ColourOf(QRgb pixel) {
    return TL_MakeColour(static_cast<std::uint32_t>(qRed(pixel)), static_cast<std::uint32_t>(qGreen(pixel)),
                         static_cast<std::uint32_t>(qBlue(pixel)));
}

// A picture to paint rows on, with a context over a widget without a skin.
class LayerPaintTest : public ::testing::Test {
protected:
    // The mid grey stands for "nothing painted here": several tests expect an untouched pixel to
    // read exactly 128, 128, 128. Changing the fill means changing those expectations too.
    LayerPaintTest() : image(400, 40, QImage::Format_RGB32) { image.fill(qRgb(128, 128, 128)); }

    QImage image;
    QWidget widget;
    TL_TimelineMapper mapper;
};

TEST(TL_Layer, SharedConstantsAndPlacement) {
    EXPECT_EQ(TL_GetRowHeight(), 19);
    EXPECT_EQ(TL_GetIndentStep(), 20);
    auto row = MakeDrawingRow(0, 10);
    EXPECT_EQ(row->GetHeight(), 19);
    const TL_CollapseExpandControl& collapse = row->GetCollapseControl();
    // The square sits at the box width plus 20 per depth level, less 3. At the default depth 1
    // that is width + 17, at depth 3 it is width + 57.
    EXPECT_EQ(collapse.GetX(), row->GetVisibilityToggle().GetWidth() + 20 * 1 - 3);
    row->SetDepth(3);
    // The position is read after both SetDepth and SetSize, so this check does not show that
    // SetDepth alone moves the square.
    row->SetSize(200, 19);
    EXPECT_EQ(row->GetCollapseControl().GetX(), row->GetVisibilityToggle().GetWidth() + 20 * 3 - 3);
    EXPECT_EQ(row->GetVisibilityToggle().GetX(), 10);
    // The name offset holds no 20 per level: at depth 3 it is still the box width plus 16.
    EXPECT_EQ(row->GetNameOffset(), row->GetVisibilityToggle().GetWidth() + 16);
    // The collapse square answers only while the row has children.
    const std::int32_t cx = row->GetCollapseControl().GetX() + 2;
    const std::int32_t cy = row->GetCollapseControl().GetY() + 2;
    EXPECT_FALSE(row->HitCollapseControl(cx, cy));
    // The first flag gives the row children, the second collapses it. The same point that missed
    // above now hits, so the hit test must ask for children as well as compare coordinates.
    row->SetHierarchyState(true, true);
    EXPECT_TRUE(row->HitCollapseControl(cx, cy));
    EXPECT_TRUE(row->IsCollapsed());
    row->SetCollapsed(false);
    EXPECT_TRUE(row->HasChildren());
    EXPECT_FALSE(row->IsCollapsed());
    // The probe is already 2 pixels inside the square, so this point lies 15 pixels from its left
    // edge and must fall outside.
    EXPECT_FALSE(row->HitCollapseControl(cx + 13, cy));
}

TEST_F(LayerPaintTest, HeaderColoursFollowLockSelectionHighlightAndInactivity) {
    QPainter painter(&image);
    const TL_PaintContext context(&painter, &widget);
    auto row = MakeDrawingRow(0, 10, true);
    // The lock wins over the selection for the text colour, while the background still follows the
    // selection. Both stay true after the row is selected below.
    EXPECT_EQ(row->GetHeaderTextColour(context), kTL_LockedNameColour);
    row->SetSelected(true);
    EXPECT_EQ(row->GetHeaderTextColour(context), kTL_LockedNameColour);
    EXPECT_EQ(row->GetHeaderBackground(context), context.ExposureColorAlt());
    // Selected gives the alternative exposure colour, selected and current together the main one.
    // The row stays current to the end of the test, so the later backgrounds show that being
    // current without being selected does not bring the exposure colour back.
    row->SetCurrent(true);
    EXPECT_EQ(row->GetHeaderBackground(context), context.ExposureColor());
    row->SetSelected(false);
    row->SetLocked(false);
    EXPECT_EQ(row->GetHeaderTextColour(context), context.TextColor());
    row->SetDescendantHighlight(true);
    EXPECT_EQ(row->GetHeaderBackground(context), kTL_DescendantHighlight);
    row->SetInactive(true);
    // 156, 224, 165 raised by 32: the green channel stops at 255.
    EXPECT_EQ(row->GetHeaderBackground(context), TL_MakeColour(188, 255, 197));
    row->SetDescendantHighlight(false);
    // With the highlight gone the fill is white, and raising it by 32 must stop at 255 in each
    // channel; without the stop the sum would be 287 and could wrap to a dark value.
    EXPECT_EQ(row->GetHeaderBackground(context), TL_MakeColour(255, 255, 255));  // white fill stays white
}

TEST_F(LayerPaintTest, APaintedHeaderShowsItsBackgroundAndItsName) {
    auto row = MakeDrawingRow(0, 10, true);
    row->SetSize(300, 19);
    row->SetPosition(0, 10);
    row->SetDescendantHighlight(true);
    {
        // The painter lives in its own block so that it has finished with the picture before any
        // pixel is read.
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        row->Paint(context, 0, 0, 0, 0, 300, 19);
    }
    EXPECT_EQ(ColourOf(image.pixel(280, 15)), kTL_DescendantHighlight);
    EXPECT_EQ(ColourOf(image.pixel(280, 28)), TL_MakeColour(0, 0, 0));  // the line under the header
    // The name's strokes are red (anti-aliased edges blend into the background).
    bool redName = false;
    // The exact glyph pixels depend on the font, so the test searches the name's area for one
    // clearly red pixel instead of probing a fixed point. The row is locked, which is what makes
    // the name red.
    for (int x = 0; x < 80 && !redName; ++x) {
        for (int y = 12; y < 26 && !redName; ++y) {
            const QRgb pixel = image.pixel(x, y);
            redName = qRed(pixel) > 200 && qGreen(pixel) < 150 && qBlue(pixel) < 150;
        }
    }
    EXPECT_TRUE(redName);
}

TEST(TL_Layer, CurrentLightsTheBoxOnlyWithSelectionAlwaysVisible) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    // The preferences are one shared instance, so the old value is kept and put back at the end;
    // otherwise later tests would run with a changed setting. The checks between are EXPECT, which
    // does not leave the test early, so the restore is reached even after a failed check.
    const bool saved = preferences.GetSelectionAlwaysVisible();
    auto row = MakeDrawingRow(0, 10);
    preferences.SetSelectionAlwaysVisible(false);
    row->SetCurrent(true);
    EXPECT_TRUE(row->IsCurrent());
    EXPECT_FALSE(row->GetVisibilityToggle().GetSecondFlag());
    preferences.SetSelectionAlwaysVisible(true);
    // The row is already current here. The flag must still change from false to true, so
    // SetCurrent may not return early when the value is unchanged: it has to look at the
    // preference again.
    row->SetCurrent(true);
    EXPECT_TRUE(row->GetVisibilityToggle().GetSecondFlag());
    row->SetCurrent(false);
    EXPECT_FALSE(row->GetVisibilityToggle().GetSecondFlag());
    preferences.SetSelectionAlwaysVisible(saved);
}

TEST(TL_Layer, FeedbackRangesAndColours) {
    auto row = MakeDrawingRow(4, 6);
    // The track covers frames 4 to 9. The start is 10 - 2 = 8, and the empty cell selection makes
    // the count fall back to the track's 6 frames, so the feedback ends at 8 + 6 - 1 = 13.
    row->ShowMoveFeedback(2, 10, TL_CellsSelection(5, 0), kNoKeys);
    EXPECT_EQ(row->GetFeedbackStart(), 8);
    EXPECT_EQ(row->GetFeedbackCount(), 6);  // no cells: the track's length
    EXPECT_EQ(row->GetFeedbackColour(), kTL_FeedbackOrange);
    EXPECT_EQ(row->GetLastFrame(false), 9);
    // With true the answer is the later of the track's end and the feedback's end. Here the
    // feedback wins with 13; with the two-cell feedback below, the track's 9 wins.
    EXPECT_EQ(row->GetLastFrame(true), 13);
    row->ShowMoveFeedback(0, 3, TL_CellsSelection(5, 2), kNoKeys);
    EXPECT_EQ(row->GetFeedbackCount(), 2);
    EXPECT_EQ(row->GetLastFrame(true), 9);  // the track reaches further
    EXPECT_EQ(row->HideMoveFeedback(0, 0, TL_CellsSelection(), kNoKeys), 0);
    EXPECT_EQ(row->GetFeedbackCount(), 0);
    EXPECT_EQ(row->GetLastFrame(true), 9);

    // A begin offset counts back from the track's last frame, which stays in place: 9 - 3 = 6 is
    // the new start, and frames 6 to 9 make 4.
    row->ShowBeginFeedback(-3, kNoKeys);
    EXPECT_EQ(row->GetFeedbackStart(), 6);
    EXPECT_EQ(row->GetFeedbackCount(), 4);
    // An end offset counts from the track's start, with the offset's own frame included: 7 gives 7
    // + 1 = 8 frames from frame 4. The loop offset 3 below gives 4 in the same way.
    row->ShowEndFeedback(7, kNoKeys);
    EXPECT_EQ(row->GetFeedbackStart(), 4);
    EXPECT_EQ(row->GetFeedbackCount(), 8);
    EXPECT_EQ(row->GetFeedbackColour(), kTL_FeedbackOrange);
    row->ShowLoopFeedback(3, kNoKeys);
    EXPECT_EQ(row->GetFeedbackColour(), kTL_FeedbackNavy);
    EXPECT_EQ(row->GetFeedbackCount(), 4);
    // Plain SetFeedback must set the orange colour again, or the navy of the loop feedback would
    // remain on the next drag.
    row->SetFeedback(1, 2);
    EXPECT_EQ(row->GetFeedbackColour(), kTL_FeedbackOrange);
    EXPECT_EQ(row->EndFeedback(), 0);
    EXPECT_EQ(row->GetFeedbackCount(), 0);

    // The loop kinds turn green with Control, and when loop and length differ.
    auto peg = MakePegRow(0, 10, 10);
    peg->ShowEndFeedback(5, kNoKeys);
    EXPECT_EQ(peg->GetFeedbackColour(), kTL_FeedbackOrange);
    peg->ShowEndFeedback(5, kControl);
    EXPECT_EQ(peg->GetFeedbackColour(), kTL_FeedbackGreen);
    peg->ShowBeginFeedback(-2, kControl);
    EXPECT_EQ(peg->GetFeedbackColour(), kTL_FeedbackGreen);
    // Loop 4 and length 10 differ from the outset, so the end feedback is green even without
    // Control.
    auto effect = MakeEffectRow(0, 10, 4);
    effect->ShowEndFeedback(5, kNoKeys);
    EXPECT_EQ(effect->GetFeedbackColour(), kTL_FeedbackGreen);
    effect->ShowBeginFeedback(-2, kControl);
    EXPECT_EQ(effect->GetFeedbackColour(), kTL_FeedbackOrange);  // the effect keeps the plain begin
}

TEST(TL_LayerKinds, AnswerTable) {
    // Declared before the rows because several of them are given its address; locals are destroyed
    // in reverse order, so the list outlives them.
    FakeLayerList list;
    std::vector<std::unique_ptr<TL_Layer>> rows;
    rows.push_back(MakeDrawingRow(0, 10));
    rows.push_back(MakeEffectRow(0, 10, 10));
    rows.push_back(std::make_unique<TL_EffectPrmLayer>(
        nullptr, TL_RowState{.name = u"Radius", .length = 10, .colour = kBlue}, true, &list));
    rows.push_back(MakePegRow(0, 10, 10));
    rows.push_back(std::make_unique<TL_SoundLayer>(
        nullptr, TL_RowState{.name = u"Sound", .depth = 0, .length = 10, .colour = kBlue}, nullptr, &list));
    rows.push_back(std::make_unique<TL_MediaLayer>(
        nullptr, TL_RowState{.name = u"Movie", .depth = 0, .length = 10, .colour = kBlue}));
    rows.push_back(std::make_unique<TL_CameraLayer>(
        nullptr, TL_RowState{.name = u"Camera", .depth = 0, .length = 10, .colour = kBlue, .italic = true}, &list));
    struct Answers {
        std::int32_t minimum;
        bool resizeBegin;
        bool resizeEnd;
        bool adopt;
        bool attach;
        bool reorder;
        bool blockBefore;
        bool italic;
    };
    // Matched to the rows by position, so a new kind must be added at the same place in both. The
    // index in the trace names the row that failed.
    const Answers expected[] = {
        {1, false, true, true, true, true, false, false},    // drawing: the end of its last exposure
        {2, true, true, true, true, true, false, false},     // effect
        {1, false, false, true, true, false, true, true},    // effect parameter
        {2, true, true, true, true, true, false, false},     // peg
        {1, false, false, false, false, true, false, false}, // sound
        {1, false, false, false, true, true, false, false},  // media
        {2, true, true, false, true, true, false, true},     // camera (the current one)
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TL_Layer& row = *rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.GetMinimumLength(), expected[i].minimum);
        EXPECT_EQ(row.CanResizeBegin(), expected[i].resizeBegin);
        EXPECT_EQ(row.CanResizeEnd(), expected[i].resizeEnd);
        EXPECT_EQ(row.CanAdoptChildren(), expected[i].adopt);
        EXPECT_EQ(row.CanBeAttached(), expected[i].attach);
        EXPECT_EQ(row.CanBeReordered(), expected[i].reorder);
        EXPECT_EQ(row.BlocksDropBefore(), expected[i].blockBefore);
        EXPECT_EQ(row.IsItalic(), expected[i].italic);
        EXPECT_TRUE(row.CanSelectCells());
    }
    EXPECT_TRUE(rows[2]->BlocksDropAfter());  // more parameters follow
    EXPECT_EQ(rows[1]->GetLoopLength(), 10);
    EXPECT_EQ(rows[3]->GetLoopLength(), -1);  // a peg's loop has no handle
    // The sound row's bottom selection edge gives way to the wave form.
    EXPECT_TRUE(rows[4]->DrawsBottomSelectionEdge());
    // The switch is thrown after the row was built, so the row has to ask the list at the time of
    // the call and may not keep an answer from its construction.
    list.waveForms = true;
    EXPECT_FALSE(rows[4]->DrawsBottomSelectionEdge());
}

TEST(TL_LayerKinds, LoopHooks) {
    // A peg end dragged with Control below the loop shrinks it, never under 2.
    auto peg = MakePegRow(0, 10, 10);
    // Offset 5 means a length of 6, and the loop becomes min(6, 10) = 6. Offset 0 below would give
    // 1, which is raised to the minimum of 2.
    peg->ApplyEnd(5, kControl);
    EXPECT_EQ(peg->GetLoop(), 6);
    EXPECT_EQ(peg->GetFeedbackCount(), 0);
    peg->ApplyEnd(0, kControl);
    EXPECT_EQ(peg->GetLoop(), 2);
    // Without Control and with loop = length, the loop follows the length's change.
    auto plain = MakePegRow(0, 10, 10);
    // The offset gives a length of 14, and the loop takes over the difference: 10 + 14 - 10 = 14.
    plain->ApplyEnd(13, kNoKeys);
    EXPECT_EQ(plain->GetLoop(), 14);
    // The expected 8 counts from a length of 10, so the ApplyEnd above moved the loop and left the
    // track's own length alone. Offset -3 stands for 4 frames.
    plain->ApplyBegin(-3, kNoKeys);  // 14 + 4 - 10
    EXPECT_EQ(plain->GetLoop(), 8);
    plain->ApplyBegin(-20, kControl);
    EXPECT_EQ(plain->GetLoop(), 8);  // min(21, 8)
    // ApplyLoop: loop = lastOffset + 1, length = max(loop, length), element included.
    plain->ApplyLoop(14, kNoKeys);
    EXPECT_EQ(plain->GetLoop(), 15);
    EXPECT_EQ(plain->GetTrack().GetLength(), 15);
    EXPECT_EQ(plain->GetTrack().GetElementLength(), 15);
    plain->ApplyLoop(2, kNoKeys);
    EXPECT_EQ(plain->GetLoop(), 3);
    EXPECT_EQ(plain->GetTrack().GetLength(), 15);

    auto effect = MakeEffectRow(0, 10, 10);
    effect->ApplyBegin(-1, kNoKeys);  // 10 + 2 - 10
    EXPECT_EQ(effect->GetLoop(), 2);
    effect->ApplyEnd(3, kNoKeys);  // length differs from the loop: min(4, 2)
    EXPECT_EQ(effect->GetLoopLength(), 2);
    // Offset 11 makes the loop 12, and max(12, 10) lengthens the effect's track to 12 as well.
    effect->ApplyLoop(11, kNoKeys);
    EXPECT_EQ(effect->GetLoop(), 12);
    EXPECT_EQ(effect->GetTrack().GetLength(), 12);
}

TEST(TL_LayerKinds, WaveFormHeights) {
    std::vector<std::int32_t> heights;
    // Empty data: W lines of height 0.
    TL_ComputeWaveFormHeights({}, 7, heights);
    EXPECT_EQ(heights, std::vector<std::int32_t>(7, 0));
    // One entry per pixel: (13 x |(l + r) / 2|) >> 7.
    const std::vector<MMX_WaveFormEntry> entries = {{127, 127}, {-128, -128}, {10, -10}, {100, 50}};
    // The vector still holds seven values from the call above, so the comparison also proves that
    // the function replaces its contents and does not append.
    TL_ComputeWaveFormHeights(entries, 4, heights);
    // Worked out, the heights are 12, 13, 0 and 7: the shift rounds down, as in 1651 / 128 = 12.9.
    // The pair of -128 needs a wider type than 8 signed bits, since its absolute value is 128.
    // Opposite channels cancel to 0.
    EXPECT_EQ(heights, (std::vector<std::int32_t>{(13 * 127) >> 7, (13 * 128) >> 7, 0, (13 * 75) >> 7}));
    // More pixels than entries: each pixel takes the entry it falls on.
    TL_ComputeWaveFormHeights({{127, 127}, {0, 0}}, 4, heights);
    EXPECT_EQ(heights, (std::vector<std::int32_t>{12, 12, 0, 0}));
    // Fewer pixels: the largest amplitude of each pixel's entries.
    TL_ComputeWaveFormHeights({{0, 0}, {127, 127}, {0, 0}, {0, 0}}, 2, heights);
    EXPECT_EQ(heights, (std::vector<std::int32_t>{12, 0}));
}

TEST_F(LayerPaintTest, WaveFormLinesAreBlackWhiteOrMixedBySelection) {
    FakeLayerList list;
    list.waveForms = true;
    FixedWaveSoundLayer sound(nullptr, TL_RowState{.name = u"Sound", .depth = 0, .length = 40, .colour = kBlue},
                              nullptr, &list);
    // There are 200 entries for 40 frames of 5 pixels, so one per pixel. The height is (13 x 100)
    // >> 7 = 10.
    sound.waveForm.assign(200, MMX_WaveFormEntry{100, 100});  // lines 10 high
    list.rows.push_back(&sound);
    constexpr std::int32_t w = 5;
    // Starts from a fresh grey picture at every call, so no line of an earlier case can satisfy a
    // later probe. The painter ends when the lambda returns, before the pixels are read.
    const auto paint = [&](bool selected, TL_CellsSelection cells, std::int32_t firstColumn) {
        image.fill(qRgb(128, 128, 128));
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        sound.PaintTrack(context, nullptr, 0, 10, w, selected, cells, false, firstColumn, 40, mapper);
    };
    const std::int32_t probeY = 10 + 15 - 5;  // inside every line
    paint(false, TL_CellsSelection(), 0);
    EXPECT_EQ(ColourOf(image.pixel(3, probeY)), TL_MakeColour(0, 0, 0));
    EXPECT_NE(ColourOf(image.pixel(3, 10 + 15 - 11)), TL_MakeColour(0, 0, 0));  // above the line's top
    paint(true, TL_CellsSelection(), 0);
    EXPECT_EQ(ColourOf(image.pixel(3, probeY)), TL_MakeColour(255, 255, 255));
    EXPECT_EQ(ColourOf(image.pixel(150, probeY)), TL_MakeColour(255, 255, 255));
    // Cells 2 and 3 selected: their pixels white, the others black.
    paint(true, TL_CellsSelection(2, 2), 0);
    // With 5 pixels per cell, cells 2 and 3 cover x 10 to 19. The probes at 11 and 19 lie just
    // inside, those at 9 and 21 just outside, so a shift of a pixel or two at either edge shows
    // up.
    EXPECT_EQ(ColourOf(image.pixel(2 * w + 1, probeY)), TL_MakeColour(255, 255, 255));
    EXPECT_EQ(ColourOf(image.pixel(4 * w - 1, probeY)), TL_MakeColour(255, 255, 255));
    EXPECT_EQ(ColourOf(image.pixel(4 * w + 1, probeY)), TL_MakeColour(0, 0, 0));
    EXPECT_EQ(ColourOf(image.pixel(2 * w - 1, probeY)), TL_MakeColour(0, 0, 0));
    // Cells entirely left of the view: every line black.
    paint(true, TL_CellsSelection(0, 2), 10);
    EXPECT_EQ(ColourOf(image.pixel(10 * w + 1, probeY)), TL_MakeColour(0, 0, 0));
    EXPECT_EQ(ColourOf(image.pixel(12 * w + 1, probeY)), TL_MakeColour(0, 0, 0));
    // With wave forms off only the bar is painted, and nothing is read.
    list.waveForms = false;
    // Taken after the earlier paints, which may have read the wave form; an unchanged count then
    // shows that this one paint did not.
    const std::int32_t reads = sound.reads;
    paint(false, TL_CellsSelection(), 0);
    EXPECT_EQ(sound.reads, reads);
    EXPECT_EQ(ColourOf(image.pixel(3, probeY)), kBlue);
}

TEST_F(LayerPaintTest, BarsClipToTheVisibleColumnsAndDrawFeedback) {
    // Start 2 and length 10 cover columns 2 to 11, x 20 to 119. The feedback on columns 4 and 5
    // covers x 40 to 59 and leaves the bar's upper part free, which is why one probe is at y 12
    // and the others at y 20.
    auto row = MakePegRow(2, 10, 10);
    constexpr std::int32_t w = 10;
    row->SetFeedback(4, 2);
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        row->PaintTrack(context, nullptr, 0, 10, w, false, TL_CellsSelection(), true, 0, 30, mapper);
    }
    EXPECT_EQ(ColourOf(image.pixel(5, 20)), TL_MakeColour(128, 128, 128));  // before the start
    EXPECT_EQ(ColourOf(image.pixel(3 * w + 5, 12)), kBlue);                    // the bar's inside, above the feedback
    EXPECT_EQ(ColourOf(image.pixel(4 * w + 5, 20)), kTL_FeedbackOrange);
    EXPECT_EQ(ColourOf(image.pixel(6 * w + 5, 20)), kBlue);
    EXPECT_EQ(ColourOf(image.pixel(13 * w + 5, 20)), TL_MakeColour(128, 128, 128));  // past the end
}

TEST_F(LayerPaintTest, DrawingRunsUseTheExposureColours) {
    auto row = MakeDrawingRow(0, 10);
    // The runs fill frames 0 to 3 and 6 to 9. Frame 5 lies inside the track's length of 10 but in
    // no run, and must keep the background: a drawing row paints its runs, not one bar over its
    // whole length.
    row->GetTrack().AddRun(0, 4);
    row->GetTrack().AddRun(6, 4);
    constexpr std::int32_t w = 10;
    {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        row->PaintTrack(context, nullptr, 0, 10, w, false, TL_CellsSelection(), false, 0, 30, mapper);
    }
    EXPECT_EQ(ColourOf(image.pixel(2 * w + 5, 20)), TL_MakeColour(128, 128, 0));  // "exposure_color_alt"
    EXPECT_EQ(ColourOf(image.pixel(5 * w + 5, 20)), TL_MakeColour(128, 128, 128));  // between the runs
    EXPECT_EQ(ColourOf(image.pixel(7 * w + 5, 20)), TL_MakeColour(128, 128, 0));
}

TEST(TL_Layer, APressOnTheBoxShowsOrHidesTheElementAsOneUndoStep) {
    auto project = std::make_unique<CAnimationSetObj>();
    CDopeSheetObj* scene = project->CreateBaseScene(u"Scene 1");
    ASSERT_NE(scene, nullptr);
    const std::int32_t id = scene->NewLevelId();
    ASSERT_TRUE(scene->AddLevel(AS_VectorGraphicLevelObj::Create(u"Arm", id)));
    AS_CompositionOrder& order = *scene->GetCompositionOrder();
    // The composition order is addressed by position, not by level id, so the id is looked up
    // first. A negative result would mean that the level was not found, and the test stops there.
    const std::int32_t entry = order.FindLevelIndex(id);
    ASSERT_GE(entry, 0);
    UT_CommandHistory& history = *project->GetCommandHistory();
    // Counted after the scene is built, so that any steps the setup itself left do not disturb the
    // comparisons.
    const std::size_t undoBefore = history.GetUndoCount();

    auto row = MakeDrawingRow(0, 3);
    row->SetSize(200, 19);
    const TL_RadioButton& box = row->GetVisibilityToggle();
    // Without its element's place the box changes nothing.
    EXPECT_EQ(row->OnLeftPress(box.GetX() + 1, box.GetY() + 1, kNoKeys), nullptr);
    EXPECT_TRUE(order.IsVisibleAt(entry));
    EXPECT_EQ(history.GetUndoCount(), undoBefore);

    // Ties the row to one place in the scene's order. Until then a press on the box has nothing to
    // switch, as the checks above show; the project must outlive the row, which its earlier
    // declaration ensures.
    row->SetElementEntry(project.get(), scene->GetNumber(), entry);
    EXPECT_EQ(row->OnLeftPress(150, 5, kNoKeys), nullptr);  // the name: not the box
    EXPECT_TRUE(order.IsVisibleAt(entry));
    EXPECT_EQ(row->OnLeftPress(box.GetX() + 1, box.GetY() + 1, kNoKeys), nullptr);
    EXPECT_FALSE(order.IsVisibleAt(entry));
    EXPECT_FALSE(row->IsVisible());
    // Exactly one more step: hiding goes through the command history, so a single Undo brings the
    // element back.
    EXPECT_EQ(history.GetUndoCount(), undoBefore + 1);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(order.IsVisibleAt(entry));
}

}  // namespace layerrows_tests
