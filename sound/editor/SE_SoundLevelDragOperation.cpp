/*
 * Previews mouse drags of a clip's start, its stop or the whole clip, and writes the result only
 * at the end. MoveTo works out new frames from the unchanged data, GetClipFrames reports the clips
 * as they would then lie, and Commit hands the outcome to SE_SoundLevelDlgData. Dropping a whole
 * clip onto others goes through PlaceDraggedClip, which pushes neighbours aside at the lowest
 * cost. The dragged clip's index must stay valid throughout, so the clip list must not change
 * during a drag.
 */
#include "sound/editor/SE_SoundLevelDragOperation.h"

#include "sound/editor/SE_SoundLevelDlgData.h"

#include <cstdlib>
#include <limits>
#include <map>

namespace {

// Moving the dragged clip one frame from where it was requested costs as much as pushing other
// clips by 1000 frames in total.
constexpr std::int64_t kDisplacementWeight = 1000;

// Spans are start and length, and touching is no overlap: {0, 10} and {10, 5} are apart.
bool spansOverlap(const SE_ClipSpan& a, const SE_ClipSpan& b) noexcept {
    return a.first < b.first + b.second && b.first < a.first + a.second;
}

}  // namespace

void SE_SoundLevelDragOperation::GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const {
    start = m_data->GetClipStartFrame(clip);
    stop = m_data->GetClipStopFrame(clip);
}

// ---- Start and stop frames

void SE_SoundLevelDragStartFrame::MoveTo(std::int32_t frame) { m_newStart = m_data->ClampClipStartFrame(m_clip, frame); }

// The setter limits the frame once more, moves the play-range markers and notifies, all skipped if
// the frame is unchanged.
void SE_SoundLevelDragStartFrame::Commit() { m_data->SetClipStartFrame(m_clip, m_newStart); }

// Starts from the stored frames and replaces only the dragged edge, so the other clips show as
// they are.
void SE_SoundLevelDragStartFrame::GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const {
    SE_SoundLevelDragOperation::GetClipFrames(clip, start, stop);
    if (clip == m_clip) start = m_newStart;
}

void SE_SoundLevelDragStopFrame::MoveTo(std::int32_t frame) { m_newStop = m_data->ClampClipStopFrame(m_clip, frame); }

void SE_SoundLevelDragStopFrame::Commit() { m_data->SetClipStopFrame(m_clip, m_newStop); }

void SE_SoundLevelDragStopFrame::GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const {
    SE_SoundLevelDragOperation::GetClipFrames(clip, start, stop);
    if (clip == m_clip) stop = m_newStop;
}

// ---- Placing a dropped clip

void PlaceDraggedClip(std::vector<SE_ClipSpan>& others, SE_ClipSpan& dragged) {
    const std::vector<SE_ClipSpan> starting = others;
    const std::int32_t requested = dragged.first;
    const std::int32_t length = dragged.second;
    const auto count = static_cast<std::int32_t>(starting.size());

    std::int32_t firstOverlap = -1;
    std::int32_t lastOverlap = -1;
    for (std::int32_t i = 0; i < count; ++i) {
        const SE_ClipSpan& clip = starting[static_cast<std::size_t>(i)];
        // The sorted order allows stopping here; later clips start even further right.
        if (clip.first >= requested + length) break;
        if (firstOverlap < 0 && clip.first + clip.second > requested) firstOverlap = i;
        if (firstOverlap >= 0) lastOverlap = i;
    }
    // Free space: both arguments already hold the answer.
    if (firstOverlap < 0) return;

    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::int32_t slot = firstOverlap; slot <= lastOverlap + 1; ++slot) {
        std::vector<SE_ClipSpan> p = starting;
        // Push the clips before the slot left of the requested start.
        std::int32_t boundary = requested;
        for (std::int32_t j = slot - 1; j >= 0; --j) {
            SE_ClipSpan& clip = p[static_cast<std::size_t>(j)];
            if (clip.first + clip.second <= boundary) break;
            clip.first = boundary - clip.second;
            boundary = clip.first;
        }
        std::int32_t candidate = requested;
        // The first clip is below 0 only if the push ran through all clips before the slot, so
        // they form one tight run. Shifting the run to begin at 0 moves the placed clip to its
        // end.
        if (slot > 0 && p.front().first < 0) {
            const std::int32_t shift = -p.front().first;
            for (std::int32_t j = 0; j < slot; ++j) p[static_cast<std::size_t>(j)].first += shift;
            const SE_ClipSpan& before = p[static_cast<std::size_t>(slot - 1)];
            candidate = before.first + before.second;
        }
        // Push the clips from the slot on right of the placed clip.
        boundary = candidate + length;
        for (std::int32_t j = slot; j < count; ++j) {
            SE_ClipSpan& clip = p[static_cast<std::size_t>(j)];
            if (clip.first >= boundary) break;
            clip.first = boundary;
            boundary = clip.first + clip.second;
        }
        const SE_ClipSpan placed{candidate, length};
        std::int64_t cost = 0;
        for (const SE_ClipSpan& clip : p) {
            if (spansOverlap(placed, clip)) {
                cost = std::numeric_limits<std::int32_t>::max();
                break;
            }
        }
        if (cost == 0) {
            cost = kDisplacementWeight * std::llabs(std::int64_t{candidate} - requested);
            for (std::size_t j = 0; j < p.size(); ++j) cost += std::llabs(std::int64_t{p[j].first} - starting[j].first);
        }
        // The strict comparison gives ties to the earlier slot: dropped exactly on an equally long
        // clip at {10, 10}, the dragged clip stays at 10 and the other goes to 20.
        if (cost < best) {
            best = cost;
            others = p;
            dragged = placed;
        }
    }
}

// ---- A whole clip

SE_SoundLevelDragClip::SE_SoundLevelDragClip(SE_SoundLevelDlgData& data, std::int32_t clip, std::int32_t frame)
    : SE_SoundLevelDragOperation(data, clip), m_grabOffset(frame - data.GetClipStartFrame(clip)) {
    // Fills the preview at once, so GetClipFrames is usable before the first MoveTo. The grab
    // offset keeps the clip under the pointer: a clip starting at 10 and grabbed at 14 starts at
    // 16 when moved to 20.
    Place(data.GetClipStartFrame(clip));
}

void SE_SoundLevelDragClip::MoveTo(std::int32_t frame) { Place(frame - m_grabOffset); }

void SE_SoundLevelDragClip::Place(std::int32_t start) {
    // The others are read afresh from the data each time, not from the last preview, so clips
    // pushed aside return once the drag moves away.
    m_others.clear();
    for (std::int32_t i = 0; i < m_data->GetClipCount(); ++i) {
        if (i == m_clip) continue;
        const std::int32_t s = m_data->GetClipStartFrame(i);
        m_others.emplace_back(s, m_data->GetClipStopFrame(i) - s);
    }
    const std::int32_t length = m_data->GetClipStopFrame(m_clip) - m_data->GetClipStartFrame(m_clip);
    m_dragged = {std::max(start, 0), length};
    PlaceDraggedClip(m_others, m_dragged);
}

void SE_SoundLevelDragClip::GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const {
    if (clip == m_clip) {
        start = m_dragged.first;
        stop = m_dragged.first + m_dragged.second;
        return;
    }
    // The dragged clip is left out of m_others, so later clips sit one place lower: with clip 1
    // dragged, clip 3 is entry 2.
    const auto at = static_cast<std::size_t>(clip > m_clip ? clip - 1 : clip);
    if (at >= m_others.size()) {
        SE_SoundLevelDragOperation::GetClipFrames(clip, start, stop);
        return;
    }
    start = m_others[at].first;
    stop = m_others[at].first + m_others[at].second;
}

void SE_SoundLevelDragClip::Commit() {
    std::map<std::int32_t, std::int32_t> newStarts;
    for (std::int32_t i = 0; i < m_data->GetClipCount(); ++i) {
        std::int32_t start = 0;
        std::int32_t stop = 0;
        GetClipFrames(i, start, stop);
        // Only clips that moved are named, under their old indexes. They go over in a single call
        // because MoveClips checks the final layout as a whole, while moving them one by one could
        // overlap on the way.
        if (start != m_data->GetClipStartFrame(i)) newStarts[i] = start;
    }
    if (!newStarts.empty()) m_data->MoveClips(newStarts);
}
