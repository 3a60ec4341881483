#pragma once
#include "scene/AS_MediaObj.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>

class DB_Archive;

// One stretch of a media-link level: the scene frames from start up to (not including) stop
// show consecutive frames of one media object, the first of them media frame offset
// (0-based). Holds one reference to the media.
class AS_MediaSegment {
public:
    AS_MediaSegment() = default;
    // A stop of -1 becomes start + the media's frame count.
    AS_MediaSegment(AS_MediaObj* media, std::int32_t start, std::int32_t stop, std::int32_t offset);

    [[nodiscard]] AS_MediaObj* GetMedia() const noexcept { return m_media.Get(); }
    [[nodiscard]] std::int32_t GetStart() const noexcept { return m_start; }
    [[nodiscard]] std::int32_t GetStop() const noexcept { return m_stop; }
    [[nodiscard]] std::int32_t GetOffset() const noexcept { return m_offset; }
    void SetStart(std::int32_t start) noexcept { m_start = start; }
    void SetStop(std::int32_t stop) noexcept { m_stop = stop; }
    void SetOffset(std::int32_t offset) noexcept { m_offset = offset; }
    void Move(std::int32_t delta) noexcept {
        m_start += delta;
        m_stop += delta;
    }

    [[nodiscard]] bool Covers(std::int32_t frame) const noexcept { return m_start <= frame && frame < m_stop; }
    // Shares a frame with a .. a + n - 1.
    [[nodiscard]] bool Overlaps(std::int32_t a, std::int32_t n) const noexcept {
        return static_cast<std::int64_t>(m_start) < static_cast<std::int64_t>(a) + n && a < m_stop;
    }
    // Other plays on where this one ends: same media, starting at this stop with the next
    // media frame.
    [[nodiscard]] bool IsContinuedBy(const AS_MediaSegment& other) const noexcept;
    // Takes the other's end as its own.
    void Extend(const AS_MediaSegment& other) noexcept { m_stop = other.m_stop; }
    // The media frame (0-based) shown at a scene frame, and back.
    [[nodiscard]] std::int32_t MediaFrameOf(std::int32_t frame) const noexcept { return m_offset + frame - m_start; }
    [[nodiscard]] std::int32_t SceneFrameOf(std::int32_t mediaFrame) const noexcept {
        return mediaFrame - m_offset + m_start;
    }
    [[nodiscard]] UT_String GetName() const;

    // int32 start, stop and offset, then the media as a shared reference.
    void Store(DB_Archive& archive) const;
    // uint32 start, stop and offset and a shared reference; a media object with the key of
    // one that the current project's media manager holds is replaced by that one (also for
    // later references of the archive); a new one joins the manager. False, with the
    // segment unchanged, when the reference is not a media object. Frames beyond the frame
    // limit, or a stop before the start, are damaged data.
    bool Load(DB_Archive& archive);
    // The part of the segment inside a .. a + n - 1, relative to a: int32 start, stop and offset.
    void WriteClipped(DB_Archive& archive, std::int32_t a, std::int32_t n) const;
    // Reads what StoreRange writes, moved by base; the media is the caller's. Checked as Load.
    void LoadRange(DB_Archive& archive, std::int32_t base, AS_MediaObj* media);

private:
    UT_SharePtr<AS_MediaObj> m_media;
    std::int32_t m_start = 0;
    std::int32_t m_stop = 0;
    std::int32_t m_offset = 0;
};
