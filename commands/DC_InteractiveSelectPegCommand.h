#pragma once
#include "commands/DC_InteractiveSelectCommand.h"

class AS_BaseLevelElement;
class AS_PegLevelBase;

// Drags a peg's offset or, given the element whose peg ghost was picked, that ghost. Without
// Alt the ghost stays inside the element's box; with Alt at the press the element's offset
// follows the pointer instead, and End records the offset and the ghost as one step.
class DC_InteractiveSelectPegCommand : public DC_InteractiveSelectCommand {
public:
    DC_InteractiveSelectPegCommand(SPO_SettingsMgr* settings, bool alt, AS_BaseLevelElement* ghostElement);
    ~DC_InteractiveSelectPegCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    void EndGhostDrag(SP_ToolContext& context);
    void EndPegDrag(SP_ToolContext& context);

    AS_DopeSheetLevelObj* m_level = nullptr;    // not owned
    AS_PegLevelBase* m_peg = nullptr;           // the level's peg side
    AS_BaseLevelElement* m_ghostElement = nullptr;  // not owned; null when the peg is dragged
    bool m_alt = false;
    Position m_offsetDifference{};  // ghost element's offset less the ghost's start position
    Position m_elementOffsetStart{};  // the ghost element's offset at Begin
};
