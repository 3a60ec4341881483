/*
 * Turns a frame range of a sound level into a drag archive and puts such an archive back at
 * another frame. Copying writes a clip count, then one record per overlapping clip: name,
 * settings, optional mouth track and sound bytes. Pasting reads the records in the same order,
 * makes room in the level and adds the clips with their frames moved to the target. The shared
 * sound list lets a sound's bytes travel once, and the bank's names let later records without
 * bytes find the sound made from the first.
 */
#include "scene/AS_SoundLevel.h"

#include "scene/AS_CopyCellsArgs.h"
#include "scene/AS_PasteCellsArgs.h"
#include "scene/AS_SoundBank.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_SharedCellsBankList.h"
#include "scene/DS_PasteOptions.h"
#include "scene/AS_SceneConfig.h"

#include "persistence/DB_Archive.h"

#include <algorithm>

namespace {

// Versions up to this one hold a second, unused string after the sound's name.
constexpr std::int32_t kLastVersionWithSecondName = 40;
// The fewest bytes of a dragged clip record: the name's count, the parameters, the track
// flag and the byte count.
constexpr std::size_t kDraggedClipBytes = 4 + 32 + 1 + 4;
// The fewest bytes of one frame of a dragged track: the code and the name's count.
constexpr std::size_t kDraggedTrackFrameBytes = 4 + 4;

// One record as read. The frames in params count from the first copied frame, not from the scene's
// start. With hasTrack set, codes and names hold one entry per frame of the clip; otherwise both
// stay empty.
struct DraggedClip {
    UT_String soundName;
    MMX_SoundBufferSettings params;
    bool hasTrack = false;
    bool complete = false;
    bool shown = false;
    std::vector<std::uint8_t> codes;
    std::vector<UT_String> names;
    std::vector<std::uint8_t> bytes;
};

// The reads follow the write order in CopyCells, so a change to the record has to be made on both
// sides at the same place.
DraggedClip readDraggedClip(DB_Archive& archive) {
    DraggedClip clip;
    clip.soundName = archive.ReadString();
    if (archive.GetVersion() <= kLastVersionWithSecondName) (void)archive.ReadString();
    (void)MMX_SoundBuffer::ReadSettings(archive, clip.params);
    clip.hasTrack = archive.ReadBool();
    if (clip.hasTrack) {
        clip.complete = archive.ReadBool();
        clip.shown = archive.ReadBool();
        // The subtraction is done in 64 bits so that extreme frame numbers cannot overflow. Frames
        // 2 to 5 give 3 entries, which need at least 3 * 8 = 24 bytes; that is checked before the
        // vectors grow, so a damaged length does not cause a large allocation.
        const std::int64_t frames = static_cast<std::int64_t>(clip.params.stopFrame) - clip.params.startFrame;
        if (frames < 0 || frames > AS_SceneConfig::GetFrameLimit()) archive.ThrowUnexpectedData();
        archive.CheckAvailable(static_cast<std::uint64_t>(frames) * kDraggedTrackFrameBytes);
        clip.codes.resize(static_cast<std::size_t>(frames));
        clip.names.resize(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < clip.codes.size(); ++i) {
            clip.codes[i] = static_cast<std::uint8_t>(archive.ReadInt32());
            clip.names[i] = archive.ReadString();
        }
    }
    const std::uint32_t size = archive.ReadUInt32();
    archive.CheckAvailable(size);
    clip.bytes.resize(size);
    if (size != 0) archive.ReadBytes(clip.bytes.data(), size);
    return clip;
}

// The sound a dragged clip stands for: made from its bytes, else the project's sound that
// the bank recorded for its name, else the project's sound of that name.
MMX_SoundData* resolveDraggedSound(const DraggedClip& clip, DD_SharedCellsBank& bank,
                                   AS_SoundLevel::SoundList& sounds) {
    AS_SoundBank* cache = GetCurrentSoundBank();
    if (cache == nullptr) return nullptr;
    if (!clip.bytes.empty()) {
        MMX_SoundData* sound = cache->AddFromMemory(clip.soundName, clip.bytes);
        if (sound != nullptr) {
            // The new sound's name is recorded under the dragged name, so that a later record of
            // the same sound without bytes resolves to this object.
            bank.SetSoundName(clip.soundName, sound->GetName());
            sounds.emplace_back(sound);
        }
        return sound;
    }
    const UT_String projectName = bank.GetSoundName(clip.soundName);
    // A recorded name settles the search: when it finds nothing the result is null, and the
    // dragged name is not tried.
    if (!projectName.empty()) return cache->FindByName(projectName);
    return cache->GetOrCreate(clip.soundName);
}

}  // namespace

std::unique_ptr<CPersistentObjBase> AS_SoundLevel::CopyCells(const AS_CopyCellsArgs& args) {
    SoundList ownSounds;
    // Without a shared list, the local one still keeps a sound used by two clips from being
    // written twice in this copy.
    return CopyCells(args.firstFrame, args.count, args.sounds != nullptr ? *args.sounds : ownSounds);
}

bool AS_SoundLevel::PasteCells(const AS_PasteCellsArgs& args) {
    // Lists of its own when the paste does not share them between levels.
    DD_SharedCellsBankList ownBanks;
    SoundList ownSounds;
    const DS_PasteOptions defaults;
    return PasteCells(args.firstFrame, args.count, args.dragData, args.options != nullptr ? *args.options : defaults,
                      args.banks != nullptr ? *args.banks : ownBanks, args.sounds != nullptr ? *args.sounds : ownSounds);
}

std::unique_ptr<DD_DragDataStore> AS_SoundLevel::CopyCells(std::int32_t firstFrame, std::int32_t count,
                                                           SoundList& sounds) {
    auto store = std::make_unique<DD_DragDataStore>();
    DB_Archive& archive = store->GetArchive();
    const std::int64_t end = static_cast<std::int64_t>(firstFrame) + count;
    std::vector<const AS_SoundClip*> copied;
    // The clips are gathered first because their count precedes the records. With first frame 10
    // and count 5, a clip that stops at 10 or starts at 15 is left out.
    for (const AS_SoundClip& clip : m_clips)
        if (clip.GetStartFrame() < clip.GetStopFrame() && clip.GetStartFrame() < end && firstFrame < clip.GetStopFrame())
            copied.push_back(&clip);
    archive.WriteInt32(static_cast<std::int32_t>(copied.size()));
    const float rate = static_cast<float>(AS_GetFrameRate());
    for (const AS_SoundClip* clip : copied) {
        MMX_SoundBufferSettings params = clip->GetParams();
        const std::int32_t start = params.startFrame;
        std::int32_t firstWritten = start;
        // Frames become relative to the range, and a cut at the front moves the start time. For
        // first frame 10, count 5 and a clip from 8 to 20, the start time grows by 2 / rate, the
        // frames become 0 to 5 and the stop time is the new start time plus 5 / rate.
        if (start < firstFrame) {
            params.startTime += static_cast<float>(firstFrame - start) / rate;
            params.startFrame = 0;
            firstWritten = firstFrame;
        } else {
            params.startFrame = start - firstFrame;
        }
        // This compares scene frames, so it has to come before stopFrame is shifted. A clip from
        // 12 to 20 becomes 2 to 5 and stops 3 / rate after its start time; one from 12 to 14
        // becomes 2 to 4 with its times unchanged.
        if (end < params.stopFrame) {
            params.stopFrame = count;
            // A clip that starts inside the range keeps the frames it has in the range.
            params.stopTime = params.startTime + static_cast<float>(count - params.startFrame) / rate;
        } else {
            params.stopFrame -= firstFrame;
        }
        archive.WriteString(clip->GetSoundName());
        MMX_SoundBuffer::WriteSettings(archive, params);
        archive.WriteBool(clip->HasLipSync());
        if (clip->HasLipSync()) {
            archive.WriteBool(clip->GetCompleteFlag()).WriteBool(clip->IsLipSyncShown());
            // Mouth codes are looked up by scene frame while params is already relative, hence
            // firstWritten: the clip from 12 to 20 reads frames 12, 13 and 14.
            for (std::int32_t f = firstWritten; f < firstWritten + (params.stopFrame - params.startFrame); ++f) {
                std::uint8_t code = AS_SoundClip::kMouthX;  // a frame without a code shows "X"
                UT_String name;
                (void)clip->GetLipSync(f, code, name);
                archive.WriteUInt32(code);
                archive.WriteString(name);
            }
        }
        MMX_SoundData* sound = clip->GetSound() != nullptr ? clip->GetSound()->GetSound() : nullptr;
        // A byte count of 0 covers both a clip without a sound and a sound already in the list;
        // the paste then goes by name. Sounds are compared by object, not by name.
        const bool carried = sound == nullptr || std::ranges::any_of(sounds, [&](const auto& held) { return held.Get() == sound; });
        if (carried) {
            archive.WriteUInt32(0);
            continue;
        }
        const std::span<const std::uint8_t> bytes = sound->LockData();
        archive.WriteInt32(static_cast<std::int32_t>(bytes.size()));
        if (!bytes.empty()) archive.WriteBytes(bytes.data(), bytes.size());
        sounds.emplace_back(sound);
    }
    return store;
}

bool AS_SoundLevel::PasteCells(std::int32_t firstFrame, std::int32_t count, CPersistentObjBase* dragData,
                               const DS_PasteOptions& options, DD_SharedCellsBankList& banks, SoundList& sounds) {
    DD_SharedCellsBank& bank = *banks.FindOrAdd(kSoundBankName, GetId(), GetCommonId());
    auto* store = dynamic_cast<DD_DragDataStore*>(dragData);
    if (store == nullptr) return false;
    store->Rewind();
    DB_Archive& archive = store->GetArchive();
    const std::size_t clipCount = archive.ReadCount(kDraggedClipBytes);
    std::vector<DraggedClip> clips;
    clips.reserve(clipCount);
    // All records are read before the level is touched, so an archive that fails here leaves the
    // clips as they were.
    for (std::size_t i = 0; i < clipCount; ++i) clips.push_back(readDraggedClip(archive));

    const bool drawingsOnly = options.pasteMode == DS_PasteOptions::kDrawingsOnly;
    if (!drawingsOnly) {
        // The split comes first so that a clip spanning the target frame can keep its earlier part
        // while the rest is shifted or deleted.
        SplitClipAt(firstFrame);
        if (options.pasteMode == DS_PasteOptions::kInsert) ShiftClips(firstFrame, GetLastExposedFrame(), count);
        else DeleteCells(firstFrame, count, DS_PasteOptions());
    }
    bool placed = false;
    for (DraggedClip& clip : clips) {
        // The sound is resolved even when the clip is not placed below, so its name and object are
        // on record for later clips.
        MMX_SoundData* sound = resolveDraggedSound(clip, bank, sounds);
        const std::int64_t start = static_cast<std::int64_t>(clip.params.startFrame) + firstFrame;
        const std::int64_t stop = static_cast<std::int64_t>(clip.params.stopFrame) + firstFrame;
        if (start < 0 || stop > AS_SceneConfig::GetFrameLimit()) continue;  // damaged data: the clip would leave the scene
        clip.params.startFrame = static_cast<std::int32_t>(start);
        clip.params.stopFrame = static_cast<std::int32_t>(stop);
        // In drawings-only mode no clip is added, so the paste returns false.
        if (drawingsOnly || sound == nullptr || AddClip(sound, clip.params) == 0) continue;
        placed = true;
        AS_SoundClip* added = FindClipAt(clip.params.startFrame);
        if (added == nullptr || !clip.hasTrack) continue;
        added->ResetLipSync(clip.complete);
        added->SetLipSyncShown(clip.shown);
        for (std::size_t i = 0; i < clip.codes.size(); ++i) {
            // Entry 0 belongs to the first pasted frame: a clip that now starts at 32 puts entry 2
            // at frame 34.
            const auto frame = static_cast<std::int32_t>(clip.params.startFrame + static_cast<std::int64_t>(i));
            added->SetLipSyncPhoneme(frame, clip.codes[i], false);
            added->SetLipSyncName(frame, clip.names[i]);
        }
    }
    // Joining waits for the end, because a merge inside the loop could make FindClipAt return a
    // longer, joined clip whose whole track would be reset.
    if (!drawingsOnly) MergeAdjacentClips();
    return placed;
}
