/*
 * Changes the lip-sync track of the sound clip under a cell and makes each change undoable. The
 * commands share one course: bind the stored cell, find its sound level, change the clip at the
 * cell's frame, broadcast, and return a command that reverses the change. A failed bind or a
 * missing level returns null before anything is changed, while a frame without a clip still
 * broadcasts and gives an inverse. Executing the inverse yields its own inverse, which serves as
 * the redo, so the moment at which old state is read matters.
 */
#include "commands/DC_LipSyncCommands.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CLipSyncProgressCallBack.h"

#include <algorithm>
#include <limits>

namespace {

AS_SoundClip* clipAt(const AS_CellIterator& cell) {
    AS_SoundLevel* level = cell.GetCurrentSoundLevel();
    return level != nullptr ? level->FindClipAt(cell.GetCurrentFrame()) : nullptr;
}

void broadcastLipSync(AS_DopeSheetNotifProxy* broadcaster, const AS_CellIterator& cell) {
    if (broadcaster == nullptr) return;
    broadcaster->NotifyLevelChange(nullptr, AS_DopeSheetUpdateData::kCodeLipSyncChanged, cell.GetScene(),
                                   cell.GetCurrentSoundLevel());
}

}  // namespace

// ---- DC_ShowHideLipSyncCommand

DC_ShowHideLipSyncCommand::DC_ShowHideLipSyncCommand(CAnimationSetObj* project, bool notify,
                                                     const AS_CellIterator& cell, CLipSyncProgressCallBack* progress,
                                                     std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_progress(progress) {}

DC_ShowHideLipSyncCommand::~DC_ShowHideLipSyncCommand() = default;

void DC_ShowHideLipSyncCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

// Runs in one of three ways: m_showOnly shows the track, otherwise a progress callback shows it
// with computing and a null one hides it. The inverse is built without a callback, so it hides
// unless the clip was shown before. Hiding a shown track gives an inverse with m_showOnly set;
// executing that finds the track hidden and returns one that hides again.
std::unique_ptr<UT_Command> DC_ShowHideLipSyncCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    auto inverse = std::make_unique<DC_ShowHideLipSyncCommand>(GetProject(), GetNotify(), m_cell, nullptr,
                                                               GetSceneNumber());
    const std::int32_t frame = m_cell.GetCurrentFrame();
    if (AS_SoundClip* clip = level->FindClipAt(frame)) {
        inverse->m_showOnly = clip->IsLipSyncShown();  // the inverse gives the flag back
        if (m_showOnly) clip->SetLipSyncShown(true);
        else level->SetLipSyncShownAt(frame, m_progress);
    }
    broadcastLipSync(GetNotifyTarget(), m_cell);
    return inverse;
}

// ---- DC_RecomputeLipSyncCommand

DC_RecomputeLipSyncCommand::DC_RecomputeLipSyncCommand(CAnimationSetObj* project, bool notify,
                                                       const AS_CellIterator& cell, std::int32_t sceneNumber,
                                                       CLipSyncProgressCallBack* progress)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_progress(progress) {
    TakeSnapshot();
}

DC_RecomputeLipSyncCommand::~DC_RecomputeLipSyncCommand() = default;

void DC_RecomputeLipSyncCommand::TakeSnapshot() {
    m_codes.clear();
    m_names.clear();
    m_automatic = false;
    if (const AS_SoundClip* clip = clipAt(m_cell)) {
        // The track as stored, so that a restore gives it back exactly.
        m_codes = clip->GetCodes();
        m_names = clip->GetNames();
        m_automatic = clip->GetCompleteFlag();
    }
}

void DC_RecomputeLipSyncCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::uint32_t DC_RecomputeLipSyncCommand::GetSize() const {
    // Counts one per code and one per name whatever its length, plus 4: 24 codes and 24 names give
    // 52. The minimum keeps an oversized sum from wrapping in the narrowing cast.
    const std::size_t size = m_codes.size() + m_names.size() + 4;
    return static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

std::unique_ptr<UT_Command> DC_RecomputeLipSyncCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    // Its constructor takes the snapshot, so it has to be built before the track changes. With
    // m_recompute false it never uses the progress callback, and neither does the inverse it
    // returns in turn.
    auto inverse = std::make_unique<DC_RecomputeLipSyncCommand>(GetProject(), GetNotify(), m_cell, GetSceneNumber(),
                                                                m_progress);
    inverse->m_recompute = false;
    const std::int32_t frame = m_cell.GetCurrentFrame();
    if (m_recompute) {
        // Stands in when there is no progress callback, since the recogniser is handed an object
        // and not a pointer.
        CSilentLipSyncProgress silent;
        level->RecognizeLipSyncAt(frame, m_progress != nullptr ? *m_progress : silent);
    } else if (AS_SoundClip* clip = level->FindClipAt(frame)) {
        clip->SetLipSyncTrack(m_codes, m_names, m_automatic);
    }
    broadcastLipSync(GetNotifyTarget(), m_cell);
    return inverse;
}

// ---- DC_SetLipSyncUserInfoCommand

DC_SetLipSyncUserInfoCommand::DC_SetLipSyncUserInfoCommand(CAnimationSetObj* project, bool notify,
                                                           const AS_CellIterator& cell, std::int32_t code,
                                                           bool keepAutomatic, std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_code(code), m_keepAutomatic(keepAutomatic),
      m_oldCode(code), m_oldAutomatic(keepAutomatic) {
    // With no sound level the old values stay equal to the new ones, so ChangesCode is false.
    AS_SoundLevel* level = cell.GetCurrentSoundLevel();
    if (level == nullptr) return;
    const AS_SoundClip* clip = level->FindClipAt(cell.GetCurrentFrame());
    m_oldCode = 0;
    m_oldAutomatic = clip != nullptr && clip->IsLipSyncComplete();
    if (clip == nullptr) return;
    // The code as stored, so that the undo puts back a stored 0 as 0.
    const std::int64_t index = static_cast<std::int64_t>(cell.GetCurrentFrame()) - clip->GetStartFrame();
    // The codes may end before the frame, which then counts as 0. With a clip starting at frame
    // 10, frame 12 reads index 2; the 64-bit subtraction cannot overflow.
    if (index >= 0 && index < static_cast<std::int64_t>(clip->GetCodes().size()))
        m_oldCode = clip->GetCodes()[static_cast<std::size_t>(index)];
}

DC_SetLipSyncUserInfoCommand::~DC_SetLipSyncUserInfoCommand() = default;

void DC_SetLipSyncUserInfoCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

// The values to undo to come from the constructor, so the track must not change between
// construction and execution.
std::unique_ptr<UT_Command> DC_SetLipSyncUserInfoCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    const std::int32_t frame = m_cell.GetCurrentFrame();
    if (AS_SoundClip* clip = level->FindClipAt(frame)) {
        clip->SetLipSyncPhoneme(frame, static_cast<std::uint8_t>(m_code), true);
        // Follows SetLipSyncPhoneme, which clears the automatic flag; the other order would lose
        // it.
        if (m_keepAutomatic) clip->MarkLipSyncComplete();
    }
    // Built after the change, unlike in the other commands, because its constructor reads the code
    // now stored as its own old code. Replacing a stored 3 by 5 gives an inverse that sets 3 and
    // remembers 5; built earlier, it would remember 3 and the redo would set 3.
    auto inverse = std::make_unique<DC_SetLipSyncUserInfoCommand>(GetProject(), GetNotify(), m_cell, m_oldCode,
                                                                  m_oldAutomatic, GetSceneNumber());
    broadcastLipSync(GetNotifyTarget(), m_cell);
    return inverse;
}

// ---- DC_SetLipSyncNameCommand

DC_SetLipSyncNameCommand::DC_SetLipSyncNameCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                                   const UT_String& restoreName, const UT_String& newName,
                                                   std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_restoreName(restoreName), m_newName(newName) {}

DC_SetLipSyncNameCommand::~DC_SetLipSyncNameCommand() = default;

void DC_SetLipSyncNameCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::uint32_t DC_SetLipSyncNameCommand::GetSize() const {
    const std::size_t size = m_restoreName.size() + m_newName.size() + 6;
    return static_cast<std::uint32_t>(std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

// The inverse swaps the two names and reads nothing from the clip, so undo is right only if the
// caller passed the name in place before as the restore name.
std::unique_ptr<UT_Command> DC_SetLipSyncNameCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    auto inverse = std::make_unique<DC_SetLipSyncNameCommand>(GetProject(), GetNotify(), m_cell, m_newName,
                                                              m_restoreName, GetSceneNumber());
    const std::int32_t frame = m_cell.GetCurrentFrame();
    if (AS_SoundClip* clip = level->FindClipAt(frame)) clip->SetLipSyncName(frame, m_newName);
    broadcastLipSync(GetNotifyTarget(), m_cell);
    return inverse;
}
