/*
 * Lays out the clips of a sound element as child views on a scrolling strip with a frame ruler,
 * and turns presses into scrubbing, cursor jumps or clip drags. A press on a clip selects it and
 * starts a drag operation; pulses move that operation and lay the clips out from its preview, and
 * the release commits it. Scrubbing runs on the same pulse, which tells the two apart by
 * m_scrubbing and m_drag. Clip frames in the data model count from zero, while the current frame,
 * the play range and the ruler count from one, hence the + 1 and - 1 steps. FinishCreateSelf makes
 * the ruler that layout depends on, so it has to run first.
 */
#include "sound/editor/SE_SoundLevelView.h"

#include "sound/editor/SE_Ruler.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_SoundLevelDragOperation.h"

#include "sound/MMX_SoundPlayer.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "platform/PL_DeviceContext.h"
#include "platform/UT_IntRect.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// In pixels; keeps scroll steps usable at low zoom, where one frame is only a few pixels wide.
constexpr std::int32_t kLevelMinScrollUnit = 20;
constexpr std::int32_t kLevelScrubBits = 16;
constexpr std::int32_t kLevelScrubChannels = 2;
constexpr std::uint32_t kLevelBlack = 0x00000000;
constexpr std::int32_t kClipLabelTop = 6;
constexpr std::int32_t kClipEdgeBar = 2;

}  // namespace

// ---- The level strip

SE_SoundLevelView::SE_SoundLevelView(SE_SoundLevelDlgData* data, std::int32_t height)
    : m_data(data), m_clipHeight(height) {
    SetId(kLevelViewId);
}

// Unregisters from the data model, so the model must outlive the strip unless m_data is null.
SE_SoundLevelView::~SE_SoundLevelView() {
    EndScrub();
    if (m_data != nullptr) m_data->RemoveObserver(this);
}

// The cursor stands in the middle of its frame: at 10 pixels per frame, frame 3 covers pixels 30
// to 40 and the result is 35. Without data the result is 0.
std::int32_t SE_SoundLevelView::FrameCursorX(std::int32_t frame) const {
    const float ppf = m_data != nullptr ? m_data->GetPixelsPerFrame() : 0.0f;
    return static_cast<std::int32_t>((static_cast<float>(frame) + 0.5f) * ppf);
}

void SE_SoundLevelView::FinishCreateSelf() {
    m_ruler = Adopt(std::make_unique<SE_Ruler>(m_data));
    m_ruler->FinishCreate();
    if (m_data == nullptr) return;
    m_data->AddObserver(this);
    // A height that is already set is kept; only a strip without one takes the height given to the
    // constructor.
    if (GetImageHeight() == 0) ResizeImageTo(GetImageWidth(), m_clipHeight);
    LayOutImage();
    // The range runs from the first clip's start to the last clip's stop, moved from the model's
    // zero-based frames to the ruler's one-based ones.
    m_data->SetPlayRange(static_cast<float>(m_data->GetFirstStartFrame() + 1),
                         static_cast<float>(m_data->GetLastStopFrame() + 1));
    m_ruler->ShowRange(true);
    // The ruler takes its share of the height, so this has to come before RebuildClipViews, which
    // hands m_clipHeight to each clip view.
    m_clipHeight -= SE_Ruler::kHeight;
    RebuildClipViews();
}

// Makes the image wide enough for the last clip plus kTrailingFrames of empty space, and gives the
// ruler the same width and scale so that its pixels line up with the clips.
void SE_SoundLevelView::LayOutImage() {
    if (m_data == nullptr || m_ruler == nullptr) return;
    const float ppf = m_data->GetPixelsPerFrame();
    const std::int32_t end = m_data->GetLastStopFrame() + kTrailingFrames;
    const auto width = static_cast<std::int32_t>(static_cast<float>(end) * ppf);
    ResizeImageTo(width, GetImageHeight());
    SetScrollUnit(std::max(kLevelMinScrollUnit, static_cast<std::int32_t>(ppf)), 0);
    m_ruler->ResizeFrameTo(width, SE_Ruler::kHeight);
    m_ruler->SetScale(0.0f, static_cast<float>(end), ppf, 1.0f, 0);
}

// Repositions the existing clip views without creating or deleting any. Frames come from
// GetClipFrames, so a running drag shows its preview here before the model has changed.
void SE_SoundLevelView::LayOutClips() {
    if (m_data == nullptr) return;
    // The image keeps its width and scale during a drag; EndClipDrag lays it out again once m_drag
    // is empty.
    if (m_drag == nullptr) LayOutImage();
    const float ppf = m_data->GetPixelsPerFrame();
    for (SE_View* view : std::vector<SE_View*>(GetSubViews())) {
        auto* wave = dynamic_cast<SE_WaveViewForSoundLevel*>(view);
        // The ruler fails the cast, and a view whose index no longer matches a clip is left where
        // it is.
        if (wave == nullptr || wave->GetIndex() < 0 || wave->GetIndex() >= m_data->GetClipCount()) continue;
        std::int32_t s = 0;
        std::int32_t e = 0;
        GetClipFrames(wave->GetIndex(), s, e);
        // A clip from frame 4 to 10 at 10 pixels per frame starts at pixel 50 and is 60 wide.
        wave->MoveTo(static_cast<std::int32_t>(static_cast<float>(s + 1) * ppf), wave->GetLocation().y);
        wave->ResizeFrameTo(static_cast<std::int32_t>(static_cast<float>(e - s) * ppf), wave->GetClipHeight());
    }
}

void SE_SoundLevelView::RebuildClipViews() {
    // Iterates over a copy because deleting a view changes the list being walked.
    for (SE_View* view : std::vector<SE_View*>(GetSubViews()))
        if (view != m_ruler) delete view;  // leaves the list itself
    if (m_data == nullptr) return;
    for (std::int32_t i = 0; i < m_data->GetClipCount(); ++i) {
        auto wave = std::make_unique<SE_WaveViewForSoundLevel>(*this, m_clipHeight);
        wave->FinishCreate();
        SE_WaveViewForSoundLevel* adopted = Adopt(std::move(wave));
        // Sets the vertical position first: SetIndex then places the clip horizontally and keeps
        // this y.
        adopted->MoveBy(0, kClipTop);
        adopted->SetIndex(i);
    }
}

// Only ever widens the play range. With a range of 5 to 20 and clips spanning 3 to 15 it becomes 3
// to 20, and a range already covering the clips is left untouched.
void SE_SoundLevelView::ExtendRangeToClips() {
    if (m_data == nullptr) return;
    float start = 0.0f;
    float end = 0.0f;
    m_data->GetPlayRange(start, end);
    const float newStart = std::min(start, static_cast<float>(m_data->GetFirstStartFrame() + 1));
    const float newEnd = std::max(end, static_cast<float>(m_data->GetLastStopFrame() + 1));
    if (newStart == start && newEnd == end) return;
    m_data->SetPlayRange(newStart, newEnd);
    if (m_ruler != nullptr) {
        m_ruler->ShowRange(true);
        m_ruler->Refresh(true);
    }
}

void SE_SoundLevelView::DataChanged(const SE_UpdateData& data) {
    if (data == kSE_ClipFramesChanged) LayOutClips();
}

void SE_SoundLevelView::ResizeImageBy(std::int32_t dw, std::int32_t dh) {
    SE_View::ResizeImageBy(dw, dh);
    if (m_ruler != nullptr && dw != 0) m_ruler->ResizeFrameBy(dw, 0);
}

// ---- The current frame

void SE_SoundLevelView::SetCurrentFrame(std::int32_t frame, std::int32_t mode) {
    // Frames here are one-based, so zero and negative values become frame 1.
    frame = std::max(frame, 1);
    const std::int32_t x = FrameCursorX(frame);
    bool scrolled = false;
    if (mode == kFollow || mode == kFollowToLeft) {
        scrolled = FollowTo(x, mode == kFollowToLeft);
    } else {
        // Outside the follow modes the image scrolls by the distance the cursor moves, so the
        // cursor keeps its place in the window. This needs the old m_currentFrame, which is
        // therefore updated only afterwards.
        const std::int32_t oldX = FrameCursorX(m_currentFrame);
        if (x != oldX) {
            ScrollPinnedImageBy(x - oldX, 0);
            scrolled = true;
        }
    }
    if (frame != m_currentFrame) {
        m_currentFrame = frame;
        if (!scrolled) Refresh(false);
        if (m_dialog != nullptr) m_dialog->UpdateFramePanel();
    }
    // After a scroll the redraw waits until here, when the new frame is stored and the dialog's
    // panel updated; the earlier Refresh is skipped, so only one of the two runs.
    if (scrolled) Refresh(true);
}

// ---- Presses, scrubbing and clip drags

void SE_SoundLevelView::Click(std::int32_t x, std::int32_t y) {
    const UT_Point scroll = GetScrollPosition();
    // Adds the scroll offset to turn the window position into an image position, the coordinates
    // the ruler and the clip views use.
    const std::int32_t c = x + scroll.x;
    if (m_ruler != nullptr && m_data != nullptr && FindSubViewAt(c, y + scroll.y) == m_ruler) {
        // The cursor is tested before the range ends, so it wins where they overlap.
        if (std::abs(c - m_ruler->ValueToPixel(static_cast<float>(m_currentFrame) + 0.5f)) < kScrubReach) {
            StartScrub();
            SetClickTarget(this);
            return;
        }
        float start = 0.0f;
        float end = 0.0f;
        m_data->GetPlayRange(start, end);
        // A press away from both range ends moves the cursor there. One close to an end falls
        // through to the base class, as do presses off the ruler.
        if (std::abs(c - m_ruler->ValueToPixel(start)) >= kScrubReach &&
            std::abs(c - m_ruler->ValueToPixel(end)) >= kScrubReach) {
            SetCurrentFrame(static_cast<std::int32_t>(m_ruler->PixelToValue(static_cast<float>(c))), kFollow);
            SetClickTarget(this);
            return;
        }
    }
    SE_View::Click(x, y);
}

// Uses m_data unchecked, which Click has tested. If scrubbing sound is disabled or the player
// cannot be made, m_player stays null and only the cursor moves.
void SE_SoundLevelView::StartScrub() {
    m_scrubbing = true;
    const auto fps = static_cast<float>(m_data->GetFrameRate());
    if (m_player == nullptr && m_data->IsScrubbingEnabled()) {
        try {
            auto source = std::make_unique<MMX_SoundTrackDataIterator>(true, kScrubRate, kLevelScrubBits, kLevelScrubChannels,
                                                                       m_data->GetFrameRate());
            source->AddTracks(m_data->GetPlaybackTracks());
            std::unique_ptr<MMX_SoundPlayer> player =
                m_playerFactory ? m_playerFactory(std::move(source)) : MMX_CreateSoundPlayer(std::move(source));
            if (player != nullptr) player->BeginFrameScrub();
            // Stored only after BeginFrameScrub has succeeded, so a player in m_player is one that
            // EndScrub can end. If that call throws, the local pointer destroys the player.
            m_player = std::move(player);
        } catch (...) {
            m_player.reset();  // scrubbing goes on without sound
        }
    }
    StartRepeating();
    // The player gets zero-based frames, one less than the strip's current frame.
    if (m_player != nullptr) m_player->ScrubToFrame(m_currentFrame - 1, fps);
}

// May be called when nothing is being scrubbed; the pulse, the release and the destructor all rely
// on that.
void SE_SoundLevelView::EndScrub() {
    m_scrubbing = false;
    if (m_player == nullptr) return;
    m_player->EndFrameScrub();
    m_player.reset();
}

// Runs while repeating is on and polls the mouse, as scrubbing and dragging are driven from here
// rather than by move events. It ends the repetition itself when the mouse position is unavailable
// or neither activity is running.
void SE_SoundLevelView::OnPulse() {
    UT_Point mouse;
    if (m_data == nullptr || !GetMouseLocation(mouse)) {
        StopRepeating();
        EndScrub();
        return;
    }
    PortToLocalPoint(mouse);
    if (m_scrubbing) {
        const std::int32_t frame =
            std::max(1, static_cast<std::int32_t>(m_ruler->PixelToValue(static_cast<float>(mouse.x))));
        // Skips pulses within the same frame, so a resting mouse does not restart its sound.
        if (frame != m_currentFrame) {
            if (m_player != nullptr) m_player->ScrubToFrame(frame - 1, static_cast<float>(m_data->GetFrameRate()));
            SetCurrentFrame(frame, kFollow);
        }
        return;
    }
    if (m_drag != nullptr) {
        // Half a frame is added so that truncation rounds to the nearest frame. At 10 pixels per
        // frame, a press at 53 gives a grab offset of 13; the mouse at 57 yields 49 and frame 4,
        // at 58 it yields 50 and frame 5.
        const float at = static_cast<float>(mouse.x - m_grabOffset) + m_data->GetPixelsPerFrame() * 0.5f;
        m_drag->MoveTo(static_cast<std::int32_t>(m_ruler->PixelToValue(at)));
        LayOutClips();
        Refresh(true);
        const UT_Point scroll = GetScrollPosition();
        // AutoScroll takes window coordinates, so the scroll offset is subtracted again; a second
        // redraw is needed only if it moved the image.
        if (AutoScroll({mouse.x - scroll.x, mouse.y - scroll.y})) Refresh(true);
        return;
    }
    StopRepeating();
    EndScrub();
}

void SE_SoundLevelView::ClickReleaseSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(x), static_cast<void>(y);
    StopRepeating();
    EndScrub();
}

// Takes x in image coordinates and records how far the press lies from the dragged boundary, so
// that OnPulse can subtract it and the clip does not jump to the mouse.
void SE_SoundLevelView::BeginClipDrag(std::int32_t kind, std::int32_t clip, std::int32_t x) {
    if (m_data == nullptr || m_ruler == nullptr) return;
    const float ppf = m_data->GetPixelsPerFrame();
    const float value = m_ruler->PixelToValue(static_cast<float>(x));
    const auto frame = static_cast<std::int32_t>(value - 1.0f);
    float grab = static_cast<float>(x) - ppf * static_cast<float>(frame);
    // The stop boundary is one frame further right. At 10 pixels per frame, a press at 107 is in
    // frame 9, so the offset is 17 - 10 = 7 and the drag starts at stop frame 10.
    if (kind == kDragStop) grab -= ppf;
    m_grabOffset = static_cast<std::int32_t>(grab);
    switch (kind) {
    case kDragStart:
        m_drag = std::make_unique<SE_SoundLevelDragStartFrame>(*m_data, clip, frame);
        break;
    case kDragStop:
        // The boundary after the frame under the press, where the pulse's first move puts it
        // too: a press released without moving keeps the stop frame.
        m_drag = std::make_unique<SE_SoundLevelDragStopFrame>(*m_data, clip, frame + 1);
        break;
    case kDragClip:
        m_drag = std::make_unique<SE_SoundLevelDragClip>(*m_data, clip, frame);
        break;
    default:
        break;
    }
    StartRepeating();
}

void SE_SoundLevelView::EndClipDrag() {
    StopRepeating();
    // Emptying m_drag before Commit makes any layout triggered by the change read the model
    // instead of the preview, and lets the image be resized again.
    std::unique_ptr<SE_SoundLevelDragOperation> drag = std::move(m_drag);
    if (drag != nullptr) drag->Commit();
    drag.reset();
    LayOutClips();
    Refresh(true);
}

// The one source of clip frames for layout and labels, which keeps both in step during a drag.
// Without a drag, m_data must be set and the clip index valid.
void SE_SoundLevelView::GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const {
    if (m_drag != nullptr) {
        m_drag->GetClipFrames(clip, start, stop);
        return;
    }
    start = m_data->GetClipStartFrame(clip);
    stop = m_data->GetClipStopFrame(clip);
}

// ---- Drawing

void SE_SoundLevelView::Draw(PL_DeviceContext& context, bool partial) {
    // A partial draw leaves the clips and ruler alone and handles only the cursor, which is drawn
    // last so that it lies on top.
    if (!partial) SE_View::Draw(context, false);
    if (m_data == nullptr) {
        m_currentFrame = -1;
        return;
    }
    if (m_currentFrame < 0 || !IsVisible()) return;
    UT_Point origin;
    PortToLocalPoint(origin);
    // Shifts the origin by the scroll offset, so the cursor can be drawn at its image position.
    context.SetOrigin({-origin.x, -origin.y});
    m_cursor.Draw(context, 1, GetFrameHeight() - 1, FrameCursorX(m_currentFrame), partial);
}

// ---- One clip

void SE_WaveViewForSoundLevel::SetIndex(std::int32_t index) {
    // The id is one more than the index and is set even if the index has no clip; only the
    // placement below is skipped then.
    SetId(index + 1);
    SE_SoundLevelDlgData* data = m_level->GetData();
    if (data == nullptr || index < 0 || index >= data->GetClipCount()) return;
    const float ppf = data->GetPixelsPerFrame();
    std::int32_t s = 0;
    std::int32_t e = 0;
    m_level->GetClipFrames(index, s, e);
    MoveTo(static_cast<std::int32_t>(static_cast<float>(s + 1) * ppf), GetLocation().y);
    ResizeFrameTo(static_cast<std::int32_t>(static_cast<float>(e - s) * ppf), m_clipHeight);
}

void SE_WaveViewForSoundLevel::ClickSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(y);
    SE_SoundLevelDlgData* data = m_level->GetData();
    if (GetClickKind() != kClickPress || data == nullptr || GetIndex() < 0) return;
    const std::int32_t index = GetIndex();
    data->SetSelectedClip(index);
    std::int32_t kind = SE_SoundLevelView::kDragStart;
    // The start edge is tested first, so on a clip too narrow for separate zones a press near the
    // left drags the start. Between the two edge zones the whole clip moves.
    if (x > kEdgeReach) kind = x > GetFrameWidth() - (kEdgeReach + 1) ? SE_SoundLevelView::kDragStop : SE_SoundLevelView::kDragClip;
    // Adds the view's own position, since BeginClipDrag expects strip coordinates.
    m_level->BeginClipDrag(kind, index, x + GetLocation().x);
}

void SE_WaveViewForSoundLevel::ClickReleaseSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(x), static_cast<void>(y);
    m_level->EndClipDrag();
}

// Offers the resize cursor over the same edge zones that ClickSelf uses, but only on the selected
// clip and not during a drag.
bool SE_WaveViewForSoundLevel::AdjustCursorSelf(std::int32_t x, std::int32_t y) {
    static_cast<void>(y);
    const SE_SoundLevelDlgData* data = m_level->GetData();
    if (m_level->IsDragging() || data == nullptr || data->GetSelectedClip() != GetIndex()) return false;
    if (x > kEdgeReach && x <= GetFrameWidth() - (kEdgeReach + 1)) return false;
    SetCursorId(kResizeCursor);
    return true;
}

void SE_WaveViewForSoundLevel::DrawSelf(PL_DeviceContext& context) {
    const SE_SoundLevelDlgData* data = m_level->GetData();
    // These checks also cover DrawWave and DrawLabels, which use the data and index unchecked.
    if (GetIndex() < 0 || data == nullptr || GetIndex() >= data->GetClipCount()) return;
    if (data->GetSelectedClip() == GetIndex()) {
        context.SetBrushColor(static_cast<std::uint32_t>(data->GetElementColor()));
        context.FillRect(0, 1, GetFrameWidth() - 1, GetFrameHeight() - 2);
    }
    DrawWave(context);
    DrawLabels(context);
}

// Draws the clip's sound once per loop, limited to the part of the view that needs painting.
void SE_WaveViewForSoundLevel::DrawWave(PL_DeviceContext& context) {
    const SE_SoundLevelDlgData* data = m_level->GetData();
    UT_IntRect clip;
    if (!context.GetClipRect(clip)) return;
    const std::int32_t left = std::max(0, clip.first.x);
    const std::int32_t right = std::min(GetFrameWidth(), clip.second.x + 1);
    if (right <= left) return;
    const std::int32_t i = GetIndex();
    const float s = data->GetClipStartTime(i);
    const float e = data->GetClipStopTime(i);
    const std::int32_t loops = data->GetClipLoopCount(i);
    // Pixels per second: 10 pixels per frame at 24 frames per second give 240, so a loop of 0.5
    // seconds is 120 wide.
    const float p = data->GetPixelsPerFrame() * static_cast<float>(data->GetFrameRate());
    const float w = (e - s) * p;
    // Written as a negation so that a NaN width also lands here. Without a positive width, all
    // loops would start at pixel 0, so the wave is drawn once.
    if (!(w > 0.0f)) {
        data->DrawClipWave(i, context, p, {left, 0}, {right - left, GetFrameHeight() - 1}, s, e, kLevelBlack, false);
        return;
    }
    for (std::int32_t k = 0; k < loops; ++k) {
        const float loopX = static_cast<float>(k) * w;
        if (loopX >= static_cast<float>(right)) break;
        if (loopX + w <= static_cast<float>(left)) continue;
        float start = s;
        auto x = static_cast<std::int32_t>(loopX);
        // A loop cut by the left edge starts later in the sound. With 240 pixels per second and
        // left at 150, the loop starting at 120 is drawn from x 150, 30 / 240 = 0.125 seconds in.
        if (loopX < static_cast<float>(left)) {
            x = left;
            start = s + (static_cast<float>(left) - loopX) / p;
        }
        data->DrawClipWave(i, context, p, {x, 0}, {right - x, GetFrameHeight() - 1}, start, e, kLevelBlack, false);
    }
}

// Marks both edges with a bar and a box holding the one-based frame number: a clip from 4 to 10
// shows 5 and 11.
void SE_WaveViewForSoundLevel::DrawLabels(PL_DeviceContext& context) {
    const SE_SoundLevelDlgData* data = m_level->GetData();
    const std::int32_t i = GetIndex();
    const bool selected = data->GetSelectedClip() == i;
    const std::int32_t width = GetFrameWidth();
    const std::int32_t height = GetFrameHeight();
    std::int32_t startFrame = 0;
    std::int32_t stopFrame = 0;
    m_level->GetClipFrames(i, startFrame, stopFrame);  // a drag's preview while one runs
    const UT_String startText = QString::number(startFrame + 1).toStdU16String();
    const UT_String stopText = QString::number(stopFrame + 1).toStdU16String();
    std::int32_t textHeight = 0;
    std::int32_t descent = 0;
    context.GetTextMetrics(textHeight, descent);
    const std::int32_t th = textHeight + 4;
    const std::int32_t startWidth = context.GetTextWidth(startText);
    const std::int32_t stopWidth = context.GetTextWidth(stopText);
    // A clip too narrow for both boxes shows them outside its edges.
    const bool outside = startWidth + stopWidth + 10 > width;
    const std::int32_t textY = th - descent + 4;

    // boxRight is exclusive while FillRect includes its last pixel, hence the - 1. The box is
    // filled before its text is drawn over it.
    const auto label = [&](std::uint32_t colour, std::int32_t barLeft, std::int32_t boxLeft, std::int32_t boxRight,
                           const UT_String& text) {
        context.SetBrushColor(colour);
        context.FillRect(barLeft, 0, barLeft + kClipEdgeBar - 1, height - 1);
        context.FillRect(boxLeft, kClipLabelTop, boxRight - 1, th + kClipLabelTop - 1);
        context.SetPen(kLevelBlack, 1);
        context.DrawText({boxLeft + 2, textY}, text);
    };
    const std::uint32_t startColour = selected ? kStartLabel : kUnselectedLabel;
    const std::uint32_t stopColour = selected ? kStopLabel : kUnselectedLabel;
    if (outside) {
        label(startColour, 0, -startWidth - 4, 0, startText);
        label(stopColour, width - kClipEdgeBar, width, width + stopWidth + 4, stopText);
    } else {
        // Each box is its text plus 4 pixels wide. With texts of 14 and 20 in a clip 44 wide, the
        // boxes cover 1 to 18 and 20 to 43, leaving one pixel between them.
        label(startColour, 0, 1, startWidth + 5, startText);
        label(stopColour, width - kClipEdgeBar, width - stopWidth - 4, width, stopText);
    }
}
