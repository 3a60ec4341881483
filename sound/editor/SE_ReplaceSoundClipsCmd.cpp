/*
 * Swaps the whole clip list and the sound flag of one cell's sound level, and returns a command of
 * the same kind holding the former state, so undo and redo run through the same code. Without a
 * sound level it changes nothing and returns null.
 */
#include "sound/editor/SE_ReplaceSoundClipsCmd.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_SoundLevel.h"

#include <utility>

SE_ReplaceSoundClipsCmd::SE_ReplaceSoundClipsCmd(CAnimationSetObj* project, const AS_CellIterator& cell,
                                                 std::vector<AS_SoundClip> clips, bool streamed,
                                                 std::int32_t sceneNumber)
    : DC_Command(project, true, sceneNumber), m_cell(cell), m_clips(std::move(clips)), m_streamed(streamed) {}

SE_ReplaceSoundClipsCmd::~SE_ReplaceSoundClipsCmd() = default;

void SE_ReplaceSoundClipsCmd::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> SE_ReplaceSoundClipsCmd::Execute() {
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    AS_SoundLevel::ClipList previous;
    level->CopyClipsTo(previous);
    // The inverse must be built before the level is changed, since it reads the old flag from it.
    auto inverse = std::make_unique<SE_ReplaceSoundClipsCmd>(GetProject(), m_cell, std::move(previous),
                                                             level->IsSoundSelected(), GetSceneNumber());
    // Hands the clips over, leaving this command empty; from then on GetSize gives 0 and the
    // inverse carries the data.
    level->ReplaceClips(std::exchange(m_clips, {}));
    level->SetSoundSelected(m_streamed);
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);
    return inverse;
}

std::uint32_t SE_ReplaceSoundClipsCmd::GetSize() const {
    std::uint32_t size = 0;
    for (const AS_SoundClip& clip : m_clips) size += clip.GetSizeEstimate();
    return size;
}
