/*
 * Adds and removes sound clips as a pair of commands that build each other as inverses. A removal
 * copies the clip's placement, sound bytes and lip-sync track into a DC_ImportSoundCommand before
 * dropping the clip; an import finds or re-creates the sound in the project's bank and returns a
 * DC_RemoveSoundCommand. Both hand over the clip's index in the level's list, because a frame
 * alone does not identify a clip where several overlap. DC_ImportSoundAtCell adds a clip straight
 * from a file and enters the same cycle through its undo.
 */
#include "commands/DC_ImportSoundCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/MMX_SoundData.h"

#include "platform/PL_FileSpec.h"

// ---- DC_ImportSoundCommand

DC_ImportSoundCommand::DC_ImportSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                             std::int32_t frame, MMX_SoundData* sound,
                                             const MMX_SoundBufferSettings* placement, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_frame(frame) {
    // A null sound leaves m_bytes empty, which makes Execute return null.
    if (sound != nullptr) {
        m_name = sound->GetName();
        const std::span<const std::uint8_t> bytes = sound->LockData();
        m_bytes.assign(bytes.begin(), bytes.end());
    }
    if (placement != nullptr) m_placement = *placement;
}

DC_ImportSoundCommand::~DC_ImportSoundCommand() = default;

void DC_ImportSoundCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

// Copies the track's values, so they outlast the clip, which the removal deletes right after this
// call.
void DC_ImportSoundCommand::SetTrack(const AS_SoundClip& clip) {
    m_track = Track{clip.GetCodes(), clip.GetNames(), clip.GetCompleteFlag(), clip.IsLipSyncShown()};
}

std::unique_ptr<UT_Command> DC_ImportSoundCommand::Execute() {
    if (!BindCellIterator(m_cell) || m_bytes.empty() || GetProject() == nullptr) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    AS_SoundBank* bank = GetProject()->GetSoundBank();
    if (level == nullptr || bank == nullptr) return nullptr;
    // A sound the bank still has is reused, so repeated undo and redo do not add it again; the
    // stored bytes serve when it is gone.
    MMX_SoundData* sound = bank->FindByNameOrContent(m_name, m_bytes);
    if (sound == nullptr) sound = bank->AddFromMemory(m_name, m_bytes);
    if (sound == nullptr) return nullptr;
    // The placement's start wins over m_frame: with m_frame 10 and a placement starting at 12, the
    // clip is looked up, and later removed, at 12.
    const std::int32_t start = m_placement ? m_placement->startFrame : m_frame;
    AS_SoundClip* clip = nullptr;
    // A list position counts only together with a placement; without one the clip is added in the
    // ordinary way.
    if (m_position && m_placement) {
        clip = level->RestoreClip(*m_position, sound, *m_placement);
    } else {
        // The frame was free, so the new clip is the only one covering it.
        const std::int32_t added = m_placement ? level->AddClip(sound, *m_placement) : level->AddClip(sound, m_frame);
        if (added > 0) clip = level->FindClipAt(start);
    }
    if (clip == nullptr) return nullptr;
    if (m_track) {
        clip->SetLipSyncTrack(m_track->codes, m_track->names, m_track->complete);
        clip->SetLipSyncShown(m_track->shown);
    }
    // The distance from the first clip gives the index, so the third clip yields 2. The inverse
    // then removes exactly this clip.
    const auto position = static_cast<std::size_t>(clip - level->GetClips().data());
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);
    auto inverse = std::make_unique<DC_RemoveSoundCommand>(GetProject(), GetNotify(), m_cell, start, GetSceneNumber());
    inverse->SetListPosition(position);
    return inverse;
}

// ---- DC_RemoveSoundCommand

DC_RemoveSoundCommand::DC_RemoveSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                             std::int32_t frame, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_frame(frame) {}

DC_RemoveSoundCommand::~DC_RemoveSoundCommand() = default;

void DC_RemoveSoundCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_RemoveSoundCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    const AS_SoundLevel::ClipList& clips = level->GetClips();
    const AS_SoundClip* clip = nullptr;
    if (m_position) {
        // The bounds test must come before the indexing. A position that no longer fits, or whose
        // clip does not cover the frame, ends in null; no other clip is taken in its place.
        if (*m_position < clips.size() && clips[*m_position].Covers(m_frame)) clip = &clips[*m_position];
    } else {
        clip = level->FindClipAt(m_frame);
    }
    if (clip == nullptr || clip->GetSound() == nullptr) return nullptr;
    const MMX_SoundBufferSettings placement = clip->GetParams();
    // The inverse starts at the clip's own start, not at m_frame: removing by frame 25 a clip that
    // begins at 20 gives an import at 20.
    const std::int32_t start = clip->GetStartFrame();
    auto inverse = std::make_unique<DC_ImportSoundCommand>(GetProject(), GetNotify(), m_cell, start,
                                                           clip->GetSound()->GetSound(), &placement, GetSceneNumber());
    inverse->SetTrack(*clip);  // typed names and shapes come back with the clip
    // Where clips overlap, another may cover the clip's start: it goes back to its list place.
    inverse->SetListPosition(static_cast<std::size_t>(clip - clips.data()));
    // Comes after the inverse is complete, as clip points into the level's list and must not be
    // read once removed.
    level->RemoveClip(clip);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);
    return inverse;
}

// ---- DC_ImportSoundAtCell

std::unique_ptr<UT_Command> DC_ImportSoundAtCell(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                                 const UT_String& file, std::int32_t sceneNumber) {
    AS_SoundLevel* level = cell.GetCurrentSoundLevel();
    const std::int32_t frame = cell.GetCurrentFrame();
    // The file is read here once. A redo after the undo works from the bytes the removal copied,
    // so it does not need the file.
    if (level == nullptr || frame < 0 || level->AddClipFromFile(PL_FileSpec(file), frame) <= 0) return nullptr;
    // Without a project the broadcast is skipped, but the clip stays and its undo is still
    // returned.
    if (notify && project != nullptr && project->GetNotifProxy() != nullptr)
        project->GetNotifProxy()->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, cell);
    return std::make_unique<DC_RemoveSoundCommand>(project, notify, cell, frame, sceneNumber);
}
