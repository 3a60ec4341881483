/*
 * Shows the selected clip's sound as a scrolled strip: a time ruler above a wave view, with a play
 * cursor over both. The strip handles presses on the ruler itself, either moving the cursor or
 * scrubbing a short loop of sound under the mouse. The wave view derives one geometry from the
 * clip, or from the running drag, and uses it for drawing and hit testing alike. A press turns the
 * hit into a drag operation, pulses move it and the release commits it. Both views read the same
 * dialog data and do nothing useful without a valid selection.
 */
#include "sound/editor/SE_SingleWaveView.h"

#include "sound/editor/SE_Ruler.h"
#include "sound/editor/SE_SoundBufferDragOperation.h"
#include "sound/editor/SE_SoundLevelDlgData.h"

#include "sound/MMX_SoundBufferDataIterator.h"
#include "sound/MMX_SoundPlayer.h"

#include "scene/MMX_SoundFormatInfo.h"

#include "platform/PL_DeviceContext.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::int32_t kBufferScrollUnit = 20;
constexpr std::int32_t kBufferTrailingFrames = 100;
constexpr std::uint32_t kBufferBlack = 0x00000000;
constexpr std::uint32_t kHandleWhite = 0x00FFFFFF;
constexpr std::uint32_t kStartFrameLabel = 0x0000FF00;  // green
constexpr std::uint32_t kStopFrameLabel = 0x0000FFFF;   // yellow

bool nearBufferTarget(std::int32_t a, std::int32_t b) noexcept { return std::abs(a - b) < SE_WaveViewWithSel::kTolerance; }

// Whether (x, y) lies within the tolerance above or below the segment, x strictly inside it.
bool nearEnvelopeSegment(UT_Point a, UT_Point b, std::int32_t x, std::int32_t y) noexcept {
    // Being strictly inside also rules out vertical segments, so the division below never meets a
    // width of zero.
    if (!(x > a.x && x < b.x)) return false;
    const float t = static_cast<float>(x - a.x) / static_cast<float>(b.x - a.x);
    // The line's height at x: from (0, 10) to (10, 20), x = 5 gives 15.
    const float at = static_cast<float>(a.y) + t * static_cast<float>(b.y - a.y);
    return std::abs(static_cast<float>(y) - at) < static_cast<float>(SE_WaveViewWithSel::kTolerance);
}

}  // namespace

// ---- The strip

SE_SingleWaveView::SE_SingleWaveView(std::int32_t height) : m_waveHeight(height) { SetId(kSingleWaveViewId); }

// Stops a loop that is still sounding before the members go.
SE_SingleWaveView::~SE_SingleWaveView() { EndScrub(); }

std::int32_t SE_SingleWaveView::SelectedClip() const {
    if (m_data == nullptr) return -1;
    const std::int32_t i = m_data->GetSelectedClip();
    // The stored selection may lie outside the clip list; such an index counts as no selection, so
    // callers need to test only for a negative result.
    return i >= 0 && i < m_data->GetClipCount() ? i : -1;
}

std::int32_t SE_SingleWaveView::TimeToX(float seconds) const {
    return m_data != nullptr ? static_cast<std::int32_t>(m_data->GetPixelsPerSecond() * seconds) : 0;
}

void SE_SingleWaveView::FinishCreateSelf() {
    // The height given to the constructor counts only if the image has none yet.
    if (GetImageHeight() == 0) ResizeImageTo(GetImageWidth(), m_waveHeight);
    // Without data the ruler shows no play range and ignores presses; this view handles them in
    // Click.
    m_ruler = Adopt(std::make_unique<SE_Ruler>(nullptr));
    m_ruler->FinishCreate();
    m_wave = Adopt(std::make_unique<SE_WaveViewWithSel>());
    m_wave->FinishCreate();
    m_wave->MoveBy(0, kWaveTop);
    m_wave->SetData(nullptr);
    // From here on the field holds the wave's part alone: a strip of 128 leaves 106. A second run
    // would take the ruler's height off twice.
    m_waveHeight -= SE_Ruler::kHeight;
    m_wave->FitWidth(m_waveHeight);
    SetScrollUnit(kBufferScrollUnit, 0);
}

void SE_SingleWaveView::SetData(SE_SoundLevelDlgData* data) {
    // A negative time means no cursor, so a position from the earlier data is not carried over.
    m_cursorTime = -1.0f;
    m_data = data;
    if (m_wave != nullptr) {
        m_wave->SetData(data);
        m_wave->FitWidth(m_waveHeight);
    }
    ScrollImageTo(0, 0);
}

void SE_SingleWaveView::LayOutBuffer() {
    if (m_data == nullptr || m_ruler == nullptr) return;
    const float pps = m_data->GetPixelsPerSecond();
    // Values are seconds and one step is a millisecond, labelled with three decimals. At 100
    // pixels per second a step is 0.1 pixel, which gives a tick every 0.05 s and a label every 0.5
    // s.
    m_ruler->SetScale(0.0f, static_cast<float>(m_data->GetLastStopFrame() + kBufferTrailingFrames), pps / 1000.0f, 0.001f, 3);
    // The half second leaves room after the sound's end and matches the one in FitWidth: 2 s at
    // 100 pixels per second give an image of 250 pixels.
    ResizeImageTo(static_cast<std::int32_t>(pps * (m_wave->GetLoopedDuration() + 0.5f)), GetImageHeight());
    m_wave->FitWidth(m_waveHeight);
}

void SE_SingleWaveView::ResizeImageBy(std::int32_t dw, std::int32_t dh) {
    SE_View::ResizeImageBy(dw, dh);
    // The ruler follows the image by the same difference; it is still null while the strip is
    // being built.
    if (m_ruler != nullptr && dw != 0) m_ruler->ResizeFrameBy(dw, 0);
}

// Places the cursor and decides how the image follows. The two follow modes hand the new position
// to FollowTo; any other mode scrolls by as much as the cursor moves, so that it stays at the same
// place on the screen. A time of -1 removes the cursor.
void SE_SingleWaveView::SetCursorTime(float seconds, std::int32_t mode) {
    const std::int32_t clip = SelectedClip();
    if (seconds == -1.0f || clip < 0) {
        m_cursorTime = -1.0f;
        Refresh(true);
        return;
    }
    const float s = m_data->GetClipStartTime(clip);
    const float e = m_data->GetClipStopTime(clip);
    const auto n = static_cast<float>(m_data->GetClipLoopCount(clip));
    // The cursor may run through all loops: a start of 1, a stop of 3 and two loops allow 1 to 5.
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not permit.
    seconds = std::clamp(seconds, s, std::max(s, s + n * (e - s)));
    const std::int32_t x = TimeToX(seconds);
    bool scrolled = false;
    if (mode == kFollow || mode == kFollowToLeft) {
        scrolled = FollowTo(x, mode == kFollowToLeft);
    } else if (m_cursorTime >= 0.0f) {
        const std::int32_t oldX = TimeToX(m_cursorTime);
        if (x != oldX) {
            ScrollPinnedImageBy(x - oldX, 0);
            scrolled = true;
        }
    }
    if (seconds != m_cursorTime) {
        m_cursorTime = seconds;
        // Without a scroll only the cursor has changed, so a partial refresh over the kept picture
        // is enough.
        if (!scrolled) Refresh(false);
    }
    if (scrolled) Refresh(true);
}

// Catches presses on the ruler before they reach the sub-views and hands all others to the normal
// path.
void SE_SingleWaveView::Click(std::int32_t x, std::int32_t y) {
    const std::int32_t clip = SelectedClip();
    if (clip < 0) return;
    const UT_Point scroll = GetScrollPosition();
    // The press comes relative to the visible part, the cursor and the ruler count from the
    // image's left edge; with a scroll of 300 a press at 50 means 350.
    const std::int32_t c = x + scroll.x;
    if (m_ruler != nullptr && FindSubViewAt(c, y + scroll.y) == m_ruler) {
        if (m_cursorTime >= 0.0f && std::abs(c - TimeToX(m_cursorTime)) < kScrubReach) {
            m_scrubbing = true;
            // The player counts from the clip's start, the cursor from the start of the sound,
            // hence the subtraction.
            StartScrub(m_cursorTime - m_data->GetClipStartTime(clip));
            StartRepeating();
        } else {
            SetCursorTime(m_ruler->PixelToValue(static_cast<float>(c)), kFollow);
        }
        // The release must come to this view, not to the ruler, because ClickReleaseSelf here ends
        // the scrubbing.
        SetClickTarget(this);
        return;
    }
    SE_View::Click(x, y);
}

// Needs data and a selected clip, which Click has checked. When scrubbing is switched off or the
// clip has no buffer, the cursor still follows the mouse, just silently.
void SE_SingleWaveView::StartScrub(float position) {
    if (!m_data->IsScrubbingEnabled()) return;
    // An earlier loop is stopped before its player is dropped, so two never sound at once.
    if (m_player != nullptr) {
        m_player->StopLoopScrub();
        m_player.reset();
    }
    const MMX_SoundBuffer* buffer = m_data->GetClipBuffer(SelectedClip());
    if (buffer == nullptr) return;
    try {
        auto source = std::make_unique<MMX_SoundBufferDataIterator>(*buffer, m_data->GetFrameRate());
        std::unique_ptr<MMX_SoundPlayer> player =
            m_playerFactory ? m_playerFactory(std::move(source)) : MMX_CreateSoundPlayer(std::move(source));
        // Started while still held locally: if this throws, the player is destroyed on the way out
        // and the field ends up empty. A null player from the factory is accepted as silence.
        if (player != nullptr) player->StartLoopScrub(position, kLoopScrubSeconds);
        m_player = std::move(player);
    } catch (...) {
        m_player.reset();  // the cursor moves without sound
    }
}

// May be called at any time and more than once; without a player it only clears the flag.
void SE_SingleWaveView::EndScrub() {
    m_scrubbing = false;
    if (m_player == nullptr) return;
    m_player->StopLoopScrub();
    m_player.reset();
}

void SE_SingleWaveView::OnPulse() {
    UT_Point mouse;
    const std::int32_t clip = SelectedClip();
    // Also ends the scrubbing when the selection disappears under a held mouse, since the lines
    // below need a valid clip.
    if (!m_scrubbing || clip < 0 || !GetMouseLocation(mouse)) {
        StopRepeating();
        EndScrub();
        return;
    }
    PortToLocalPoint(mouse);
    const float t = m_ruler->PixelToValue(static_cast<float>(mouse.x));
    if (m_player != nullptr) m_player->SetLoopPosition(t - m_data->GetClipStartTime(clip));
    SetCursorTime(t, kFollow);
}

void SE_SingleWaveView::ClickReleaseSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(x), static_cast<void>(y);
    StopRepeating();
    EndScrub();
}

void SE_SingleWaveView::Draw(PL_DeviceContext& context, bool partial) {
    // A partial pass skips the tree and touches only the cursor, which is what keeps its movement
    // cheap.
    if (!partial) SE_View::Draw(context, false);
    if (m_data == nullptr || m_cursorTime < 0.0f || !IsVisible()) return;
    UT_Point origin;
    PortToLocalPoint(origin);
    // Shifts drawing into this view's own coordinates: when the port's origin lies at local 300,
    // the origin becomes -300 and a cursor at 350 appears at 50.
    context.SetOrigin({-origin.x, -origin.y});
    m_cursor.Draw(context, 1, GetFrameHeight() - 1, TimeToX(m_cursorTime), partial);
}

// ---- The selected clip's sound

SE_WaveViewWithSel::SE_WaveViewWithSel() { SetId(0); }

SE_WaveViewWithSel::~SE_WaveViewWithSel() = default;

std::int32_t SE_WaveViewWithSel::SelectedClip() const {
    if (m_data == nullptr) return -1;
    const std::int32_t i = m_data->GetSelectedClip();
    return i >= 0 && i < m_data->GetClipCount() ? i : -1;
}

// The length of the sound with its loops unrolled, or 0 without a clip. The strip's image and the
// wave's frame both take their width from it.
float SE_WaveViewWithSel::GetLoopedDuration() const {
    const std::int32_t clip = SelectedClip();
    if (clip < 0) return 0.0f;
    MMX_SoundFormatInfo info;
    const float duration = m_data->GetClipFormat(clip, info) ? info.duration : 0.0f;
    const double s = m_data->GetClipStartTime(clip);
    const double e = m_data->GetClipStopTime(clip);
    // The full sound plays once, and each further pass adds the loop's length: 2.03 s with a loop
    // from 0.5 to 1.25 played three times give 2.03 + 2 * 0.75 = 3.53.
    const double looped = duration + (m_data->GetClipLoopCount(clip) - 1) * (e - s);
    // Rounded up to the next tenth, so 3.53 becomes 3.6 and the sound is never cut off.
    return static_cast<float>(std::ceil(10.0 * looped) / 10.0);
}

void SE_WaveViewWithSel::FitWidth(std::int32_t height) {
    if (SelectedClip() < 0) return;
    const std::int32_t superWidth = GetSuperView() != nullptr ? GetSuperView()->GetFrameWidth() : 0;
    const auto width = static_cast<std::int32_t>((GetLoopedDuration() + 0.5f) * m_data->GetPixelsPerSecond());
    // Never narrower than the super view, so a short sound still fills the strip.
    ResizeFrameTo(std::max(width, superWidth), height);
}

bool SE_WaveViewWithSel::Envelope(std::vector<MMX_EnvelopePoint>& points) const {
    // During a drag its working envelope is shown and hit; the clip's own is read otherwise. The
    // result tells whether there are points.
    if (m_drag != nullptr) return m_drag->GetEnvelope(points);
    std::int32_t maximum = 0;
    return m_data->GetClipEnvelope(SelectedClip(), points, maximum);
}

SE_WaveViewWithSel::Geometry SE_WaveViewWithSel::GetGeometry() const {
    Geometry g;
    const std::int32_t clip = SelectedClip();
    if (clip < 0) return g;
    g.valid = true;
    g.p = m_data->GetPixelsPerSecond();
    // While a drag runs its times replace the clip's, so the picture follows the mouse before
    // anything is committed.
    g.s = m_drag != nullptr ? m_drag->GetStartTime() : m_data->GetClipStartTime(clip);
    g.e = m_drag != nullptr ? m_drag->GetStopTime() : m_data->GetClipStopTime(clip);
    g.n = m_data->GetClipLoopCount(clip);
    const std::int32_t height = GetFrameHeight();
    const auto left = static_cast<std::int32_t>(g.s * g.p);
    // The first pass and all passes share the left edge. At 100 pixels per second, a loop from 0.5
    // to 1.5 played three times gives 50 to 151 for the one and 50 to 351 for the other.
    g.loop = {{left, kLoopTop}, {static_cast<std::int32_t>(g.e * g.p + 1.0f), height - kLoopBottomMargin}};
    g.all = {{left, kLoopTop},
             {static_cast<std::int32_t>((g.s + static_cast<float>(g.n) * (g.e - g.s)) * g.p + 1.0f),
              height - kLoopBottomMargin}};
    // Stacks the two channels with 8 pixels between them. A rectangle from row 20 to 100 gives a
    // half of 36 and a baseline of 56: the left channel spans 56 up to 20, the right one 100 up to
    // 64.
    g.half = (g.all.second.y - g.all.first.y - 8) / 2;
    g.baseline = (g.all.first.y + g.all.second.y) / 2 - 4;
    const std::int32_t stopFrame = m_drag != nullptr ? m_drag->GetStopFrame() : m_data->GetClipStopFrame(clip);
    // At least 1, so a frame rate of zero cannot cause a division by zero.
    const float rate = static_cast<float>(std::max(1, m_data->GetFrameRate()));
    // Frames are counted from the clip's start frame: start 10, stop 34 and 24 frames per second
    // are one second, thus 100 pixels right of the left edge at 100 pixels per second.
    g.stopX = static_cast<std::int32_t>(static_cast<float>(stopFrame - m_data->GetClipStartFrame(clip)) / rate * g.p) +
              g.all.first.x;
    return g;
}

namespace {

// The handles of one channel: the envelope's points on the all-loops rectangle.
std::vector<UT_Point> envelopeHandles(const SE_WaveViewWithSel::Geometry& g, const std::vector<MMX_EnvelopePoint>& points,
                                     bool left) {
    std::vector<UT_Point> handles;
    for (const MMX_EnvelopePoint& point : points) {
        // A point holds its time first, then the left and the right level.
        const float level = left ? point[1] : point[2];
        const auto x = static_cast<std::int32_t>(static_cast<float>(g.all.first.x) + point[0] * g.p);
        const float bottom = left ? static_cast<float>(g.baseline) : static_cast<float>(g.all.second.y);
        // Level 0 lies on the channel's bottom line and level 1 at its top: with a bottom of 56
        // and a half of 36, level 0.5 gives row 38.
        handles.push_back({x, static_cast<std::int32_t>(bottom - level * static_cast<float>(g.half))});
    }
    return handles;
}

// The polyline of one channel: from the left edge at the first point's level through the
// handles to the right edge; flat at level 1 without points.
std::vector<UT_Point> envelopeLine(const SE_WaveViewWithSel::Geometry& g, const std::vector<UT_Point>& handles,
                                  bool left) {
    const std::int32_t flat = (left ? g.baseline : g.all.second.y) - g.half;
    const std::int32_t first = handles.empty() ? flat : handles.front().y;
    const std::int32_t last = handles.empty() ? flat : handles.back().y;
    // The line has two points more than there are handles, so it always has at least one segment
    // to draw and to hit.
    std::vector<UT_Point> line{{g.all.first.x, first}};
    line.insert(line.end(), handles.begin(), handles.end());
    line.push_back({g.all.second.x, last});
    return line;
}

}  // namespace

// The order of the tests is the order of priority where targets overlap: the stop mark, the
// handles, the loop's edges, the curves and at last the inside. Small targets come before the
// areas that surround them.
SE_WaveViewWithSel::Hit SE_WaveViewWithSel::HitTest(std::int32_t x, std::int32_t y) const {
    const Geometry g = GetGeometry();
    if (!g.valid) return {};
    // Only x counts, so the mark can be grabbed over the view's full height.
    if (nearBufferTarget(x, g.stopX)) return {Grab::kStopFrame};
    std::vector<MMX_EnvelopePoint> points;
    const bool hasPoints = Envelope(points);
    const std::vector<UT_Point> left = envelopeHandles(g, points, true);
    const std::vector<UT_Point> right = envelopeHandles(g, points, false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (nearBufferTarget(x, left[i].x) && nearBufferTarget(y, left[i].y)) return {Grab::kHandle, static_cast<std::int32_t>(i), true};
        if (nearBufferTarget(x, right[i].x) && nearBufferTarget(y, right[i].y)) return {Grab::kHandle, static_cast<std::int32_t>(i), false};
    }
    // Without points each channel still offers a handle at the left edge on level 1; the index -1
    // says that no such point exists yet. This must precede the edge test, because these handles
    // sit right on the start edge.
    if (!hasPoints) {
        if (nearBufferTarget(x, g.all.first.x) && nearBufferTarget(y, g.baseline - g.half)) return {Grab::kImplicitHandle, -1, true};
        if (nearBufferTarget(x, g.all.first.x) && nearBufferTarget(y, g.all.second.y - g.half)) return {Grab::kImplicitHandle, -1, false};
    }
    const bool nearStart = nearBufferTarget(x, g.loop.first.x);
    const bool nearStop = nearBufferTarget(x, g.loop.second.x);
    // In a very short loop both edges are in reach, and the press alone does not tell which one is
    // meant, so this is reported as a case of its own.
    if (nearStart) return {nearStop ? Grab::kEitherEdge : Grab::kStartEdge};
    if (nearStop) return {Grab::kStopEdge};
    for (const bool channel : {true, false}) {
        const std::vector<UT_Point> line = envelopeLine(g, channel ? left : right, channel);
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            if (nearEnvelopeSegment(line[i], line[i + 1], x, y)) return {Grab::kSegment, -1, channel};
    }
    // The first pass alone counts as inside; its repeats to the right can be hit only through the
    // mark, the handles and the curves.
    if (x >= g.loop.first.x && x <= g.loop.second.x && y >= g.loop.first.y && y <= g.loop.second.y)
        return {Grab::kInside};
    return {};
}

void SE_WaveViewWithSel::ClickSelf(std::int32_t x, std::int32_t y) {
    const std::int32_t clip = SelectedClip();
    if (clip < 0 || GetClickKind() != kClickPress) return;
    const Hit hit = HitTest(x, y);
    // Taken before a drag exists, so the rectangle handed to the envelope drag describes the clip
    // as it is stored.
    const Geometry g = GetGeometry();
    const UT_Point press{x, y};
    using Times = SE_SoundBufferDragStartStopTime;
    switch (hit.grab) {
    case Grab::kNothing:
        // Leaves before StartRepeating, so a press on empty ground starts no pulse.
        return;
    case Grab::kStopFrame:
        m_drag = std::make_unique<SE_SoundBufferDragStopFrame>(*m_data, clip);
        break;
    case Grab::kHandle:
    case Grab::kImplicitHandle:
    case Grab::kSegment:
        // The point index is -1 for an implicit handle and for a press on a curve. The rectangle
        // is the one the handles are laid out on.
        m_drag = std::make_unique<SE_SoundBufferDragEnvelopePoint>(*m_data, clip, press, hit.point, hit.left, g.all);
        break;
    case Grab::kStartEdge:
        m_drag = std::make_unique<Times>(*m_data, clip, press, Times::kStart);
        break;
    case Grab::kStopEdge:
        m_drag = std::make_unique<Times>(*m_data, clip, press, Times::kStop);
        break;
    case Grab::kEitherEdge:
        m_drag = std::make_unique<Times>(*m_data, clip, press, Times::kEither);
        break;
    case Grab::kInside:
        m_drag = std::make_unique<Times>(*m_data, clip, press, Times::kBoth);
        break;
    }
    // From here on the mouse is followed by OnPulse, not by move events.
    StartRepeating();
}

void SE_WaveViewWithSel::OnPulse() {
    UT_Point mouse;
    if (m_drag == nullptr || !GetMouseLocation(mouse)) {
        StopRepeating();
        return;
    }
    PortToLocalPoint(mouse);
    // The drag moves first, so that the frame and the repaint below already see its new state.
    m_drag->MoveTo(mouse);
    FitWidth(GetFrameHeight());
    Refresh(true);
    if (SE_View* super = GetSuperView()) {
        const UT_Point location = GetLocation();
        const UT_Point scroll = super->GetScrollPosition();
        // When the strip scrolls under a mouse held at its edge, the next pulse finds a new local
        // position and the drag goes on.
        if (super->AutoScroll({mouse.x + location.x - scroll.x, mouse.y + location.y - scroll.y})) Refresh(true);
    }
}

void SE_WaveViewWithSel::ClickReleaseSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(x), static_cast<void>(y);
    StopRepeating();
    if (m_drag == nullptr) return;
    // The member is emptied before the commit: whatever reads the geometry or the envelope
    // meanwhile gets the clip's stored values, and a commit that throws leaves no drag behind.
    std::unique_ptr<SE_SoundBufferDragOperation> drag = std::move(m_drag);
    drag->Commit();
    // The operation is gone before the view is measured and drawn again.
    drag.reset();
    FitWidth(GetFrameHeight());
    Refresh(true);
}

bool SE_WaveViewWithSel::AdjustCursorSelf(std::int32_t x, std::int32_t y) {
    if (m_drag != nullptr || SelectedClip() < 0) return false;
    const Hit hit = HitTest(x, y);
    switch (hit.grab) {
    case Grab::kStartEdge:
    case Grab::kStopEdge:
    case Grab::kEitherEdge:
    case Grab::kStopFrame:
        SetCursorId(kResizeCursor);
        return true;
    // Handles, curves and the inside choose no cursor of their own, although they can be dragged.
    default:
        return false;
    }
}

void SE_WaveViewWithSel::DrawSelf(PL_DeviceContext& context) {
    const Geometry g = GetGeometry();
    if (!g.valid) return;
    // The colour fills the first pass only. Wave, envelope and marks follow in this order, each on
    // top of the one before.
    context.SetBrushColor(static_cast<std::uint32_t>(m_data->GetElementColor()));
    context.FillRect(g.loop.first.x, g.loop.first.y, g.loop.second.x - 1, g.loop.second.y - 1);
    DrawBuffer(context, g);
    DrawEnvelope(context, g);
    DrawMarks(context, g);
}

void SE_WaveViewWithSel::DrawBuffer(PL_DeviceContext& context, const Geometry& g) const {
    UT_IntRect clipBox;
    if (!context.GetClipRect(clipBox) || !(g.p > 0.0f)) return;
    const std::int32_t visibleLeft = std::max(0, clipBox.first.x);
    // The clip rectangle's right column is included, hence the added 1; from here on the right
    // bound is exclusive.
    const std::int32_t visibleRight = std::min(GetFrameWidth(), clipBox.second.x + 1);
    if (visibleRight <= visibleLeft) return;
    const std::int32_t clip = SelectedClip();
    MMX_SoundFormatInfo info;
    // Without a readable format the sound is taken to end where the loop does, so no tail is
    // drawn.
    const float duration = m_data->GetClipFormat(clip, info) ? info.duration : g.e;
    const std::int32_t height = GetFrameHeight();
    const float leftTime = static_cast<float>(visibleLeft) / g.p;
    // One piece from x0 (pixels, unrolled) showing times from `from` on, or from where the
    // visible part starts, `shift` being the unrolled time at the piece's start minus `from`.
    const auto piece = [&](float x0, float x1, float from, float to, float shift, std::uint32_t colour) {
        if (x1 <= static_cast<float>(visibleLeft) || x0 >= static_cast<float>(visibleRight)) return;
        std::int32_t x = static_cast<std::int32_t>(x0);
        float start = from;
        if (x0 < static_cast<float>(visibleLeft)) {
            x = visibleLeft;
            // Skips the part hidden on the left. At 100 pixels per second, with a loop from 0.5 to
            // 1.5, the second pass starts at pixel 150 with a shift of 1; if pixel 200 is the
            // first visible one, the time shown there is 2 - 1 = 1.
            start = leftTime - shift;
        }
        m_data->DrawClipWave(clip, context, g.p, {x, 0}, {visibleRight - x, height}, start, to, colour, true);
    };
    if (g.n < 2) {
        piece(0.0f, duration * g.p, 0.0f, duration, 0.0f, kBufferBlack);
        return;
    }
    const float loop = g.e - g.s;
    // Unrolls the loop: the start up to the stop time, the repeats in their own colour, then the
    // rest. For 2 s of sound, a loop from 0.5 to 1.5, three passes and 100 pixels per second, the
    // pieces are 0 to 150, 150 to 250, 250 to 350 and 350 to 400.
    piece(0.0f, g.e * g.p, 0.0f, g.e, 0.0f, kBufferBlack);
    for (std::int32_t k = 1; k < g.n; ++k) {
        const float x0 = g.e * g.p + static_cast<float>(k - 1) * loop * g.p;
        piece(x0, x0 + loop * g.p, g.s, g.e, static_cast<float>(k) * loop, kRepeatColor);
    }
    // A loop that reaches the sound's end leaves no rest to draw.
    if (g.e < duration) {
        const float x0 = g.e * g.p + static_cast<float>(g.n - 1) * loop * g.p;
        piece(x0, x0 + (duration - g.e) * g.p, g.e, duration, static_cast<float>(g.n - 1) * loop, kBufferBlack);
    }
}

void SE_WaveViewWithSel::DrawEnvelope(PL_DeviceContext& context, const Geometry& g) const {
    std::vector<MMX_EnvelopePoint> points;
    (void)Envelope(points);
    context.SetPen(kEnvelopeColor, 1);
    std::vector<UT_Point> handles;
    for (const bool left : {true, false}) {
        std::vector<UT_Point> channel = envelopeHandles(g, points, left);
        const std::vector<UT_Point> line = envelopeLine(g, channel, left);
        context.Polyline(line);
        // Without points a single square marks the line's start, exactly where HitTest looks for
        // the implicit handle.
        if (channel.empty()) channel.push_back(line.front());
        handles.insert(handles.end(), channel.begin(), channel.end());
    }
    // The squares are drawn after both curves, so neither line runs across a handle.
    context.SetBrushColor(kHandleWhite);
    for (const UT_Point& handle : handles)
        context.FrameRect(handle.x - kHandleHalf, handle.y - kHandleHalf, handle.x + kHandleHalf, handle.y + kHandleHalf);
}

void SE_WaveViewWithSel::DrawMarks(PL_DeviceContext& context, const Geometry& g) const {
    const std::int32_t clip = SelectedClip();
    const std::int32_t height = GetFrameHeight();
    std::int32_t textHeight = 0;
    std::int32_t descent = 0;
    context.GetTextMetrics(textHeight, descent);
    const std::int32_t th = textHeight + 4;
    const std::int32_t textY = th - descent + 6;

    const std::int32_t startFrame =
        m_data->GetClipStartFrame(clip);
    // Frames count from 0 inside and from 1 on screen: frame 0 is labelled 1.
    const UT_String startText = QString::number(startFrame + 1).toStdU16String();
    const std::int32_t left = g.all.first.x;
    const std::int32_t startWidth = context.GetTextWidth(startText);
    context.SetBrushColor(kStartFrameLabel);
    context.FillRect(left, kLoopTop, left + 1, height - 1);
    // The start label extends to the right of its line, the stop label further down to the left of
    // its own.
    context.FillRect(left + 1, kLoopTop, left + startWidth + 4, th + kLoopTop - 1);
    context.DrawText({left + 3, textY}, startText);

    // Chosen in the same way as in GetGeometry, so the number and the mark's position agree during
    // a drag.
    const std::int32_t stopFrame = m_drag != nullptr ? m_drag->GetStopFrame() : m_data->GetClipStopFrame(clip);
    const UT_String stopText = QString::number(stopFrame + 1).toStdU16String();
    const std::int32_t stopWidth = context.GetTextWidth(stopText);
    const std::int32_t m = g.stopX;
    context.SetBrushColor(kStopFrameLabel);
    context.FillRect(m - 2, kLoopTop, m - 1, height - 1);
    context.FillRect(m - stopWidth - 4, kLoopTop, m - 1, th + kLoopTop - 1);
    context.DrawText({m - stopWidth - 2, textY}, stopText);
}
