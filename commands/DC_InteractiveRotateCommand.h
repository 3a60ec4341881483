#pragma once
#include "commands/DC_InteractiveCommand.h"

#include "drawing/render/GR_ManipulableObj.h"
#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

class GR_GraphicOps;

// What a rotate or pivot handle registers in a picking pass: its handle part.
class DC_RotateHandlePickable : public GR_ManipulableObj {
public:
    explicit DC_RotateHandlePickable(std::int32_t part) noexcept : m_part(part) {}
    [[nodiscard]] std::int32_t GetPart() const noexcept { return m_part; }

private:
    std::int32_t m_part;
};

// The rotate tool's drag-time command for a level without a peg side: it keeps the picked
// handle and the feedback points and changes nothing. The tool keeps a rotate command while
// the same level stays current: between drags it draws the handles and answers the pivot.
// Handle parts: -1 none, 0 and 2 the main rotation handle, 1 the pivot, 2k + 3 and 2k + 4
// the pivot and rotation handle of the k-th arm. Odd parts move a pivot, even parts rotate.
class DC_InteractiveRotateCommand : public DC_InteractiveCommand {
public:
    static constexpr std::int32_t kPivotPart = 1;
    static constexpr std::int32_t kMainHandlePart = 2;

    explicit DC_InteractiveRotateCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveRotateCommand() override;

    void SetPickedPart(std::int32_t part) override { m_pickedPart = part; }
    [[nodiscard]] std::int32_t GetPickedPart() const noexcept { return m_pickedPart; }

    // Draws the handles and takes the handle start and the pivot (camera view only).
    virtual void Draw(GR_GraphicOps* ops);
    // Draws the pivot handles only, for the skew tool.
    virtual void DrawPivots(GR_GraphicOps* ops);
    // Accepts a level with a peg side as target.
    virtual bool SetTarget(AS_DopeSheetLevelObj* level);
    virtual C3DPoint& GetPivot(C3DPoint& out) const;
    // The drag step with the pointer's world point at the pivot's depth; answers the point it used.
    virtual C3DPoint& DragTo(C3DPoint& out, GR_GraphicOps* ops, const C3DPoint& world, bool shift);
    // A level below the target about which the drag moves the pivot (null clears it).
    virtual bool SetReference(AS_DopeSheetLevelObj* level);
    [[nodiscard]] virtual bool HasReference() const;

    [[nodiscard]] AS_DopeSheetLevelObj* GetTarget() const noexcept { return m_target; }
    // The press point on the screen (z 0) of a drag about a reference.
    void SetPressPoint(const C3DPoint& point) noexcept { m_pressPoint = point; }
    void SetDepthLimit(double limit) noexcept { m_depthLimit = limit; }
    [[nodiscard]] const C3DPoint& GetHandleStart() const noexcept { return m_handleStart; }

protected:
    AS_DopeSheetLevelObj* m_target = nullptr;  // not owned
    C3DPoint m_pressPoint;
    std::int32_t m_pickedPart = -1;
    VS_Matrix4 m_savedMatrix = VS_Matrix4::MakeIdentity();
    C3DPoint m_handleStart;
    C3DPoint m_pivot;
    double m_depthLimit = 0.0;
};
