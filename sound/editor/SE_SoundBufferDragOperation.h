#pragma once
#include "scene/MMX_SoundBufferSettings.h"

#include "platform/UT_IntRect.h"
#include "platform/UT_Point.h"

#include <cstdint>
#include <vector>

class SE_SoundLevelDlgData;

// One drag on the buffer strip of the sound editor, in seconds inside the selected clip's
// sound: MoveTo takes the mouse in the wave view's local coordinates, the Get operations give
// the preview (the stored values where the drag changes nothing), and Commit stores the result
// through the data's clamping setters. Nothing is stored before Commit.
class SE_SoundBufferDragOperation {
public:
    SE_SoundBufferDragOperation(SE_SoundLevelDlgData& data, std::int32_t clip) noexcept : m_data(&data), m_clip(clip) {}
    SE_SoundBufferDragOperation(const SE_SoundBufferDragOperation&) = delete;
    SE_SoundBufferDragOperation& operator=(const SE_SoundBufferDragOperation&) = delete;
    virtual ~SE_SoundBufferDragOperation() = default;

    virtual void MoveTo(UT_Point point) = 0;
    virtual void Commit() = 0;
    [[nodiscard]] virtual float GetStopTime() const;
    [[nodiscard]] virtual float GetStartTime() const;
    [[nodiscard]] virtual std::int32_t GetStopFrame() const;
    // True when the envelope has points.
    virtual bool GetEnvelope(std::vector<MMX_EnvelopePoint>& points) const;

protected:
    SE_SoundLevelDlgData* m_data;  // not owned
    std::int32_t m_clip;
};

// The loop's start time, stop time, whichever the first movement picks, or both together.
class SE_SoundBufferDragStartStopTime final : public SE_SoundBufferDragOperation {
public:
    enum Which : std::int32_t { kStart = 0, kStop = 1, kEither = 2, kBoth = 3 };

    SE_SoundBufferDragStartStopTime(SE_SoundLevelDlgData& data, std::int32_t clip, UT_Point press, std::int32_t which);

    void MoveTo(UT_Point point) override;
    void Commit() override;
    [[nodiscard]] float GetStopTime() const override { return m_stopTime; }
    [[nodiscard]] float GetStartTime() const override { return m_startTime; }
    [[nodiscard]] std::int32_t GetWhich() const noexcept { return m_which; }

private:
    std::int32_t m_which;
    float m_pressTime;
    float m_startTime;
    float m_stopTime;
};

// The clip's stop frame on the scene's frame axis, read off the sound's time axis.
class SE_SoundBufferDragStopFrame final : public SE_SoundBufferDragOperation {
public:
    SE_SoundBufferDragStopFrame(SE_SoundLevelDlgData& data, std::int32_t clip);

    void MoveTo(UT_Point point) override;
    void Commit() override;
    [[nodiscard]] std::int32_t GetStopFrame() const override { return m_newStop; }

private:
    std::int32_t m_newStop;
};

// One point of the volume envelope, on one channel; a press beside the points inserts one
// (when the envelope has room). A point dragged more than kDeleteReach pixels above or below
// the wave leaves the envelope, and comes back when dragged back.
class SE_SoundBufferDragEnvelopePoint final : public SE_SoundBufferDragOperation {
public:
    static constexpr std::int32_t kDeleteReach = 40;
    static constexpr std::int32_t kChannelGap = 4;

    // point: the index pressed, -1 to insert one at the press; left: the left channel;
    // loops: the wave view's all-loops rectangle (left, top) - (right, bottom).
    SE_SoundBufferDragEnvelopePoint(SE_SoundLevelDlgData& data, std::int32_t clip, UT_Point press, std::int32_t point,
                                    bool left, const UT_IntRect& loops);

    void MoveTo(UT_Point point) override;
    void Commit() override;
    bool GetEnvelope(std::vector<MMX_EnvelopePoint>& points) const override;
    [[nodiscard]] std::int32_t GetPointIndex() const noexcept { return m_point; }

private:
    MMX_SoundBufferSettings m_working;   // only the envelope and its maximum are used
    MMX_SoundBufferSettings m_baseline;
    std::int32_t m_point;
    bool m_left;
    float m_pressTime;
    UT_IntRect m_loops;
};
