// The dope sheet's commands in the real program: a drawing element added from the menu bar, a
// picture imported through the real file dialog, cells dragged with the mouse onto another
// element as one undo step, and every dope-sheet menu validated without a fault. Pictures of
// each stage are kept for a person to look at.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/SheetDragDriver.h"
#include "tests/support/MessageRecorder.h"

#include "commands/DC_ImportBkgImageCommand.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/UI_ActionTable.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

namespace {

void E2eKeepSheetPicture(QWidget* widget, const QString& name) {
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    EXPECT_TRUE(widget->grab().toImage().save(folder.filePath(name))) << name.toStdString();
}

// The rows of the exposure view whose elements are vector drawings.
std::vector<int> E2eVectorRows(const CDopeSheetObj& scene) {
    std::vector<int> rows;
    const AS_CompositionOrder* order = scene.GetCompositionOrder();
    for (int r = 0; r < order->GetViewCount(3); ++r)
        if (order->GetViewLevel2(3, r)->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) rows.push_back(r);
    return rows;
}

}  // namespace

class DopeSheetEndToEnd : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        application->SetUserLevel(3);
        application->GetMenuBar().BuildMenuBar();
        sheet = application->GetPanelBuilder().GetExposureSheet();
        ASSERT_NE(sheet, nullptr);
        grid = sheet->GetImpl().GetGrid();
        ASSERT_NE(grid, nullptr);
        // A window as large as the display, as a user working in the sheet makes it: the cells
        // dragged between stand side by side beside the element names without scrolling.
        application->GetMainWindow()->move(0, 0);
        application->GetMainWindow()->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *application->GetProject()->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    // Clicks the cell so that the dope sheet has the focus and the cell is current.
    void ClickCell(int frame, int row) const {
        grid->scrollTo(grid->model()->index(row, frame));
        const QRect cell = grid->CellGeometryAt(frame, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
        grid->setFocus();
    }
    [[nodiscard]] QString WriteImage(const std::string& name) const {
        const std::filesystem::path path = world.WriteFile(name);
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkMagenta);
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return QString::fromStdString(path.string());
    }

    CDopeSheetView* sheet = nullptr;
    DS_DopeSheetGrid* grid = nullptr;
};

TEST_F(DopeSheetEndToEnd, AnElementFromTheMenuAPictureFromTheFileDialogAndADragOfCellsAsOneStep) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    std::vector<int> vectors = E2eVectorRows(Scene());
    ASSERT_FALSE(vectors.empty());
    const int source = vectors.front();
    ClickCell(0, source);

    // A drawing element from the menu bar.
    QAction* add = MenuItem("dopeSheetAddVectorElement");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    QApplication::processEvents();
    vectors = E2eVectorRows(Scene());
    ASSERT_EQ(vectors.size(), 2u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_ADD_ELEMENT", "DS_Strings"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->GetElementCount() == Scene().GetCompositionOrder()->GetViewCount(3); }, 2000));
    E2eKeepSheetPicture(sheet, QStringLiteral("dopesheet_e2e_added_element.png"));

    // A picture through the real file dialog, the file's name typed into it.
    QAction* import = MenuItem("fileImportBackground");
    ASSERT_NE(import, nullptr);
    ASSERT_TRUE(import->isEnabled());
    AnswerTheSaveDialogWith(WriteImage("picture.png"));
    import->trigger();
    ASSERT_TRUE(RunUntilLong([&] { return DC_ImportBkgImageCommand::GetImportedLevels(Scene()).size() == 1; }));
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DC_INSERT_BKG_IMAGE", "DC_Strings"));
    QApplication::processEvents();
    E2eKeepSheetPicture(application->GetMainWindow(), QStringLiteral("dopesheet_e2e_imported_picture.png"));

    // The first cell of a drawing element dragged onto the other one's second frame.
    constexpr int kTargetFrame = 1;
    vectors = E2eVectorRows(Scene());
    ASSERT_EQ(vectors.size(), 2u);
    const auto levelAt = [&](int row) {
        return static_cast<const AS_DrawingLevelObj*>(Scene().GetCompositionOrder()->GetViewLevel2(3, row));
    };
    // From the element that shows a drawing first (the new one shows none).
    const bool firstShows = levelAt(vectors.front())->GetDrawingAtFrame(0) != nullptr;
    const int from = firstShows ? vectors.front() : vectors.back();
    const int onto = firstShows ? vectors.back() : vectors.front();
    const AS_DrawingLevelObj* fromLevel = levelAt(from);
    const AS_DrawingLevelObj* ontoLevel = levelAt(onto);
    ClickCell(0, from);
    if (fromLevel->GetDrawingAtFrame(0) == nullptr) {
        sheet->GetImpl().AddNamedCells(DS_DopeSheetViewImpl::InsertOptions(), 1, true);
        QApplication::processEvents();
        ClickCell(0, from);
    }
    const AS_DopeSheetDrawingObj* dragged = fromLevel->GetDrawingAtFrame(0);
    ASSERT_NE(dragged, nullptr);
    const std::size_t steps = History().GetUndoCount();
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 0);

    QWindow* window = application->GetMainWindow()->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto inWindow = [&](const QPoint& inViewport) {
        return grid->viewport()->mapTo(application->GetMainWindow(), inViewport);
    };
    const QPoint start = inWindow(grid->CellGeometryAt(0, from).center());
    ASSERT_GE(grid->GetFrameCount(), 2);
    ASSERT_TRUE(grid->CellGeometryAt(kTargetFrame, onto).isValid());
    const QPoint target = inWindow(grid->CellGeometryAt(kTargetFrame, onto).center());
    // The pointer travels to the target and lets go; Escape afterwards makes sure no drag is
    // left hanging.
    ASSERT_TRUE(DragOnTheSheet(*application->GetMainWindow(), sheet->GetImpl(), start, target, SheetDragEnd::Release).ended);
    QApplication::processEvents();

    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_DS_EDIT_MOVE", "DS_Strings"));
    const auto shown = [](const AS_DrawingLevelObj& level) {
        std::string text;
        for (int frame = 0; frame <= level.GetLastExposedFrame(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
            text += drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : std::string("-");
            text += ' ';
        }
        return text;
    };
    ASSERT_NE(ontoLevel->GetDrawingAtFrame(kTargetFrame), nullptr) << "from " << from << ": " << shown(*fromLevel) << " onto "
                                                         << onto << ": " << shown(*ontoLevel) << " grid row "
                                                         << grid->currentIndex().row() << " frame "
                                                         << grid->currentIndex().column();
    EXPECT_EQ(ontoLevel->GetDrawingAtFrame(kTargetFrame)->GetName(), dragged->GetName());
    EXPECT_EQ(fromLevel->GetDrawingAtFrame(0), nullptr);
    EXPECT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), kTargetFrame);
    E2eKeepSheetPicture(application->GetMainWindow(), QStringLiteral("dopesheet_e2e_dragged_cells.png"));

    // One undo puts the cell back.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_NE(fromLevel->GetDrawingAtFrame(0), nullptr);
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

TEST_F(DopeSheetEndToEnd, EveryDopeSheetMenuOpensAndValidatesItsItemsWithoutAFault) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    ClickCell(0, E2eVectorRows(Scene()).front());
    int validated = 0;
    const std::function<void(QMenu*)> open = [&](QMenu* menu) {
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item->menu() != nullptr) {
                open(item->menu());
            } else if (!item->isSeparator()) {
                ++validated;
            }
        }
    };
    QMenuBar* bar = application->GetMainWindow()->menuBar();
    for (const char* title : {"Edit", "View"}) {
        for (QAction* entry : bar->actions()) {
            if (entry->menu() == nullptr || entry->text() != QLatin1String(title)) continue;
            for (QAction* item : entry->menu()->actions())
                if (item->menu() != nullptr) open(item->menu());
        }
    }
    EXPECT_GT(validated, 40);
    // The dope sheet answers its own commands while it has the focus.
    for (const char* id : {"dopeSheetAddVectorElement", "dopeSheetShowElementNames", "dopeSheetRenameElement"}) {
        QAction* item = MenuItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
    }
    QAction* names = MenuItem("dopeSheetShowElementNames");
    EXPECT_EQ(names->isChecked(), sheet->GetImpl().GetShowLevelNames());
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}
