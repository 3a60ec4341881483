/*
 * Keeps a stretch of scene frames tied to a run of media frames and moves it through archives,
 * whole or cut to a range. Store and Load carry the media as a shared reference, while
 * WriteClipped writes frames only and LoadRange takes the media from its caller. Both readers
 * check the frames before they change the segment.
 */
#include "scene/AS_MediaSegment.h"

#include "scene/AS_MediaManager.h"
#include "scene/CAnimationSetObj.h"
#include "scene/AS_SceneConfig.h"

#include "persistence/DB_Archive.h"

namespace {

struct Frames {
    std::int32_t start = 0;
    std::int32_t stop = 0;
    std::int32_t offset = 0;
};

Frames readFrames(DB_Archive& archive, std::int64_t base) {
    // Widened to 64 bits so that adding base cannot overflow before the range check. With base
    // 100, stored frames 3 and 8 become 103 and 108.
    const std::int64_t start = static_cast<std::int64_t>(archive.ReadUInt32()) + base;
    const std::int64_t stop = static_cast<std::int64_t>(archive.ReadUInt32()) + base;
    const std::uint32_t offset = archive.ReadUInt32();
    if (start < 0 || stop < start || stop > AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
    return {static_cast<std::int32_t>(start), static_cast<std::int32_t>(stop), static_cast<std::int32_t>(offset)};
}

}  // namespace

AS_MediaSegment::AS_MediaSegment(AS_MediaObj* media, std::int32_t start, std::int32_t stop, std::int32_t offset)
    : m_media(media), m_start(start), m_stop(stop), m_offset(offset) {
    // GetLength may load the template here. A null media or a failed load gives length 0 and so an
    // empty segment.
    if (stop == -1) m_stop = start + (media != nullptr ? media->GetLength() : 0);
}

bool AS_MediaSegment::IsContinuedBy(const AS_MediaSegment& other) const noexcept {
    // Frames 10 to 15 with offset 3 are continued by a segment of the same media that starts at 15
    // with offset 8.
    return m_media == other.m_media && m_stop == other.m_start && m_offset + m_stop - m_start == other.m_offset;
}

UT_String AS_MediaSegment::GetName() const { return m_media ? m_media->GetName() : UT_String(); }

void AS_MediaSegment::Store(DB_Archive& archive) const {
    archive.WriteInt32(m_start).WriteInt32(m_stop).WriteInt32(m_offset);
    if (!archive.WriteSharedRef(m_media.Get())) archive.ThrowUnexpectedData();
}

bool AS_MediaSegment::Load(DB_Archive& archive) {
    const Frames frames = readFrames(archive, 0);
    UT_SharePtr<AS_MediaObj> media;
    AS_MediaManager::ReadMediaRef(archive, media);
    if (!media) return false;
    if (AS_MediaManager* manager = GetCurrentMediaManager()) {
        AS_MediaObj* held = manager->FindByKey(media->GetMediaId());
        if (held != nullptr && held != media.Get()) {
            // Later references of this archive resolve to the manager's object too.
            DB_ObjectTable& table = archive.GetObjectTable();
            if (const std::optional<std::int32_t> index = table.FindRead(media.Get())) (void)table.SetRead(*index, held);
            // Reset comes after the table lookup, which finds the entry by the object just read.
            media.Reset(held);
        } else if (held == nullptr) {
            manager->AddAndRelink(archive, media.Get());
        }
    }
    m_media = std::move(media);
    m_start = frames.start;
    m_stop = frames.stop;
    m_offset = frames.offset;
    return true;
}

// The segment must overlap the range, otherwise the written stop lies before the start and the
// readers reject it. For frames 5 to 15 with offset 2, a = 8 and n = 4 give start 0, stop 4 and
// offset 5.
void AS_MediaSegment::WriteClipped(DB_Archive& archive, std::int32_t a, std::int32_t n) const {
    const std::int64_t end = static_cast<std::int64_t>(a) + n;
    archive.WriteInt32(std::max(m_start, a) - a);
    archive.WriteInt32(static_cast<std::int32_t>(std::min<std::int64_t>(end, m_stop) - a));
    archive.WriteInt32(m_start < a ? m_offset + a - m_start : m_offset);
}

void AS_MediaSegment::LoadRange(DB_Archive& archive, std::int32_t base, AS_MediaObj* media) {
    const Frames frames = readFrames(archive, base);
    m_media.Reset(media);
    m_start = frames.start;
    m_stop = frames.stop;
    m_offset = frames.offset;
}
