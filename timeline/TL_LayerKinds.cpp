/*
 * Draws the track rows of the timeline's element kinds and, for effects and pegs, works out the
 * loop length a finished drag leaves behind. Drawing and media rows replace just the bars step,
 * PaintBars, while the other kinds replace DrawTrack and call the base class's painting from
 * inside it. Later paint covers earlier paint, so the order of calls in these methods decides what
 * stays visible. Rows that hold a layer list ask it for the extent of other rows or for the wave
 * form switch, and they cope with a null list. The scratch vectors are shared by all rows, so the
 * code relies on one row's paint being done with them before the next begins.
 */
#include "timeline/TL_LayerKinds.h"

#include "timeline/TL_IndexMapper.h"
#include "timeline/TL_LayerList.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_SoundLevel.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The pixel offsets further down are laid out inside this height: loop fills and separators cover
// y + 2 to y + 15, and a drawing row's selection edges lie at y + 1, y + 2, y + 16 and y + 17.
// Changing the height means revisiting those literals too.
constexpr std::int32_t kKindRowHeight = 19;
constexpr TL_Colour kKindSilver = TL_MakeColour(192, 192, 192);
constexpr TL_Colour kKindWhite = TL_MakeColour(255, 255, 255);
constexpr TL_Colour kKindBlack = TL_MakeColour(0, 0, 0);

// Loop lengths never fall below two frames.
std::int32_t AtLeastTwo(std::int32_t frames) { return std::max(frames, 2); }

// The row state as a kind shows it: the kind fixes the name's style, and a kind that cannot be
// locked never shows the lock.
TL_RowState KindStyled(TL_RowState state, bool italic, bool lockable) {
    // The state is a copy, so these changes reach the base class being constructed and leave the
    // caller's state as it was.
    state.italic = italic;
    if (!lockable) state.locked = false;
    return state;
}

// The wave form of one paint, reused so that painting does not allocate once warmed up.
std::vector<MMX_WaveFormEntry>& WaveFormScratch() {
    // One vector serves every sound row. It holds the last paint's entries until ReadWaveForm
    // clears it, and clearing keeps the capacity.
    static std::vector<MMX_WaveFormEntry> entries;
    return entries;
}

std::vector<std::int32_t>& WaveHeightScratch() {
    // Sized and zeroed by TL_ComputeWaveFormHeights at the start of each use, so nothing carries
    // over from the previous row.
    static std::vector<std::int32_t> heights;
    return heights;
}

// The exposure bars of one row's paint.
std::vector<TL_BarSpan>& ExposureBarScratch() {
    // The caller must clear it first, since PaintBars appends to it.
    static std::vector<TL_BarSpan> bars;
    return bars;
}

// The columns of a track's frames that fall among the painted ones: the first and how many
// (none or fewer when the track ends or starts outside them).
struct TL_KindsVisibleColumns {
    std::int32_t first = 0;
    // Can be negative, so callers test for count > 0 before using it as a width.
    std::int32_t count = 0;
};

TL_KindsVisibleColumns VisibleTrackColumns(const TL_Track& track, std::int32_t firstColumn, std::int32_t columnCount,
                                           const TL_IndexMapper& mapper) {
    const std::int32_t start = track.GetStart();
    // With one column per frame, a track of 10 frames from frame 5 and painted columns 8 to 11
    // gives first 8 and count min(7, 4) = 4. A track from frame 20 with columns 0 to 9 painted
    // gives first 20 and count -10, meaning nothing to paint.
    const std::int32_t first = std::max(firstColumn, mapper.FrameToColumn(start));
    // Columns skipped to reach the track's start no longer count as available; without this the
    // result could run past the painted range.
    columnCount -= first - firstColumn;
    const std::int32_t last = mapper.FrameToColumn(start + track.GetLength() - 1);
    return {first, std::min(last - first + 1, columnCount)};
}

}  // namespace

// The result runs from the earliest start to the latest end among the row and its descendants,
// gaps included. A row on frames 3 to 6 with a child on frames 10 to 14 gives start 3 and length
// 12. Both outputs are 0 when the row is not in the list or when no track in the subtree has
// frames.
void TL_LayerList::GetSubtreeSpan(const TL_Layer& row, std::int32_t& start, std::int32_t& length) const {
    start = 0;
    length = 0;
    const std::int32_t count = GetLayerCount();
    std::int32_t index = 0;
    while (index < count && GetLayer(index) != &row) ++index;
    if (index == count) return;
    bool any = false;
    std::int32_t first = 0;
    std::int32_t end = 0;
    for (std::int32_t i = index; i < count; ++i) {
        const TL_Layer* layer = GetLayer(i);
        // The list is flat, with descendants directly after their ancestor and deeper than it. The
        // first row at the same depth or shallower therefore ends the subtree.
        if (i > index && layer->GetDepth() <= row.GetDepth()) break;
        const TL_Track& track = layer->GetTrack();
        // An empty track must not take part, or its start could stretch the span over frames where
        // nothing lies.
        if (track.GetLength() <= 0) continue;
        const std::int32_t trackEnd = track.GetStart() + track.GetLength();
        // The flag is needed because 0 is a valid start and cannot double as "nothing found yet".
        first = any ? std::min(first, track.GetStart()) : track.GetStart();
        end = any ? std::max(end, trackEnd) : trackEnd;
        any = true;
    }
    if (!any) return;
    start = first;
    length = end - first;
}

// Spreads the entries over width pixel columns and keeps the loudest entry of each column, so
// short peaks survive when many entries share a pixel. 250 entries over 100 pixels give a ratio of
// 2.5: column 0 reads entries 0 and 1, column 1 reads entries 2 to 4. On return heights has
// exactly width elements, or none for a width of zero or less.
void TL_ComputeWaveFormHeights(const std::vector<MMX_WaveFormEntry>& entries, std::int32_t width,
                               std::vector<std::int32_t>& heights) {
    heights.assign(static_cast<std::size_t>(std::max(width, 0)), 0);
    if (width <= 0) return;
    const auto m = static_cast<std::int32_t>(entries.size());
    const float ratio = static_cast<float>(m) / static_cast<float>(width);
    for (std::int32_t i = 0; i < width; ++i) {
        // The product is a float, so both bounds are capped at m to keep a rounded-up index inside
        // the entries.
        std::int32_t a = std::min(static_cast<std::int32_t>(static_cast<float>(i) * ratio), m);
        std::int32_t b = std::min(static_cast<std::int32_t>(static_cast<float>(i + 1) * ratio), m);
        // With fewer entries than pixels a column's range can be empty, so it takes one entry and
        // neighbours repeat it. 4 entries over 8 pixels show each entry twice. With no entries at
        // all, a equals m and the height stays 0.
        if (a == b && a < m) b = a + 1;
        std::int32_t amplitude = 0;
        for (std::int32_t k = a; k < b; ++k) {
            const MMX_WaveFormEntry& entry = entries[static_cast<std::size_t>(k)];
            // Left and right are averaged before the sign is dropped, so channels of opposite sign
            // cancel each other out.
            amplitude = std::max(amplitude, std::abs((entry.left + entry.right) / 2));
        }
        // Scales by 13/128, rounding down: an amplitude of 128 gives 13 pixels and 64 gives 6.
        // Thirteen pixels above the sound row's baseline at y + 15 is y + 2, the top of the band
        // that bars use.
        heights[static_cast<std::size_t>(i)] = (13 * amplitude) >> 7;
    }
}

// ---- Drawing rows.

TL_ElementLayer::TL_ElementLayer(TL_VisualControl* parent, AS_DopeSheetLevelObj* level, const TL_RowState& state,
                                 bool bitmap)
    : TL_Layer(parent, KindStyled(state, false, true)), m_bitmap(bitmap), m_level(level) {}

const TL_Bitmap& TL_ElementLayer::GetIcon() const { return TL_GetLayerPicture(m_bitmap ? TL_PictureId::kAnimatedImageElement : TL_PictureId::kAnimatedVectorElement); }

// The tip is the name of the drawing exposed at the frame. A null level, a level of another type,
// a frame without a drawing and an unnamed drawing all give false with empty text.
bool TL_ElementLayer::GetToolTip(std::int32_t frame, UT_String& text) const {
    text.clear();
    const auto* drawings = dynamic_cast<const AS_DrawingLevelObj*>(m_level);
    if (drawings != nullptr) {
        if (const AS_DopeSheetDrawingObj* drawing = drawings->GetDrawingAtFrame(frame)) text = drawing->GetName();
    }
    return !text.empty();
}

void TL_ElementLayer::PaintBars(TL_PaintContext& context, TL_VisualControl* /*parent*/, std::int32_t x,
                                std::int32_t y, std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                                std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const TL_Track& track = GetTrack();
    // A selected row goes on even when its track is empty, because its selected cells still have
    // to be painted.
    if (track.GetLength() <= 0 && !rowSelected) return;
    const auto [first, count] = VisibleTrackColumns(track, firstColumn, columnCount, mapper);
    const std::int32_t w = frameWidth;
    if (count > 0) {
        const TL_Colour exposure = rowSelected ? context.ExposureColor() : context.ExposureColorAlt();
        const TL_Colour edge = context.LineColor();
        // One past the last painted column, unlike the inclusive last in VisibleTrackColumns.
        const std::int32_t last = first + count;
        std::vector<TL_BarSpan>& bars = ExposureBarScratch();
        bars.clear();
        for (const TL_Track::Run& run : track.GetRuns()) {
            std::int32_t u = run.first;
            std::int32_t v = run.second;
            if (u < first && u + v < first) continue;
            if (u > last && u + v > last) continue;
            bool leftEnd = true;
            bool rightEnd = true;
            // Cuts a run to the painted columns and notes which ends are real, so that the painter
            // can tell a cut from a true end. With first 8 and last 12, a run of 10 columns from
            // column 5 becomes 7 columns from 8, then 4, with both end flags false.
            if (u < first) {
                v -= first - u;
                u = first;
                leftEnd = false;
            }
            if (u + v > last) {
                v = last - u;
                rightEnd = false;
            }
            bars.push_back({x + w * u, w * v, leftEnd, rightEnd});
        }
        // Runs follow each other without overlapping and go to the painter together; runs
        // out of order are painted one by one, in their order.
        const bool apart = std::adjacent_find(bars.begin(), bars.end(), [](const TL_BarSpan& a, const TL_BarSpan& b) {
                               // A bar that starts before its predecessor's right edge means
                               // overlap or disorder. The width is floored at 0 so that a negative
                               // one cannot hide this.
                               return b.x < a.x + std::max(a.width, 0);
                           }) == bars.end();
        if (apart) {
            context.DrawBars(bars.data(), static_cast<std::int32_t>(bars.size()), y, kKindRowHeight, exposure, exposure,
                             edge, false, true, w);
        } else {
            for (const TL_BarSpan& bar : bars)
                context.DrawBars(&bar, 1, y, kKindRowHeight, exposure, exposure, edge, false, true, w);
        }
    }
    if (!rowSelected) return;
    // Selected cells take the place of the row outline; the two are not drawn together.
    if (cells.GetCount() > 0) {
        PaintSelectedCells(context, x, y, w, cells, mapper);
        return;
    }
    // Stops before the outline when the visible part is under two pixels wide, which also covers a
    // zero or negative count.
    if (w * count < 2) return;
    const std::int32_t x0 = x + w * first;
    const std::int32_t x1 = x0 + w * count - 1;
    if (DrawsTopSelectionEdge()) {
        context.DrawLine(x0, y + 1, x1, y + 1, kKindBlack);
        context.DrawLine(x0, y + 2, x1, y + 2, kKindBlack);
    }
    if (DrawsBottomSelectionEdge()) {
        context.DrawLine(x0, y + 16, x1, y + 16, kKindBlack);
        context.DrawLine(x0, y + 17, x1, y + 17, kKindBlack);
    }
}

// ---- Effect rows.

TL_EffectLayer::TL_EffectLayer(TL_VisualControl* parent, const TL_RowState& state, TL_LayerList* layerList,
                               std::int32_t loopLength, bool hasParameters, bool keyframe)
    : TL_Layer(parent, KindStyled(state, false, false)),
      m_layerList(layerList), m_loop(loopLength), m_hasParameters(hasParameters), m_keyframe(keyframe) {}

const TL_Bitmap& TL_EffectLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kEffectElement); }

// Paints in layers: cells and span bar, the base bars, the repeated part of the loop, the cells
// again over the bar, cycle separators, frame symbols and lastly the drag feedback. Moving a step
// earlier lets the later ones cover it.
void TL_EffectLayer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                                std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                                std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const std::int32_t w = frameWidth;
    if (rowSelected) PaintSelectedCells(context, x, y, w, cells, mapper);
    if (m_layerList != nullptr) {
        std::int32_t spanStart = 0;
        std::int32_t spanLength = 0;
        m_layerList->GetSubtreeSpan(*this, spanStart, spanLength);
        PaintSpanBar(context, x, y, w, spanStart, spanLength, firstColumn, columnCount, mapper);
    }
    TL_Layer::PaintBars(context, parent, x, y, w, rowSelected, cells, firstColumn, columnCount, mapper);
    const TL_Track& track = GetTrack();
    if (track.GetLength() != 0) {
        const bool cellsShown = rowSelected && cells.GetCount() > 0;
        const TL_Colour fill = cellsShown ? kKindSilver : Lighten(track.GetColour());
        const TL_Colour separator = cellsShown ? kKindWhite : kKindBlack;
        // Everything here is in columns relative to the track's start column n. A track of 20
        // frames from frame 10 with a loop of 8, at one column per frame, gives n = 10, total = 20
        // and loop = 8, so the repeated part begins at column 18. Both ends are found from the
        // frame just past them, whereas peg rows use the last frame's column plus one.
        const std::int32_t n = mapper.FrameToColumn(track.GetStart());
        const std::int32_t total = mapper.FrameToColumn(track.GetStart() + track.GetLength()) - n;
        const std::int32_t loop = mapper.FrameToColumn(track.GetStart() + m_loop) - n;
        if (total != loop) context.FillRect(x + w * (n + loop), y + 2, w * (total - loop) - 1, 14, fill);
        if (rowSelected && cells.GetCount() > 0) {
            const std::int32_t c1 = mapper.FrameToColumn(cells.GetFirst());
            const std::int32_t c2 = mapper.FrameToColumn(cells.GetFirst() + cells.GetCount() - 1);
            // The column where repeats begin splits the selection: black before it, silver from it
            // on. With b = 18 and cells 16 to 20, columns 16 and 17 are black and 18 to 20 silver.
            const std::int32_t b = n + loop;
            if (c1 < b) context.FillRect(x + w * c1 + 1, y + 2, w * (std::min(b, c2 + 1) - c1) - 2, 14, kKindBlack);
            const std::int32_t from = std::max(c1, b);
            if (c2 >= from) context.FillRect(x + w * from + 1, y + 2, w * (c2 - from + 1) - 2, 14, kKindSilver);
            // Divides neighbouring cells with a line on the last pixel of the left one, hence the
            // start at c1 + 1.
            for (std::int32_t k = c1 + 1; k <= c2; ++k) context.DrawLine(x + w * k - 1, y + 2, x + w * k - 1, y + 15, kKindWhite);
        }
        if (total != loop) {
            // A loop of zero columns would leave k standing still, so the step is at least 1. In
            // the example above the separators fall at columns 18 and 26.
            const std::int32_t step = std::max(loop, 1);
            for (std::int32_t k = loop; k < total; k += step) {
                context.DrawLine(x + w * (n + k), y + 2, x + w * (n + k), y + 15, separator);
            }
        }
    }
    PaintFrameSymbols(context, parent, x, y, w, rowSelected, cells, firstColumn, columnCount, mapper);
    if (feedbackOn) PaintFeedback(context, x, y, w, mapper);
}

void TL_EffectLayer::ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) {
    TL_Layer::ShowEndFeedback(lastOffset, modifiers);
    // Set after the base call so that green is the colour left standing. The test matches the one
    // in ApplyEnd that caps the loop instead of resizing it, so the two must change together.
    if (modifiers.IsControlDown() || GetTrack().GetLength() != m_loop) SetFeedbackColour(kTL_FeedbackGreen);
}

void TL_EffectLayer::ApplyBegin(std::int32_t delta, const PL_KeyModifiers& /*modifiers*/) {
    (void)ResetFeedback();
    // The absolute offset plus one is the new bar length, and the loop changes by as much as the
    // bar does. A bar of 20 with a loop of 8 dragged to 15 gives 3; dragged to 13 it would give 1,
    // which is raised to 2. The track must still have its old length here.
    m_loop = AtLeastTwo(m_loop + (std::abs(delta) + 1) - GetTrack().GetLength());
}

void TL_EffectLayer::ApplyEnd(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) {
    (void)ResetFeedback();
    const std::int32_t n = std::abs(lastOffset) + 1;
    const std::int32_t length = GetTrack().GetLength();
    // With Control, or when the bar already differs from its loop, the loop is kept and cut just
    // when the new bar is shorter: a loop of 8 stays 8 for a new length of 30 and becomes 5 for 5.
    // Otherwise bar and loop grow together, so 8 dragged to 12 gives a loop of 12.
    m_loop = AtLeastTwo(modifiers.IsControlDown() || length != m_loop ? std::min(n, m_loop) : m_loop + n - length);
}

void TL_EffectLayer::ApplyLoop(std::int32_t lastOffset, const PL_KeyModifiers& /*modifiers*/) {
    (void)ResetFeedback();
    m_loop = lastOffset + 1;
    // The bar must hold at least one full loop, so it grows when needed but does not shrink. A
    // loop of 12 lengthens a bar of 8 to 12 and leaves a bar of 20 alone.
    GetTrack().SetLength(std::max(m_loop, GetTrack().GetLength()), true);
}

// ---- Effect-parameter rows.

TL_EffectPrmLayer::TL_EffectPrmLayer(TL_VisualControl* parent, const TL_RowState& state, bool moreParameters,
                                     TL_LayerList* layerList)
    : TL_Layer(parent, KindStyled(state, true, false)), m_moreParameters(moreParameters), m_layerList(layerList) {}

const TL_Bitmap& TL_EffectPrmLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kEffectParameterElement); }

void TL_EffectPrmLayer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x,
                                   std::int32_t y, std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                                   bool feedbackOn, std::int32_t firstColumn, std::int32_t columnCount,
                                   const TL_IndexMapper& mapper) {
    // Cells and span bar go first so that the base painting lies on top. The feedback flag is
    // handed to the base call, so this method does not paint feedback itself.
    if (rowSelected) PaintSelectedCells(context, x, y, frameWidth, cells, mapper);
    if (m_layerList != nullptr) {
        std::int32_t spanStart = 0;
        std::int32_t spanLength = 0;
        m_layerList->GetSubtreeSpan(*this, spanStart, spanLength);
        PaintSpanBar(context, x, y, frameWidth, spanStart, spanLength, firstColumn, columnCount, mapper);
    }
    TL_Layer::DrawTrack(context, parent, x, y, frameWidth, rowSelected, cells, feedbackOn, firstColumn, columnCount,
                         mapper);
}

// ---- Peg rows.

TL_PegLayer::TL_PegLayer(TL_VisualControl* parent, const TL_RowState& state, std::int32_t loopLength,
                         TL_LayerList* layerList)
    : TL_Layer(parent, KindStyled(state, false, true)), m_loop(loopLength), m_layerList(layerList) {}

const TL_Bitmap& TL_PegLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kPegElement); }

void TL_PegLayer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                             std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                             std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const TL_Track& track = GetTrack();
    // An empty peg track paints nothing at all, not even the span bar of its descendants or the
    // selection.
    if (track.GetLength() <= 0) return;
    const std::int32_t w = frameWidth;
    if (m_layerList != nullptr) {
        std::int32_t spanStart = 0;
        std::int32_t spanLength = 0;
        m_layerList->GetSubtreeSpan(*this, spanStart, spanLength);
        PaintSpanBar(context, x, y, w, spanStart, spanLength, firstColumn, columnCount, mapper);
    }
    TL_Layer::PaintBars(context, parent, x, y, w, rowSelected, cells, firstColumn, columnCount, mapper);
    // Silver with white separators marks a row selected as a whole. Once single cells are selected
    // the repeated part returns to the track's own colour, the reverse of effect rows, which turn
    // silver for selected cells.
    const bool plain = !rowSelected || cells.GetCount() > 0;
    const TL_Colour fill = plain ? Lighten(track.GetColour()) : kKindSilver;
    const TL_Colour separator = plain ? kKindBlack : kKindWhite;
    const std::int32_t n = mapper.FrameToColumn(track.GetStart());
    // Takes the column of the last frame and adds one, so no frame past the track's end is looked
    // up. A track of 20 frames from frame 10 with a loop of 8 gives total 20 and loop 8.
    const std::int32_t total = mapper.FrameToColumn(track.GetStart() + track.GetLength() - 1) + 1 - n;
    const std::int32_t loop = mapper.FrameToColumn(track.GetStart() + m_loop - 1) + 1 - n;
    if (total != loop) {
        context.FillRect(x + w * (n + loop), y + 2, w * (total - loop) - 1, 14, fill);
        // Separators after the first follow every loop - 1 columns, not every loop columns as on
        // effect rows: a loop of 8 in 20 columns puts them at offsets 8 and 15. The floor of 1
        // keeps the loop below moving when the cycle is a single column.
        const std::int32_t step = std::max(loop - 1, 1);
        for (std::int32_t k = loop; k < total; k += step) {
            context.DrawLine(x + w * (n + k), y + 2, x + w * (n + k), y + 15, separator);
        }
    }
    PaintFrameSymbols(context, parent, x, y, w, rowSelected, cells, firstColumn, columnCount, mapper);
    if (feedbackOn) PaintFeedback(context, x, y, w, mapper);
}

void TL_PegLayer::ShowBeginFeedback(std::int32_t delta, const PL_KeyModifiers& modifiers) {
    TL_Layer::ShowBeginFeedback(delta, modifiers);
    // Control alone decides here, as in ApplyBegin; a bar that already repeats does not turn green
    // when its beginning is dragged.
    if (modifiers.IsControlDown()) SetFeedbackColour(kTL_FeedbackGreen);
}

void TL_PegLayer::ShowEndFeedback(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) {
    TL_Layer::ShowEndFeedback(lastOffset, modifiers);
    // Green: the cycle will repeat; a peg that does not loop has the whole bar as its cycle.
    const std::int32_t cycle = m_loop > 0 ? m_loop : GetTrack().GetLength();
    if (modifiers.IsControlDown() || GetTrack().GetLength() != cycle) SetFeedbackColour(kTL_FeedbackGreen);
}

void TL_PegLayer::ApplyBegin(std::int32_t delta, const PL_KeyModifiers& modifiers) {
    (void)ResetFeedback();
    const std::int32_t n = std::abs(delta) + 1;
    // A peg that does not loop runs its cycle over the whole bar.
    const std::int32_t cycle = m_loop > 0 ? m_loop : GetTrack().GetLength();
    // Control keeps the cycle, so a bar of 20 without a loop dragged to 25 repeats its 20 frames;
    // without Control the cycle becomes 25. Either way the stored loop is now at least 2, so the
    // peg no longer counts as one without a loop.
    m_loop = AtLeastTwo(modifiers.IsControlDown() ? std::min(n, cycle) : cycle + n - GetTrack().GetLength());
}

void TL_PegLayer::ApplyEnd(std::int32_t lastOffset, const PL_KeyModifiers& modifiers) {
    (void)ResetFeedback();
    const std::int32_t n = std::abs(lastOffset) + 1;
    const std::int32_t length = GetTrack().GetLength();
    const std::int32_t cycle = m_loop > 0 ? m_loop : length;
    // A bar that already repeats behaves as if Control were held: its cycle stays and is cut just
    // when the bar becomes shorter. A bar of 8 without a loop dragged to 12 gives a cycle of 12,
    // or 8 with Control. The length is the one from before the drag, so this must run before the
    // track is resized.
    m_loop = AtLeastTwo(modifiers.IsControlDown() || length != cycle ? std::min(n, cycle) : cycle + n - length);
}

void TL_PegLayer::ApplyLoop(std::int32_t lastOffset, const PL_KeyModifiers& /*modifiers*/) {
    (void)ResetFeedback();
    m_loop = lastOffset + 1;
    // As on effect rows, the bar is lengthened to hold the new loop and is otherwise left as it
    // is.
    GetTrack().SetLength(std::max(m_loop, GetTrack().GetLength()), true);
}

// ---- Sound rows.

TL_SoundLayer::TL_SoundLayer(TL_VisualControl* parent, const TL_RowState& state, AS_SoundLevel* soundLevel,
                             TL_LayerList* layerList)
    : TL_Layer(parent, KindStyled(state, false, false)), m_soundLevel(soundLevel), m_layerList(layerList) {}

const TL_Bitmap& TL_SoundLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kSoundElement); }

bool TL_SoundLayer::DrawsBottomSelectionEdge() const {
    // The lower edge is left out while wave forms are showing; without a layer list the row keeps
    // it.
    return m_layerList == nullptr || !m_layerList->IsShowingWaveForms();
}

bool TL_SoundLayer::LacksWaveForm() const {
    if (m_soundLevel == nullptr) return false;
    for (const AS_SoundClip& clip : m_soundLevel->GetClips()) {
        MMX_SoundBuffer* buffer = clip.GetSound();
        // One clip with a loaded sound and no wave form is enough for true. Clips without a buffer
        // or without a sound are passed over, since there is nothing to compute a wave form from.
        if (buffer != nullptr && buffer->GetSound() != nullptr && !buffer->HasWaveForm()) return true;
    }
    return false;
}

void TL_SoundLayer::ReadWaveForm(std::int32_t firstFrame, std::int32_t lastFrame,
                                 std::vector<MMX_WaveFormEntry>& entries) const {
    // Cleared before the null test, so a row without a sound level yields no entries and paints a
    // flat line, not the wave form of the row painted before it.
    entries.clear();
    if (m_soundLevel == nullptr) return;
    // The call requires this output but the value is dropped, because the heights average both
    // channels anyway.
    bool stereo = false;
    m_soundLevel->BuildWaveForm(firstFrame, lastFrame, entries, stereo);
}

namespace {

// The wave form's lines, column i from the baseline up by heights[i], as the spans across of
// each pixel row they make, in white where white(i) and black elsewhere: a few spans a row
// rather than a line a column. A column of no height is the line of one pixel it always was.
template <typename White>
void PaintWaveFormSpans(TL_PaintContext& context, const std::vector<std::int32_t>& heights, std::int32_t x0,
                        std::int32_t baseline, const White& white) {
    // Kept between calls for their capacity, so each list must be emptied at the start of every
    // call.
    thread_local std::vector<TL_Line> spans[2];  // black, white
    thread_local std::vector<TL_Line> dots[2];
    for (std::int32_t c = 0; c < 2; ++c) {
        spans[c].clear();
        dots[c].clear();
    }
    const auto width = static_cast<std::int32_t>(heights.size());
    std::int32_t highest = 0;
    for (std::int32_t i = 0; i < width; ++i) {
        const std::int32_t h = heights[static_cast<std::size_t>(i)];
        highest = std::max(highest, h);
        // Columns of height 0 are collected separately as single baseline pixels, because the
        // level loop below leaves them out.
        if (h == 0) dots[white(i) ? 1 : 0].push_back({x0 + i, baseline, x0 + i, baseline});
    }
    // The upper bound is included because a column of height h covers h + 1 pixels, from the
    // baseline to h above it. Heights 2, 2, 0, 1 in one colour give spans over columns 0 to 1 and
    // 3 at levels 0 and 1, columns 0 to 1 at level 2, and a dot for column 2.
    for (std::int32_t level = 0; level <= highest; ++level) {
        const std::int32_t y = baseline - level;
        // A level's pixels are those of the columns at least that high (above no height).
        const auto drawn = [&](std::int32_t i) {
            const std::int32_t h = heights[static_cast<std::size_t>(i)];
            // Without the h > 0 test, level 0 would take in the zero-height columns that are
            // already drawn as dots.
            return h > 0 && h >= level;
        };
        for (std::int32_t i = 0; i < width;) {
            if (!drawn(i)) {
                ++i;
                continue;
            }
            const bool w = white(i);
            const std::int32_t first = i;
            // A span also ends where the colour changes, because each list is filled in a single
            // colour.
            for (++i; i < width && drawn(i) && white(i) == w; ++i) {
            }
            spans[w ? 1 : 0].push_back({x0 + first, y, x0 + i - 1, y});
        }
    }
    const TL_Colour colours[2] = {kKindBlack, kKindWhite};
    // Black and white never share a pixel column, so the order of these calls does not affect the
    // picture.
    for (std::int32_t c = 0; c < 2; ++c) {
        context.FillSpans(spans[c].data(), static_cast<std::int32_t>(spans[c].size()), colours[c]);
        context.DrawLines(dots[c].data(), static_cast<std::int32_t>(dots[c].size()), colours[c]);
    }
}

}  // namespace

void TL_SoundLayer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                               std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                               std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    TL_Layer::PaintBars(context, parent, x, y, frameWidth, rowSelected, cells, firstColumn, columnCount, mapper);
    const TL_Track& track = GetTrack();
    if (m_layerList != nullptr && m_layerList->IsShowingWaveForms() && track.GetLength() != 0) {
        const std::int32_t startColumn = mapper.FrameToColumn(track.GetStart());
        const std::int32_t first = std::max(startColumn, firstColumn);
        // Limits the work to the part of the track that is on screen; when the track lies outside
        // it, last falls below first and nothing is read.
        const std::int32_t last = std::min(mapper.FrameToColumn(track.GetStart() + track.GetLength() - 1),
                                           firstColumn + columnCount - 1);
        if (last >= first) {
            const std::int32_t width = (last - first + 1) * frameWidth;
            // This is y + 15, the bottom pixel of the band used for bars.
            const std::int32_t baseline = y + kKindRowHeight - 4;
            const std::int32_t x0 = x + frameWidth * first;
            std::vector<MMX_WaveFormEntry>& entries = WaveFormScratch();
            // The entries must cover the same columns as the pixel width, since they are stretched
            // evenly across it.
            ReadWaveForm(mapper.ColumnToFirstFrame(first), mapper.ColumnToFirstFrame(last), entries);
            std::vector<std::int32_t>& heights = WaveHeightScratch();
            TL_ComputeWaveFormHeights(entries, width, heights);
            // White from s0 up to s1, black elsewhere.
            std::int32_t s0 = 0;
            std::int32_t s1 = 0;
            if (rowSelected && cells.GetCount() <= 0) {
                s1 = width;
            } else if (rowSelected) {
                // The cells count from the track's start here.
                const std::int32_t f = cells.GetFirst() - track.GetStart();
                // Turns the selection into pixels from the left edge of the visible part. With the
                // track at column 4, first at 6, cells 3 and 4 of the track and 10 pixels a frame,
                // s0 is 10 and s1 is 30. A selection left of the view gives s1 of zero or less,
                // which the test in white turns into no white at all.
                s1 = (f + cells.GetCount() + startColumn - first) * frameWidth;
                s0 = std::max(0, (f + startColumn - first) * frameWidth);
            }
            const auto white = [&](std::int32_t i) { return s1 > 0 && i >= s0 && i < s1; };
            // Both branches must give the same pixels; they differ in how the lines reach the
            // context, as horizontal spans or as one vertical line per column.
            if (context.FillsLines()) {
                PaintWaveFormSpans(context, heights, x0, baseline, white);
            } else {
                // Lives just for this block, so the batch has ended before the feedback is
                // painted.
                const TL_LineBatch batch(context);
                for (std::int32_t i = 0; i < width; ++i) {
                    const std::int32_t top = baseline - heights[static_cast<std::size_t>(i)];
                    context.DrawLine(x0 + i, baseline, x0 + i, top, white(i) ? kKindWhite : kKindBlack);
                }
            }
        }
    }
    if (feedbackOn) PaintFeedback(context, x, y, frameWidth, mapper);
}

// ---- Media rows.

TL_MediaLayer::TL_MediaLayer(TL_VisualControl* parent, const TL_RowState& state)
    : TL_Layer(parent, KindStyled(state, false, true)) {}

const TL_Bitmap& TL_MediaLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kMediaElement); }

void TL_MediaLayer::PaintBars(TL_PaintContext& context, TL_VisualControl* /*parent*/, std::int32_t x, std::int32_t y,
                              std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells,
                              std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    const TL_Track& track = GetTrack();
    // As on drawing rows, selection still has to be painted on an empty track.
    if (track.GetLength() <= 0 && !rowSelected) return;
    const auto [first, count] = VisibleTrackColumns(track, firstColumn, columnCount, mapper);
    const std::int32_t w = frameWidth;
    if (count > 0) {
        const TL_Colour colour = track.GetColour();
        // Runs are passed whole, not cut to the painted columns as drawing rows do; first and
        // count decide whether any are painted and supply the fallback selection below.
        for (const TL_Track::Run& run : track.GetRuns()) {
            context.DrawBar(x + w * run.first, y, w * run.second, kKindRowHeight, Lighten(colour), colour,
                            Darken(colour), true, true, true, true, w);
        }
    }
    if (!rowSelected) return;
    // Without selected cells, the whole-row selection is painted as cells built from first and
    // count, in place of the outline that drawing rows draw. The parameter is a copy, so the
    // caller's selection does not change.
    if (cells.GetCount() <= 0) cells = TL_CellsSelection(first, count);
    PaintSelectedCells(context, x, y, w, cells, mapper);
}

// ---- Camera rows.

TL_CameraLayer::TL_CameraLayer(TL_VisualControl* parent, const TL_RowState& state, TL_LayerList* layerList)
    : TL_Layer(parent, KindStyled(state, state.italic, false)), m_layerList(layerList) {}

const TL_Bitmap& TL_CameraLayer::GetIcon() const { return TL_GetLayerPicture(TL_PictureId::kCameraElement); }

// Start is the earliest element start and length the longest element length, each found on its
// own. Elements of length 10 from frame 5 and length 4 from frame 0 give start 0 and length 10.
// Hidden rows do not count, so toggling visibility changes the camera's bar.
void TL_CameraLayer::GetElementSpan(std::int32_t& start, std::int32_t& length) const {
    start = 0;
    length = 0;
    if (m_layerList == nullptr) return;
    bool anyStart = false;
    const std::int32_t count = m_layerList->GetLayerCount();
    for (std::int32_t i = 0; i < count; ++i) {
        const TL_Layer* layer = m_layerList->GetLayer(i);
        if (layer == nullptr || !layer->IsVisible()) continue;
        // Cameras, pegs and sounds are left out of the span; effects and their parameters still
        // take part.
        if (dynamic_cast<const TL_CameraLayer*>(layer) != nullptr || dynamic_cast<const TL_PegLayer*>(layer) != nullptr ||
            dynamic_cast<const TL_SoundLayer*>(layer) != nullptr) {
            continue;
        }
        const TL_Track& track = layer->GetTrack();
        // Taken before the empty-track test, so a row whose track has no frames can still lengthen
        // the span although it cannot move the start.
        length = std::max(length, track.GetElementLength());
        if (track.GetLength() == 0) continue;
        start = anyStart ? std::min(start, track.GetElementStart()) : track.GetElementStart();
        anyStart = true;
    }
}

void TL_CameraLayer::DrawTrack(TL_PaintContext& context, TL_VisualControl* parent, std::int32_t x, std::int32_t y,
                                std::int32_t frameWidth, bool rowSelected, TL_CellsSelection cells, bool feedbackOn,
                                std::int32_t firstColumn, std::int32_t columnCount, const TL_IndexMapper& mapper) {
    if (rowSelected) PaintSelectedCells(context, x, y, frameWidth, cells, mapper);
    std::int32_t spanStart = 0;
    std::int32_t spanLength = 0;
    // The whole layer list is walked on each call, so the bar follows the other rows without any
    // stored state here.
    GetElementSpan(spanStart, spanLength);
    PaintSpanBar(context, x, y, frameWidth, spanStart, spanLength, firstColumn, columnCount, mapper);
    TL_Layer::DrawTrack(context, parent, x, y, frameWidth, rowSelected, cells, feedbackOn, firstColumn, columnCount,
                         mapper);
}
