#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "geometry/GR_BoundingBox.h"
#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_DopeSheetLevelObj;
class DC_InteractiveSelectCameraCommand;
class DC_InteractiveTransformCommand;

// The transform tool of the scene views (tool 2, dynamic: changes become keys at the current
// frame; tool 3, static: changes hold at every frame, and cameras and their field of view can
// be dragged). A press on an unselected level selects it; a press on the selection (or a
// handle of its box) moves, turns, scales or skews it about the pivot, one undo step per
// gesture; arrow keys nudge it; the manager calls Flip for its flip commands. The tool owns
// its transform command for its whole life.
class SP_CanvasTransformTool : public SP_CanvasTool {
public:
    // Handle ids: the camera's field of view, the pivot mark, the rotation knob, the scale
    // handles (3 vertical, 4 horizontal, 5 and 6 the corners) and the skew handles (7 along x,
    // 8 along y). kNoHandle moves the selection.
    static constexpr std::int32_t kNoHandle = -1;
    static constexpr std::int32_t kFieldOfViewHandle = 0;
    static constexpr std::int32_t kPivotHandle = 1;
    static constexpr std::int32_t kRotateHandle = 2;
    static constexpr std::int32_t kScaleYHandle = 3;
    static constexpr std::int32_t kScaleXHandle = 4;
    static constexpr std::int32_t kScaleCornerHandle = 5;
    static constexpr std::int32_t kScaleOtherCornerHandle = 6;
    static constexpr std::int32_t kSkewXHandle = 7;
    static constexpr std::int32_t kSkewYHandle = 8;
    // The configuration flag that enables Shift add-to-selection and rectangle selection.
    static constexpr std::int32_t kRectangleSelectionFlag = 3;
    // No scale factor's magnitude goes below this (a zero scale cannot be undone).
    static constexpr double kMinScaleFactor = 0.0001;

    explicit SP_CanvasTransformTool(bool staticVariant);
    ~SP_CanvasTransformTool() override;

    // ---- The drag maths, usable without a tool. c the centre, p the press world point, q
    // the current one; the result moves points with TransformPoint. rotationDegrees, when
    // given, receives the rotation of handle 2 (0 for the others).
    [[nodiscard]] static VS_Matrix4 ComputeDragMatrix(std::int32_t handle, const VS_Vec3& c, const VS_Vec3& p,
                                                      const VS_Vec3& q, bool shift, double* rotationDegrees = nullptr);
    // The scale factors of a scale handle (1 for the axis the handle leaves alone). An axis on
    // which the press lies on the centre's line keeps 1.
    static void ComputeScaleFactors(std::int32_t handle, const VS_Vec3& c, const VS_Vec3& p, const VS_Vec3& q,
                                    bool shift, double& sx, double& sy);
    [[nodiscard]] static int GetHandleCursor(std::int32_t handle, bool staticVariant) noexcept;
    // The offset of one arrow-key nudge in a view type (SP_ToolContext's), in world units;
    // zero for a key that is not an arrow.
    [[nodiscard]] static VS_Vec3 GetNudgeOffset(std::int32_t viewType, int key, bool shift, bool alt, double zoom);

    // ---- SP_SceneToolInterface.
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    void OnModelChanged(SP_ToolContext& ctx, bool suspended) override;
    [[nodiscard]] int GetCursorId(SP_ToolContext& ctx, UT_Point position) override;
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) override;
    bool OnKeyRelease(SP_ToolContext& ctx, int key) override;
    void DrawOverlay(GR_GraphicOps& context) override;
    [[nodiscard]] bool IsBusy() override;
    void OnPickNothing() override;
    void CancelGesture(SP_ToolContext& ctx) override;
    bool Flip(SP_ToolContext& ctx, bool flipX, bool flipY) override;

    // ---- Picks.
    void OnPickHandle(std::int32_t handleId) override;
    void OnPickCamera(AS_CameraLevelObj* camera) override;
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override;
    void OnPickElement(AS_DopeSheetLevelObj* element) override;
    void OnPickEffect(AS_DopeSheetLevelObj* effect) override;
    [[nodiscard]] int GetHandleCursorId(std::int32_t handleId) override { return GetHandleCursor(handleId, m_static); }
    [[nodiscard]] int GetCameraCursorId() override { return kMoveCursor; }
    [[nodiscard]] int GetPegCursorId(std::int32_t /*part*/) override { return kMoveCursor; }
    [[nodiscard]] int GetElementCursorId(AS_DopeSheetLevelObj* /*element*/) override { return kMoveCursor; }
    [[nodiscard]] int GetDefaultPickCursorId() override { return kMoveCursor; }
    [[nodiscard]] int GetFramePointCursorId(std::int32_t /*frame*/) override { return kMoveCursor; }
    [[nodiscard]] int GetSplinePointCursorId(std::int32_t /*pointIndex*/) override { return kMoveCursor; }
    [[nodiscard]] int GetEffectCursorId() override { return 1; }

    // ---- State, for the views and the tests.
    [[nodiscard]] bool IsStaticVariant() const noexcept { return m_static; }
    [[nodiscard]] std::int32_t GetHandle() const noexcept { return m_handle; }
    [[nodiscard]] const GR_BoundingBox& GetSelectionBox() const noexcept { return m_box; }
    [[nodiscard]] const VS_Matrix4& GetDragMatrix() const noexcept { return m_dragMatrix; }
    [[nodiscard]] bool IsNudging() const noexcept { return m_nudging; }
    [[nodiscard]] bool IsRubberBandActive() const noexcept { return m_rubberBand; }
    [[nodiscard]] const VS_Vec3& GetPivotOffset() const noexcept { return m_pivotOffset; }
    // The pivot plus its offset through the target level's matrices (the stored gesture
    // centre while a handle other than the pivot is dragged).
    [[nodiscard]] VS_Vec3 GetCurrentCentre() const;
    // Whether the selection of the current cell can be transformed by this tool.
    [[nodiscard]] bool CanTransformSelection() const;
    // Whether the level can be transformed (add mode: it must also fit the selection).
    [[nodiscard]] bool CanTransformLevel(AS_DopeSheetLevelObj& level, bool addMode) const;

protected:
    static constexpr int kMoveCursor = 3;

    // Whether Shift / Alt are held now.
    [[nodiscard]] virtual bool IsShiftHeld() const;
    [[nodiscard]] virtual bool IsAltHeld() const;

private:
    void LevelPick(AS_DopeSheetLevelObj* level);
    void RecomputePivot(bool resetOffset);
    void RebuildBox();
    void KeepGestureCentre();
    void EndNudge(SP_ToolContext& ctx);
    void SelectByRectangle(SP_ToolContext& ctx, UT_Point a, UT_Point b);
    void DrawBox(GR_GraphicOps& context, bool alt);
    void DrawRubberBand(GR_GraphicOps& context);
    [[nodiscard]] VS_Vec3 ScreenPoint(const SP_ToolContext& ctx, UT_Point position) const;
    [[nodiscard]] bool IsRectangleSelectionOn() const;
    [[nodiscard]] bool IsPegOnly() const;

    std::unique_ptr<DC_InteractiveTransformCommand> m_transformCommand;
    std::unique_ptr<DC_InteractiveSelectCameraCommand> m_cameraCommand;
    SP_ToolContext* m_lastContext = nullptr;  // the manager's, from the last event
    std::int32_t m_handle = kNoHandle;
    VS_Vec3 m_pivot;
    VS_Vec3 m_pivotOffset;
    VS_Vec3 m_gestureCentre;
    GR_BoundingBox m_box;
    float m_boxDepth = 0.0f;
    VS_Matrix4 m_dragMatrix = VS_Matrix4::MakeIdentity();
    double m_displayAngle = 0.0;
    bool m_suspended = false;
    AS_DopeSheetLevelObj* m_rememberedLevel = nullptr;  // compared only, never used
    std::vector<std::int32_t> m_rememberedSelection;
    std::int32_t m_rememberedFrame = -1;
    UT_Point m_pressPosition{0, 0};
    UT_Point m_lastPosition{0, 0};
    PL_KeyModifiers m_lastButtons;
    VS_Vec3 m_pressWorld;
    VS_Vec3 m_referenceScreen;
    VS_Vec3 m_currentWorld;
    std::int32_t m_viewType = 1;
    bool m_selectionChanged = false;
    bool m_transformAllowed = false;
    bool m_addMode = false;
    bool m_ownChange = false;
    bool m_rubberBand = false;
    bool m_moved = false;
    bool m_boxShown = true;
    bool m_altAtPress = false;
    bool m_nudging = false;
    bool m_static = false;
    bool m_moving = false;
};
