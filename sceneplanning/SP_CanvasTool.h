#pragma once
#include "sceneplanning/SP_SceneToolInterface.h"

#include "canvas/VS_Vec3.h"

#include <cstdint>
#include <span>

class AS_CameraLevelObj;
class AS_DopeSheetLevelObj;
class SP_ScenePlanningToolManager;

// The base of the tools of the camera, top and side views: the operations the tool manager
// calls, one pick operation and one cursor query per kind of pickable (a pick on a peg or an
// element selects it, other picks do nothing; every cursor is the arrow unless a tool says
// otherwise) and the snapping the tools share. The manager owns the tools; a tool borrows the
// settings the manager gives it.
class SP_CanvasTool : public SP_SceneToolInterface {
public:
    SP_CanvasTool() = default;
    ~SP_CanvasTool() override = default;

    void OnActivate() override {}
    void OnDeactivate() override {}
    void OnSuspend() override {}
    void OnResume() override {}
    void OnModelChanged(SP_ToolContext& /*ctx*/, bool /*suspended*/) override {}
    [[nodiscard]] int GetCursorId(SP_ToolContext& /*ctx*/, UT_Point /*position*/) override { return 1; }
    // The tool's cursor at the pointer position the manager last saw ((0, 0) without a manager).
    [[nodiscard]] int GetCursorIdForPick(SP_ToolContext& ctx, SP_PickableObj* picked) override;
    bool OnKeyRelease(SP_ToolContext& /*ctx*/, int /*key*/) override { return false; }
    void DrawOverlay(GR_GraphicOps& /*context*/) override {}
    void SetSettings(SPO_SettingsMgr* settings) override { m_settings = settings; }
    void VisitPickable(SP_PickableObj& picked) override;

    virtual void OnPickHandle(std::int32_t /*handleId*/) {}
    virtual void OnPickCamera(AS_CameraLevelObj* /*camera*/) {}
    // Selects the peg's column, then NotifySelectionChanged.
    virtual void OnPickPeg(AS_DopeSheetLevelObj* peg);
    // In peg-only mode the nearest peg above the element stands for it (nothing picked
    // without one); otherwise the element's column is selected.
    virtual void OnPickElement(AS_DopeSheetLevelObj* element);
    virtual void OnPickEffect(AS_DopeSheetLevelObj* /*effect*/) {}
    virtual void OnPickFramePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*frame*/) { OnPickPeg(peg); }
    virtual void OnPickSplinePoint(AS_DopeSheetLevelObj* peg, std::int32_t /*pointIndex*/) { OnPickPeg(peg); }
    virtual void OnPickKeyFramePoint(AS_DopeSheetLevelObj* /*peg*/, std::int32_t /*keyIndex*/) {}

    // The level a pickable stands for, found by visiting it without selecting anything: the
    // peg of a frame or spline point, the element or the peg itself; with allKinds also a
    // camera, an effect and the peg of a key-frame point. Null for anything else.
    [[nodiscard]] static AS_DopeSheetLevelObj* GetPickedLevel(SP_PickableObj& picked, bool allKinds);

    // The control point of the peg's path that a pick of the point at that index means: control
    // points at one place are drawn over one another, the last on top, so a pick there reports
    // the last; when the point of the current frame is one of them, it is the one the user
    // means (the one the view shows the peg at now). Otherwise the index itself.
    [[nodiscard]] static std::int32_t PathPointMeantAt(AS_DopeSheetLevelObj& peg, std::int32_t picked);

    [[nodiscard]] virtual int GetHandleCursorId(std::int32_t /*handleId*/) { return 1; }
    [[nodiscard]] virtual int GetCameraCursorId() { return 1; }
    [[nodiscard]] virtual int GetPegCursorId(std::int32_t /*part*/) { return 1; }
    [[nodiscard]] virtual int GetElementCursorId(AS_DopeSheetLevelObj* /*element*/) { return 1; }
    [[nodiscard]] virtual int GetDefaultPickCursorId() { return 1; }
    [[nodiscard]] virtual int GetFramePointCursorId(std::int32_t /*frame*/) { return 1; }
    [[nodiscard]] virtual int GetSplinePointCursorId(std::int32_t /*pointIndex*/) { return 1; }
    [[nodiscard]] virtual int GetEffectCursorId() { return 1; }

    [[nodiscard]] bool EditsMotionPath() override { return false; }
    // Tells the observers of the current cell that the selection changed (code 1, value -1).
    void NotifySelectionChanged() override;
    // Clears the selection of the current cell, then NotifySelectionChanged.
    void OnPickNothing() override;
    void GetPasteSpecialDefaults(PasteOptions& options) override { options.fill(false); }
    [[nodiscard]] bool CanPaste() override { return false; }

    [[nodiscard]] SPO_SettingsMgr* GetSettings() const noexcept { return m_settings; }
    // The depth of the current camera, set before the overlay is drawn.
    void SetCameraDepth(float depth) noexcept { m_cameraDepth = depth; }
    [[nodiscard]] float GetCameraDepth() const noexcept { return m_cameraDepth; }

    // The point moved to the nearest 15-degree direction from the origin in the view plane,
    // at the same distance and the origin's depth; the origin itself for a point on it.
    [[nodiscard]] static VS_Vec3 SnapTo15Degrees(const VS_Vec3& origin, const VS_Vec3& point);
    // The point moved onto whichever of A, -A, B and -B (view-plane directions) lies closest
    // in angle to the offset from the origin, at the same distance.
    [[nodiscard]] static VS_Vec3 SnapToAxes(const VS_Vec3& origin, const VS_Vec3& point, const VS_Vec3& a,
                                           const VS_Vec3& b);
    // The same with A and -A only.
    [[nodiscard]] static VS_Vec3 SnapToAxis(const VS_Vec3& origin, const VS_Vec3& point, const VS_Vec3& a);
    // The guide of a Shift-constrained move: a line between the world points and a dot at
    // each end.
    static void DrawConstraintGuide(GR_GraphicOps& context, const VS_Vec3& from, const VS_Vec3& to);

protected:
    [[nodiscard]] static SP_ScenePlanningToolManager* GetManager(const SP_ToolContext& ctx) noexcept;
    // Asks the manager's active view, when there is one, to draw again.
    static void Repaint(const SP_ToolContext& ctx);

private:
    SPO_SettingsMgr* m_settings = nullptr;
    float m_cameraDepth = 0.0f;
};
