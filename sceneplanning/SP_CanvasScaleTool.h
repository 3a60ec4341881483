#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "platform/PL_KeyModifiers.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveScaleCommand;

// The scale tool of the scene views (tool 5). In the camera view it draws a scale box round
// the selected peg or element with three scale handles (0 vertical, 1 horizontal, 2 corner)
// and the scale pivot (handle 3); dragging a handle scales the level about the pivot at the
// current frame, dragging the pivot moves it, one undo step per gesture; the arrow keys
// scale by 1.3.
class SP_CanvasScaleTool : public SP_CanvasTool {
public:
    static constexpr std::int32_t kVerticalHandle = 0;
    static constexpr std::int32_t kHorizontalHandle = 1;
    static constexpr std::int32_t kCornerHandle = 2;
    static constexpr std::int32_t kPivotHandle = 3;
    // The smallest magnitude of a scale factor (a zero scale cannot be undone).
    static constexpr double kMinScale = 0.001;
    // The least width and height of a scale box.
    static constexpr double kMinBoxSize = 500.0;
    // One arrow press scales by this.
    static constexpr double kArrowFactor = 1.3;

    // A box in a level's own space: x0 left, y0 top, x1 right, y1 bottom.
    struct Box {
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
    };
    // The handle positions of a box seen from a point: the far edges and the three anchors.
    struct Anchors {
        double farX = 0.0;
        double farY = 0.0;
        VS_Vec3 corner;
        VS_Vec3 horizontal;
        VS_Vec3 vertical;
    };
    // What ComputeScale needs beside the pointer.
    struct ScaleInput {
        std::int32_t handle = kCornerHandle;
        Box box;
        double pivotX = 0.0;
        double pivotY = 0.0;
        double currentX = 1.0;  // the level's scale at the frame
        double currentY = 1.0;
        double startX = 1.0;  // the level's scale at the press
        double startY = 1.0;
        bool shift = false;
        bool keepProportions = false;
    };

    SP_CanvasScaleTool();
    ~SP_CanvasScaleTool() override;

    // The resize cursor (51 to 62) of a screen angle in degrees.
    [[nodiscard]] static int CursorForAngle(double degrees) noexcept;
    // The screen angle of a direction: -atan(dy / dx) in degrees, 90 for dx 0.
    [[nodiscard]] static double ScreenAngle(double dx, double dy) noexcept;
    // The scale box of a level at the frame; an element's is widened right and up to at least
    // 500 x 500.
    [[nodiscard]] static Box GetScaleBox(const AS_DopeSheetLevelObj& level, std::int32_t frame);
    // An element's drawing box widened right and up to at least 500 x 500.
    [[nodiscard]] static Box WidenBox(Box box) noexcept;
    [[nodiscard]] static Anchors GetBoxAnchors(const Box& box, double x, double y) noexcept;
    // The horizontal and vertical scale of a pointer in level space.
    static void ComputeScale(const ScaleInput& input, double pointerX, double pointerY, double& horizontal,
                             double& vertical);

    // ---- SP_SceneToolInterface.
    [[nodiscard]] int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return m_cursor; }
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) override;
    void DrawOverlay(GR_GraphicOps& context) override;
    [[nodiscard]] bool IsBusy() override;
    void CancelGesture(SP_ToolContext& ctx) override;
    void OnPickHandle(std::int32_t handleId) override;

    // ---- State, for the tests.
    [[nodiscard]] DC_InteractiveScaleCommand* GetCommand() const noexcept { return m_command.get(); }
    [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }

protected:
    [[nodiscard]] virtual bool IsShiftHeld() const;

private:
    // The scale pivot of the level at the frame (x, y, z), in its own space.
    [[nodiscard]] static VS_Vec3 GetScalePivot(const AS_DopeSheetLevelObj& level, std::int32_t frame);
    [[nodiscard]] VS_Vec3 PointerToLevelSpace(const SP_ToolContext& ctx, UT_Point pointer, bool positionOnly) const;
    // The handle under the point, as the overlay draws the handles; -1 for none.
    [[nodiscard]] std::int32_t HitHandle(SP_ToolContext& ctx, UT_Point position);
    void UpdateScaleCursor(SP_ToolContext& ctx, bool shift);
    [[nodiscard]] VS_Matrix4 LevelToWorld(const AS_DopeSheetLevelObj& level, std::int32_t frame) const;

    VS_Matrix4 m_parentMatrix = VS_Matrix4::MakeIdentity();
    AS_DopeSheetLevelObj* m_level = nullptr;  // not owned
    std::unique_ptr<DC_InteractiveScaleCommand> m_command;
    std::int32_t m_handle = -1;
    double m_startX = 1.0;
    double m_startY = 1.0;
    VS_Vec3 m_rememberedPivot;  // a peg's pivot during its pivot drag
    // An element's pivot drag: its pivot and the pointer at the press, in position space.
    VS_Vec3 m_pressPivot;
    VS_Vec3 m_pressPointer;
    UT_Point m_lastPoint{0, 0};
    PL_KeyModifiers m_lastModifiers;
    int m_cursor = 1;
};
