#pragma once
#include "sceneplanning/SP_CanvasTool.h"

#include "canvas/VS_Matrix4.h"
#include "canvas/VS_Vec3.h"

#include "functions/CDiscretized3DCurve.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/UT_IntRect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class AS_PegLevelBase;
class DC_InteractiveSelectSplinePointByChildCommand;
class GR_GraphicOps;
class SP_CanvasSelectTool;
class VL_View;

// The motion tool of the camera, top and side views (tool 7): edits the motion paths of pegs.
// Shift-clicking a peg's path adds a control point at the exact path parameter, Alt-clicking
// adds a key frame at the nearest whole frame; dragging an element or a camera under the
// edited peg moves the peg's control point at the current frame (one undo step per drag);
// Delete or Backspace deletes the selected control point (never the first or the last). Peg
// picks and drags go to a private select tool in the pegs-only pick mode. The manager owns
// the tool.
class SP_CanvasControlPointTool : public SP_CanvasTool {
public:
    // Units of depth per pixel of an Alt drag in the camera view.
    static constexpr double kDepthUnitsPerPixel = 30.0;
    // The click rectangle reaches this far from the pointer on every side (pixels).
    static constexpr std::int32_t kClickSlop = 4;
    // A segment's screen rectangle is widened by this much before it is tried (pixels).
    static constexpr std::int32_t kSegmentSlop = 1;
    // The eye of the top and side views lies this far out along their axis.
    static constexpr float kFarEye = 9999999.0f;
    // The selected-path-frame mark of the current frame.
    static constexpr std::int32_t kCurrentFrameMark = -2;

    // A point of a path hit by a click: in the path's own space, and its path parameter.
    struct PathHit {
        VS_Vec3 point;
        double t = 0.0;
    };

    SP_CanvasControlPointTool();
    ~SP_CanvasControlPointTool() override;

    // The intersection of two rectangles; none when it is empty (left not below right, or
    // top not below bottom).
    [[nodiscard]] static std::optional<UT_IntRect> IntersectRects(const UT_IntRect& a, const UT_IntRect& b);
    // The hit of a click (canvas pixels) on a path given as its samples (positions in the
    // path's space, frames as path parameters): the nearest candidate to the eye of the view
    // among those in front of it. pathMatrix takes path space to world space; ops maps the
    // world to the screen. In the camera view (clipDepth set) the part of the path at or
    // beyond the depth plane (path-space z) cannot be hit.
    [[nodiscard]] static std::optional<PathHit> HitPath(std::span<const C3DSample> samples, const VS_Matrix4& pathMatrix,
                                                       const GR_GraphicOps& ops, UT_Point click, std::int32_t viewType,
                                                       std::optional<float> clipDepth, const VS_Vec3& cameraEye);

    // ---- SP_SceneToolInterface.
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    [[nodiscard]] int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return m_cursorId; }
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    void OnPointerPress(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, float pressure) override;
    void OnPointerRelease(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position) override;
    void OnPointerDrag(SP_ToolContext& ctx, PL_KeyModifiers buttons, const UT_Point* positions, const float* pressures,
                       std::int32_t count) override;
    void OnPointerDoubleClick(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    void OnPointerKind4(SP_ToolContext& /*ctx*/, PL_KeyModifiers /*buttons*/, UT_Point /*position*/) override {}
    bool OnKeyPress(SP_ToolContext& ctx, int key, bool autoRepeat) override;
    void DrawOverlay(GR_GraphicOps& context) override;
    void SetSettings(SPO_SettingsMgr* settings) override;
    [[nodiscard]] bool EditsMotionPath() override { return true; }
    [[nodiscard]] bool IsBusy() override;
    void OnPickNothing() override;
    void CancelGesture(SP_ToolContext& ctx) override;
    void GetPasteSpecialDefaults(PasteOptions& options) override;
    [[nodiscard]] bool CanPaste() override;
    [[nodiscard]] bool PasteSpecial(SP_ToolContext& ctx, std::span<const std::byte> record, const PasteOptions& options,
                                    bool fromDialog) override;
    // Deletes the selected control point as one undo step (under the cut label when it is a
    // cut) and selects the point that followed it; the first and the last are never deleted.
    void DeleteSelectedPoint(SP_ToolContext& ctx, bool asCut) override;

    // ---- Picks.
    void OnPickHandle(std::int32_t handleId) override;
    void OnPickCamera(AS_CameraLevelObj* camera) override;
    void OnPickPeg(AS_DopeSheetLevelObj* peg) override;
    void OnPickElement(AS_DopeSheetLevelObj* element) override;
    void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t frame) override;
    void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t pointIndex) override;

    [[nodiscard]] int GetHandleCursorId(std::int32_t /*handleId*/) override { return 1; }
    [[nodiscard]] int GetCameraCursorId() override;
    [[nodiscard]] int GetPegCursorId(std::int32_t part) override;
    [[nodiscard]] int GetElementCursorId(AS_DopeSheetLevelObj* element) override;
    [[nodiscard]] int GetFramePointCursorId(std::int32_t frame) override;
    [[nodiscard]] int GetSplinePointCursorId(std::int32_t pointIndex) override;

    // ---- State, for the views and the tests.
    [[nodiscard]] AS_DopeSheetLevelObj* GetCurrentPeg() const noexcept { return m_currentPeg; }
    [[nodiscard]] AS_DopeSheetLevelObj* GetPickedChild() const noexcept { return m_pickedChild; }
    [[nodiscard]] bool IsChildDragging() const noexcept { return m_childCommand != nullptr; }

protected:
    // Whether Shift / Alt are held now.
    [[nodiscard]] virtual bool IsShiftHeld() const;
    [[nodiscard]] virtual bool IsAltHeld() const;

private:
    // Runs a call of the private select tool with the pick mode of pegs only.
    template <class Call>
    void WithSelectTool(SP_ToolContext& ctx, Call call);
    void ComputePathMatrices(const SP_ToolContext& ctx, const AS_PegLevelBase& peg);
    // True when the press added a point or beeped (the press is then over).
    bool PressOnPath(SP_ToolContext& ctx, PL_KeyModifiers buttons, UT_Point position, AS_PegLevelBase& peg);
    void AddControlPoint(SP_ToolContext& ctx, AS_PegLevelBase& peg, const VS_Vec3& point, double frame, bool keyFrame);
    void DragChild(SP_ToolContext& ctx, UT_Point position, bool shift);
    void SelectColumnOf(AS_DopeSheetLevelObj* level);

    std::int32_t m_viewType = 1;
    VL_View* m_view = nullptr;                  // the view of the press; not owned
    AS_DopeSheetLevelObj* m_currentPeg = nullptr;  // not owned
    VS_Matrix4 m_pathMatrix = VS_Matrix4::MakeIdentity();
    std::unique_ptr<SP_CanvasSelectTool> m_selectTool;
    AS_DopeSheetLevelObj* m_pickedChild = nullptr;  // not owned
    bool m_nothingPicked = false;
    std::unique_ptr<DC_InteractiveSelectSplinePointByChildCommand> m_childCommand;
    std::int32_t m_handle = -1;
    UT_Point m_pressPosition{0, 0};
    int m_cursorId = 50;
    UT_Point m_lastPosition{0, 0};
    PL_KeyModifiers m_lastButtons;
    VS_Vec3 m_pressWorld;
    VS_Vec3 m_currentWorld;
    bool m_inPlaneDrag = false;
    // The suspension memo.
    bool m_remembered = false;
    std::int32_t m_rememberedLevelId = -1;
    std::int32_t m_rememberedPoint = -1;
};
