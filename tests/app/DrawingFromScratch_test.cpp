// A new user draws a picture from scratch with every drawing tool, on the main window's real
// widgets under the virtual display: tools chosen from the Tools menu, pointer events sent to
// the drawing view's canvas, Shift and Alt held on the display's keyboard. After each step the
// Edit menu's Undo entry names it, Undo gives back the drawing and the picture from before it
// and Redo those from after it. The project is saved through the save dialog and opened again
// from the recent files in a second run, which finds the same drawing, the same picture and
// writes the same drawing file. PV_SCREENSHOT_DIR keeps the pictures of every step.
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"
#include "app/JyxMenuBar.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/XTestKeyboard.h"
#include "tests/support/CanvasPointer.h"
#include "tests/support/UnpackedProject.h"

#include "drawing/GR_Layer.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/GR_VectorStroke.h"
#include "drawing/text/GR_TextLayer.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_BaseSelectionTool.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_SelectableObjectManipulator.h"
#include "tools/framework/DT_ToolContext.h"
#include "editing/RM_CursorManager.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stored form of the current cell's drawing; empty when the cell has none.
Bytes DrawingBytes(JyxApplication& application) {
    // The new project's cell starts without a drawing, so the first step compares against an empty
    // vector: its undo has to take away the drawing itself, not merely the stroke in it.
    GR_VectorDrawingObj* drawing = CurrentDrawing(application);
    if (drawing == nullptr) return {};
    DB_MemFile file;
    {
        // The archive lives in a block of its own so that it is gone before the file's buffer is
        // read below.
        DB_Archive archive(&file, true);
        drawing->Store(archive);
    }
    // The two pointers are the begin and end of a range. The vector copies it, so the bytes stay
    // valid after the local file is destroyed.
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// All labels of the walk are looked up in the one table DT_Strings, so a step whose label lives in
// another table would need a different lookup.
QString Localized(const char* key) { return QString::fromStdU16String(UT_GetLocalizedString(key, "DT_Strings")); }

// One row of the walk: what is chosen and prepared (no undo step), the gesture whose last
// event commits it, the labels of the undo steps it adds (oldest first) and what the drawing
// shows afterwards.
struct DrawingStep {
    // Used in failure traces and as the start of picture file names, so it must be unique and
    // valid in a file name.
    std::string name;
    // Runs before the "before" bytes, picture and undo count are taken. A step added to the
    // history here would escape the count of its own row but upset the total checked after the
    // walk.
    std::function<void()> prepare;
    // The undo count is read before this runs, so undo steps that the gesture already adds on its
    // way are counted together with those of the commit.
    std::function<void()> gesture;  // everything up to the committing event
    std::function<void()> commit;   // the committing event, timed up to the repaint
    // Walked backwards while undoing, since the newest step is undone first. The number of entries
    // is also the number of undo and redo commands sent.
    std::vector<const char*> labels;
    // Called after the commit and before any undo. It may also record values that a later row
    // reads, as the ellipse's row does with its box.
    std::function<void(GR_VectorDrawingObj&)> shows;
    // Undo also brings back the tool's own state from the press (the polyline's waiting
    // anchor): the picture of the undone drawing is taken once Escape has ended it.
    bool undoRestoresToolState = false;
};

// What the user sees: the drawing view's canvas freshly drawn.
QImage ViewPicture(JyxApplication& application) {
    CScrollDrawView* host = ViewCanvasHost(application, JyxApplication::kDrawingView);
    // The back end redraws first and the events are then handled, so that the grab does not pick
    // up a stale frame. The fixed RGB32 format lets two pictures be compared pixel by pixel.
    host->GetBackEnd()->Repaint();
    QApplication::processEvents();
    return host->GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void KeepStep(const QImage& picture, const std::string& step, const char* phase) {
    // For example, step "01-brush" in phase "2-after" is kept as "01-brush-2-after.png"; the digit
    // keeps the four phases in order when the folder is sorted by name.
    const std::string name = step + "-" + phase + ".png";
    Keep(picture, name.c_str());
}

UT_CommandHistory& History(JyxApplication& application) {
    return *application.GetDocument()->GetAnimationSet()->GetCommandHistory();
}

// Whether the canvas shows the cursor of the id in the cursor table.
bool ShowsCursor(QWidget* canvas, std::int32_t id) {
    // An absent cursor manager, one of another type, or an id without a cursor all count as "not
    // shown", so the caller's expectation fails instead of the test crashing.
    auto* cursors = dynamic_cast<RM_CursorManager*>(RM_CursorManagerInterface::Get());
    if (cursors == nullptr) return false;
    const std::optional<QCursor> wanted = cursors->FindCursor(id);
    if (!wanted) return false;
    const QCursor shown = canvas->cursor();
    // Standard cursors are told apart by their shape alone. All bitmap cursors share one shape, so
    // for these the hot spot and the pixels decide; the pixmaps become images because images
    // compare by content.
    if (wanted->shape() != Qt::BitmapCursor) return shown.shape() == wanted->shape();
    return shown.shape() == Qt::BitmapCursor && shown.hotSpot() == wanted->hotSpot() &&
           shown.pixmap().toImage() == wanted->pixmap().toImage();
}

// A point of the canvas on which the selection tool finds the handle, near the guess.
std::optional<QPoint> FindHandle(DT_DrawingToolManager& tools, std::int32_t handle, QPoint guess, int reach) {
    // Handles are sought only while a selection tool is the current one; with any other tool the
    // result is empty, as it is when no handle lies within reach.
    auto* tool = dynamic_cast<DT_BaseSelectionTool*>(tools.GetCurrentTool());
    if (tool == nullptr) return std::nullopt;
    const GR_BoundingBox box = tool->GetSelectionBox();
    // The pivot is the centre of the selection box shifted by the manipulator's offset. An empty
    // box has no centre to use, so the origin takes its place.
    const GR_Point2d pivot = (box.IsEmpty() ? GR_Point2d{0, 0} : box.GetCenter()) + tool->GetManipulator().GetPivotOffset();
    for (int r = 0; r <= reach; ++r)
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                // The square around the guess grows by one pixel a round, and each round tests the
                // inner points again. With a reach of 1 that is 1 + 9 = 10 tests. The gain is that
                // a hit always comes from the smallest square that has one, so a handle is grabbed
                // near the guess and not at a far edge.
                const QPoint p = guess + QPoint(dx, dy);
                if (DT_SelectableObjectManipulator::PickHandle(UT_Point{p.x(), p.y()}, tool->GetCanvasContext(), box,
                                                               pivot) == handle)
                    return p;
            }
    return std::nullopt;
}

// The test starts the program itself, twice, each time in a ProgramRun of its own, so this fixture
// adds nothing to its base.
class DrawingFromScratch : public AppRunTest {};

TEST_F(DrawingFromScratch, EveryToolStepUndoesAndRedoesAndTheDrawingComesBackFromTheRecentFiles) {
    // Declared outside both runs and checked first: without a keyboard that can hold Shift and Alt
    // the line and cutter steps cannot be played, so the test is skipped before it creates a
    // folder or starts the program.
    XTestKeyboard keyboard;
    if (!keyboard.IsAvailable()) GTEST_SKIP() << "Shift and Alt cannot be held: " << keyboard.WhyUnavailable();

    // The two saves go to different files because both are unpacked and compared at the end;
    // saving twice to one path would leave nothing to compare with.
    const std::filesystem::path target = world.Path() / "files" / "from-scratch.zvp";
    const std::filesystem::path again = world.Path() / "files" / "from-scratch-again.zvp";
    std::filesystem::create_directories(target.parent_path());
    // The bytes and the picture outlive the first run's block, since the second run is measured
    // against them.
    Bytes lastBytes;
    QImage lastPicture;
    std::string firstDiffering;
    // Only the first name is kept. Each step builds on the one before, so one bad undo can make
    // all later steps differ, and the first name is the one worth looking into.
    const auto differs = [&firstDiffering](const std::string& step) {
        if (firstDiffering.empty()) firstDiffering = step;
    };
    {
        // The application belongs to this block and ends with it, so the second run starts only
        // after the first is gone. No reference or widget pointer taken from it may be used beyond
        // the closing brace.
        ProgramRun run;
        WqApplication& application = run.application;
        ASSERT_NO_FATAL_FAILURE(WaitForTheActiveMainWindow(application));
        // The order of the conditions matters: the holder is checked for null before its canvas
        // view is used. Pointer events sent before input is enabled could be lost.
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application.GetViewHolder(JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled() &&
                   ViewCanvasHost(application, JyxApplication::kDrawingView) != nullptr;
        }));
        // Every drawing tool is in the third level's Tools menu, as More Features gives it.
        application.SetUserLevel(3);
        // Built after the user level is set, so that the entries chosen below are those of the
        // third level.
        application.GetMenuBar().BuildMenuBar();
        DT_DrawingToolManager& tools = *application.GetDrawingToolManager();
        // The window filling the screen, as a user drawing makes it.
        QMainWindow* window = application.GetMainWindow();
        window->setGeometry(window->screen()->availableGeometry());
        // This pointer is kept for the whole run by the step functions. The result of the
        // following wait is dropped on purpose: a canvas that stays narrow is no failure, because
        // the walk is scaled to fit it.
        QWidget* canvas = ViewCanvasHost(application, JyxApplication::kDrawingView)->GetCanvasWidget();
        (void)RunUntil([&] { return canvas->width() >= 400; });
        QTest::qWait(200);
        Keep(window->grab().toImage(), "00-new-project.png");
        std::printf("canvas %d x %d, window %d x %d\n", canvas->width(), canvas->height(), window->width(), window->height());
        // The walk is laid out for a canvas of 640 by 400 pixels; a smaller one gets it smaller.
        const double scale = std::min({1.0, canvas->width() / 640.0, canvas->height() / 400.0});
        canvas->setFocus();
        CanvasPointer pointer(canvas);
        const QPoint c = canvas->rect().center();
        // Points are offsets from the canvas centre with y growing downwards, and the scale never
        // exceeds 1. On a canvas of 320 by 400 the scale is min(1, 0.5, 1) = 0.5, so at(-200,
        // -150) lies 100 pixels left of and 75 above the centre.
        const auto at = [c, scale](int x, int y) {
            return c + QPoint(static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
        };
        // A failed assertion in here leaves only this function: the rest of the calling prepare
        // still runs, and the walk stops at the check around step.prepare(). Direct callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE.
        const auto choose = [&application](const char* id) { ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, id)); };
        EXPECT_EQ(CurrentDrawing(application), nullptr) << "the new project's cell is empty";

        const auto topLayer = [](GR_VectorDrawingObj& drawing) { return drawing.GetTopLayer(); };
        // These locals carry values from one function of a step to another, or to a later step.
        // The functions hold them by reference, so they must be declared before the list and
        // outlive the walk.
        int layersBefore = 0;
        GR_BoundingBox ellipseBox;
        GR_BoundingBox selectedBox;

        // The rows depend on their order: the bucket fills the rectangle, the eraser cuts through
        // that fill, the cutter moves the ellipse, and the selection takes the rectangle and the
        // line. Moving or removing a row can break the ones after it.
        std::vector<DrawingStep> steps;
        steps.push_back({"01-brush",
                         [&] {
                             choose("OnBrushTool");
                             pointer.Hover(at(-210, -160));
                             EXPECT_TRUE(ShowsCursor(canvas, RM_CursorManager::kCross)) << "the brush's cursor";
                         },
                         [&] { pointer.PressAndMove({at(-200, -150), at(-160, -140), at(-120, -120), at(-80, -110)}); },
                         [&] { pointer.Release(at(-80, -110)); },
                         {"IDS_DT_CREATE_DRAWING"},
                         [&](GR_VectorDrawingObj& drawing) {
                             // Exactly one layer, not one more than before: this stroke creates
                             // the drawing, which is also why the label names the creation of a
                             // drawing and not the brush.
                             EXPECT_EQ(drawing.GetLayerCount(), 1);
                             EXPECT_GT(drawing.GetTopLayer()->GetContours().size(), 0U) << "a filled stroke";
                         }});
        steps.push_back({"02-pencil",
                         [&] {
                             choose("OnPencilTool");
                             // The drawing can be used without a null check because the brush
                             // step, once redone, has left one in the cell. The count is taken
                             // here so that the check can ask for exactly one new layer.
                             layersBefore = CurrentDrawing(application)->GetLayerCount();
                         },
                         [&] { pointer.PressAndMove({at(-200, -60), at(-160, -50), at(-120, -40), at(-80, -30)}); },
                         [&] { pointer.Release(at(-80, -30)); },
                         {"IDS_DT_PENCIL_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             EXPECT_EQ(drawing.GetLayerCount(), layersBefore + 1);
                             GR_Layer* layer = topLayer(drawing);
                             ASSERT_EQ(layer->GetStrokeCount(), 1);
                             const float pen = tools.GetCurrentToolContext()->GetPenStyle().ToLineStyle().GetThickness();
                             // Without this check a pen of zero thickness and a stroke of zero
                             // thickness would agree below and prove nothing.
                             EXPECT_GT(pen, 0.0F);
                             EXPECT_FLOAT_EQ(layer->GetStroke(0)->GetLineStyle().GetThickness(), pen);
                         }});
        steps.push_back({"03-line-with-shift",
                         [&] {
                             choose("OnLineTool");
                             layersBefore = CurrentDrawing(application)->GetLayerCount();
                         },
                         [&] {
                             // About 7 degrees above the horizontal, Shift pressed during the drag.
                             pointer.PressAndMove({at(20, -40), at(80, -47)});
                             // Shift is held on the display's keyboard as well as named in the
                             // pointer events, so both ways of asking for it agree. Handling
                             // events in between lets the key press arrive before the next move.
                             keyboard.Press(XTestKeyboard::Key::Shift);
                             QApplication::processEvents();
                             pointer.Move(at(140, -55), Qt::ShiftModifier);
                         },
                         [&] {
                             // The pointer is released while Shift is still down; letting the key
                             // go first could commit the slanted line, which rises 15 pixels over
                             // 120.
                             pointer.Release(at(140, -55), Qt::ShiftModifier);
                             keyboard.Release(XTestKeyboard::Key::Shift);
                         },
                         {"IDS_DT_LINE_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             EXPECT_EQ(drawing.GetLayerCount(), layersBefore + 1);
                             GR_Layer* layer = topLayer(drawing);
                             ASSERT_EQ(layer->GetStrokeCount(), 1);
                             const GR_BezierPath2d& path = layer->GetStroke(0)->GetPath();
                             ASSERT_GE(path.GetPointCount(), 2);
                             const GR_Point2d a = path.GetPoint(0);
                             const GR_Point2d b = path.GetPoint(path.GetPointCount() - 1);
                             EXPECT_NEAR(a.y, b.y, 1e-9) << "a horizontal line";
                             // A line shrunk to a point would also pass the check for equal
                             // heights, so its length is checked too.
                             EXPECT_GT(std::abs(b.x - a.x), 0.0);
                         }});
        steps.push_back({"04-rectangle",
                         [&] {
                             choose("OnRectangleTool");
                             pointer.Hover(at(10, -160));
                             EXPECT_TRUE(ShowsCursor(canvas, 13)) << "the rectangle's cursor";
                             layersBefore = CurrentDrawing(application)->GetLayerCount();
                         },
                         [&] { pointer.PressAndMove({at(20, -150), at(140, -80)}); },
                         [&] { pointer.Release(at(140, -80)); },
                         {"IDS_DT_RECTANGLE_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             EXPECT_EQ(drawing.GetLayerCount(), layersBefore + 1);
                             GR_Layer* layer = topLayer(drawing);
                             ASSERT_EQ(layer->GetStrokeCount(), 1);
                             const GR_BezierPath2d& path = layer->GetStroke(0)->GetPath();
                             // Four corners and the first one repeated to close the outline make
                             // five anchors; the next check confirms that the ends meet exactly.
                             EXPECT_EQ(path.GetAnchorCount(), 5);
                             EXPECT_EQ(path.GetPoint(0), path.GetPoint(path.GetPointCount() - 1)) << "closed";
                         }});
        steps.push_back({"05-ellipse",
                         [&] {
                             choose("OnEllipseTool");
                             layersBefore = CurrentDrawing(application)->GetLayerCount();
                         },
                         [&] { pointer.PressAndMove({at(180, -150), at(280, -80)}); },
                         [&] { pointer.Release(at(280, -80)); },
                         {"IDS_DT_ELLIPSE_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             EXPECT_EQ(drawing.GetLayerCount(), layersBefore + 1);
                             GR_Layer* layer = topLayer(drawing);
                             ASSERT_EQ(layer->GetStrokeCount(), 1);
                             const GR_BezierPath2d& path = layer->GetStroke(0)->GetPath();
                             EXPECT_EQ(path.GetPoint(0), path.GetPoint(path.GetPointCount() - 1)) << "closed";
                             // Kept for the cutter's row, which needs the place of the ellipse
                             // before it is moved.
                             ellipseBox = layer->GetBoundingBox();
                         }});
        steps.push_back({"06-polyline",
                         [&] {
                             choose("OnPolylineTool");
                             layersBefore = CurrentDrawing(application)->GetLayerCount();
                         },
                         [&] {
                             // Four anchors are set: a click, a press with a drag, and two more
                             // clicks. They bound three segments, hence three strokes and three
                             // undo labels. The last press and release repeat the fourth anchor's
                             // point and add no segment.
                             pointer.Click(at(-200, 100));
                             // The second anchor's handles follow a drag.
                             pointer.PressAndMove({at(-140, 140), at(-120, 150)});
                             pointer.Release(at(-120, 150));
                             pointer.Click(at(-80, 100));
                             pointer.Click(at(-40, 140));
                             pointer.Press(at(-40, 140));
                         },
                         [&] { pointer.Release(at(-40, 140)); },  // on the last anchor: the chain ends
                         {"IDS_DT_POLYLINE_TOOL", "IDS_DT_POLYLINE_TOOL", "IDS_DT_POLYLINE_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             EXPECT_EQ(drawing.GetLayerCount(), layersBefore + 1) << "one chain, one layer";
                             GR_Layer* layer = topLayer(drawing);
                             EXPECT_EQ(layer->GetStrokeCount(), 3);
                             // A straight segment's path has two points, its ends; more than two
                             // means that control points are present. One such stroke is enough,
                             // as a single anchor was dragged.
                             bool curved = false;
                             for (int i = 0; i < layer->GetStrokeCount(); ++i)
                                 curved = curved || layer->GetStroke(i)->GetPath().GetPointCount() > 2;
                             EXPECT_TRUE(curved) << "the dragged anchor makes a curve";
                         },
                         true});
        QImage beforePaint;
        steps.push_back({"07-paint-bucket",
                         [&] {
                             choose("OnPaintTool");
                             pointer.Hover(at(110, -115));
                             EXPECT_TRUE(ShowsCursor(canvas, 31)) << "the paint bucket's cursor";
                             // This picture of the unfilled rectangle also serves the eraser's
                             // row, as the reference for what lies beneath the fill. It is
                             // therefore declared outside the rows and must not be taken again
                             // there.
                             beforePaint = ViewPicture(application);
                         },
                         [&] { pointer.Press(at(110, -115)); },
                         [&] { pointer.Release(at(110, -115)); },
                         {"IDS_DT_PAINT_TOOL"},
                         [&](GR_VectorDrawingObj& /*drawing*/) {
                             const QImage after = ViewPicture(application);
                             // The rectangle spans x 20 to 140 and y -150 to -80, so both points
                             // lie inside it. The second is well away from the click and shows
                             // that the paint spread.
                             EXPECT_NE(after.pixel(at(110, -115)), beforePaint.pixel(at(110, -115))) << "filled";
                             EXPECT_NE(after.pixel(at(40, -95)), beforePaint.pixel(at(40, -95))) << "filled";
                         }});
        steps.push_back({"08-eraser",
                         [&] { choose("OnEraserTool"); },
                         [&] { pointer.PressAndMove({at(60, -170), at(60, -115), at(60, -60)}); },
                         [&] { pointer.Release(at(60, -60)); },
                         {"IDS_DT_ERASER_TOOL"},
                         [&](GR_VectorDrawingObj& /*drawing*/) {
                             const QImage after = ViewPicture(application);
                             // The eraser went down x = 60 from -170 to -60, across the whole
                             // rectangle. At y = -115 the colour must be the unpainted one again,
                             // while at y = -150, on the top edge, the line seen in the earlier
                             // picture must be gone.
                             EXPECT_EQ(after.pixel(at(60, -115)), beforePaint.pixel(at(60, -115))) << "a gap in the fill";
                             EXPECT_NE(after.pixel(at(60, -150)), beforePaint.pixel(at(60, -150)))
                                 << "a gap in the outline";
                         }});
        steps.push_back({"09-cutter",
                         [&] {
                             choose("OnScissorTool");
                             // A lasso around the ellipse, Alt held at the press.
                             keyboard.Press(XTestKeyboard::Key::Alt);
                             // Lets the Alt press arrive before the pointer goes down, since the
                             // key has to be held at that moment.
                             QApplication::processEvents();
                             std::vector<QPoint> lasso;
                             // Running to 24 inclusive gives 25 points, and the last falls on the
                             // first, (305, -115), so the loop is closed. Its radii of 75 and 55
                             // leave room around the ellipse, whose own are 50 and 35.
                             for (int k = 0; k <= 24; ++k) {
                                 const double angle = 2 * std::numbers::pi * k / 24;
                                 lasso.push_back(at(230 + static_cast<int>(std::lround(75 * std::cos(angle))),
                                                    -115 + static_cast<int>(std::lround(55 * std::sin(angle)))));
                             }
                             pointer.PressAndMove(lasso, Qt::AltModifier);
                             pointer.Release(lasso.back(), Qt::AltModifier);
                             // Alt is let go before the commit's drag is prepared, because that
                             // drag starts inside the lasso without a modifier. The single label
                             // means that the lasso alone must not add an undo step.
                             keyboard.Release(XTestKeyboard::Key::Alt);
                             QApplication::processEvents();
                         },
                         [&] { pointer.PressAndMove({at(230, -115), at(230, -95), at(230, -75)}); },
                         [&] { pointer.Release(at(230, -75)); },
                         {"IDS_DT_CUTTER_TOOL"},
                         [&](GR_VectorDrawingObj& drawing) {
                             const GR_BoundingBox box = drawing.GetBoundingBox();
                             EXPECT_LT(box.GetYMin(), ellipseBox.GetYMin() - 1.0) << "the ellipse moved down";
                         }});
        steps.push_back({"10-text",
                         [&] { choose("OnTextTool"); },
                         [&] {
                             pointer.Click(at(100, 60));
                             // Five letters are typed but only one typing label is expected, so
                             // they have to be gathered into one undo step; the other label
                             // belongs to the new text object.
                             QTest::keyClicks(canvas, QStringLiteral("Hello"));
                         },
                         [&] { QTest::keyClick(canvas, Qt::Key_Escape); },
                         {"IDS_DT_NEW_TEXT_OBJECT", "IDS_DT_TEXT_TYPING"},
                         [&](GR_VectorDrawingObj& drawing) {
                             GR_TextNode* text = drawing.GetLastTextNode();
                             ASSERT_NE(text, nullptr);
                             EXPECT_EQ(QString::fromStdU16String(text->GetTextLayer()->GetText()), QStringLiteral("Hello"));
                         }});
        // Filled in by prepare and dereferenced without a check in the gesture and the commit.
        // That holds because prepare asserts that a handle was found, and the walk stops there
        // when it was not.
        std::optional<QPoint> corner;
        std::optional<QPoint> rotation;
        steps.push_back({"11a-select-scale",
                         [&] {
                             choose("OnSelectTool");
                             // A rubber band over the rectangle and the line.
                             pointer.PressAndMove({at(0, -175), at(165, -25)});
                             pointer.Release(at(165, -25));
                             QApplication::processEvents();
                             // The rectangle and the line together reach to about (140, -40), so
                             // the search starts just outside that lower right corner. The guess
                             // is scaled with the canvas, but the reach of 25 is in plain pixels.
                             corner = FindHandle(tools, 8, at(150, -35), 25);
                             ASSERT_TRUE(corner.has_value()) << "no corner handle";
                             selectedBox = dynamic_cast<DT_BaseSelectionTool*>(tools.GetCurrentTool())->GetSelectionBox();
                         },
                         [&] { pointer.PressAndMove({*corner, *corner + QPoint(30, 30)}); },
                         [&] { pointer.Release(*corner + QPoint(30, 30)); },
                         {"IDS_DT_SCALE_OBJECT"},
                         [&](GR_VectorDrawingObj& /*drawing*/) {
                             const GR_BoundingBox box =
                                 dynamic_cast<DT_BaseSelectionTool*>(tools.GetCurrentTool())->GetSelectionBox();
                             // The corner was pulled 30 pixels outwards, right and down, so the
                             // box must be wider. The margin of 1 keeps rounding from passing as
                             // growth.
                             EXPECT_GT(box.GetXMax() - box.GetXMin(), selectedBox.GetXMax() - selectedBox.GetXMin() + 1.0);
                         }});
        steps.push_back({"11b-select-rotate",
                         [&] {
                             // No tool is chosen here: the row relies on the selection tool and
                             // the selection of the scaling row, which must survive that row's
                             // undo and redo.
                             rotation = FindHandle(tools, DT_SelectableObjectManipulator::kRotationHandle, at(200, -80), 40);
                             ASSERT_TRUE(rotation.has_value()) << "no rotation handle";
                             selectedBox = dynamic_cast<DT_BaseSelectionTool*>(tools.GetCurrentTool())->GetSelectionBox();
                         },
                         [&] { pointer.PressAndMove({*rotation, *rotation + QPoint(0, -20), *rotation + QPoint(-10, -45)}); },
                         [&] { pointer.Release(*rotation + QPoint(-10, -45)); },
                         {"IDS_DT_ROTATE_OBJECT"},
                         [&](GR_VectorDrawingObj& /*drawing*/) {
                             const GR_BoundingBox box =
                                 dynamic_cast<DT_BaseSelectionTool*>(tools.GetCurrentTool())->GetSelectionBox();
                             // A slight turn makes the upright box around a shape higher. A box
                             // 150 wide and 140 high, turned by 20 degrees, needs about 150 * 0.34
                             // + 140 * 0.94 = 183.
                             EXPECT_GT(box.GetYMax() - box.GetYMin(), selectedBox.GetYMax() - selectedBox.GetYMin() + 1.0)
                                 << "turned";
                             // The handle box: its rotation handle hangs on a short stem from the
                             // right side, with nothing drawn across the empty top-left corner.
                             GR_GraphicOps& ops = tools.GetCurrentTool()->GetCanvasContext();
                             // The model's y axis points up, so the top of the box is its largest
                             // y; the conversion gives canvas pixels.
                             const GR_Point2d topLeft = ops.ModelToScreen(GR_Point2d(box.GetXMin(), box.GetYMax()));
                             const GR_Point2d rightMiddle =
                                 ops.ModelToScreen(GR_Point2d(box.GetXMax(), (box.GetYMin() + box.GetYMax()) / 2));
                             const std::optional<QPoint> handle =
                                 FindHandle(tools, DT_SelectableObjectManipulator::kRotationHandle,
                                            QPoint(static_cast<int>(rightMiddle.x) + 20, static_cast<int>(rightMiddle.y)), 10);
                             ASSERT_TRUE(handle.has_value());
                             const QImage shown = ViewPicture(application);
                             const QPointF from(topLeft.x, topLeft.y);
                             // A point 15 percent of the way from the top-left corner to the
                             // handle. With the corner at (100, 100) and the handle at (300, 200)
                             // it is (130, 115). A stem wrongly drawn from that corner would pass
                             // through it.
                             const QPoint across = (from + (QPointF(*handle) - from) * 0.15).toPoint();
                             int marked = 0;
                             // All 25 pixels of a 5 by 5 patch are compared with one near the
                             // canvas corner, taken as background. The patch forgives a line that
                             // runs a pixel or two beside the computed point.
                             for (int dy = -2; dy <= 2; ++dy)
                                 for (int dx = -2; dx <= 2; ++dx)
                                     if (shown.pixel(across + QPoint(dx, dy)) != shown.pixel(2, 2)) ++marked;
                             EXPECT_EQ(marked, 0) << "a line across the handle box";
                         }});

        std::size_t expectedSteps = 0;
        for (DrawingStep& step : steps) {
            SCOPED_TRACE(step.name);
            ASSERT_NO_FATAL_FAILURE(step.prepare());
            // The snapshot comes after prepare, so a chosen tool or a fresh selection belongs to
            // the state that undo must give back.
            const Bytes before = DrawingBytes(application);
            const QImage beforePicture = ViewPicture(application);
            KeepStep(beforePicture, step.name, "1-before");
            const std::size_t undoCount = History(application).GetUndoCount();

            step.gesture();
            QElapsedTimer clock;
            // The clock starts after the gesture, so only the committing event and the redraw it
            // causes are timed, not the pointer's travel.
            clock.start();
            step.commit();
            ViewCanvasHost(application, JyxApplication::kDrawingView)->GetBackEnd()->Repaint();
            QApplication::processEvents();
            const qint64 milliseconds = clock.elapsed();
            std::printf("[ step %-20s ] commit to repaint: %lld ms\n", step.name.c_str(), static_cast<long long>(milliseconds));
#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
            // The limit holds only for optimised builds without the address sanitizer, as others
            // are slower for reasons unrelated to the tools. The time is printed in every build.
            EXPECT_LE(milliseconds, 250);
#endif
            const Bytes after = DrawingBytes(application);
            const QImage afterPicture = ViewPicture(application);
            KeepStep(afterPicture, step.name, "2-after");
            ASSERT_NE(CurrentDrawing(application), nullptr);
            ASSERT_NO_FATAL_FAILURE(step.shows(*CurrentDrawing(application)));
            EXPECT_NE(after, before) << "the step changed nothing";

            // The subtraction is unsigned: had the history shrunk, the result would wrap to a huge
            // number and still fail the comparison.
            const std::size_t added = History(application).GetUndoCount() - undoCount;
            EXPECT_EQ(added, step.labels.size()) << "undo steps of " << step.name;
            expectedSteps += step.labels.size();
            // With a wrong number of steps, undoing as many as there are labels would stop short
            // or reach into an earlier row. The round trip is left out and the next row starts
            // from the drawing as it is.
            if (added != step.labels.size()) {
                differs(step.name);
                continue;
            }
            // Undo, step by step, each named in the Edit menu.
            for (std::size_t k = step.labels.size(); k-- > 0;) {
                // Looked up anew for each undo, because the entry's text changes with the step on
                // top of the history. For the text row it must name the typing first and then the
                // new text object.
                QAction* undo = MenuBarItem(application, "editUndo");
                ASSERT_NE(undo, nullptr);
                EXPECT_TRUE(undo->text().contains(Localized(step.labels[k]))) << undo->text().toStdString();
                EXPECT_FALSE(undo->text().contains(QStringLiteral("IDS_"))) << undo->text().toStdString();
                ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "editUndo"));
            }
            if (step.undoRestoresToolState) QTest::keyClick(canvas, Qt::Key_Escape);
            const QImage undonePicture = ViewPicture(application);
            KeepStep(undonePicture, step.name, "3-undone");
            // This failure does not end the walk: the picture is still compared and the redo still
            // tried, so one run shows everything that went wrong with the step.
            if (DrawingBytes(application) != before) {
                ADD_FAILURE() << "undo does not give back the drawing";
                differs(step.name);
            }
            if (const int count = Differing(undonePicture, beforePicture); count != 0) {
                ADD_FAILURE() << "undo does not give back the picture: " << count << " pixels differ";
                differs(step.name);
            }
            // Redo is chosen as often as undo was, which leaves the drawing in its finished state
            // for the next row.
            for (std::size_t k = 0; k < step.labels.size(); ++k) ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "editRedo"));
            const QImage redonePicture = ViewPicture(application);
            KeepStep(redonePicture, step.name, "4-redone");
            if (DrawingBytes(application) != after) {
                ADD_FAILURE() << "redo does not give back the drawing";
                differs(step.name);
            }
            if (const int count = Differing(redonePicture, afterPicture); count != 0) {
                ADD_FAILURE() << "redo does not give back the picture: " << count << " pixels differ";
                differs(step.name);
            }
        }
        EXPECT_TRUE(firstDiffering.empty()) << "first step whose bytes or picture differ: " << firstDiffering;
        // The twelve rows add 15 steps: three for the polyline, two for the text and one for each
        // other row. A different total means that something outside the gestures, such as choosing
        // a tool, entered the history.
        EXPECT_EQ(History(application).GetUndoCount(), expectedSteps) << "one undo step per gesture";
        EXPECT_TRUE(History(application).IsRedoEmpty());

        // The last picture without the selection's handles, as the next run shows it.
        ASSERT_NO_FATAL_FAILURE(choose("editDeselect"));
        ASSERT_NO_FATAL_FAILURE(choose("OnBrushTool"));
        lastBytes = DrawingBytes(application);
        lastPicture = ViewPicture(application);
        Keep(lastPicture, "12-last.png");

        // The answer is arranged before the command is chosen, because the file must already exist
        // when the command returns.
        AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
        ASSERT_NO_FATAL_FAILURE(choose("fileSaveAs"));
        EXPECT_TRUE(std::filesystem::is_regular_file(target));
        EXPECT_FALSE(application.GetDocument()->GetAnimationSet()->IsModified());

        // Quitting a saved project asks nothing.
        bool asked = false;
        // The timer also fires inside the event loop of a modal dialog. Should Quit ask something,
        // the dialog is noted and closed within about 20 milliseconds, and the test fails instead
        // of waiting forever.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&asked] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                asked = true;
                dialog->close();
            }
        });
        watch.start(20);
        ASSERT_NO_FATAL_FAILURE(choose("fileQuit"));
        QTest::qWait(100);
        watch.stop();
        EXPECT_FALSE(asked) << "Quit asked a question";
    }
    {
        ProgramRun run;
        WqApplication& application = run.application;
        ASSERT_TRUE(RunUntilLong([&] { return application.GetDocument() != nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(application.GetMainWindow()));
        // Relies on the first run having just saved its project, which puts that file at the top
        // of the recent list.
        ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile(application));
        ASSERT_TRUE(RunUntilLong([&] { return CurrentDrawing(application) != nullptr; }));
        ASSERT_TRUE(RunUntilLong([&] {
            const CViewHolder* holder = application.GetViewHolder(JyxApplication::kDrawingView);
            const CScrollDrawView* host = ViewCanvasHost(application, JyxApplication::kDrawingView);
            return holder != nullptr && holder->canvasView->IsInputEnabled() && host != nullptr && host->isVisible();
        }));
        QTest::qWait(100);
        // Written as a plain truth check so that a difference prints this message and not a dump
        // of all the bytes.
        EXPECT_TRUE(DrawingBytes(application) == lastBytes) << "the reopened drawing differs";
        const QImage reopened = ViewPicture(application);
        Keep(reopened, "13-reopened.png");
        EXPECT_EQ(Differing(reopened, lastPicture), 0) << "the reopened picture differs";

        AnswerTheSaveDialogWith(QString::fromStdString(again.string()));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenuBar(application, "fileSaveAs"));
        ASSERT_TRUE(std::filesystem::is_regular_file(again));
        // Quitting is not under test here and nothing watches for a dialog, so the flag is cleared
        // by hand to leave no unsaved change to ask about.
        application.GetDocument()->GetAnimationSet()->SetModified(false);
        application.OnQuit();
    }
    const std::map<std::string, Bytes> firstFiles = UnpackedProject(target, world.Path() / "unpacked-1", ".kxd");
    const std::map<std::string, Bytes> secondFiles = UnpackedProject(again, world.Path() / "unpacked-2", ".kxd");
    // Two empty maps would be equal as well, so exactly one drawing file is required before the
    // comparison below means anything. That comparison covers the names as well as the contents.
    EXPECT_EQ(firstFiles.size(), 1U);
    EXPECT_TRUE(firstFiles == secondFiles) << "the drawing's file differs after a reopen and save";
}

}  // namespace
