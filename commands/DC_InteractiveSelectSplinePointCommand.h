#pragma once
#include "commands/DC_InteractiveSelectCommand.h"

#include <memory>

class AS_PegLevelBase;
class C3DFunction;
class C3DFunctionPoint;
class UT_ComplexCommand;

// Drags one point of a peg's motion path, or, without a point, the path at the current frame,
// where a point is made during the drag. Every step starts from the path as Begin found it.
// End compares the released position with the start and, when they differ, executes the
// point change itself and records it with the undo of the peg extension that Begin made, as
// one step ("IDS_SC_MOVE_POINT" or "IDS_SC_ADD_POINT"); otherwise it takes the extension back.
class DC_InteractiveSelectSplinePointCommand : public DC_InteractiveSelectCommand {
public:
    // The selected point of the current peg's path, or null for the path at the current frame.
    DC_InteractiveSelectSplinePointCommand(SPO_SettingsMgr* settings, const C3DFunctionPoint* point);
    ~DC_InteractiveSelectSplinePointCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void MoveTo(const C3DPoint& position) override;

    [[nodiscard]] bool IsBetweenPoints() const noexcept { return m_betweenPoints; }
    [[nodiscard]] std::int32_t GetPointIndex() const noexcept { return m_pointIndex; }

private:
    void ResetPath();

    bool m_betweenPoints = false;
    bool m_newPoint = false;
    AS_PegLevelBase* m_peg = nullptr;        // not owned
    AS_DopeSheetLevelObj* m_level = nullptr;  // not owned
    C3DPoint m_currentPosition;
    std::int32_t m_pointIndex = -1;
    // The point the steps moved when none was given or found at Begin (a point the peg
    // extension made at the frame); -1 otherwise.
    std::int32_t m_foundIndex = -1;
    std::int32_t m_frame = 0;
    std::unique_ptr<C3DFunction> m_pathSnapshot;
    std::unique_ptr<UT_ComplexCommand> m_group;
};
