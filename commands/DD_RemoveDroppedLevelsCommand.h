#pragma once
#include "commands/DC_RemoveLevelCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

// The undo of a drop that made new levels: the levels are removed as DC_RemoveLevelCommand
// removes them. When no level id was handed out since the drop (the counter stands where the
// drop left it), nothing of them stays: their entries leave the scene's level list and the
// level-id counter goes back to where it stood before the drop, so that the scene's bytes are
// those from before it; otherwise their entries stay marked removed, as with any removal, so
// that no id comes twice. The inverse brings the levels back (and the counter where the drop
// left it). The ids are the levels the drop added, in the order it added them.
class DD_RemoveDroppedLevelsCommand : public DC_RemoveLevelCommand {
public:
    DD_RemoveDroppedLevelsCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                  std::vector<std::int32_t> ids, std::int32_t counterBefore,
                                  std::int32_t counterAfter);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_counterBefore = 0;
    std::int32_t m_counterAfter = 0;
};
