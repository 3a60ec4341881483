// Into the library and out again, on the main window's real widgets under the virtual display:
// a drawing made with the brush is selected and exported from the Library menu into a
// collection (the item shows its thumbnail), a new drawing element is added from the menu bar,
// the item is dragged with the mouse onto the drawing view as the toolkit runs a drag, and the
// drawing appears there in one undo step that the Edit menu undoes and redoes.
// PV_SCREENSHOT_DIR keeps the pictures of every step.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxArtLibraryCommands.h"
#include "app/JyxMenuBar.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_GraphicOps.h"
#include "gui/IconView.h"
#include "gui/IconViewItem.h"
#include "gui/UI_MultipleListViewItem.h"
#include "library/TB_ArtLibrary.h"
#include "library/TB_CatalogList.h"
#include "library/TB_CatalogRootNode.h"
#include "library/browser/TB_RightListCtrl.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// How near the dropped artwork's centre must come to its expected place, in pixels of the view:
// the drop is placed at the last pointer position the drag reported.
constexpr double kPlacePixels = 2.0;

// Mouse events on the canvas widget as the window system gives them.
class LibraryCanvasPointer {
public:
    explicit LibraryCanvasPointer(QWidget* canvas) : m_canvas(canvas) {}
    // Presses at the first point, moves through the others in steps of at most 8 pixels and
    // lets go at the last.
    void Stroke(const std::vector<QPoint>& path) {
        Send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, Qt::LeftButton);
        for (std::size_t i = 1; i < path.size(); ++i) {
            const QPoint from = path[i - 1];
            const QPoint to = path[i];
            const int steps = std::max(1, (std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) + 7) / 8);
            for (int s = 1; s <= steps; ++s) Send(QEvent::MouseMove, from + (to - from) * s / steps, Qt::NoButton, Qt::LeftButton);
        }
        Send(QEvent::MouseButtonRelease, path.back(), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }

private:
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(m_canvas->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_canvas, &event);
    }
    QWidget* m_canvas;
};

// The drawing of the level at the frame; null for an empty cell.
GR_VectorDrawingObj* DrawingAt(const AS_DrawingLevelObj& level, int frame) {
    const AS_DopeSheetDrawingObj* cell = level.GetDrawingAtFrame(frame);
    return cell != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(const_cast<AS_DopeSheetDrawingObj*>(cell)->GetDrawing())
                           : nullptr;
}

// The rows of the exposure view whose elements are vector drawings.
std::vector<int> LibraryVectorRows(const CDopeSheetObj& scene) {
    std::vector<int> rows;
    const AS_CompositionOrder* order = scene.GetCompositionOrder();
    for (int r = 0; r < order->GetViewCount(3); ++r)
        if (order->GetViewLevel2(3, r)->GetKind() == AS_DopeSheetLevelObj::kVectorDrawing) rows.push_back(r);
    return rows;
}

class LibraryIntoDrawing : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A writable collection of the user's own, which the panel lists once it is built.
        const std::filesystem::path catalog = world.Path() / "library" / "Props" / "Props.kxc";
        std::filesystem::create_directories(catalog.parent_path());
        collection = TB_CatalogList::Instance().Create(PL_FileSpec(UT_String(catalog.u16string())), u"Props");
        ASSERT_NE(collection, nullptr);
        application->SetUserLevel(3);
        application->BuildLayout();
        application->GetMenuBar().BuildMenuBar();
        QMainWindow* window = application->GetMainWindow();
        window->setGeometry(window->screen()->availableGeometry());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled() && DrawingHost() != nullptr;
        }));
        panel = qobject_cast<TB_ArtLibrary*>(application->GetArtLibraryCommands().GetArtLibraryPanel());
        ASSERT_NE(panel, nullptr);
        sheet = application->GetPanelBuilder().GetExposureSheet();
        ASSERT_NE(sheet, nullptr);
        QTest::qWait(100);
    }
    void TearDown() override {
        AppProjectTest::TearDown();
        TB_CatalogList::Instance().CloseAll();
    }

    [[nodiscard]] CDopeSheetObj& Scene() const { return *application->GetProject()->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    [[nodiscard]] CScrollDrawView* DrawingHost() const {
        return ViewCanvasHost(*application, JyxApplication::kDrawingView);
    }
    [[nodiscard]] QWidget* Canvas() const { return DrawingHost()->GetCanvasWidget(); }
    [[nodiscard]] const AS_DrawingLevelObj* LevelAt(int row) const {
        return dynamic_cast<const AS_DrawingLevelObj*>(Scene().GetCompositionOrder()->GetViewLevel2(3, row));
    }
    // Clicks the exposure sheet's cell, which becomes the current cell.
    void ClickCell(int frame, int row) const {
        DS_DopeSheetGrid* grid = sheet->GetImpl().GetGrid();
        grid->scrollTo(grid->model()->index(row, frame));
        const QRect cell = grid->CellGeometryAt(frame, row);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QApplication::processEvents();
    }
    // The drawing point under the pixel of the main window, at the depth of the drawing's plane.
    [[nodiscard]] GR_Point2d WorldAt(QPoint inWindow) const {
        const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
        GR_GraphicOps& ops = *holder->canvasView->GetGraphicOps();
        const QPoint at = DrawingHost()->mapFrom(application->GetMainWindow(), inWindow);
        const VS_Vec3 origin = ops.WorldToScreen3d(VS_Vec3{0.0f, 0.0f, 0.0f});
        const VS_Vec3 world =
            ops.ScreenToWorld3d(VS_Vec3{static_cast<float>(at.x()), static_cast<float>(at.y()), origin.z});
        return {world.x, world.y};
    }
    void KeepWindow(const char* name) const {
        QApplication::processEvents();
        Keep(application->GetMainWindow()->grab().toImage(), name);
    }

    TB_CatalogRootNode* collection = nullptr;
    TB_ArtLibrary* panel = nullptr;
    CDopeSheetView* sheet = nullptr;
};

TEST_F(LibraryIntoDrawing, ABrushDrawingExportedFromTheMenuIsDraggedIntoANewElementInOneUndoStep) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    KeepWindow("library-00-start.png");
    TB_RightListCtrl& list = *panel->GetItemList();
    ASSERT_EQ(list.count(), 0);

    // A drawing made with the brush on the first element's cell.
    std::vector<int> vectors = LibraryVectorRows(Scene());
    ASSERT_FALSE(vectors.empty());
    const AS_DrawingLevelObj* first = LevelAt(vectors.front());
    ClickCell(0, vectors.front());
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentLevel(), first);
    Canvas()->setFocus();
    LibraryCanvasPointer pointer(Canvas());
    const QPoint c = Canvas()->rect().center();
    ASSERT_NO_FATAL_FAILURE(Choose("OnBrushTool"));
    pointer.Stroke({c + QPoint(-80, -30), c + QPoint(-40, -10), c + QPoint(0, 0), c + QPoint(40, 10)});
    GR_VectorDrawingObj* drawn = DrawingAt(*first, 0);
    ASSERT_NE(drawn, nullptr) << "the brush drew nothing";
    ASSERT_GT(drawn->GetLayerCount(), 0);
    const int drawnLayers = drawn->GetLayerCount();
    KeepWindow("library-01-brush.png");

    // Selected with the select tool's rubber band, then exported from the Library menu.
    ASSERT_NO_FATAL_FAILURE(Choose("OnSelectTool"));
    pointer.Stroke({c + QPoint(-120, -70), c + QPoint(80, 50)});
    ASSERT_FALSE(application->GetDrawingToolManager()->GetSelection().IsEmpty()) << "nothing selected";
    // The library takes the tools' place in the side panel.
    ASSERT_NO_FATAL_FAILURE(Choose("libraryShow"));
    ASSERT_TRUE(RunUntilLong([&] { return panel->isVisible(); })) << "the library is not shown";
    ASSERT_FALSE(application->GetDrawingToolManager()->GetSelection().IsEmpty()) << "showing it lost the selection";
    const std::size_t beforeExport = History().GetUndoCount();
    ASSERT_NO_FATAL_FAILURE(Choose("libraryExportTemplate"));
    ASSERT_TRUE(RunUntilLong([&] { return list.count() == 1; }));
    EXPECT_EQ(collection->GetChildCount(), 1);
    EXPECT_EQ(History().GetUndoCount(), beforeExport + 1);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TEMPLATE_EXPORT", "TB_Strings"));
    UI_MultipleListViewItem* item = list.item(0);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->largePixmap().isNull()) << "the item has no thumbnail";
    EXPECT_FALSE(item->GetIconItem()->icon().isNull()) << "the item shows no thumbnail";
    KeepWindow("library-02-exported.png");

    // A new drawing element from the menu bar (the exposure sheet's commands act where it has
    // the focus), its first cell current and empty.
    ClickCell(0, vectors.front());
    sheet->GetImpl().GetGrid()->setFocus();
    std::vector<const AS_DrawingLevelObj*> before;
    for (int row : vectors) before.push_back(LevelAt(row));
    ASSERT_NO_FATAL_FAILURE(Choose("dopeSheetAddVectorElement"));
    ASSERT_TRUE(RunUntilLong([&] { return LibraryVectorRows(Scene()).size() == vectors.size() + 1; }));
    ASSERT_TRUE(RunUntilLong([&] {
        return sheet->GetImpl().GetGrid()->GetElementCount() == Scene().GetCompositionOrder()->GetViewCount(3);
    }));
    // Rows move when an element is added: the new one is the level not seen before.
    int newRow = -1;
    for (int row : LibraryVectorRows(Scene()))
        if (std::find(before.begin(), before.end(), LevelAt(row)) == before.end()) newRow = row;
    ASSERT_GE(newRow, 0);
    const AS_DrawingLevelObj* added = LevelAt(newRow);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added, first);
    ClickCell(0, newRow);
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentLevel(), added);
    ASSERT_EQ(AS_CellIteratorObservable::GetGlobal().GetCurrentFrame(), 0);
    ASSERT_EQ(DrawingAt(*added, 0), nullptr);
    KeepWindow("library-03-new-element.png");

    // The item dragged with the mouse onto the drawing view. The list starts the toolkit's
    // drag where the pointer is; while the drag runs, the pointer travels to the canvas and
    // lets go. Escape afterwards makes sure no drag is left hanging.
    const std::size_t beforeDrop = History().GetUndoCount();
    QMainWindow* window = application->GetMainWindow();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    QWidget* listViewport = list.viewport();
    const QRect itemRect = list.GetIconView()->visualItemRect(item->GetIconItem());
    ASSERT_TRUE(itemRect.isValid());
    const QPoint start = listViewport->mapTo(window, itemRect.center());
    // Off the centre, so that the place of the drop shows.
    const QPoint target = Canvas()->mapTo(window, c + QPoint(70, 50));
    bool dragStarted = false;
    int step = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        constexpr int kSteps = 8;
        dragStarted = dragStarted || list.IsDragging();
        if (step < kSteps) {
            const QPoint at = start + (target - start) * (step + 1) / kSteps;
            QCursor::setPos(window->mapToGlobal(at));
            QTest::mouseMove(handle, at);
        } else if (step == kSteps) {
            QTest::mouseMove(handle, target);
        } else if (step == kSteps + 1) {
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, target);
        } else if (list.IsDragging()) {
            QTest::keyClick(handle, Qt::Key_Escape);
        }
        ++step;
    });
    QCursor::setPos(window->mapToGlobal(start));
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
    driver.start(60);
    QTest::mouseMove(handle, start + QPoint(3, 0));
    QTest::mouseMove(handle, start + QPoint(QApplication::startDragDistance() + 6, 0));
    ASSERT_TRUE(RunUntilLong([&] { return step > 14 && !list.IsDragging(); }));
    driver.stop();
    QApplication::processEvents();
    ASSERT_TRUE(dragStarted) << "the list started no drag";

    ASSERT_NE(DrawingHost()->GetDragMessage().x, -1) << "the drag never reached the drawing view";
    KeepWindow("library-04-dropped.png");
    GR_VectorDrawingObj* dropped = DrawingAt(*added, 0);
    ASSERT_NE(dropped, nullptr) << "nothing was dropped";
    EXPECT_EQ(dropped->GetLayerCount(), drawnLayers);
    // The artwork lands where it was let go: the template's own artwork (as the list read it for
    // the drag) moved by the drawing point under the drop.
    const GR_VectorDrawingObj* templateDrawing = list.GetTemplateDrawing();
    ASSERT_NE(templateDrawing, nullptr) << "the drag prepared no template drawing";
    const GR_Point2d moved = dropped->GetBoundingBox().GetCenter() - templateDrawing->GetBoundingBox().GetCenter();
    const GR_Point2d at = WorldAt(target);
    const GR_Point2d pixel = WorldAt(target + QPoint(1, 1)) - at;
    const double tolerance = kPlacePixels * std::max(std::abs(pixel.x), std::abs(pixel.y));
    EXPECT_NEAR(moved.x, at.x, tolerance);
    EXPECT_NEAR(moved.y, at.y, tolerance);
    EXPECT_EQ(History().GetUndoCount(), beforeDrop + 1) << "the drop is one undo step";
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TB_COPY_LABEL", "TB_Strings"));
    EXPECT_EQ(list.count(), 1) << "the library keeps its item";
    EXPECT_NE(DrawingAt(*first, 0), nullptr);

    // Undo and redo from the Edit menu.
    ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
    EXPECT_EQ(DrawingAt(*added, 0), nullptr) << "undo left the dropped drawing";
    EXPECT_EQ(History().GetUndoCount(), beforeDrop);
    KeepWindow("library-05-undone.png");
    ASSERT_NO_FATAL_FAILURE(Choose("editRedo"));
    GR_VectorDrawingObj* again = DrawingAt(*added, 0);
    ASSERT_NE(again, nullptr) << "redo did not bring the drawing back";
    EXPECT_EQ(again->GetLayerCount(), drawnLayers);
    EXPECT_EQ(History().GetUndoCount(), beforeDrop + 1);
    KeepWindow("library-06-redone.png");
    for (const UT_String& text : messages.texts) ADD_FAILURE() << QString::fromStdU16String(text).toStdString();
}

}  // namespace
