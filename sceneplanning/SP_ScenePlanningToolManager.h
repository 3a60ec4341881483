#pragma once
#include "sceneplanning/SP_CellClipboardInterface.h"
#include "sceneplanning/SP_SceneToolInterface.h"

#include "commands/SPO_SettingsObserverInterface.h"
#include "render/views/CameraListWidget.h"
#include "render/views/SP_PickableObj.h"
#include "render/views/SP_SceneToolManagerInterface.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_Dialog.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class AS_CameraLevelObj;
class AS_PegLevelBase;
class CPasteSpecialDlgIntr;
class UT_Command;
class UT_ComplexCommand;
struct SP_SplinePointClip;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class CCanvasViewInterface;
class CSceneViewInterface;
class SP_CanvasTool;
class SP_ToolContext;
class SPO_SettingsMgr;
class TL_TimelineCommHandlerQTIntr;

// A set of tools that one command steps through.
struct SP_ToolGroup {
    std::vector<std::int32_t> ids;
    std::int32_t lastId = 0;
};

// The tool manager of the top, side and camera views, one per main window. It owns the ten
// scene tools (made by the maker the scene planning installs at start; stand-ins that do
// nothing without one), keeps the tool the user chose and the one that takes the events now,
// swaps in the hand, zoom or select tool while Space or Control is held, turns the views'
// pointer and key events into tool calls, follows the current cell and the scene, redraws the
// three views and carries the scene-planning commands as slots. The views, the project and the
// settings are borrowed.
class SP_ScenePlanningToolManager : public QObject,
                                    public SP_SceneToolManagerInterface,
                                    public AS_CellIteratorObserverInterface,
                                    public AS_DopeSheetObserverInterface,
                                    public SPO_SettingsObserverInterface {
    Q_OBJECT
public:
    // The order in which the tools are made (and listed in the tool table); the ids are the
    // interface's.
    static constexpr std::array<std::int32_t, 10> kToolOrder{1, 2, 3, 10, 4, 5, 6, 7, 9, 8};
    // The pointer must leave this squared distance (pixels) from the press before a drag.
    static constexpr std::int32_t kDragRadiusSquared = 9;

    // Makes the scene tool of an id; null for an id it does not make (a stand-in that does
    // nothing takes its place). Installed by the scene planning; empty removes it.
    using ToolMaker = std::function<std::unique_ptr<SP_SceneToolInterface>(std::int32_t id)>;
    static void InstallToolMaker(ToolMaker maker);
    // Shows a cursor id on a view (the process's cursor manager); installed with the tools.
    using CursorSetter = void (*)(std::int32_t id, CCanvasViewInterface* view);
    static void InstallCursorSetter(CursorSetter setter) noexcept;
    // Makes the cell clipboard a manager owns; installed by the scene planning, empty removes
    // it. A manager asks for its clipboard when first needed.
    using CellClipboardMaker = std::function<std::unique_ptr<SP_CellClipboardInterface>()>;
    static void InstallCellClipboardMaker(CellClipboardMaker maker);

    // Both are borrowed and may be null.
    explicit SP_ScenePlanningToolManager(CAnimationSetObj* project = nullptr, SPO_SettingsMgr* settings = nullptr);
    ~SP_ScenePlanningToolManager() override;

    // ---- Wiring.
    void SetTopView(CSceneViewInterface* view) noexcept { m_topView = view; }
    void SetSideView(CSceneViewInterface* view) noexcept { m_sideView = view; }
    void SetCameraView(CSceneViewInterface* view) noexcept { m_cameraView = view; }
    // Set by the camera view's scene picture around its render: on while a drawing tool draws
    // during playback (the scene is drawn without its selection), off otherwise.
    void SetCameraViewFlag(bool on) noexcept { m_cameraViewFlag = on; }
    [[nodiscard]] bool GetCameraViewFlag() const noexcept { return m_cameraViewFlag; }
    // The view that hands this manager its events; fills the tool context's view fields.
    void SetActiveView(CSceneViewInterface* view);
    void SetCurrentView(CSceneViewInterface* view) override { SetActiveView(view); }
    [[nodiscard]] CSceneViewInterface* GetActiveView() const noexcept { return m_activeView; }
    [[nodiscard]] CSceneViewInterface* GetCurrentView() const noexcept { return m_activeView; }
    [[nodiscard]] std::int32_t GetActiveViewType() const noexcept { return m_activeViewType; }
    // True while the project has a current scene.
    [[nodiscard]] bool HasScene() const override;
    [[nodiscard]] CAnimationSetObj* GetAnimationSet() const noexcept { return m_project; }
    [[nodiscard]] SP_ToolContext& GetToolContext() const noexcept { return *m_toolContext; }
    // The cell clipboard (made on first use); null while none is installed.
    [[nodiscard]] SP_CellClipboardInterface* GetCellClipboard();
    // The timeline's command interface, not owned: clear, select all and deselect act on its
    // selection when no motion-path point is selected.
    void SetTimelineHandler(TL_TimelineCommHandlerQTIntr* handler) noexcept { m_timelineHandler = handler; }
    [[nodiscard]] TL_TimelineCommHandlerQTIntr* GetTimelineHandler() const noexcept { return m_timelineHandler; }

    // The camera chooser this manager fills (not owned; null lets the fill do nothing).
    void SetCameraList(CameraListWidgetIntr* list);
    [[nodiscard]] CameraListWidgetIntr* GetCameraList() const noexcept { return m_cameraList; }
    // The camera of each entry of the chooser, in the chooser's order.
    [[nodiscard]] const std::vector<AS_CameraLevelObj*>& GetCameraEntries() const noexcept { return m_cameraEntries; }
    // Shows the camera in the camera, top and side views (their view camera) and redraws them.
    void ShowCamera(AS_DopeSheetLevelObj* camera);

    // Whether the scene views' tools take the input rather than the drawing tools'. Making
    // this manager active makes its partner (the drawing tool manager) inactive.
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    void SetActive(bool active);
    void SetActivationPartner(std::function<void(bool active)> partner) { m_partner = std::move(partner); }

    // ---- Tools.
    [[nodiscard]] std::int32_t GetCurrentToolId() const noexcept override { return m_currentToolId; }
    [[nodiscard]] SP_SceneToolInterface* GetCurrentTool() const noexcept { return m_currentTool; }
    [[nodiscard]] SP_SceneToolInterface* GetSelectedTool() const noexcept { return m_selectedTool; }
    [[nodiscard]] SP_SceneToolInterface* GetTool(std::int32_t id) const;
    [[nodiscard]] bool IsOverrideActive() const noexcept { return m_overrideActive; }
    [[nodiscard]] bool IsToolAvailable(std::int32_t id) const;
    // Makes the tool of the id current (none when it is not available); always true.
    bool SetCurrentTool(std::int32_t id);
    void SetCurrentToolId(std::int32_t id) { (void)SetCurrentTool(id); }
    // Swaps the hand, zoom or select tool in or out by the keys held; true when it swapped.
    bool UpdateToolOverride();
    void RedrawViews();
    void CycleToolGroup(SP_ToolGroup& group);
    // Picks the object under the position in the active view for the tool (its pick
    // operation, or its OnPickNothing), then the tool's NotifySelectionChanged.
    void PickForTool(SP_ToolContext& ctx, SP_SceneToolInterface& tool, UT_Point position, bool widePick);
    // Where the pointer was last seen (canvas-widget pixels).
    [[nodiscard]] UT_Point GetLastPointerPosition() const noexcept { return m_lastPointer; }
    // The last cursor id shown (0 before any).
    [[nodiscard]] std::int32_t GetShownCursorId() const noexcept { return m_shownCursorId; }
    [[nodiscard]] bool IsSuspended() const noexcept { return m_suspended; }
    void Suspend() noexcept { m_suspended = true; }
    void Resume() noexcept { m_suspended = false; }
    void CancelGesture();

    // ---- Motion-path points.
    // Whether a point of the current level's motion path is selected.
    [[nodiscard]] static bool IsPointSelected();
    // A point is selected and is neither the first nor the last of its path.
    [[nodiscard]] static bool CanDeletePathPoint();
    // The motion tool deletes the selected point when a point is selected.
    void DeletePointOrSelection(bool cutting);
    // The record of the selected point (see SP_SplinePointClip); none without one.
    [[nodiscard]] static std::optional<SP_SplinePointClip> MakeSelectedPointClip();
    // Pastes the copied point onto the selected one: with the dialog, the options it
    // confirms (nothing when cancelled); without, the selected tool's defaults.
    void PastePathPoint(CPasteSpecialDlgIntr* dialog);
    // The paste parts: each makes one command per enabled option for the point of the peg
    // level and adds it to the group, or, without a group, runs it at once as one undo step.
    using PasteOptions = SP_SceneToolInterface::PasteOptions;
    void PastePositionPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip, const PasteOptions& options,
                           AS_DopeSheetLevelObj& peg, std::int32_t pointIndex);
    void PasteCurveParametersPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip,
                                  const PasteOptions& options, AS_DopeSheetLevelObj& peg, std::int32_t pointIndex);
    void PastePivotPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip, const PasteOptions& options,
                        AS_DopeSheetLevelObj& peg, std::int32_t pointIndex);
    void PasteRotationPart(UT_ComplexCommand* group, const SP_SplinePointClip& clip, const PasteOptions& options,
                           AS_DopeSheetLevelObj& peg, std::int32_t pointIndex);
    void PasteScalePart(UT_ComplexCommand* group, const SP_SplinePointClip& clip, const PasteOptions& options,
                        AS_DopeSheetLevelObj& peg, std::int32_t pointIndex);

    // The functions a timeline key edit touches with the current tool: the rotate, scale,
    // skew and motion tools their own one, every other tool all four.
    void GetKeyframeFunctionFlags(bool& motion, bool& scale, bool& rotation, bool& skew) const;

    // ---- Input (CToolManagerInterface).
    void OnKeyUp(PL_KeyCode key) override { (void)OnKeyRelease(key.GetCode()); }
    void OnKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& /*text*/) override {
        (void)OnKeyPress(key.GetCode(), autoRepeat ? 1 : 0);
    }
    bool OnKeyRelease(int key);
    bool OnKeyPress(int key, int autoRepeat);
    bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                        std::int32_t count, const PL_WindowRef& window) override;
    void UpdateCursor(UT_Point point) override;
    [[nodiscard]] bool IsButtonDown() const override;

    // ---- Observers.
    void Update(const AS_CellIteratorObserverData& data) override { OnCellIteratorChanged(data); }
    void Update(const AS_DopeSheetUpdateData& data) override { OnSceneChanged(data); }
    void Update(const SPO_SettingsUpdateData& data) override { OnSettingsChanged(data); }
    void OnCellIteratorChanged(const AS_CellIteratorObserverData& data);
    void OnSceneChanged(const AS_DopeSheetUpdateData& data);
    void OnSettingsChanged(const SPO_SettingsUpdateData& /*data*/) {}

public slots:
    // Edit commands: on the selected motion-path point while one is selected (the selected-
    // level mask is 128 and the current level has a peg side), else on the cells at the
    // current frame (the cell clipboard). Without an installed cell clipboard the cell case
    // does nothing and answers disabled. The first and the last point of a path are never
    // cut nor deleted: their cut and delete answer disabled.
    void cut();
    void updateCut(GUT_CmdUI* ui);
    void copy();
    void updateCopy(GUT_CmdUI* ui);
    void paste();
    void updatePaste(GUT_CmdUI* ui);
    // A point paste-options dialog (CPasteSpecialDlgIntr) pastes the copied point with the
    // options it confirms; with a copied point on the clipboard any other dialog pastes it with
    // the selected tool's default options; otherwise the cell paste runs with the dialog.
    void OnEditPasteSpecial(UT_Dialog* dialog);
    void OnUpdateEditPasteSpecial(GUT_CmdUI* ui);
    // The options of the last confirmed paste special; a plain paste before any.
    void OnEditPasteSpecialAgain();
    void OnUpdateEditPasteSpecialAgain(GUT_CmdUI* ui);
    // The selected point's deletion, or else the timeline's selection.
    void OnClear();
    void OnUpdateClear(GUT_CmdUI* ui);
    // Select all and deselect are the timeline's.
    void selectAll();
    void updateSelectAll(GUT_CmdUI* ui);
    void deselect();
    void updateDeselect(GUT_CmdUI* ui);
    // View options: each toggles one display flag of the settings and redraws the three views;
    // a Menu variant toggles the same flag and never shows a check.
    void OnShowAllPegs();
    void OnUpdateShowAllPegs(GUT_CmdUI* ui);
    void OnShowPivotPath();
    void OnUpdateShowPivotPath(GUT_CmdUI* ui);
    void OnShowPegGhosts();
    void OnUpdateShowPegGhosts(GUT_CmdUI* ui);
    void OnShowElementsArms();
    void OnUpdateShowElementsArms(GUT_CmdUI* ui);
    void OnShowPivotPathMenu() { OnShowPivotPath(); }
    void OnUpdateShowPivotPathMenu(GUT_CmdUI* ui);
    void OnShowPegGhostsMenu() { OnShowPegGhosts(); }
    void OnUpdateShowPegGhostsMenu(GUT_CmdUI* ui);
    void OnShowElementsArmsMenu() { OnShowElementsArms(); }
    void OnUpdateShowElementsArmsMenu(GUT_CmdUI* ui);
    void OnShowFrames();
    void OnUpdateShowFrames(GUT_CmdUI* ui);
    void OnDisableAllEffects();
    void OnUpdateDisableAllEffects(GUT_CmdUI* ui);
    // Selects the column of the scene's current camera and tells the cell's observers (code
    // 1, value -1, this manager the sender); nothing while the default camera is current.
    void OnSelectCurrentCamera();
    // Enabled while the current camera is not the scene's default camera.
    void OnUpdateSelectCurrentCamera(GUT_CmdUI* ui);
    // Tool selection.
    void OnSceneSelectTool();
    void OnUpdateSceneSelectTool(GUT_CmdUI* ui);
    void OnTransformTool();
    void OnUpdateTransformTool(GUT_CmdUI* ui);
    void OnStaticTransformTool();
    void OnUpdateStaticTransformTool(GUT_CmdUI* ui);
    void OnRotateTool();
    void OnUpdateRotateTool(GUT_CmdUI* ui);
    void OnScaleTool();
    void OnUpdateScaleTool(GUT_CmdUI* ui);
    void OnSkewTool();
    void OnUpdateSkewTool(GUT_CmdUI* ui);
    void OnMotionTool();
    void OnUpdateMotionTool(GUT_CmdUI* ui);
    void OnSceneZoomTool();
    void OnUpdateSceneZoomTool(GUT_CmdUI* ui);
    void OnSceneGrabberTool();
    void OnUpdateSceneGrabberTool(GUT_CmdUI* ui);
    // Toggles peg-only mode; redraws nothing.
    void OnPegOnlyMode();
    void OnUpdatePegOnlyMode(GUT_CmdUI* ui);
    // Flips: the current element by an element change, the transform tools' selection by
    // the tool, otherwise the current peg by a key of its scale at the current frame.
    void OnElementFlipVertical();
    void OnUpdateElementFlipVertical(GUT_CmdUI* ui);
    void OnElementFlipHorizontal();
    void OnUpdateElementFlipHorizontal(GUT_CmdUI* ui);
    // Motion-path points: stepping selects the point before or after the selected one; with
    // a peg selected and no point, the last or the first point.
    void OnUpdatePreviousSplinePoint(GUT_CmdUI* ui);
    void OnPreviousSplinePoint();
    void OnUpdateNextSplinePoint(GUT_CmdUI* ui);
    void OnNextSplinePoint();
    void OnDeleteSplinePoint();
    // Keyframes at the current cell for the functions of the current tool, with a hold on
    // the left, the right or both sides; always enabled.
    void OnAddLeftKeyframe() { AddKeyframe(true, false); }
    void OnUpdateAddLeftKeyframe(GUT_CmdUI* ui) { EnableAlways(ui); }
    void OnAddRightKeyframe() { AddKeyframe(false, true); }
    void OnUpdateAddRightKeyframe(GUT_CmdUI* ui) { EnableAlways(ui); }
    void OnAddBothKeyframe() { AddKeyframe(true, true); }
    void OnUpdateAddBothKeyframe(GUT_CmdUI* ui) { EnableAlways(ui); }
    // Refills the chooser: the scene's default camera first, then the camera of every column
    // of the scene's view; the current camera is the one selected.
    void OnDropdownCameraList();
    // Makes the chosen camera the scene's current camera, one undo step; choosing the current
    // camera does nothing.
    void OnSelectionChangedCameraList();
    // Rotate and skew in turn.
    void OnCycleRotate();

protected:
    // The keyboard now: the modifiers and whether the space bar is held.
    virtual void ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const;
    // The type of the application's active canvas view (4 the drawing view); 0 without one.
    [[nodiscard]] virtual std::int32_t GetActiveCanvasViewType() const;

private:
    [[nodiscard]] bool IsDrawingViewActive() const;
    void SelectTool(std::int32_t id);
    // Enabled unless a drawing view is active; checked while id is the current tool.
    void UpdateTool(GUT_CmdUI* ui, std::int32_t id, bool setsEnabled) const;
    void BuildTools();
    void NotifyModelChanged();
    void AddKeyframe(bool left, bool right);
    // Keys the current peg's north-south (vertical) or east-west scale at the current frame
    // with its value negated, recorded as one step.
    void FlipPeg(bool vertical);
    void CopyPoint();
    [[nodiscard]] bool CanPastePoint() const;
    void StepSplinePoint(bool forward);
    void SubmitPastePart(UT_ComplexCommand* group, std::unique_ptr<UT_Command> command);
    static void EnableAlways(GUT_CmdUI* ui) {
        if (ui != nullptr) ui->Enable(true);
    }
    // A view option's enabler: its toolbar check and its label from the state and feature
    // keys.
    static void UpdateOption(GUT_CmdUI* ui, bool on, const char* feature, const char* onFormat, const char* offFormat);
    // Commands of later work answer disabled.
    static void DisableLater(GUT_CmdUI* ui) {
        if (ui != nullptr) ui->Enable(false);
    }

    std::unique_ptr<SP_ToolContext> m_toolContext;
    TL_TimelineCommHandlerQTIntr* m_timelineHandler = nullptr;
    std::unique_ptr<SP_CellClipboardInterface> m_cellClipboard;
    std::map<std::int32_t, std::unique_ptr<SP_SceneToolInterface>> m_tools;
    SP_SceneToolInterface* m_currentTool = nullptr;
    SP_SceneToolInterface* m_selectedTool = nullptr;
    bool m_overrideActive = false;
    std::int32_t m_currentToolId = 0;
    CAnimationSetObj* m_project = nullptr;
    QPointer<CameraListWidgetIntr> m_cameraList;
    std::vector<AS_CameraLevelObj*> m_cameraEntries;
    CSceneViewInterface* m_activeView = nullptr;
    CSceneViewInterface* m_topView = nullptr;
    CSceneViewInterface* m_sideView = nullptr;
    CSceneViewInterface* m_cameraView = nullptr;
    bool m_cameraViewFlag = false;
    std::int32_t m_activeViewType = 1;
    SPO_SettingsMgr* m_settings = nullptr;
    UT_Point m_pressPoint{0, 0};
    bool m_dragStarted = false;
    bool m_buttonDown = false;
    bool m_suspended = false;
    bool m_active = false;
    std::function<void(bool)> m_partner;
    std::vector<SP_ToolGroup> m_toolGroups;
    std::int32_t m_shownCursorId = 0;
    UT_Point m_lastPointer{0, 0};
};
