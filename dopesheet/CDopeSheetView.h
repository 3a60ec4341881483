#pragma once
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class DS_DopeSheetViewImpl;
class DS_StaticLightTableControl;
struct GUT_CmdUI;
class QStyle;

// The dope sheet window ("DopeSheetView"): the exposure grid with its element list and
// light-table strip, placed by the application in the main window's "xsheet" area. Its slots
// forward to the view logic (DS_DopeSheetViewImpl), which it owns; the window keeps only the
// deferred selection update, which coalesces any number of requests within one event-loop
// turn into one. Registered as a command target under its object name while it lives.
class CDopeSheetView : public QMainWindow {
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

protected:
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<DS_DopeSheetViewImpl> m_impl;
    bool m_selectionUpdatePending = false;
    bool m_selectionEnsureVisible = false;
};
