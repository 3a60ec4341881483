/*
 * Reads and writes a sound level's clips, answers questions about its frame range, makes copies of
 * it and opens or closes room in its cells. The persistence routes run the base class part first
 * and then the same clip records, so reader and writer must change together. Loading builds a list
 * of its own and hands it to the level after the last read. The cell edits are put together from
 * the split, clear, shift and merge steps of the clip list; a split has to come before a shift,
 * because a shift moves whole clips by their start frame.
 */
#include "scene/AS_SoundLevel.h"

#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_SoundBank.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <algorithm>

namespace {

// The fewest bytes of a stored clip record: name count, parameters, flag, code and name counts.
constexpr std::size_t kClipRecordBytes = 4 + 32 + 4 + 4 + 4;
constexpr std::int32_t kLastOldSettingsVersion = 31;

// Negative frames sort last: -1 compares as 4294967295, behind any start from 0 up.
[[nodiscard]] bool isUnsignedEarlier(std::int32_t a, std::int32_t b) {
    return static_cast<std::uint32_t>(a) < static_cast<std::uint32_t>(b);
}

void showSoundLoadWarning(const UT_String& soundName) {
    UT_ShowMessage(UT_MessageKind::Warning, {},
                   UT_GetLocalizedString("IDS_AS_SOUND_FILE_CANT_BE_LOADED", "AS_Strings") + soundName);
}

}  // namespace

AS_SoundLevel::AS_SoundLevel() : AS_ClonableLevel(nullptr, -1, kSound) {}

AS_SoundLevel::AS_SoundLevel(std::int32_t id, AS_CommonSoundLevel* content) : AS_ClonableLevel(content, id, kSound) {}

AS_SoundLevel::~AS_SoundLevel() { ClearAll(); }

std::unique_ptr<AS_SoundLevel> AS_SoundLevel::CreateWithNewContent(const UT_String& name, std::int32_t id) {
    return std::make_unique<AS_SoundLevel>(id, new AS_CommonSoundLevel(name, id));
}

// ---- Persistence.

void AS_SoundLevel::Store(DB_Archive& archive) {
    AS_ClonableLevel::Store(archive);
    StoreClips(archive);
}

void AS_SoundLevel::Load(DB_Archive& archive) {
    AS_ClonableLevel::Load(archive);
    LoadClips(archive);
}

void AS_SoundLevel::StoreWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::StoreWithoutContent(archive);
    StoreClips(archive);
}

void AS_SoundLevel::LoadWithoutContent(DB_Archive& archive) {
    AS_ClonableLevel::LoadWithoutContent(archive);
    LoadClips(archive);
}

void AS_SoundLevel::StoreClips(DB_Archive& archive) const {
    archive.WriteInt32(static_cast<std::int32_t>(m_clips.size()));
    for (const AS_SoundClip& clip : m_clips) {
        archive.WriteString(clip.GetSoundName());
        MMX_SoundBuffer::WriteSettings(archive, clip.GetParams());
        if (archive.IsCopyMode()) {
            MMX_SoundData* sound = clip.GetSound() != nullptr ? clip.GetSound()->GetSound() : nullptr;
            const std::span<const std::uint8_t> bytes = sound != nullptr ? sound->LockData() : std::span<const std::uint8_t>();
            // Copy mode writes the byte count even when it is 0, since the reader expects a count
            // for each clip in that mode.
            archive.WriteInt32(static_cast<std::int32_t>(bytes.size()));
            if (!bytes.empty()) archive.WriteBytes(bytes.data(), bytes.size());
        }
        clip.StoreTrack(archive);
    }
    archive.WriteBool(m_soundSelected);
}

AS_SoundClip AS_SoundLevel::LoadClipRecord(DB_Archive& archive) {
    const UT_String name = archive.ReadString();
    MMX_SoundBufferSettings params;
    (void)MMX_SoundBuffer::ReadSettings(archive, params);
    AS_SoundBank* cache = GetCurrentSoundBank();
    MMX_SoundData* sound = nullptr;
    if (archive.IsCopyMode()) {
        const std::uint32_t size = archive.ReadUInt32();
        // Comes before the allocation, so that a damaged size is refused before it can ask for up
        // to 4 GB.
        archive.CheckAvailable(size);
        std::vector<std::uint8_t> bytes(size);
        if (size != 0) archive.ReadBytes(bytes.data(), size);
        if (size != 0 && cache != nullptr) sound = cache->AddFromMemory(name, bytes);
    }
    if (sound == nullptr && cache != nullptr) sound = cache->GetOrCreate(name);
    std::shared_ptr<MMX_SoundBuffer> buffer(MMX_MakeSoundBufferFrom(sound, params));
    if (buffer && archive.GetVersion() <= kLastOldSettingsVersion && buffer->EnsureFormatInfo())
        buffer->Assign(buffer->GetSettings());
    if (!buffer) showSoundLoadWarning(name);
    AS_SoundClip clip(buffer);
    if (!buffer) clip.KeepReference(name, params);
    // Read for a clip without a sound too: the track must be consumed so that the next record
    // starts at the right byte.
    clip.LoadTrack(archive);
    return clip;
}

void AS_SoundLevel::LoadClips(DB_Archive& archive) {
    const std::size_t count = archive.ReadCount(kClipRecordBytes);
    ClipList clips;
    clips.reserve(count);
    for (std::size_t i = 0; i < count; ++i) clips.push_back(LoadClipRecord(archive));
    // Stable, so that clips with equal starts, such as those without a buffer (all at 0), keep
    // their stored order.
    std::ranges::stable_sort(clips, [](const AS_SoundClip& a, const AS_SoundClip& b) {
        return isUnsignedEarlier(a.GetStartFrame(), b.GetStartFrame());
    });
    // The version test stands first so that no byte is read from an older archive, which has none.
    const bool selected = archive.GetVersion() >= kSoundSelectionVersion && archive.ReadBool();
    m_clips = std::move(clips);
    m_soundSelected = selected;
}

// ---- Level operations.

void AS_SoundLevel::MarkSaved(int flag) {
    if (AS_CommonLevel* content = GetContent()) content->MarkSaved(flag);
}

// Gaps count: clips at 0 to 10 and 20 to 30 (stops excluded) give 29 - 0 + 1 = 30.
std::int32_t AS_SoundLevel::GetExposedLength() const {
    if (m_clips.empty()) return 0;
    return GetLastExposedFrame() - GetFirstExposedFrame() + 1;
}

bool AS_SoundLevel::IsWholeUnitRange(std::int32_t firstFrame, std::int32_t lastFrame) const {
    const std::int64_t end = static_cast<std::int64_t>(lastFrame) + 1;
    for (const AS_SoundClip& clip : m_clips) {
        if (clip.GetParams().loopCount < 2 || clip.GetSound() == nullptr) continue;
        const std::int32_t start = clip.GetStartFrame();
        const std::int32_t stop = clip.GetStopFrame();
        if (firstFrame == start && end == stop) continue;
        // A looping clip at 10 to 30 is cut by the range 5 to 19, as its end 20 lies inside; the
        // range 0 to 40 takes it whole and passes.
        const bool cutsAtFirst = start < firstFrame && firstFrame < stop;
        const bool cutsAtEnd = start < end && end < stop;
        if (cutsAtFirst || cutsAtEnd) return false;
    }
    return true;
}

bool AS_SoundLevel::IsRangeEmpty(std::int32_t firstFrame, std::int32_t lastFrame) const {
    return std::ranges::none_of(m_clips, [&](const AS_SoundClip& clip) {
        return clip.GetStartFrame() < clip.GetStopFrame() && clip.GetStartFrame() <= lastFrame &&
               firstFrame < clip.GetStopFrame();
    });
}

std::int32_t AS_SoundLevel::GetFirstExposedFrame() const { return m_clips.empty() ? 0 : m_clips.front().GetStartFrame(); }

std::int32_t AS_SoundLevel::GetLastExposedFrame() const {
    // The last clip in the list is also the one that ends last, as long as the order holds and no
    // clips overlap.
    return m_clips.empty() ? 0 : m_clips.back().GetStopFrame() - 1;
}

void AS_SoundLevel::LoadFromDragData(DD_DragDataStore& store, bool takeNote) {
    if (!takeNote) return;
    DB_Archive& archive = store.GetArchive();
    // These two versions carry a double in front of the level; it is read and dropped so that the
    // rest lines up.
    if (archive.GetVersion() == 30 || archive.GetVersion() == 31) (void)archive.ReadDouble();
    AS_ClonableLevel::LoadFromDragData(store, takeNote);
    if (archive.GetVersion() >= kSoundSelectionVersion) m_soundSelected = archive.ReadBool();
}

std::unique_ptr<DD_DragDataStore> AS_SoundLevel::CreateDragData() {
    auto store = std::make_unique<DD_DragDataStore>();
    StoreDragData(*store);
    store->GetArchive().WriteBool(m_soundSelected);
    return store;
}

void AS_SoundLevel::DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) {}

void AS_SoundLevel::ReleaseContent() { ClearAll(); }

// The selection flag is not carried over, so a copy starts unselected.
void AS_SoundLevel::CopyLevelFieldsTo(AS_SoundLevel& other, bool withClips) const {
    other.SetNote(GetNote());
    other.SetFolder(GetFolder());
    if (withClips) CopyClipsTo(other);
}

std::unique_ptr<AS_ClonableLevel> AS_SoundLevel::Duplicate(const UT_String& name, std::int32_t newId,
                                                           std::int32_t option) {
    auto copy = std::make_unique<AS_SoundLevel>(newId, new AS_CommonSoundLevel(name, newId));
    CopyLevelFieldsTo(*copy, option != 0);
    return copy;
}

std::unique_ptr<AS_ClonableLevel> AS_SoundLevel::Clone(std::int32_t newId, std::int32_t option) {
    auto clone = std::make_unique<AS_SoundLevel>(newId, static_cast<AS_CommonSoundLevel*>(GetContent()));
    CopyLevelFieldsTo(*clone, option != 0);
    return clone;
}

// ---- AS_CellLevelInterface.

void AS_SoundLevel::ClearCells(std::int32_t frame, bool /*insert*/, std::int32_t count) {
    // A clip lying across the frame would stay put in the shift. With 3 frames inserted at 8, a
    // clip at 0 to 20 becomes 0 to 8 and 8 to 20, and the second part moves to 11 to 23.
    SplitClipAt(frame);
    ShiftClips(frame, GetLastExposedFrame(), count);
}

void AS_SoundLevel::DeleteCells(std::int32_t frame, std::int32_t count, const DS_PasteOptions& options) {
    ClearFrames(frame, count);
    if (options.subMode != DS_PasteOptions::kSubModeCloseUp) return;
    ShiftClips(frame, GetLastExposedFrame(), -count);
    // Joins clips that now touch and continue one window. The two sides of a removed middle stay
    // apart, as their sound times no longer meet.
    MergeAdjacentClips();
}
