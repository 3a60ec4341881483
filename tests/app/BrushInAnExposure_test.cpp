// A brush stroke on the main window's drawing view in a later cell of an exposure: the drawing
// made at frame 1 and exposed over frames 1 to 24, the stroke drawn at frame 24 goes into that
// drawing as the brush's own step, and Edit > Undo takes the stroke back with every cell still
// showing the drawing. Also when the current cell came to frame 24 without the tools being
// told, from a cell that showed no drawing.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "tests/app/AppTestSupport.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "render/views/CScrollDrawView.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace brush_in_an_exposure_test {

class BrushInAnExposure : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application, true));
        // The view commands are in the third level's menus, as More Features gives them.
        application->SetUserLevel(3);
        application->GetMenuBar().BuildMenuBar();
        ASSERT_NO_FATAL_FAILURE(Choose("viewSwitchToDrawing"));
        ASSERT_TRUE(RunUntil([&] {
            const CViewHolder* holder = application->GetViewHolder(JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled() &&
                   qobject_cast<CScrollDrawView*>(holder->host.data()) != nullptr;
        }));
        canvas = qobject_cast<CScrollDrawView*>(application->GetViewHolder(JyxApplication::kDrawingView)->host.data())
                     ->GetCanvasWidget();
        ASSERT_TRUE(RunUntil([&] { return canvas->isVisible() && canvas->width() >= 200; }));
    }

    static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    // The current cell moves to the frame of its column; `told` sends the notice the views send.
    static void GoTo(std::int32_t frame, bool told) {
        Cell().SetCurrentCell(frame, Cell().GetCurrentViewKind(), Cell().GetCurrentColumn());
        Cell().SelectCurrentCell();
        if (told) Cell().NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
        QApplication::processEvents();
    }
    // A brush stroke dragged across the canvas, `row` pixels below its middle.
    void Stroke(int row) {
        const QPoint c = canvas->rect().center() + QPoint(0, row);
        Send(QEvent::MouseButtonPress, c + QPoint(-60, 0), Qt::LeftButton, Qt::LeftButton);
        for (int x = -52; x <= 60; x += 8) Send(QEvent::MouseMove, c + QPoint(x, x / 8), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, c + QPoint(60, 7), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(canvas->mapToGlobal(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    [[nodiscard]] static std::vector<std::int32_t> Cells(const AS_DrawingLevelObj& level, std::int32_t frames) {
        std::vector<std::int32_t> ids;
        for (std::int32_t frame = 0; frame < frames; ++frame) ids.push_back(level.GetDrawingIdAtFrame(frame));
        return ids;
    }
    static UT_String Text(const char* key) { return UT_GetLocalizedString(key, "DT_Strings"); }

    QWidget* canvas = nullptr;
};

TEST_F(BrushInAnExposure, AStrokeAtFrame24OfAnExposureIsTheBrushsStepAndItsUndoKeepsTheCell) {
    ASSERT_NO_FATAL_FAILURE(Choose("OnBrushTool"));
    canvas->setFocus();
    // The drawing: a stroke in the new project's first cell, then exposed over 24 frames.
    Stroke(-60);
    AS_DrawingLevelObj* level = Cell().GetCurrentDrawingLevel();
    ASSERT_NE(level, nullptr);
    const std::int32_t drawing = level->GetDrawingIdAtFrame(0);
    ASSERT_NE(drawing, -1) << "the stroke made the cell's drawing";
    ASSERT_EQ(History().GetUndoLabel(), Text("IDS_DT_CREATE_DRAWING"));
    level->SetCells(drawing, 0, 24);
    application->GetProject()->GetNotifProxy()->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged,
                                                                  Cell());
    QApplication::processEvents();
    const std::vector<std::int32_t> exposed = Cells(*level, 30);
    auto* content = dynamic_cast<GR_VectorDrawingObj*>(level->GetContentAtFrame(23));
    ASSERT_NE(content, nullptr);

    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "the tools told of each move" : "frame 24 reached untold from an empty cell");
        GoTo(29, true);  // an empty cell after the exposure
        GoTo(23, told);
        const std::size_t steps = History().GetUndoCount();
        const int layers = content->GetLayerCount();
        Stroke(40);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoLabel(), Text("IDS_DT_BRUSH_TOOL"));
        EXPECT_EQ(Cells(*level, 30), exposed) << "every cell shows the exposed drawing still";
        EXPECT_EQ(content->GetLayerCount(), layers + 1) << "the stroke went into the exposed drawing";
        ASSERT_NO_FATAL_FAILURE(Choose("editUndo"));
        EXPECT_EQ(Cells(*level, 30), exposed) << "undo left frame 24 showing the drawing";
        EXPECT_EQ(content->GetLayerCount(), layers);
    }
}

}  // namespace brush_in_an_exposure_test
