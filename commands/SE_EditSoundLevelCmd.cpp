/*
 * Splits a sound edit into asking and doing: Edit stores the command the installed editor returns,
 * and Execute moves it out before running it, so a second Execute returns null unless Edit
 * succeeded again.
 */
#include "commands/SE_EditSoundLevelCmd.h"

#include <utility>

namespace {

SE_EditSoundLevelCmd::EditHandler& editHandler() {
    static SE_EditSoundLevelCmd::EditHandler installed;
    return installed;
}

}  // namespace

SE_EditSoundLevelCmd::SE_EditSoundLevelCmd(CAnimationSetObj* project, const AS_CellIterator& cell,
                                           std::int32_t sceneNumber)
    : m_project(project), m_cell(cell), m_sceneNumber(sceneNumber) {}

bool SE_EditSoundLevelCmd::Edit(std::uint32_t barColour) {
    const EditHandler& edit = editHandler();
    if (!edit) return false;
    // A cancelled edit stores null here, which also discards an accepted one not yet executed.
    m_change = edit(m_project, m_cell, m_sceneNumber, barColour, m_progress);
    return m_change != nullptr;
}

std::unique_ptr<UT_Command> SE_EditSoundLevelCmd::Execute() {
    std::unique_ptr<UT_Command> change = std::move(m_change);
    return change != nullptr ? change->Execute() : nullptr;
}

SE_EditSoundLevelCmd::EditHandler SE_EditSoundLevelCmd::SetEditHandler(EditHandler handler) {
    return std::exchange(editHandler(), std::move(handler));
}
