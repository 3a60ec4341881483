#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "canvas/VS_Vec3.h"

#include "platform/PL_KeyModifiers.h"

#include <cstdint>
#include <memory>

class AS_DopeSheetLevelObj;
class AS_PegLevelBase;
class DC_InteractiveSelectCommand;

// Whether the level is a vector drawing whose parent peg has its drag lock on; first tells
// whether it is that peg's first vector-drawing child. Drag-locked drawings are moved by
// their peg, never by themselves.
[[nodiscard]] bool AS_IsDragLockedDrawing(const AS_DopeSheetLevelObj* level, bool* first = nullptr);
// Turns the drag lock of a peg side on or off (a setting of the session, not stored).
void AS_SetDragLock(AS_PegLevelBase* peg, bool on);

// The select tool of the camera, top and side views (tool 1, also the tool Control switches
// in over the others). A click selects the element, peg, camera, motion-path point or frame
// point under the pointer; a drag moves it live through a drag-time command, one undo step
// per drag; the arrow keys nudge it, one undo step per press. The top view never changes
// north-south, the side view never east-west and the camera view never front-back, except
// for the Alt depth drag of the camera view (30 units per pixel).
class SP_CanvasSelectTool : public SP_CanvasTool {
public:
    // Units of depth per pixel of an Alt drag in the camera view.
    static constexpr double kDepthUnitsPerPixel = 30.0;
    // The camera's frame lies this far in front of it.
    static constexpr float kCameraFrameDistance = 4000.0f;

    SP_CanvasSelectTool();
    ~SP_CanvasSelectTool() override;

    // The nudge of one arrow press in a view type: (east-west, north-south, front-back); zero
    // for another key or view type.
    [[nodiscard]] static VS_Vec3 MapArrowKey(std::int32_t viewType, int key, double step, bool alt);
    // The nudge step at a zoom factor: 50 units with Shift, 5 without, at zoom 1.
    [[nodiscard]] static double NudgeStep(bool shift, double zoom);

    // ---- SP_SceneToolInterface.
    [[nodiscard]] int GetCursorId(SP_ToolContext& ctx, UT_Point position) override;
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
    void OnPickNothing() override;
    void CancelGesture(SP_ToolContext& ctx) override;

    // ---- Picks.
    void OnPickHandle(std::int32_t handleId) override;
    void OnPickCamera(AS_CameraLevelObj* camera) override;
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override;
    void OnPickElement(AS_DopeSheetLevelObj* element) override;
    void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t frame) override;
    void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t pointIndex) override;
    using SP_CanvasTool::OnPickKeyFramePoint;
    // The ghost path of element, a child of peg, was picked: a drag then moves the peg so
    // that the element's pivot follows the pointer.
    virtual void OnPickKeyFramePoint(AS_DopeSheetLevelObj* peg, AS_DopeSheetLevelObj* element);

    [[nodiscard]] int GetHandleCursorId(std::int32_t handleId) override { return handleId == 0 ? 7 : 3; }
    [[nodiscard]] int GetCameraCursorId() override { return GetMoveCursorId(); }
    [[nodiscard]] int GetPegCursorId(std::int32_t /*part*/) override { return GetMoveCursorId(); }
    [[nodiscard]] int GetElementCursorId(AS_DopeSheetLevelObj* element) override;
    [[nodiscard]] int GetDefaultPickCursorId() override { return GetMoveCursorId(); }
    [[nodiscard]] int GetFramePointCursorId(std::int32_t /*frame*/) override { return GetMoveCursorId(); }
    [[nodiscard]] int GetSplinePointCursorId(std::int32_t /*pointIndex*/) override { return GetMoveCursorId(); }
    // 9 (depth move) for a depth drag or Alt over the camera view, else 3 (four-way move).
    [[nodiscard]] virtual int GetMoveCursorId();

    // ---- State, for the views and the tests.
    [[nodiscard]] DC_InteractiveSelectCommand* GetCommand() const noexcept { return m_command.get(); }
    [[nodiscard]] std::int32_t GetPickedHandle() const noexcept { return m_pickedHandle; }
    [[nodiscard]] bool IsDragging() const noexcept { return m_dragging; }
    [[nodiscard]] const VS_Vec3& GetLineStart() const noexcept { return m_lineStart; }
    [[nodiscard]] const VS_Vec3& GetLineEnd() const noexcept { return m_lineEnd; }

protected:
    // Whether Shift / Alt are held now.
    [[nodiscard]] virtual bool IsShiftHeld() const;
    [[nodiscard]] virtual bool IsAltHeld() const;

private:
    // Selects the level's column and makes it current at the current frame.
    void SelectColumnOf(AS_DopeSheetLevelObj* level);
    [[nodiscard]] std::unique_ptr<DC_InteractiveSelectCommand> CreateDragCommand(const SP_ToolContext& ctx, bool alt);
    void DragFieldOfView(SP_ToolContext& ctx, UT_Point q);
    [[nodiscard]] bool ComputeDragPosition(SP_ToolContext& ctx, UT_Point q, bool shift, VS_Vec3& out);

    std::int32_t m_hoverViewType = 1;
    std::unique_ptr<DC_InteractiveSelectCommand> m_command;
    std::int32_t m_pickedHandle = -1;
    AS_DopeSheetLevelObj* m_pickedChildElement = nullptr;  // not owned
    UT_Point m_lastPoint{0, 0};
    PL_KeyModifiers m_lastModifiers;
    UT_Point m_pressPoint{0, 0};
    VS_Vec3 m_lineStart;
    VS_Vec3 m_lineEnd;
    int m_cursor = 1;
    bool m_dragging = false;
};
