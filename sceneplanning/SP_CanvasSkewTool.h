#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "platform/PL_KeyModifiers.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveDynamicTransformCommand;
class DC_InteractiveRotateCommand;

// The skew tool of the scene views (tool 6). In the camera view it draws a 500 x 500 skew box
// round the current peg or element, in world space with its parent pegs, with a skew handle
// at the middle of its top and bottom edges, and the rotation pivot. Dragging a skew handle
// tilts the vertical axis of every selected level about the pivot and stretches it so that
// the handle follows the pointer, one undo step "IDS_SC_TRANSFORM" per gesture; dragging the
// pivot moves it through the rotate command that owns it. The tool owns both commands.
class SP_CanvasSkewTool : public SP_CanvasTool {
public:
    static constexpr std::int32_t kPivotHandle = 1;
    static constexpr std::int32_t kSkewHandle = 7;
    // The handle of a camera's field of view, which a pick on a camera in the view may give.
    static constexpr std::int32_t kFieldOfViewHandle = 0;
    // Half the side of the skew box, in the level's own units.
    static constexpr double kBoxHalfSide = 250.0;
    // The resize cursor of a skew handle: the horizontal one.
    static constexpr int kSkewCursor = 51;
    // A pointer closer than this to the point at the pivot's height below the handle gives
    // no tilt.
    static constexpr double kLeastDistance = 1e-15;

    // A box in a level's own space: x0 left, y0 top, x1 right, y1 bottom.
    struct Box {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
    };

    SP_CanvasSkewTool();
    ~SP_CanvasSkewTool() override;

    // The skew box of a level at the frame, in its own space, centred on its pivot (a peg
    // whose pivot applies to scaling: its origin; an element: its rotation pivot).
    [[nodiscard]] static Box GetSkewBox(const AS_DopeSheetLevelObj& level, std::int32_t frame);
    // The world matrix of a skew drag: with S the point at the pivot's height below or above
    // the pressed handle, the vertical axis tilts towards the pointer W (the bottom handle
    // mirrored) and stretches by |W - S| / |press - S|, about the pivot. Every argument is a
    // world point.
    [[nodiscard]] static VS_Matrix4 ComputeSkewMatrix(const VS_Vec3& pivot, const VS_Vec3& pressWorld,
                                                      const VS_Vec3& pointer);
    // Whether every selected column holds an element, or a peg that has a child element or
    // peg, no selected child, and no selected peg or drop-shadow effect above it.
    [[nodiscard]] static bool CanSkewSelection();

    // ---- SP_SceneToolInterface.
    [[nodiscard]] int GetCursorId(SP_ToolContext& ctx, UT_Point position) override;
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
    void OnPickHandle(std::int32_t handleId) override;

    // Keeps, replaces or drops the pivot command for the selection (exactly one column).
    void EnsureRotateCommand();
    // The world matrix the skew box is drawn with: the current level's peg side (its parent's
    // for an element without one) at the frame, parent pegs included. False without one.
    [[nodiscard]] static bool GetBoxMatrix(VS_Matrix4& out, AS_DopeSheetLevelObj*& boxLevel, std::int32_t frame);

    // ---- State, for the tests.
    [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }
    [[nodiscard]] DC_InteractiveRotateCommand* GetPivotCommand() const noexcept { return m_pivotCommand.get(); }
    [[nodiscard]] const VS_Matrix4& GetDragMatrix() const noexcept { return m_dragMatrix; }

private:
    // The world point whose screen depth takes the pointer into world space.
    [[nodiscard]] VS_Vec3 GetSkewPivot() const;
    void SaveSkewPivot();
    [[nodiscard]] VS_Vec3 PointerToWorld(const SP_ToolContext& ctx, UT_Point pointer) const;
    // The skew matrix of the pointer for the handle being dragged (identity for another).
    [[nodiscard]] VS_Matrix4 SkewFor(const VS_Vec3& pointer) const;
    // The handle under the point as the overlay draws them; -1 for none.
    [[nodiscard]] std::int32_t HitHandle(SP_ToolContext& ctx, UT_Point position);
    void PlacePivot(GR_GraphicOps& ops);

    std::unique_ptr<DC_InteractiveDynamicTransformCommand> m_transform;
    std::unique_ptr<DC_InteractiveRotateCommand> m_pivotCommand;
    std::int32_t m_handle = -1;
    VS_Vec3 m_savedPivot;
    VS_Matrix4 m_dragMatrix = VS_Matrix4::MakeIdentity();
    UT_Point m_pressPoint{0, 0};
    UT_Point m_lastPoint{0, 0};
    PL_KeyModifiers m_lastModifiers;
    VS_Vec3 m_pressWorld;
};
