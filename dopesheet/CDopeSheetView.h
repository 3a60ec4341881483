#pragma once
#include "commands/DC_STLComponent.h"
#include "gui/command/GUT_PasteStrategyInterface.h"

#include <QtWidgets/QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>

class DS_DopeSheetViewImpl;
class DS_ImportCommands;
class DS_SoundCommands;
class DS_StaticLightTableControl;
struct GUT_CmdUI;
class QMenu;
class QStyle;

// The dope sheet window ("DopeSheetView"): the exposure grid with its element list and
// light-table strip, placed by the application in the main window's "xsheet" area. Its slots
// forward to the view logic (DS_DopeSheetViewImpl), which it owns; the sound and import
// commands are targets of their own (DS_SoundCommands, DS_ImportCommands), named as the
// window's delegates. The window keeps only
// the deferred selection update, which coalesces any number of requests within one event-loop
// turn into one. Registered as a command target under its object name while it lives.
class CDopeSheetView : public QMainWindow, public DC_STLComponent, public GUT_PasteStrategyInterface {
    Q_OBJECT

public:
    static constexpr int kSelectionUpdateDelayMs = 1;

    explicit CDopeSheetView(QWidget* parent);
    ~CDopeSheetView() override;
    CDopeSheetView(const CDopeSheetView&) = delete;
    CDopeSheetView& operator=(const CDopeSheetView&) = delete;

    void SetGridStyle(QStyle* style);
    // The drawing view's pinned drawings, shown in the strip; not owned.
    void SetLightTableControl(DS_StaticLightTableControl* control);
    // The application's user level, which steers how the frame columns follow the scene.
    void SetUserLevelFunction(std::function<int()> userLevel);
    void RequestSelectionUpdate(bool ensureVisible);
    [[nodiscard]] bool IsSelectionUpdatePending() const noexcept { return m_selectionUpdatePending; }
    [[nodiscard]] DS_DopeSheetViewImpl& GetImpl() const noexcept { return *m_impl; }
    [[nodiscard]] DS_SoundCommands& GetSoundCommands() const noexcept { return *m_sound; }
    [[nodiscard]] DS_ImportCommands& GetImportCommands() const noexcept { return *m_import; }
    [[nodiscard]] bool IsDragRunning() const;

    // The static light table.
    void AddDrawingToLightTable(std::int32_t sceneNumber, std::int32_t levelId, std::int32_t drawingId) override;
    bool RemoveDrawingFromLightTable(std::int32_t sceneNumber, std::int32_t levelId, std::int32_t drawingId) override;
    // The paste of dope-sheet cells: taken when the clipboard holds cells and every selected
    // element accepts its selected range as a unit.
    bool UpdatePaste(GUT_CmdUI* ui) override;
    void Paste() override;

public slots:
    void DoUpdateSelection_deferred();
    void OnTimer();
    void OnUpdateDopeSheetShowBmp(GUT_CmdUI* command);
    void OnDopeSheetShowBmp();
    void OnUpdateUpdateallthumbnails(GUT_CmdUI* command);
    void OnUpdateallthumbnails();
    void OnUpdateDopeSheetShowLevelName(GUT_CmdUI* command);
    void OnDopeSheetShowLevelName();
    void OnUpdateDopeSheetExposureWithText(GUT_CmdUI* command);
    void OnDopeSheetExposureWithText();
    void OnUpdateHideStaticLigthTable(GUT_CmdUI* command);
    void OnHideStaticLigthTable();
    void OnUpdateHideKwyListBox(GUT_CmdUI* command);
    void OnHideKwyListBox();
    // Cell and exposure edits.
    void OnInsertCells();
    void OnDopeSheetAddUnNamedCell();
    void OnInsertBlankFrame();
    void OnDopeSheetRenameCell();
    void OnDopeSheetEmptyCell();
    void OnInsertCellAnnotation();
    void OnLockDrawing();
    void OnClear();
    void OnRemoveBlankFrame();
    void updateCopy(GUT_CmdUI* command);
    void copy();
    void updateCut(GUT_CmdUI* command);
    void cut();
    void OnEditPasteNewObject();
    void OnSetExposureTo1();
    void OnSetExposureTo2();
    void OnSetExposureTo3();
    void OnSetExposure();
    void OnUpdateExtendExposure(GUT_CmdUI* command);
    void OnExtendExposure();
    void OnAddExposure();
    void OnRemoveExposure();
    void OnCreateCycle();
    void OnCreateAdvancedCycle();
    void OnEditCell();
    void OnUpdateInsertCells(GUT_CmdUI* command);
    void OnUpdateDopeSheetAddUnNamedCell(GUT_CmdUI* command);
    void OnUpdateRemoveBlankFrame(GUT_CmdUI* command);
    void OnUpdateClear(GUT_CmdUI* command);
    void OnUpdateEditPasteNewObject(GUT_CmdUI* command);
    void updatePaste(GUT_CmdUI* command);
    void paste();
    void OnUpdateDopeSheetRenameCell(GUT_CmdUI* command);
    void OnUpdateEditCell(GUT_CmdUI* command);
    void OnUpdateInsertBlankFrame(GUT_CmdUI* command);
    void OnUpdateSetExposureTo1(GUT_CmdUI* command);
    void OnUpdateSetExposureTo2(GUT_CmdUI* command);
    void OnUpdateSetExposureTo3(GUT_CmdUI* command);
    void OnUpdateSetExposure(GUT_CmdUI* command);
    void OnUpdateAddExposure(GUT_CmdUI* command);
    void OnUpdateCreateCycle(GUT_CmdUI* command);
    void OnUpdateCreateAdvancedCycle(GUT_CmdUI* command);
    void OnUpdateDopeSheetEmptyCell(GUT_CmdUI* command);
    void OnUpdateLockDrawing(GUT_CmdUI* command);
    void OnUpdateInsertCellAnnotation(GUT_CmdUI* command);
    void OnUpdateRemoveExposure(GUT_CmdUI* command);
    void OnUpdateFrameDeepCopy(GUT_CmdUI* command);
    void OnFrameDeepCopy();
    // Element edits.
    void OnDopeSheetAddElement();
    void OnAddVectorElement();
    void OnAddImageElement();
    void OnAddSoundElement();
    void OnAddPegElement();
    void OnAddCameraElement();
    void OnAddMediaElement();
    void OnAddColorFxElement();
    void OnAddClipFxElement();
    void OnUpdateDopeSheetDeleteElement(GUT_CmdUI* command);
    void OnDopeSheetDeleteElement();
    void OnUpdateDopeSheetRenameElement(GUT_CmdUI* command);
    void OnDopeSheetRenameElement();
    void OnUpdateInsertLevelAnnotation(GUT_CmdUI* command);
    void OnInsertLevelAnnotation();
    void OnUpdateCloneColumn(GUT_CmdUI* command);
    void OnCloneColumn();
    void OnUpdateHideThisElement(GUT_CmdUI* command);
    void OnHideThisElement();
    void OnUpdateHideAllOthers(GUT_CmdUI* command);
    void OnHideAllOthers();
    void OnUpdateShowAllElements(GUT_CmdUI* command);
    void OnShowAllElements();
    void OnUpdateElementBringToFront(GUT_CmdUI* command);
    void OnElementBringToFront();
    void OnUpdateElementBringForward(GUT_CmdUI* command);
    void OnElementBringForward();
    void OnUpdateElementSendToBack(GUT_CmdUI* command);
    void OnElementSendToBack();
    void OnUpdateElementSendBackward(GUT_CmdUI* command);
    void OnElementSendBackward();
    void OnChangeElementColor();
    void OnDefaultElementColor();
    void OnResetWidth();
    void OnUpdateSendSelectionToSLT(GUT_CmdUI* command);
    void OnSendSelectionToSLT();
    void OnMediaExtend();
    void OnUpdateMediaExtend(GUT_CmdUI* command);
    void OnUpdateDrawingsFromTemplate();
    void OnUpdateUpdateDrawingsFromTemplate(GUT_CmdUI* command);
    // Window.
    void OnUpdateToggleAnnotation(GUT_CmdUI* command);
    void OnShowSceneList();
    void OnShowContextMenu();
    // The command route's next stops after the window: its sound and import commands.
    void GetDelegates(QObjectList* delegates);

public:
    // The scene menu's choice; tests pick through it. Null leaves the popup to the user.
    void SetSceneMenuChooser(std::function<int(QMenu&)> chooser) { m_chooseScene = std::move(chooser); }
    // Makes the scene at that index of the project's order current, with its notifications.
    void SwitchToScene(int index);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<DS_DopeSheetViewImpl> m_impl;
    std::unique_ptr<DS_SoundCommands> m_sound;  // made after the grid, gone before it
    std::unique_ptr<DS_ImportCommands> m_import;
    bool m_selectionUpdatePending = false;
    bool m_selectionEnsureVisible = false;
    std::function<int(QMenu&)> m_chooseScene;
};
