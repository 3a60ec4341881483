/*
 * Turns pointer positions on the wave strip into a preview of new loop times, a new stop frame or
 * a new envelope, and writes that preview to the shared clip data on Commit. The base getters read
 * the stored clip, and each drag overrides just the ones for the values it changes. Moves are
 * worked out from stored values or from a copy taken at the press, never from the previous
 * preview, so they don't accumulate. The data object must outlive the drag, which keeps a bare
 * pointer to it.
 */
#include "sound/editor/SE_SoundBufferDragOperation.h"

#include "sound/editor/SE_SoundLevelDlgData.h"

#include "scene/MMX_SoundFormatInfo.h"

#include <algorithm>

float SE_SoundBufferDragOperation::GetStopTime() const { return m_data->GetClipStopTime(m_clip); }

float SE_SoundBufferDragOperation::GetStartTime() const { return m_data->GetClipStartTime(m_clip); }

std::int32_t SE_SoundBufferDragOperation::GetStopFrame() const { return m_data->GetClipStopFrame(m_clip); }

bool SE_SoundBufferDragOperation::GetEnvelope(std::vector<MMX_EnvelopePoint>& points) const {
    // Required by the call but dropped here, since a preview needs just the points.
    std::int32_t maximum = 0;
    return m_data->GetClipEnvelope(m_clip, points, maximum);
}

// ---- Loop times

SE_SoundBufferDragStartStopTime::SE_SoundBufferDragStartStopTime(SE_SoundLevelDlgData& data, std::int32_t clip,
                                                                 UT_Point press, std::int32_t which)
    : SE_SoundBufferDragOperation(data, clip),
      m_which(which),
      m_pressTime(static_cast<float>(press.x) / data.GetPixelsPerSecond()),
      m_startTime(data.GetClipStartTime(clip)),
      m_stopTime(data.GetClipStopTime(clip)) {}

// The stored times are read again on each move and shifted by the distance from the press. At 100
// pixels per second, a press at x 200 and a pointer at x 250 give a delta of 0.5 s.
void SE_SoundBufferDragStartStopTime::MoveTo(UT_Point point) {
    const float delta = static_cast<float>(point.x) / m_data->GetPixelsPerSecond() - m_pressTime;
    if (m_which == kEither) {
        // The first nonzero delta settles the edge for the rest of the drag, even if the pointer
        // later crosses back. At exactly zero the choice stays open and the preview equals the
        // stored times.
        if (delta < 0.0f)
            m_which = kStart;
        else if (delta > 0.0f)
            m_which = kStop;
    }
    const float start = m_data->GetClipStartTime(m_clip);
    const float stop = m_data->GetClipStopTime(m_clip);
    m_startTime = start;
    m_stopTime = stop;
    switch (m_which) {
    case kStart:
        m_startTime = m_data->ClampClipStartTime(m_clip, start + delta);
        break;
    case kStop:
        m_stopTime = m_data->ClampClipStopTime(m_clip, stop + delta);
        break;
    case kBoth: {
        // The length is kept when the loop meets either end of the sound. With a loop of 1 to 3 s
        // in a 4 s sound, a delta of +2 gives 3 to 5, pulled back to 2 to 4; a delta of -2 gives 0
        // to 2. If the format is unknown, no upper limit applies here.
        const float length = stop - start;
        m_startTime = start + delta;
        m_stopTime = stop + delta;
        MMX_SoundFormatInfo info;
        const bool known = m_data->GetClipFormat(m_clip, info);
        if (m_startTime < 0.0f) {
            m_startTime = 0.0f;
            m_stopTime = length;
        } else if (known && m_stopTime > info.duration) {
            m_stopTime = info.duration;
            m_startTime = std::max(0.0f, info.duration - length);
        }
        break;
    }
    default:
        break;
    }
}

void SE_SoundBufferDragStartStopTime::Commit() { m_data->SetClipTimes(m_clip, m_startTime, m_stopTime); }

// ---- Stop frame

SE_SoundBufferDragStopFrame::SE_SoundBufferDragStopFrame(SE_SoundLevelDlgData& data, std::int32_t clip)
    : SE_SoundBufferDragOperation(data, clip), m_newStop(data.GetClipStopFrame(clip)) {}

void SE_SoundBufferDragStopFrame::MoveTo(UT_Point point) {
    // The cast truncates, so half a frame is added first to pick the nearest frame. At 30 frames
    // and 300 pixels per second, with start time 0 and start frame 5, x 94 gives 14 and x 96 gives
    // 15.
    const float halfFrame = m_data->GetPixelsPerFrame() * 0.5f;
    const float t = (static_cast<float>(point.x) + halfFrame) / m_data->GetPixelsPerSecond();
    const auto candidate =
        static_cast<std::int32_t>(static_cast<float>(m_data->GetFrameRate()) * (t - m_data->GetClipStartTime(m_clip)) +
                                  static_cast<float>(m_data->GetClipStartFrame(m_clip)));
    m_newStop = m_data->ClampClipStopFrame(m_clip, candidate);
}

void SE_SoundBufferDragStopFrame::Commit() { m_data->SetClipStopFrame(m_clip, m_newStop); }

// ---- Envelope points

SE_SoundBufferDragEnvelopePoint::SE_SoundBufferDragEnvelopePoint(SE_SoundLevelDlgData& data, std::int32_t clip,
                                                                 UT_Point press, std::int32_t point, bool left,
                                                                 const UT_IntRect& loops)
    : SE_SoundBufferDragOperation(data, clip),
      m_point(point),
      m_left(left),
      m_pressTime(static_cast<float>(press.x) / data.GetPixelsPerSecond() - data.GetClipStartTime(clip)),
      m_loops(loops) {
    (void)data.GetClipEnvelope(clip, m_baseline.envelope, m_baseline.envelopeMaximum);
    // The insert doesn't report an index, so the new point is found by its exact time. If none is
    // found, the index stays -1 and the drag has no effect.
    if (m_point == -1 && m_baseline.InsertEnvelopePoint(m_pressTime)) {
        for (std::size_t i = 0; i < m_baseline.envelope.size(); ++i) {
            if (m_baseline.envelope[i][0] == m_pressTime) {
                m_point = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    if (m_point >= static_cast<std::int32_t>(m_baseline.envelope.size())) m_point = -1;
    m_working = m_baseline;
}

void SE_SoundBufferDragEnvelopePoint::MoveTo(UT_Point point) {
    if (m_point == -1) return;
    // Starting from the baseline restores a point removed by an earlier move and keeps m_point
    // valid as an index.
    m_working = m_baseline;
    const std::int32_t top = m_loops.first.y;
    const std::int32_t bottom = m_loops.second.y;
    const auto index = static_cast<std::size_t>(m_point);
    if (point.y < top - kDeleteReach || point.y > bottom + kDeleteReach) {
        m_working.RemoveEnvelopePoint(index);
        return;
    }
    const std::int32_t centre = (top + bottom) / 2;
    // Each channel has its own band, with level 1 at a and 0 at b. For top 0 and bottom 100, left
    // spans 0 to 46 and right 54 to 100, so y 23 on the left gives 0.5. A pointer outside the band
    // gives a level outside 0 to 1.
    const std::int32_t a = m_left ? top : centre + kChannelGap;
    const std::int32_t b = m_left ? centre - kChannelGap : bottom;
    const float level = b == a ? 1.0f : 1.0f - static_cast<float>(point.y - a) / static_cast<float>(b - a);
    const float time = static_cast<float>(point.x) / m_data->GetPixelsPerSecond() - m_data->GetClipStartTime(m_clip);
    m_working.SetEnvelopePoint(index, time, level, m_left);
}

// A press that inserted a point stores it even if MoveTo was never called, because m_working
// already contains it.
void SE_SoundBufferDragEnvelopePoint::Commit() {
    if (m_point != -1) m_data->SetClipEnvelope(m_clip, m_working.envelope, m_working.envelopeMaximum);
}

bool SE_SoundBufferDragEnvelopePoint::GetEnvelope(std::vector<MMX_EnvelopePoint>& points) const {
    points = m_working.envelope;
    return !points.empty();
}
