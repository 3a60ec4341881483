/*
 * Calls the command methods of a canvas view directly and reads their effect from the projection,
 * the grid control or a recording tool manager. The fixture joins a stub view to a real widget,
 * recording canvases and a view record, whose title decides whether rotation steps apply. Editing
 * commands go from the view to the manager, and paste special picks its dialog by what the
 * clipboard holds. The configuration and the maker of paste special dialogs are global, so they
 * are reset once a test is done with them.
 */
#include "render/views/CCanvasView.h"

#include "tests/render/views/ViewTestSupport.h"

#include "render/views/CPasteSpecialDialogs.h"
#include "render/views/CViewRecord.h"
#include "render/views/VL_Views.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TestConfig.h"

#include "persistence/DB_MemFile.h"
#include "persistence/PL_Clipboard.h"
#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Dialog.h"
#include "platform/UT_QtString.h"

#include <QCursor>
#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An edition with configuration flag 7 (fixed navigation) as the test sets it.
class NavigationConfig : public TestProductConfig {
public:
    explicit NavigationConfig(bool fixed) : m_fixed(fixed) {}

protected:
    // The flag gets its value while the tables are filled, so a test changes the mode by
    // installing a new instance.
    bool FillTables() override {
        SetFlag(7, m_fixed);
        return true;
    }

private:
    bool m_fixed;
};

// A tool manager that offers only some of the editing slots; the lack of one for copy is itself a
// case under test. QObject has to stay the first base class, as moc requires.
class EditingManager : public QObject, public NullToolManager {
    Q_OBJECT
public:

    QStringList calls;
    QString dialogClass;
    UT_Dialog* shownDialog = nullptr;
    int pasteSpecials = 0;
    QWidget* dialogParent = nullptr;

public slots:
    void cut() { calls << QStringLiteral("cut"); }
    // Enables without any condition, so a disabled result in a test comes from the view.
    void updateCut(GUT_CmdUI* ui) { ui->Enable(true); }
    // The dialog is cast across to QObject, which gives null for a dialog that is not one; the
    // class name is then empty. The address is kept for comparison only.
    void OnEditPasteSpecial(UT_Dialog* dialog) {
        ++pasteSpecials;
        shownDialog = dialog;
        auto* shown = dynamic_cast<QObject*>(dialog);
        dialogClass = shown != nullptr ? QString::fromLatin1(shown->metaObject()->className()) : QString();
        auto* widget = qobject_cast<QWidget*>(shown);
        dialogParent = widget != nullptr ? widget->parentWidget() : nullptr;
    }
};

// The scrolling and drawing hooks do nothing, which leaves the projection as the place where
// navigation shows. The manager is null until a test sets one.
class CommandView : public CCanvasView {
public:
    CommandView() : CCanvasView(nullptr, false, QStringLiteral("DrawingView")) {}
    CToolManagerInterface* GetToolManager() override { return manager; }
    void GetHScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetVScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetPageSizes(std::int32_t& h, std::int32_t& v) override { h = v = 0; }
    void GetScrollPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    void SetScrollPosition(std::int32_t, std::int32_t) override {}
    void SetVScrollPosition(std::int32_t) override {}
    void SetHScrollPosition(std::int32_t) override {}
    std::int32_t GetHScrollStep() override { return 1; }
    std::int32_t GetVScrollStep() override { return 1; }
    void DrawScene(GR_GraphicOps&) override {}
    void DropGrid() { m_gridControl.reset(); }
    void MakeGrid() { m_gridControl = std::make_unique<CGridControl>(); }

    CToolManagerInterface* manager = nullptr;
};

// Titles come from the string table because the view is recognised by its localized title; a
// literal would tie the tests to one language.
QString WindowName(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key)); }

struct CommandsFixture : ::testing::Test {
    CommandsFixture() {
        UseFlag7(false);
        widget.resize(400, 200);
        widget.move(0, 0);
        widget.show();
        record.title = WindowName("IDS_WINDOWNAME_DRAWINGVIEW");
        view.SetViewRecord(&record);
        view.SetViewProjection(&projection);
        view.SetCanvasWidget(&widget, &canvas, &picking);
    }
    ~CommandsFixture() override {
        // Takes the widget and the canvases out of the view while all of them still exist. The
        // view is declared last and is therefore destroyed before them.
        view.SetCanvasWidget(nullptr, nullptr, nullptr);
        UT_Config::SetInstance(nullptr);
    }
    static void UseFlag7(bool set) { UT_Config::SetInstance(new NavigationConfig(set)); }

    QWidget widget;
    RecordingCanvas canvas;
    RecordingCanvas picking;
    VL_DrawingView projection;
    CViewRecord record;
    CommandView view;
};

TEST_F(CommandsFixture, FixedNavigationKeepsZoomRotationAndCentreButResetsAndSwitchesWork) {
    UseFlag7(true);
    // Pan and rotation start away from zero, so that a command that wrongly acts, and later a
    // reset that works, can both be seen.
    projection.SetPan(10.0, 20.0);
    projection.SetRotation(15.0);
    const double zoom = projection.GetState().zoomStep;
    view.OnCanvasZoomIn();
    view.OnCanvasZoomOut();
    view.OnCanvasRotateClockwise();
    view.OnCanvasRotateCounterClockwise();
    // (100, 50) lies inside the widget but away from its middle at (200, 100), so centring would
    // have to move the pan if it were not blocked.
    QCursor::setPos(widget.mapToGlobal(QPoint(100, 50)));
    view.OnCenterOnMouse();
    EXPECT_EQ(projection.GetState().zoomStep, zoom);
    EXPECT_EQ(projection.GetRotation(), 15.0);
    double x = 0.0, y = 0.0;
    projection.GetPan(x, y);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 20.0);

    view.OnResetCanvasRotation();
    EXPECT_EQ(projection.GetRotation(), 0.0);
    view.OnResetCanvasCenter();
    projection.GetPan(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    projection.SetRotation(45.0);
    projection.SetPan(3.0, 4.0);
    view.OnResetCanvasTransform();
    projection.GetPan(x, y);
    EXPECT_EQ(projection.GetRotation(), 0.0);
    EXPECT_EQ(x, 0.0);
    // Switching exchanges the two states: the 60 degrees go to the second one, and its rotation of
    // 0 comes forward.
    projection.SetRotation(60.0);
    view.OnSceneSwitchviews();
    EXPECT_EQ(projection.GetRotation(), 0.0);
    EXPECT_EQ(projection.GetSecondState().rotation, 60.0);
}

TEST_F(CommandsFixture, RotationStepsOnlyInTheDrawingAndCameraViews) {
    // Each clockwise turn subtracts 30 degrees, so four give -120, and one turn back gives -90.
    // The title is changed between the calls, and the commands follow the new one.
    for (int turn = 0; turn < 4; ++turn) view.OnCanvasRotateClockwise();
    EXPECT_EQ(projection.GetRotation(), -120.0);
    record.title = WindowName("IDS_WINDOWNAME_CAMERAVIEW");
    view.OnCanvasRotateCounterClockwise();
    EXPECT_EQ(projection.GetRotation(), -90.0);
    for (const char* other : {"IDS_WINDOWNAME_TOPVIEW", "IDS_WINDOWNAME_SIDEVIEW"}) {
        record.title = WindowName(other);
        view.OnCanvasRotateClockwise();
        EXPECT_EQ(projection.GetRotation(), -90.0) << other;
    }
}

TEST_F(CommandsFixture, CentreOnMouseOutsideTheCanvasChangesNothing) {
    projection.SetPan(5.0, 6.0);
    // The widget is 400 x 200, so this point lies beyond it both to the right and below.
    QCursor::setPos(widget.mapToGlobal(QPoint(401, 300)));
    view.OnCenterOnMouse();
    double x = 0.0, y = 0.0;
    projection.GetPan(x, y);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 6.0);
}

TEST_F(CommandsFixture, GridAndEditingCommandsAreDisabledWithoutTheirControlOrManager) {
    view.DropGrid();
    GUT_CmdUI ui;
    // Set to the opposite of the expected result before the call, so that the call itself must
    // have changed it.
    ui.Enable(true);
    view.OnUpdateShowHideGrid(&ui);
    EXPECT_FALSE(ui.enabled);
    view.OnShowHideGrid();  // nothing to toggle, and no crash
    view.MakeGrid();
    ui.Enable(false);
    view.OnUpdateNormalGrid(&ui);
    EXPECT_TRUE(ui.enabled);
    const bool shown = view.GetGridControl()->IsShown();
    view.OnShowHideGrid();
    EXPECT_NE(view.GetGridControl()->IsShown(), shown);

    ui.Enable(true);
    view.updateCut(&ui);
    EXPECT_FALSE(ui.enabled);
    EditingManager manager;
    view.manager = &manager;
    view.updateCut(&ui);
    EXPECT_TRUE(ui.enabled);
    view.cut();
    EXPECT_EQ(manager.calls, QStringList{QStringLiteral("cut")});
    // The flag is still true from updateCut, so the view must clear it when the manager lacks the
    // slot.
    view.updateCopy(&ui);  // the manager has no copy enabler
    EXPECT_FALSE(ui.enabled);
}

TEST_F(CommandsFixture, PasteSpecialChoosesTheDialogByTheClipboard) {
    EditingManager manager;
    view.manager = &manager;
    DB_MemFile points;
    points.Write("p", 1);
    ASSERT_TRUE(PL_Clipboard::SetData(points, PL_Clipboard::GetSplinePointFormat()));
    view.OnEditPasteSpecial();
    EXPECT_EQ(manager.dialogClass, QStringLiteral("CPasteSpecialDlg"));

    // Without an installed maker other content has no dialog, and nothing is run.
    DB_MemFile other;
    other.Write("o", 1);
    ASSERT_TRUE(PL_Clipboard::SetData(other, u"Some Other Format"));
    view.OnEditPasteSpecial();
    EXPECT_EQ(manager.pasteSpecials, 1);

    // An installed maker is asked for the mode of the canvas views, and its dialog is run.
    struct MadeDialog : UT_Dialog {
        int DoModal() override { return 1; }
        int GetResult() const override { return 1; }
        void Show() override {}
        void Hide() override {}
        bool IsVisible() const override { return false; }
    };
    std::vector<std::pair<bool, int>> asked;
    const UT_Dialog* made = nullptr;
    // The maker captures locals of this test by reference, so it must be uninstalled before they
    // go out of scope.
    CCanvasView_SetPasteSpecialDialogMaker([&](bool splinePoints, int mode, QWidget*) -> std::unique_ptr<UT_Dialog> {
        asked.emplace_back(splinePoints, mode);
        if (splinePoints) return nullptr;
        auto dialog = std::make_unique<MadeDialog>();
        made = dialog.get();
        return dialog;
    });
    view.OnEditPasteSpecial();
    EXPECT_EQ(manager.pasteSpecials, 2);
    EXPECT_EQ(manager.shownDialog, made);
    ASSERT_TRUE(PL_Clipboard::SetData(points, PL_Clipboard::GetSplinePointFormat()));
    view.OnEditPasteSpecial();  // the maker makes none for spline points: the least one is run
    // The name was emptied by the run of the made dialog, so it cannot be left over from the first
    // one.
    EXPECT_EQ(manager.dialogClass, QStringLiteral("CPasteSpecialDlg"));
    CCanvasView_SetPasteSpecialDialogMaker(nullptr);
    // The maker was asked once for each paste since it was installed, first for other content and
    // then for spline points, with mode 2 both times.
    EXPECT_EQ(asked, (std::vector<std::pair<bool, int>>{{false, 2}, {true, 2}}));
}

}  // namespace

#include "CanvasViewCommands_guitest.moc"
