#pragma once
#include "commands/DC_InteractiveRotateCommand.h"

#include "canvas/VS_Vec3.h"

#include <memory>
#include <vector>

class AS_PegLevelBase;
class C3DFunction;
class CFunctionBase;
class UT_ComplexCommand;

// Turns a peg or element about its pivot by keys of its rotation function at the current
// frame, or moves its pivot (a peg's pivot path, an element's rotation pivot), directly or
// about a reference level below it. End records one step with the undo of the peg extension
// Begin made: "IDS_SC_ROTATE_PEG" for a turn, "IDS_SC_MOVE_PIVOT_POINT" or
// "IDS_SC_MOVE_ROTATION_PIVOT" for a pivot.
class DC_InteractiveRotatePegCommand : public DC_InteractiveRotateCommand {
public:
    explicit DC_InteractiveRotatePegCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveRotatePegCommand() override;

    void Begin(CAnimationSetObj* project, AS_DopeSheetLevelObj* level) override;
    void End(SP_ToolContext* context) override;
    void Draw(GR_GraphicOps* ops) override;
    void DrawPivots(GR_GraphicOps* ops) override;
    bool SetTarget(AS_DopeSheetLevelObj* level) override;
    C3DPoint& GetPivot(C3DPoint& out) const override;
    C3DPoint& DragTo(C3DPoint& out, GR_GraphicOps* ops, const C3DPoint& world, bool shift) override;
    bool SetReference(AS_DopeSheetLevelObj* level) override;
    [[nodiscard]] bool HasReference() const override { return m_reference; }

    // The turn of one step with Shift: to the nearest multiple of 15 degrees, halves up, and
    // negative steps toward zero.
    [[nodiscard]] static double SnapAngle(double degrees);

private:
    struct HandleFrame;
    struct Arm;
    // The handle matrix, pivot, origin and angle at the current frame.
    void TakeHandleFrame(HandleFrame& out) const;
    // The arm points of the target's child elements, in scan order; the handle list follows.
    void TakeArms(const HandleFrame& frame, std::vector<Arm>& arms);
    void DrawPivotMarker(GR_GraphicOps& ops, const VS_Vec3& at, std::int32_t part) const;
    // Whether the view looks through a camera that lies below the peg.
    [[nodiscard]] bool ViewLooksThroughChild(const GR_GraphicOps* ops) const;
    void Rotate(const C3DPoint& world, bool shift);
    C3DPoint MoveElementPivot(const C3DPoint& world);
    void MovePegPivot(const C3DPoint& world, bool shift);
    void MoveAboutReference(GR_GraphicOps* ops, const C3DPoint& world);
    [[nodiscard]] VS_Matrix4 WorldMatrix() const;
    [[nodiscard]] std::int32_t Rel() const;

    bool m_reference = false;
    AS_PegLevelBase* m_peg = nullptr;  // the target's peg side
    bool m_pivotDrag = false;
    std::vector<C3DPoint> m_armHandles;
    std::unique_ptr<CFunctionBase> m_rotationSnapshot;
    std::unique_ptr<C3DFunction> m_pivotPathSnapshot;
    C3DPoint m_pivotSnapshot;
    double m_angle = 0.0;
    bool m_lastFrame = false;
    std::unique_ptr<UT_ComplexCommand> m_group;
};
