#pragma once
#include <cstdint>
#include <utility>
#include <vector>

class SE_SoundLevelDlgData;

// One drag on the level strip of the sound editor, in whole frames: it previews its result
// while the button is held (MoveTo on every pulse, the views draw GetClipFrames) and writes it
// into the data through the clamping setters on Commit. Nothing is stored before Commit.
class SE_SoundLevelDragOperation {
public:
    SE_SoundLevelDragOperation(SE_SoundLevelDlgData& data, std::int32_t clip) noexcept : m_data(&data), m_clip(clip) {}
    SE_SoundLevelDragOperation(const SE_SoundLevelDragOperation&) = delete;
    SE_SoundLevelDragOperation& operator=(const SE_SoundLevelDragOperation&) = delete;
    virtual ~SE_SoundLevelDragOperation() = default;

    virtual void MoveTo(std::int32_t frame) = 0;
    virtual void Commit() = 0;
    // The frames clip i shows while the drag runs (stop frame exclusive).
    virtual void GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const;

    [[nodiscard]] std::int32_t GetClipIndex() const noexcept { return m_clip; }

protected:
    SE_SoundLevelDlgData* m_data;  // not owned
    std::int32_t m_clip;
};

// The start frame of one clip: never below 0 or the previous clip's stop, never at its stop.
class SE_SoundLevelDragStartFrame final : public SE_SoundLevelDragOperation {
public:
    SE_SoundLevelDragStartFrame(SE_SoundLevelDlgData& data, std::int32_t clip, std::int32_t frame) noexcept
        : SE_SoundLevelDragOperation(data, clip), m_newStart(frame) {}

    void MoveTo(std::int32_t frame) override;
    void Commit() override;
    void GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const override;

private:
    std::int32_t m_newStart;
};

// The stop frame of one clip: past its start, never past the next clip's start.
class SE_SoundLevelDragStopFrame final : public SE_SoundLevelDragOperation {
public:
    SE_SoundLevelDragStopFrame(SE_SoundLevelDlgData& data, std::int32_t clip, std::int32_t frame) noexcept
        : SE_SoundLevelDragOperation(data, clip), m_newStop(frame) {}

    void MoveTo(std::int32_t frame) override;
    void Commit() override;
    void GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const override;

private:
    std::int32_t m_newStop;
};

// A (start frame, length) pair of one clip on the frame axis.
using SE_ClipSpan = std::pair<std::int32_t, std::int32_t>;

// Where a clip dropped over others goes: the others (non-overlapping, by start) are pushed
// aside and the dropped one placed so that the cost, 1000 x how far the dropped clip moves
// from where it was asked plus how far the others move in all, is least; equal costs keep the
// leftmost slot. Others pushed left of frame 0 are packed from 0 with the dropped one after
// them. Nothing changes when the dropped clip overlaps nothing.
void PlaceDraggedClip(std::vector<SE_ClipSpan>& others, SE_ClipSpan& dragged);

// A whole clip moved along the frame axis, pushing the others aside (PlaceDraggedClip); the
// commit moves every clip whose start changed in one step.
class SE_SoundLevelDragClip final : public SE_SoundLevelDragOperation {
public:
    // frame: the frame under the press.
    SE_SoundLevelDragClip(SE_SoundLevelDlgData& data, std::int32_t clip, std::int32_t frame);

    void MoveTo(std::int32_t frame) override;
    void Commit() override;
    void GetClipFrames(std::int32_t clip, std::int32_t& start, std::int32_t& stop) const override;

    [[nodiscard]] const std::vector<SE_ClipSpan>& GetOthers() const noexcept { return m_others; }
    [[nodiscard]] const SE_ClipSpan& GetDragged() const noexcept { return m_dragged; }

private:
    void Place(std::int32_t start);

    std::int32_t m_grabOffset;
    std::vector<SE_ClipSpan> m_others;  // every clip but the dragged one, by index
    SE_ClipSpan m_dragged;
};
