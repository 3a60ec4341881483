#pragma once
#include "commands/DC_InteractiveTransformCommand.h"

#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3DFunction;
class CFunctionBase;

// What an animated transform snapshots of one peg side at Begin: its matrices, clones of its
// motion path and of the rotation, skew and scale functions (owned until End hands them
// back), and its position, pivots, angles and scales at the current frame.
struct DC_DynamicTransformItem {
    DC_DynamicTransformItem();
    DC_DynamicTransformItem(DC_DynamicTransformItem&&) noexcept;
    DC_DynamicTransformItem& operator=(DC_DynamicTransformItem&&) noexcept;
    ~DC_DynamicTransformItem();

    std::int32_t levelId = -1;
    bool keepProportions = false;
    // The motion path, rotation, skew, north-south and east-west scales ended with a hold.
    std::array<bool, 5> heldEnds{};
    VS_Matrix4 levelMatrix;
    VS_Matrix4 pegMatrix;
    std::unique_ptr<C3DFunction> motionPath;
    std::unique_ptr<CFunctionBase> rotation;
    std::unique_ptr<CFunctionBase> skew;
    std::unique_ptr<CFunctionBase> scaleEW;
    std::unique_ptr<CFunctionBase> scaleNS;
    C3DPoint position;
    C3DPoint rotationPivot;
    C3DPoint scalePivot;
    double angle = 0.0;
    double skewAngle = 0.0;
    C3DPoint scale;
};

// Moves, turns, skews and scales every selected peg side by the drag matrix as keys at the
// current frame. End executes one whole-transform change per peg and records their undo,
// with that of the peg extensions Begin made, as one step ("IDS_SC_TRANSFORM"). The skew tool
// passes skewOnly, which keys the skew alone.
class DC_InteractiveDynamicTransformCommand : public DC_InteractiveTransformCommand {
public:
    DC_InteractiveDynamicTransformCommand();
    ~DC_InteractiveDynamicTransformCommand() override;

    void Begin() override;
    void End(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth) override;

    [[nodiscard]] const std::vector<DC_DynamicTransformItem>& GetItems() const noexcept { return m_items; }

private:
    void Step(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth,
              bool skewOnly) override;
    void Commit(SP_ToolContext* context, UT_ComplexCommand& group) override;

    std::vector<DC_DynamicTransformItem> m_items;
    std::unique_ptr<UT_ComplexCommand> m_group;
};
