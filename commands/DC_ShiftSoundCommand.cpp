/*
 * Shifts sound clips in time and returns the command for the way back. A command made by a caller
 * picks its clips by frame range; its inverse gets the list positions of the clips that moved and
 * goes by these, as does each inverse made from it in turn.
 */
#include "commands/DC_ShiftSoundCommand.h"

#include "sound/MMX_SoundPlayers.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_SoundLevel.h"

#include <limits>

namespace {

// Adds in 64 bits and clamps the sum, so 2147483640 shifted by 10 gives 2147483647 instead of
// overflowing.
std::int32_t saturatedSum(std::int32_t frame, std::int32_t shift) {
    const std::int64_t sum = static_cast<std::int64_t>(frame) + shift;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

DC_ShiftSoundCommand::DC_ShiftSoundCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                           std::int32_t shift, std::int32_t firstFrame, std::int32_t lastFrame,
                                           std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell), m_shift(shift), m_first(firstFrame), m_last(lastFrame) {}

DC_ShiftSoundCommand::~DC_ShiftSoundCommand() = default;

void DC_ShiftSoundCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_ShiftSoundCommand::Execute() {
    if (!BindCellIterator(m_cell)) return nullptr;
    AS_SoundLevel* level = m_cell.GetCurrentSoundLevel();
    if (level == nullptr) return nullptr;
    // The smallest 32-bit value has no positive counterpart, so its way back is clamped to the
    // largest one.
    const std::int32_t back = m_shift == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                                                  : -m_shift;
    // Frames 10 to 20 shifted by 5 become 15 to 25 here. The range alone could also catch clips
    // that lay there before, hence the positions set below.
    auto inverse = std::make_unique<DC_ShiftSoundCommand>(GetProject(), GetNotify(), m_cell, back,
                                                          saturatedSum(m_first, m_shift), saturatedSum(m_last, m_shift),
                                                          GetSceneNumber());
    if (m_positions) {
        level->ShiftClipsAt(*m_positions, m_shift);
        inverse->m_positions = m_positions;
    } else {
        inverse->m_positions = level->ShiftClips(m_first, m_last, m_shift);
    }
    MMX_StopAllSoundPlayers();
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);
    return inverse;
}
