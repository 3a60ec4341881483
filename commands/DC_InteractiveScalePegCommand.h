#pragma once
#include "commands/DC_InteractiveScaleCommand.h"

#include "functions/C3DPoint.h"

#include <memory>

class AS_PegLevelBase;
class C3DFunction;
class CFunctionBase;
class UT_ComplexCommand;

// Scales a peg or element at a frame through its scale functions, or moves its scaling pivot
// (an element's pivot, a peg's pivot path). Each step starts from the snapshots Begin took.
// End makes the drag one undo step with the undo of the peg extension Begin made:
// "IDS_SC_SCALE_PEG" for a scale, "IDS_SC_MOVE_SCALING_PIVOT" or "IDS_SC_MOVE_PIVOT_POINT"
// for the pivot.
class DC_InteractiveScalePegCommand : public DC_InteractiveScaleCommand {
public:
    DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_DopeSheetLevelObj* level);
    ~DC_InteractiveScalePegCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void ScaleTo(double northSouth, double eastWest, std::int32_t frame) override;
    void MovePivot(double x, double y, std::int32_t frame) override;
    [[nodiscard]] AS_DopeSheetLevelObj* GetTarget() const override { return m_target; }

protected:
    // Whether Shift is held during a pivot step (the keyboard's state).
    [[nodiscard]] virtual bool IsShiftDown() const;

private:
    void RestoreSnapshots();
    void EndScale(SP_ToolContext& context);
    void EndPivot(SP_ToolContext& context);

    AS_DopeSheetLevelObj* m_target = nullptr;  // not owned
    AS_PegLevelBase* m_peg = nullptr;           // the target's peg side
    std::unique_ptr<CFunctionBase> m_scaleEWSnapshot;
    std::unique_ptr<CFunctionBase> m_scaleNSSnapshot;
    std::unique_ptr<C3DFunction> m_pivotPathSnapshot;
    bool m_lastFrame = false;
    C3DPoint m_pivotSnapshot;
    std::unique_ptr<UT_ComplexCommand> m_group;
};
