#pragma once
#include "commands/DC_InteractiveSelectCommand.h"

class AS_BaseLevelElement;

// Drags an element's offset. End records the offset and the peg ghost as one step
// ("IDS_SC_MOVE_DRAWING").
class DC_InteractiveSelectElementCommand : public DC_InteractiveSelectCommand {
public:
    explicit DC_InteractiveSelectElementCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectElementCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    AS_BaseLevelElement* m_element = nullptr;  // not owned
};
