#pragma once
#include "commands/DC_InteractiveTransformCommand.h"

#include "canvas/VS_Matrix4.h"

#include "functions/C3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// What a static transform snapshots of one peg side (or camera) at Begin. The offset (the
// camera's position) is kept as the doubles the model holds.
struct DC_StaticTransformItem {
    std::int32_t levelId = -1;
    bool keepProportions = false;
    VS_Matrix4 levelMatrix;
    VS_Matrix4 ownMatrix;
    std::array<double, 3> offset{};
    double rotation = 0.0;
    double skew = 0.0;
    double scaleEW = 0.0;
    double scaleNS = 0.0;
    C3DPoint rotationPivot;
    C3DPoint scalePivot;
};

// Moves, turns, skews and scales every selected peg side by the drag matrix through its
// static values (offsets, rotation, skew, scales), so the change holds at every frame;
// selected cameras move. End puts every snapshot back and hands one group of changes to
// the history ("IDS_SC_TRANSFORM").
class DC_InteractiveStaticTransformCommand : public DC_InteractiveTransformCommand {
public:
    DC_InteractiveStaticTransformCommand();
    ~DC_InteractiveStaticTransformCommand() override;

    void Begin() override;
    void End(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth) override;

    [[nodiscard]] const std::vector<DC_StaticTransformItem>& GetItems() const noexcept { return m_items; }

private:
    void Step(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth,
              bool skewOnly) override;
    void Commit(SP_ToolContext* context, UT_ComplexCommand& group) override;

    std::vector<DC_StaticTransformItem> m_items;
};
