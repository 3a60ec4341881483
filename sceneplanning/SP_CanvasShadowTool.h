#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "functions/C2DPoint.h"
#include "platform/PL_KeyModifiers.h"

#include <array>
#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveShadowCommand;

// The shadow tool of the scene views (tool 10, in place of tool 3 while effect levels are
// selected). In the camera view it draws the current drop-shadow level's shadow frame, a
// 500 x 500 square of the shadow's plane, with its origin and three handles: dragging the
// frame or the origin moves the shadow, the top and right handles stretch one axis, the far
// corner both. The drag writes the shadow live; the release leaves one undo step
// "IDS_FXUI_CHANGE_DROP_SHADOW" of every value.
class SP_CanvasShadowTool : public SP_CanvasTool {
public:
    static constexpr std::int32_t kYAxisHandle = 0;
    static constexpr std::int32_t kXAxisHandle = 1;
    static constexpr std::int32_t kMoveHandle = 2;
    static constexpr std::int32_t kBothAxesHandle = 3;
    // The side of the shadow frame in the shadow's plane.
    static constexpr double kFrameSide = 500.0;
    // An axis component of exactly 0 becomes this, and axes closer in direction than this
    // (radians) are turned apart by it: the shadow matrix stays invertible.
    static constexpr double kLeastAxis = 0.01;
    // An axis component closer to 0 than this counts as 0: the pointer's way into the shadow's
    // plane leaves single-precision noise where it lands on the origin.
    static constexpr double kZeroAxis = 1e-6;
    static constexpr int kMoveCursor = 3;

    // Where a drop shadow lies: a point (u, v) of its plane is at origin + u x axis + v y axis.
    struct Geometry {
        C2DPoint xAxis{1.0, 0.0};
        C2DPoint yAxis{1.0, 1.0};
        C2DPoint origin{0.0, 0.0};
    };

    SP_CanvasShadowTool();
    ~SP_CanvasShadowTool() override;

    // The geometry after a handle moved to the point P of the effect level's space; the move
    // handle keeps P - origin equal to the press offset. Degenerate axes are pushed apart.
    [[nodiscard]] static Geometry ComputeShadowGeometry(std::int32_t handle, const Geometry& current, double px,
                                                        double py, const C2DPoint& pressOffset);
    // The frame's anchors in the shadow's plane: near corner, vertical anchor (top middle),
    // horizontal anchor (right middle), far corner.
    [[nodiscard]] static std::array<VS_Vec3, 4> GetShadowAnchors();

    // ---- SP_SceneToolInterface.
    [[nodiscard]] int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return m_cursor; }
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    // Keys change nothing; every one is reported as used.
    bool OnKeyPress(SP_ToolContext& /*ctx*/, int /*key*/, bool /*autoRepeat*/) override { return true; }
    void DrawOverlay(GR_GraphicOps& context) override;
    [[nodiscard]] bool IsBusy() override;
    void CancelGesture(SP_ToolContext& ctx) override;

    // ---- Picks.
    void OnPickHandle(std::int32_t handleId) override;
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override;
    void OnPickEffect(AS_DopeSheetLevelObj* effect) override;

    // ---- State, for the tests.
    [[nodiscard]] DC_InteractiveShadowCommand* GetCommand() const noexcept { return m_command.get(); }
    [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }

protected:
    [[nodiscard]] virtual bool IsShiftHeld() const;

private:
    // The shadow-to-world matrix of the level: the parent matrix, then the shadow's own.
    [[nodiscard]] VS_Matrix4 ShadowToWorld(AS_DopeSheetLevelObj& level) const;
    [[nodiscard]] VS_Vec3 ShadowPointerToLevelSpace(const SP_ToolContext& ctx, UT_Point pointer) const;
    [[nodiscard]] VS_Vec3 ConstrainShadowPoint(const VS_Vec3& point) const;
    // The handle under the point as the overlay draws them, the frame's outline counting as
    // the move handle; -1 for none.
    [[nodiscard]] std::int32_t HitHandle(SP_ToolContext& ctx, UT_Point position);
    void UpdateShadowCursor(SP_ToolContext& ctx, bool shift);

    VS_Matrix4 m_parentMatrix = VS_Matrix4::MakeIdentity();
    AS_DopeSheetLevelObj* m_effectLevel = nullptr;  // not owned
    std::unique_ptr<DC_InteractiveShadowCommand> m_command;
    std::int32_t m_handle = -1;
    VS_Vec3 m_pressPoint;
    std::array<double, 4> m_savedAxes{};  // x axis (x, y), y axis (x, y) at the press
    VS_Vec3 m_currentWorld;
    VS_Vec3 m_pressWorld;
    C2DPoint m_pressOffset{0.0, 0.0};
    UT_Point m_lastPoint{0, 0};
    PL_KeyModifiers m_lastModifiers;
    int m_cursor = 1;
    bool m_picked = false;
};
