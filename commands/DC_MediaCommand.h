#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_MediaLinkLevelObj.h"

#include <cstdint>
#include <memory>

// Gives the media-link level at the cell's current column back the segment list it had when
// the command was built, and the exposures derived from it: the undo of a media reset, which
// the dope sheet applies itself and records through this command.
class DC_MediaCommand : public DC_Command {
public:
    // Copies the cell and, when its current level is a media-link level, that level's segments.
    DC_MediaCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell, std::int32_t sceneNumber);
    ~DC_MediaCommand() override;

    void RestoreContext() override;
    // The inverse holds the segments as they are now. A cell without a media-link level
    // changes nothing; the inverse is returned all the same. Broadcasts kind 3, code 24.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    AS_CellIterator m_cell;
    AS_MediaLinkLevelObj::SegmentList m_segments;
};
