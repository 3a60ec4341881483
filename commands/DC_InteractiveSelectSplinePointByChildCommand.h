#pragma once
#include "commands/DC_InteractiveSelectCommand.h"

#include <memory>

class AS_PegLevelBase;
class C3DFunction;
class UT_ComplexCommand;

// Drags a child (element or camera) of the current peg so that the peg's motion-path point at
// the frame of construction moves with it. Begin lengthens the peg to that frame when needed;
// End records the point change together with that extension as one step, or takes the
// extension back when the drag changed nothing.
class DC_InteractiveSelectSplinePointByChildCommand : public DC_InteractiveSelectCommand {
public:
    // Takes the frame of the application's current cell; every step works at it.
    explicit DC_InteractiveSelectSplinePointByChildCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectSplinePointByChildCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void MoveTo(const C3DPoint& position) override;

private:
    void ResetPath();

    AS_DopeSheetLevelObj* m_child = nullptr;  // not owned
    AS_PegLevelBase* m_peg = nullptr;         // not owned
    C3DPoint m_pointStart;
    C3DPoint m_currentPosition;
    std::int16_t m_pointIndex = -1;
    std::int32_t m_frame = 0;
    bool m_newPoint = false;
    std::unique_ptr<C3DFunction> m_pathSnapshot;
    std::unique_ptr<UT_ComplexCommand> m_group;
};
