// The colour panel in the real main window: a tab of the dock of property panels in the layout
// of every user level, shown and hidden from the menu bar, and driven end to end through its
// add button, the floating picker and the export and import dialogs with scripted file
// dialogs. Pictures are kept for a person to look at.
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPropertyDock.h"
#include "app/WqApplication.h"
#include "app/WqColorPots.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "drawing/GR_PenStyleManager.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerMgr.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_OKCancelButtons.h"
#include "panels/CUI_ColorListBox.h"
#include "panels/CUI_ColorPickerCtrl.h"
#include "panels/CUI_ColorPickerQt.h"
#include "panels/palette/CUI_ColorDlg.h"
#include "panels/penstyle/CPenStyleEditorView.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_QtString.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class ColorPanelInMainWindow : public AppProjectTest {
protected:
    void TearDown() override {
        (void)GUT_SetFileDialogFunction({});
        AppProjectTest::TearDown();
        CUI_ColorPickerCtrl::DeleteInstance();
    }
    [[nodiscard]] JyxPropertyDock* Dock() const { return application->GetPanelBuilder().GetPropertyDock(); }
    [[nodiscard]] CUI_ColorDlg* Panel() const { return application->GetPanelBuilder().GetColorPanel(); }
};

TEST_F(ColorPanelInMainWindow, EveryUserLevelDocksTheColourPanelAsATabShownAndHiddenFromTheMenu) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        application->SetUserLevel(level);
        application->BuildLayout();
        JyxPropertyDock* dock = Dock();
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(dock->objectName(), QStringLiteral("propertyPanels"));
        EXPECT_EQ(dock->parentWidget(), application->GetMainWindow());
        EXPECT_EQ(application->GetMainWindow()->dockWidgetArea(dock), Qt::RightDockWidgetArea);
        // One dock only, however often the layout is built.
        EXPECT_EQ(application->GetMainWindow()->findChildren<JyxPropertyDock*>().size(), 1u);
        CUI_ColorDlg* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(dock->GetTabs()->indexOf(panel), 0);
        EXPECT_EQ(panel->GetPaletteList(), application->GetProject()->GetPaletteList());
        ASSERT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }, 2000));

        QAction* item = MenuItem("windowPropertyPanels");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        item->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dock->isHidden(); }, 2000));
        item->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return dock->isVisible(); }, 2000));
    }
}

TEST_F(ColorPanelInMainWindow, ALayoutWithoutTheDockOrAnUnreadableOneGivesNoPlacement) {
    const std::filesystem::path plain =
        world.WriteFile("plain.xml", "<mainwindow><layout><row><col/></row></layout></mainwindow>");
    const std::filesystem::path broken = world.WriteFile("broken.xml", "<mainwindow><layout><dock name=");
    const std::filesystem::path left = world.WriteFile(
        "left.xml", "<mainwindow><layout/><dock name=\"other\"/><dock name=\"propertyPanels\" area=\"left\" "
                    "visible=\"false\"/></mainwindow>");
    const QString name = QStringLiteral("propertyPanels");
    EXPECT_FALSE(JyxPropertyDock::ReadPlacement(QString::fromStdString(plain.string()), name).has_value());
    EXPECT_FALSE(JyxPropertyDock::ReadPlacement(QString::fromStdString(broken.string()), name).has_value());
    EXPECT_FALSE(JyxPropertyDock::ReadPlacement(QStringLiteral("/no/such/layout.xml"), name).has_value());
    const auto placement = JyxPropertyDock::ReadPlacement(QString::fromStdString(left.string()), name);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->area, Qt::LeftDockWidgetArea);
    EXPECT_FALSE(placement->visible);
}

// A pot's colour that no entry has is appended to the first palette without a notification:
// the swatches show it all the same, so that each row stays the palette's entry at its position.
// A swatch added with + as a copy of the current colour then has the RGB of the pot that gave
// the pen that colour: clicked, it is the current colour all the same, and Edit Current Colour
// edits it in the floating picker; once the pot is clicked again, the command edits the pot.
TEST_F(ColorPanelInMainWindow, AClickedSwatchIsTheCurrentColourThatEditCurrentColourEdits) {
    CUI_ColorDlg* panel = Panel();
    ASSERT_NE(panel, nullptr);
    JyxMainWindow* window = application->GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));
    auto& wq = dynamic_cast<WqApplication&>(*application);
    CUI_MainColorPickerMgr* pots = wq.GetColorPotsHost().GetManager();
    ASSERT_NE(pots, nullptr);
    int potDialogs = 0;
    pots->SetColorDialog([&potDialogs](QWidget*, int, std::uint32_t&) {
        ++potDialogs;
        return 0;
    });
    const auto penColor = [] { return GR_PenStyleManager::GetCurrentPenStyle()->GetLineColorId(); };
    const QList<CUI_FavoriteColor*> potWidgets = wq.GetColorPots();
    ASSERT_GE(potWidgets.size(), 3);
    CM_Palette* palette = panel->GetCurrentPalette();
    ASSERT_NE(palette, nullptr);
    const std::size_t entries = palette->GetColorCount();
    QTest::mouseClick(potWidgets[2], Qt::LeftButton);
    EXPECT_TRUE(pots->GivesPenColor());
    ASSERT_EQ(palette->GetColorCount(), entries + 1) << "the pot's colour is new to the palette";
    CUI_ColorListBox* list = panel->GetColorList();
    EXPECT_TRUE(list->ShowsEntriesOf(*palette));
    EXPECT_EQ(list->currentRow(), static_cast<int>(entries)) << "the pot's colour is the selected swatch";

    QTest::mouseClick(panel->GetAddColorButton(), Qt::LeftButton);
    const int added = static_cast<int>(palette->GetColorCount()) - 1;
    const UT_UniqueId swatch = palette->GetColor(static_cast<std::size_t>(added))->GetId();
    EXPECT_EQ(penColor(), swatch) << "the added swatch is current";
    EXPECT_TRUE(list->ShowsEntriesOf(*palette));
    EXPECT_EQ(list->currentRow(), added) << "the added swatch is the selected one";
    const auto clickRow = [list](int row) {
        const QRect cell = list->visualItemRect(list->item(row));
        ASSERT_FALSE(cell.isEmpty()) << row;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    clickRow(1);
    EXPECT_EQ(penColor(), palette->GetColor(1)->GetId());
    clickRow(added);
    EXPECT_EQ(penColor(), swatch) << "the clicked swatch is current";
    EXPECT_EQ(panel->GetCurrentColorId(), swatch);
    EXPECT_EQ(list->currentRow(), added);
    EXPECT_FALSE(pots->GivesPenColor());

    wq.OnEditCurrentColor();
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    EXPECT_EQ(picker.GetListener(), panel);
    EXPECT_EQ(picker.GetEditedColor().GetColor().GetName(),
              palette->GetColor(static_cast<std::size_t>(added))->GetName());
    EXPECT_EQ(potDialogs, 0);

    QTest::mouseClick(potWidgets[2], Qt::LeftButton);
    EXPECT_NE(penColor(), swatch);
    wq.OnEditCurrentColor();
    EXPECT_EQ(potDialogs, 1) << "the pot just clicked is the current colour";
}

// The brush preview draws the pen in its colour: each edit of that colour in the floating picker
// draws it again, though the pen itself does not change.
TEST_F(ColorPanelInMainWindow, AnEditOfThePensColourInThePickerRedrawsTheBrushPreview) {
    CUI_ColorDlg* panel = Panel();
    ASSERT_NE(panel, nullptr);
    JyxMainWindow* window = application->GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* preview = window->findChild<CPenStyleEditorView*>(QStringLiteral("brushSizeIndicatorView"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible() && panel->isVisible(); }, 2000));
    panel->GetColorList()->setCurrentRow(1);
    panel->OnShowColorPicker();
    auto* picker = dynamic_cast<CUI_ColorPickerQt*>(CUI_ColorPickerCtrl::Instance().GetPicker());
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    QApplication::processEvents();
    const PaintCounter painted(preview);
    for (const CM_ColorRGBA picked : {CM_ColorRGBA{255, 0, 255, 255}, CM_ColorRGBA{20, 200, 120, 255}}) {
        SCOPED_TRACE(picked.r);
        const int before = painted.count;
        picker->OnColorChange(picked);
        EXPECT_EQ(CPenStyleEditorView::PenColor(),
                  picked.r | (picked.g << 8) | (picked.b << 16) | (std::uint32_t{picked.a} << 24));
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count > before; }, 2000));
    }
    picker->hide();
}

TEST_F(ColorPanelInMainWindow, EndToEndAddEditExportAndImportThroughTheDockedTab) {
    MessageRecorder messages{1};
    const UT_MessageHandlerScope scope(&messages);
    JyxPropertyDock* dock = Dock();
    ASSERT_NE(dock, nullptr);
    CUI_ColorDlg* panel = Panel();
    ASSERT_NE(panel, nullptr);
    JyxMainWindow* window = application->GetMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible(); }, 2000));
    CM_PaletteList* list = application->GetProject()->GetPaletteList();
    CM_Palette* palette = panel->GetCurrentPalette();
    ASSERT_NE(palette, nullptr);
    UT_CommandHistory* history = panel->GetCommandHistory();
    ASSERT_NE(history, nullptr);
    const std::size_t steps = history->GetUndoCount();
    const std::size_t colors = palette->GetColorCount();
    ASSERT_GT(colors, 0u);
    panel->GetColorList()->setCurrentRow(0);
    const bool gradientFirst = dynamic_cast<const CM_Color*>(palette->GetColor(0)) == nullptr;

    // Adding through the panel's button: a new last row, current, one undo step.
    ASSERT_TRUE(panel->GetAddColorButton()->isEnabled());
    QTest::mouseClick(panel->GetAddColorButton(), Qt::LeftButton);
    ASSERT_EQ(palette->GetColorCount(), colors + 1);
    EXPECT_EQ(panel->GetColorList()->currentRow(), static_cast<int>(colors));
    EXPECT_EQ(history->GetUndoCount(), steps + 1);
    KeepWidgetPicture(window, QStringLiteral("color_panel_main_window_added.png"), 50);

    // Editing the new colour in the floating picker: two picks are one step.
    auto* pickerButton = panel->findChild<QAbstractButton*>(QStringLiteral("showColorPickerButton"));
    ASSERT_NE(pickerButton, nullptr);
    QTest::mouseClick(pickerButton, Qt::LeftButton);
    CUI_ColorPickerCtrl& picker = CUI_ColorPickerCtrl::Instance();
    auto* pickerWindow = dynamic_cast<CUI_ColorPickerQt*>(picker.GetPicker());
    ASSERT_NE(pickerWindow, nullptr);
    EXPECT_TRUE(pickerWindow->isVisible());
    pickerWindow->OnColorChange({30, 60, 90, 255});
    pickerWindow->OnColorChange({40, 70, 100, 255});
    if (!gradientFirst) {
        const auto* added = dynamic_cast<const CM_Color*>(palette->GetColor(colors));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetColorValue(palette->GetCurrentFlavourVersion()), (CM_ColorRGBA{40, 70, 100, 255}));
    }
    EXPECT_EQ(history->GetUndoCount(), steps + 2);
    KeepWidgetPicture(pickerWindow, QStringLiteral("color_panel_main_window_picker.png"), 50);
    pickerWindow->hide();

    // Export, then import the written file as a new palette, through scripted file dialogs.
    QTemporaryDir folder;
    const QString exported = folder.path() + QStringLiteral("/exported.qxpl");
    (void)GUT_SetFileDialogFunction(
        [&](GUT_FileDialogMode mode, QWidget*, const QString&, const QString&, const QString&) {
            return QStringList{mode == GUT_FileDialogMode::Save ? folder.path() + QStringLiteral("/exported")
                                                                : exported};
        });
    // The export dialog is filled when it is up: the browse button asks the scripted dialog.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll.stop();
        if (auto* browse = dialog->findChild<QAbstractButton*>(QStringLiteral("m_browseButton"))) browse->click();
        auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
        if (buttons != nullptr) QTest::mouseClick(buttons->GetOKButton(), Qt::LeftButton);
    });
    poll.start(5);
    panel->OnExportPalette();
    poll.stop();
    EXPECT_TRUE(QFile::exists(exported));

    const std::size_t palettes = list->GetPaletteCount();
    panel->OnImportPalette();
    ASSERT_EQ(list->GetPaletteCount(), palettes + 1);
    const CM_Palette* imported = list->GetPalette(palettes);
    EXPECT_EQ(panel->GetCurrentPaletteId(), imported->GetId());
    EXPECT_EQ(imported->GetColorCount(), colors + 1);
    EXPECT_EQ(panel->GetColorList()->count(), static_cast<int>(colors + 1));
    KeepWidgetPicture(window, QStringLiteral("color_panel_main_window_imported.png"), 50);
    KeepWidgetPicture(dock, QStringLiteral("color_panel_dock.png"), 50);
}
