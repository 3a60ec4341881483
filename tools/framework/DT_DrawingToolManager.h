#pragma once
#include "tools/framework/CDrawTool.h"
#include "tools/framework/DT_Cursor.h"
#include "tools/framework/DT_CursorHolder.h"
#include "tools/framework/DT_Selection.h"
#include "tools/framework/DT_ToolId.h"
#include "tools/framework/DT_ToolManager.h"
#include "tools/framework/DT_UndoRecorder.h"

#include "drawing/GR_PenStyleManager.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/DT_SnapshotSource.h"
#include "drawing/text/FUI_FontPropObserverInterface.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include "platform/UT_SharePtr.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class AS_DopeSheetDrawingObj;
class CAnimationSetObj;
class CCanvasViewInterface;
class CDrawTool;
class DB_Archive;
class DB_MemFile;
class DT_DrawingToolOptions;
class DT_ShowStroke;
class DT_ToolContext;
class DT_VectorToolContext;
class GR_DrawingObj;
class GR_Matrix2d;
class QTimer;
class VL_View;

// The tool manager of the drawing view (and of the camera view while it draws): one tool
// context per kind of level with the tools that work there, the tool the user chose, the
// drawing of the current cell, the selection the vector tools share, the temporary tools
// that modifier keys and the stylus eraser swap in, and the recording of drawing edits as
// undo steps. It follows the current cell and the scene's changes. Tool ids run from 1 to
// 25 (7 the brush, the tool at start); tables are indexed by the kind of the current level.
class DT_DrawingToolManager : public DT_ToolManager,
                              public AS_CellIteratorObserverInterface,
                              public GR_PenStyleObserverInterface,
                              public AS_DopeSheetObserverInterface,
                              public FUI_FontPropObserverInterface {
    Q_OBJECT

public:
    // Table indexes.
    static constexpr int kNoTable = 0;
    static constexpr int kVectorTable = 1;
    static constexpr int kBitmapTable = 2;
    static constexpr int kSoundTable = 3;
    static constexpr int kMediaTable = 4;
    static constexpr int kTableCount = 5;
    // Tool ids the manager itself treats apart (every id: DT_ToolId).
    static constexpr std::int32_t kHandTool = ToInt(DT_ToolId::kHand);
    static constexpr std::int32_t kContourEditingTool = ToInt(DT_ToolId::kContourEditing);
    static constexpr std::int32_t kEraserTool = ToInt(DT_ToolId::kEraser);
    static constexpr std::int32_t kBrushTool = ToInt(DT_ToolId::kBrush);
    static constexpr std::int32_t kPaintTool = ToInt(DT_ToolId::kPaint);
    static constexpr std::int32_t kPaintUnpaintedTool = ToInt(DT_ToolId::kPaintUnpainted);
    static constexpr std::int32_t kDropperTool = ToInt(DT_ToolId::kDropper);
    static constexpr std::int32_t kSelectTool = ToInt(DT_ToolId::kSelect);
    static constexpr std::int32_t kUnpaintTool = ToInt(DT_ToolId::kUnpaint);
    static constexpr std::int32_t kZoomTool = ToInt(DT_ToolId::kZoom);
    static constexpr std::int32_t kRotateTool = ToInt(DT_ToolId::kRotate);
    static constexpr std::int32_t kTextTool = ToInt(DT_ToolId::kText);
    static constexpr std::int32_t kToolCount = ToInt(DT_ToolId::kText);
    // How long the stylus eraser stays the temporary tool after its last event.
    static constexpr int kEraserOverrideMs = 300;
    // Configuration flags read here.
    static constexpr std::int32_t kFlagAltDropper = 5;
    static constexpr std::int32_t kFlagNoSpaceTools = 7;
    static constexpr std::int32_t kFlagControlAltRotate = 8;
    static constexpr std::int32_t kFlagPaintWithArtLibrary = 44;
    static constexpr std::int32_t kFlagDropperEverywhere = 54;

    // Makes the tools of the drawing subsystem: the tool for the id with the context, or null
    // for an id it does not make (the manager then makes its own stand-in). Installed by the
    // drawing tools; null removes it.
    using ToolMaker = std::unique_ptr<CDrawTool> (*)(std::int32_t id, DT_ToolContext* context);
    static void InstallToolMaker(ToolMaker maker) noexcept;

    // The project is not owned and may be null (no command history then).
    explicit DT_DrawingToolManager(CAnimationSetObj* project);
    ~DT_DrawingToolManager() override;

    // ---- Tools and tables.
    [[nodiscard]] std::int32_t GetCurrentToolId() const noexcept { return m_currentToolId; }
    [[nodiscard]] CDrawTool* GetCurrentTool() const noexcept { return m_currentTool; }
    [[nodiscard]] DT_DrawingToolOptions* GetOptions() const noexcept { return m_options.get(); }
    [[nodiscard]] CCanvasViewInterface* GetCanvasView() const noexcept { return m_canvasView; }
    // The view projection of the active canvas view; null without one.
    [[nodiscard]] VL_View* GetActiveViewProjection() const;
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] bool IsButtonDown() const noexcept override { return m_buttonDown; }
    [[nodiscard]] bool IsSuspended() const noexcept { return m_suspended; }
    // 1 vector, 2 bitmap, 3 sound, 4 media link by the level of the current cell; 0 otherwise.
    [[nodiscard]] int GetCurrentTableIndex() const;
    [[nodiscard]] DT_ToolContext* GetToolContext(int table) const;
    [[nodiscard]] DT_ToolContext* GetCurrentToolContext() const { return GetToolContext(GetCurrentTableIndex()); }
    [[nodiscard]] CDrawTool* GetTool(int table, std::int32_t id) const;
    [[nodiscard]] bool IsToolAvailable(std::int32_t id) const;
    void SetCurrentTool(std::int32_t id);
    void CycleToolGroup(int group);
    void DeselectOnToolChange();
    void ResyncCurrentTool();

    // ---- The current drawing.
    [[nodiscard]] AS_DopeSheetDrawingObj* GetCurrentDrawing() const noexcept { return m_currentDrawing; }
    [[nodiscard]] GR_DrawingObj* GetCurrentVectorDrawing() const;
    // Scene number, level id, drawing id; -1 each without a current drawing.
    [[nodiscard]] DT_SourceReference GetCurrentDrawingReference() const;
    void SetCurrentDrawing(AS_DopeSheetDrawingObj* drawing);
    void OnColoursEdited() override;

    // ---- Selection.
    [[nodiscard]] DT_Selection& GetSelection() noexcept { return m_selection; }
    void RestoreSelection();
    void ClearSelection(bool keepCopy);
    void DiscardSelection();

    // ---- Input (CToolManagerInterface and the base).
    void SetCanvasView(CCanvasViewInterface* view) override;
    bool OnPointerEvent(std::int32_t kind, PL_KeyModifiers modifiers, const UT_Point* points, const float* pressures,
                        std::int32_t count, const PL_WindowRef& window) override;
    void OnKeyUp(PL_KeyCode key) override { (void)HandleKeyUp(key); }
    void OnKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& text) override {
        (void)HandleKeyDown(key, autoRepeat, text);
    }
    // Whether a tool used the key (a key that swapped the tool counts as used).
    bool HandleKeyUp(PL_KeyCode key);
    bool HandleKeyDown(PL_KeyCode key, bool autoRepeat, const std::u16string& text);
    void OnTabletPointer(bool isPen, bool isEraser) override;
    void UpdateCursor(UT_Point point) override;
    void Reset() override;
    void Suspend() override;
    void Resume() override;
    [[nodiscard]] bool IsTextEditing() const override;
    // Shift, Control and Alt as the keyboard holds them now.
    [[nodiscard]] PL_KeyModifiers ReadModifiers() const;
    void SetTextEditing(bool editing) noexcept { m_textEditing = editing; }
    void SetDropPoint(double x, double y, double z) override;
    void SetDropFeedback(bool show) override { m_dropFeedback = show; }
    [[nodiscard]] bool IsDrawingLocked() const;
    // True when it changed the current tool.
    bool UpdateTemporaryTool();
    void ResetOverriddenTool();
    [[nodiscard]] bool IsToolOverridden() const noexcept { return m_temporaryTool; }
    [[nodiscard]] bool IsEraserOverride() const noexcept { return m_eraserOverride; }
    [[nodiscard]] bool IsOneShotDropper() const noexcept { return m_oneShotDropper; }
    [[nodiscard]] const UT_SharePtr<DT_Cursor>& GetTrackedCursor() const noexcept { return m_cursor.GetCursor(); }
    void DrawToolFeedback(GR_GraphicOps& ops) override;
    bool DrawToolOverlay(GR_GraphicOps& ops) override;

    // ---- Edit commands and the clipboard.
    // Clipboard formats: the vector selection (written and read), the texture mappings of
    // the edit-transform tool, and the older vector format (read only, archive version 51).
    static constexpr char16_t kVectorFormat[] = u"Marblequiller Vector 1.0";
    static constexpr char16_t kTextureMappingFormat[] = u"Marblequiller Texture Mapping 1.0";
    static constexpr char16_t kOlderVectorFormat[] = u"Quarrendale Vector";
    static constexpr char16_t kTextFormat[] = u"text/plain";
    static constexpr std::int32_t kOlderVectorVersion = 51;
    static constexpr std::int32_t kEditTransformTool = ToInt(DT_ToolId::kEditTexture);
    // The tool the edit commands act on: the current tool when it has every capability of
    // the mask, else the vector table's select tool when the current table holds it and it
    // has them; null otherwise.
    [[nodiscard]] CDrawTool* GetEditTool(std::uint32_t mask = CDrawTool::kEditsSelection) const;
    // The show-strokes overlay into the context: false while show strokes is off, else the
    // overlay's answer (the overlay is made on first use).
    bool DrawStrokesOverlay(GR_GraphicOps& ops) override;
    [[nodiscard]] bool IsShowStrokesOn() const override;
    // In use with a current tool: the camera view then gives this manager the pointer.
    [[nodiscard]] bool IsActiveWithTool() const override { return IsActive() && m_currentTool != nullptr; }
    // The scene views' switch to show the current drawing on top of the scene.
    [[nodiscard]] bool IsDrawOnTop() const override;
    void SetDrawOnTop(bool on) override;
    [[nodiscard]] bool HasShowStrokeOverlay() const noexcept { return m_showStroke != nullptr; }
    // Drops the show-strokes overlay; the next draw makes it again.
    void ForgetShowStrokeOverlay() noexcept;

    // ---- Recording drawing changes.
    // The recorder, bound to the access for its next step.
    DT_UndoRecorder& GetUndoRecorder(GR_DrawingAccess& access);
    // The selection, then whether a tool is current, its id and its own state. Always true.
    virtual bool SaveToolState(DB_Archive& archive);
    // False when the stored tool is not the current one (its part is then not read).
    virtual bool RestoreToolState(DB_Archive& archive);
    // The drawing of the current cell, made (with its empty vector content) when the cell is
    // empty; existed tells which. Null when no drawing could be made there.
    GR_DrawingObj* EnsureDrawing(bool& existed);
    // Removes the current cell's drawing. With record set the removal is only recorded, under
    // "IDS_DT_CREATE_DRAWING", as the undo of a creation just made, and the drawing stays;
    // otherwise it is removed at once without an undo step. Nothing without a drawing.
    void RemoveCurrentDrawing(bool record);
    // What the manager does when a drawing it edits changed.
    void OnDrawingChanged(UT_Node* node);

    // ---- Observers.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;
    void Update(const OB_FontPropUpdateData& data) override;

public slots:
    void OnGrabberTool();
    void OnUpdateGrabberTool(GUT_CmdUI* ui);
    void OnCloseGapTool();
    void OnUpdateCloseGapTool(GUT_CmdUI* ui);
    void OnContourEditorTool();
    void OnUpdateContourEditorTool(GUT_CmdUI* ui);
    void OnEditTextureTool();
    void OnUpdateEditTextureTool(GUT_CmdUI* ui);
    void OnEllipseTool();
    void OnUpdateEllipseTool(GUT_CmdUI* ui);
    void OnEraserTool();
    void OnUpdateEraserTool(GUT_CmdUI* ui);
    void OnBrushTool();
    void OnUpdateBrushTool(GUT_CmdUI* ui);
    void OnLineTool();
    void OnUpdateLineTool(GUT_CmdUI* ui);
    void OnPaintTool();
    void OnUpdatePaintTool(GUT_CmdUI* ui);
    void OnPaintUnpaintedTool();
    void OnUpdatePaintUnpaintedTool(GUT_CmdUI* ui);
    void OnPencilTool();
    void OnUpdatePencilTool(GUT_CmdUI* ui);
    void OnPerspectiveTool();
    void OnUpdatePerspectiveTool(GUT_CmdUI* ui);
    void OnDropperTool();
    void OnUpdateDropperTool(GUT_CmdUI* ui);
    void OnPolylineTool();
    void OnUpdatePolylineTool(GUT_CmdUI* ui);
    void OnRectangleTool();
    void OnUpdateRectangleTool(GUT_CmdUI* ui);
    void OnRepositionAllTool();
    void OnUpdateRepositionAllTool(GUT_CmdUI* ui);
    void OnSelectTool();
    void OnUpdateSelectTool(GUT_CmdUI* ui);
    void OnStrokeTool();
    void OnUpdateStrokeTool(GUT_CmdUI* ui);
    void OnUnpaintTool();
    void OnUpdateUnpaintTool(GUT_CmdUI* ui);
    void OnCutterTool();
    void OnUpdateCutterTool(GUT_CmdUI* ui);
    void OnScissorTool();
    void OnUpdateScissorTool(GUT_CmdUI* ui);
    void OnZoomTool();
    void OnUpdateZoomTool(GUT_CmdUI* ui);
    void OnRotateTool();
    void OnUpdateRotateTool(GUT_CmdUI* ui);
    void OnTextTool();
    void OnUpdateTextTool(GUT_CmdUI* ui);
    void OnCycleSelect();
    void OnCycleBrush();
    void OnCyclePaint();
    void OnCycleEraser();
    void OnCycleZoom();
    void OnOneShotDropperTool();
    void OnUpdateOneShotDropperTool(GUT_CmdUI* ui);
    void OnEndOverrideEraser();

    // ---- Edit commands.
    void cut() override;
    void updateCut(GUT_CmdUI* ui) override;
    void copy() override;
    void updateCopy(GUT_CmdUI* ui) override;
    void paste() override;
    void updatePaste(GUT_CmdUI* ui) override;
    void OnClear() override;
    void OnUpdateClear(GUT_CmdUI* ui) override;
    void selectAll() override;
    void updateSelectAll(GUT_CmdUI* ui) override;
    void deselect() override;
    void updateDeselect(GUT_CmdUI* ui) override;
    void OnCommandSmoothSelection();
    void OnUpdateCommandSmoothSelection(GUT_CmdUI* ui);
    void OnGroupSelection();
    void OnUpdateGroupSelection(GUT_CmdUI* ui);
    void OnUnGroupSelection();
    void OnUpdateUnGroupSelection(GUT_CmdUI* ui);
    void OnSendToFront();
    void OnUpdateSendToFront(GUT_CmdUI* ui);
    void OnSendToBack();
    void OnUpdateSendToBack(GUT_CmdUI* ui);
    void OnSendUpOneLayer();
    void OnUpdateSendUpOneLayer(GUT_CmdUI* ui);
    void OnSendDownOneLayer();
    void OnUpdateSendDownOneLayer(GUT_CmdUI* ui);
    void OnFlipHorizontal();
    void OnUpdateFlipHorizontal(GUT_CmdUI* ui);
    void OnFlipVertical();
    void OnUpdateFlipVertical(GUT_CmdUI* ui);
    void OnRotate90CounterClockwise();
    void OnUpdateRotate90CounterClockwise(GUT_CmdUI* ui);
    void OnRotate180();
    void OnUpdateRotate180(GUT_CmdUI* ui);
    void OnRotate90Clockwise();
    void OnUpdateRotate90Clockwise(GUT_CmdUI* ui);
    void OnMergeXLayersTo1();
    void OnUpdateMergeXLayersTo1(GUT_CmdUI* ui);
    void OnMergeXLayersToN();
    void OnUpdateMergeXLayersToN(GUT_CmdUI* ui);
    void OnUpdateTransformSelectionCmd(GUT_CmdUI* ui);
    void OnCommandExtractCenterline();
    void OnUpdateCommandExtractCenterline(GUT_CmdUI* ui);
    void OnCommandPencilToBrush();
    void OnUpdateCommandPencilToBrush(GUT_CmdUI* ui);
    void OnBreakTextApart();
    void OnUpdateBreakTextApart(GUT_CmdUI* ui);
    // ---- Switches of the tool options and the pen.
    void OnCommandShowHideStroke();
    void OnUpdateCommandShowHideStroke(GUT_CmdUI* ui);
    void OnMergeToTopLayer();
    void OnUpdateMergeToTopLayer(GUT_CmdUI* ui);
    void OnDrawBehindLayer();
    void OnUpdateDrawBehindLayer(GUT_CmdUI* ui);
    void OnCommandSnapContour();
    void OnUpdateCommandSnapContour(GUT_CmdUI* ui);
    void OnAutoGapDisabled();
    void OnUpdateAutoGapDisabled(GUT_CmdUI* ui);
    void OnAutoGapSmall();
    void OnUpdateAutoGapSmall(GUT_CmdUI* ui);
    void OnAutoGapMedium();
    void OnUpdateAutoGapMedium(GUT_CmdUI* ui);
    void OnAutoGapLarge();
    void OnUpdateAutoGapLarge(GUT_CmdUI* ui);
    void OnApplyTabletPressure();
    void OnUpdateApplyTabletPressure(GUT_CmdUI* ui);

    // The keyboard as it is now: Shift, Control and Alt, and whether the space bar is held.
    // The tools read the modifiers held at the moment through it.
    virtual void ReadKeyboard(PL_KeyModifiers& modifiers, bool& spaceDown) const;

private:
    // A SetActive from outside (a scene tool chosen, a view switched) settles the manager's
    // state: it no longer waits to come back with its tool.
    void OnActiveSet(bool active) override;
    // Keeps the selection, the canvas textures and the editors in step with edits of the
    // drawing; registered with the vector context's drawing access for the manager's life.
    class DT_DrawingChangeListener : public GR_DrawingAccess::GR_Listener {
    public:
        explicit DT_DrawingChangeListener(DT_DrawingToolManager* manager) noexcept : m_manager(manager) {}
        void OnChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) override;

    private:
        DT_DrawingToolManager* m_manager;
    };

    struct ToolTable {
        std::unique_ptr<DT_ToolContext> context;
        std::map<std::int32_t, std::unique_ptr<CDrawTool>> tools;
    };
    struct ToolGroup {
        std::vector<std::int32_t> ids;
        std::int32_t remembered = 0;
    };

    void BuildTables();
    [[nodiscard]] std::unique_ptr<CDrawTool> MakeTool(std::int32_t id, DT_ToolContext* context);
    void SelectToolCommand(DT_ToolId id);
    void UpdateToolCommand(GUT_CmdUI* ui, DT_ToolId id) const;
    void CycleCommand(int group);
    [[nodiscard]] bool HasActiveEditor() const;
    void TakeCurrentCellDrawing();
    // Takes the tool's cursor as the current one; onWidget also sets it on the view's widget.
    void SetCursor(UT_SharePtr<DT_Cursor> cursor, bool onWidget);
    void RedrawView();
    // Stretches the last exposure of the current level up to the frame before the current
    // one, as its own undo step, when it ends more than one frame before.
    void StretchLastExposure();
    // The vector context when it is the current table's context.
    [[nodiscard]] DT_VectorToolContext* GetCurrentVectorContext() const;
    // Reads the clipboard entry of the format into the tool's paste, at the archive version
    // when it is not 0. False when nothing was pasted, a damaged entry included.
    bool PasteFormat(CDrawTool& tool, const UT_String& format, std::int32_t version);
    void RefreshDrawing();
    void DeleteWithLabel(const char* labelKey);
    void TransformSelection(const GR_Matrix2d& transformation, const char* labelKey);
    void UpdateTransformCommand(GUT_CmdUI* ui) const;
    void UpdateGapCommand(GUT_CmdUI* ui, std::int32_t gap) const;
    void SetGapClosing(std::int32_t gap);

    std::array<ToolTable, kTableCount> m_tables;
    std::unique_ptr<DT_DrawingToolOptions> m_options;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_currentToolId = 0;
    CDrawTool* m_currentTool = nullptr;                 // not owned
    AS_DopeSheetDrawingObj* m_currentDrawing = nullptr;  // not owned
    CCanvasViewInterface* m_canvasView = nullptr;        // not owned
    std::array<double, 3> m_dropPoint{};
    bool m_dropFeedback = false;
    bool m_buttonDown = false;
    bool m_suspended = false;
    std::array<ToolGroup, 5> m_groups;
    DT_CursorHolder m_cursor;
    DT_Selection m_selection;
    std::unique_ptr<DT_DrawingChangeListener> m_changeListener;
    std::unique_ptr<DT_UndoRecorder> m_undoRecorder;
    bool m_temporaryTool = false;
    bool m_eraserOverride = false;
    bool m_textEditing = false;
    bool m_oneShotDropper = false;
    // Made inactive only because the current element takes none of the drawing tools (a
    // sound): active again once the chosen tool is there again.
    bool m_inactiveForWantOfTool = false;
    QTimer* m_eraserTimer = nullptr;  // a child, made on first use
    std::unique_ptr<DT_ShowStroke> m_showStroke;  // made on first use
    bool m_registered = false;
};

// The manager's tool state in a new memory file, rewound; null unless the manager is active
// and has a current tool.
[[nodiscard]] std::unique_ptr<DB_MemFile> DT_SaveToolState(DT_DrawingToolManager* manager);
// Reads a state written by DT_SaveToolState back, under the same conditions; false when
// nothing or only the selection was restored.
bool DT_RestoreToolState(DT_DrawingToolManager* manager, DB_MemFile& state);
