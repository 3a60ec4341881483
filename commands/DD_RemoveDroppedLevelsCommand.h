#pragma once
#include "commands/DC_RemoveLevelCommand.h"

#include <cstdint>
#include <memory>
#include <vector>

// The undo of a drop that made new levels: the levels are removed as DC_RemoveLevelCommand
// removes them, and then nothing of them stays: their entries leave the scene's level list
// and the level-id counter goes back to where it stood before the drop, so that the scene's
// bytes are those from before it. The inverse brings the levels back with the counter where
// the drop left it. The ids must be the levels the drop added last, in the order it added them.
class DD_RemoveDroppedLevelsCommand : public DC_RemoveLevelCommand {
public:
    DD_RemoveDroppedLevelsCommand(CAnimationSetObj* project, bool notify, std::int32_t sceneNumber,
                                  std::vector<std::int32_t> ids, std::int32_t counterBefore);

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    std::int32_t m_counterBefore = 0;
};
