/*
 * Swaps a media-link level's segment list with the one copied at construction. Execute builds the
 * inverse from the same cell before it writes, so a run on such a level hands back a command
 * holding the list just replaced.
 */
#include "commands/DC_MediaCommand.h"

#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"

DC_MediaCommand::DC_MediaCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                 std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_cell(cell) {
    if (const AS_MediaLinkLevelObj* level = m_cell.GetCurrentMediaLinkLevel()) m_segments = level->GetSegments();
}

DC_MediaCommand::~DC_MediaCommand() = default;

void DC_MediaCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

std::unique_ptr<UT_Command> DC_MediaCommand::Execute() {
    (void)BindCellIterator(m_cell);
    // The constructor copies the level's segments as they are at this moment, so this must come
    // before SetSegments.
    auto inverse = std::make_unique<DC_MediaCommand>(GetProject(), GetNotify(), m_cell, GetSceneNumber());
    if (AS_MediaLinkLevelObj* level = m_cell.GetCurrentMediaLinkLevel()) {
        level->SetSegments(m_segments);
        if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
            broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);
    }
    return inverse;
}
