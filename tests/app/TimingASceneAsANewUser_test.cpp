// A new user times a scene in the exposure sheet and the timeline of the real main window,
// through its menus, dialogs and widgets: three drawing elements made in the add-element
// dialog, twelve named drawings in each exposed for two frames, one element retimed by
// dragging its exposure handle in the sheet and another by dragging its bar in the timeline,
// a parent peg keyed from the timeline's ruler and context menu, playback that moves the
// timeline's marker and the current frame (the sheet's current cell follows when it stops),
// and the scene saved through the save dialog and opened again from the recent files of a
// second run. A picture of the window is kept after every step in test-artifacts/app.
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppNewUserRunFixture.h"

#include "app/JyxApplication.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "gui/command/GUT_Action.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/CAnimationSetObj.h"
#include "timeline/TL_Layer.h"
#include "timeline/TL_Rulers.h"
#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"
#include "scene/AS_CompositionOrder.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace timing_a_scene_as_a_new_user {

class TimingASceneAsANewUser : public NewUserRun {
protected:
    void SetUp() override {
        // A new user: no settings and no caches of an earlier run.
        m_stepPrefix = "new_user_timing";
        StartIn(world.Path());
    }

    // The sheet's column of the element named so; -1 when it shows none.
    [[nodiscard]] int Column(const char16_t* name) const {
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(AS_CellIterator::kGlobalViewKind); ++column)
            if (order->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column)->GetName() == name) return column;
        return -1;
    }
    [[nodiscard]] AS_DrawingLevelObj* Level(const char16_t* name) const {
        const int column = Column(name);
        return column < 0 ? nullptr
                          : dynamic_cast<AS_DrawingLevelObj*>(
                                Scene().GetCompositionOrder()->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column));
    }
    // The drawing names of the element's frames from 0 on, "." for an empty frame.
    [[nodiscard]] std::vector<std::string> Exposure(const char16_t* name, int frames) const {
        std::vector<std::string> names;
        const AS_DrawingLevelObj* level = Level(name);
        for (int frame = 0; frame < frames; ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level != nullptr ? level->GetDrawingAtFrame(frame) : nullptr;
            names.push_back(drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : ".");
        }
        return names;
    }
    // Adds a vector drawing element of that name through the exposure sheet's dialog.
    void AddDrawingElement(const QString& name) {
        ASSERT_NO_FATAL_FAILURE(FocusSheet());
        bool shown = false;
        AnswerNextDialog(shown, [name](QWidget* dialog) {
            if (auto* type = dialog->findChild<QComboBox*>(QStringLiteral("m_typeComboBox"))) type->setCurrentIndex(0);
            if (auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"))) number->setValue(1);
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("m_nameEdit"))) {
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, name);
            }
        });
        Choose("dopeSheetAddElement");
        EXPECT_TRUE(RunUntilLong([&] { return shown; }));
        QApplication::processEvents();
    }

    // In the element's first cell: twelve named cells from the create-cells dialog, the twelve
    // selected and exposed for two frames each.
    void TwelveDrawingsOnTwos(const char16_t* name) {
        const int column = Column(name);
        ASSERT_GE(column, 0);
        ASSERT_NO_FATAL_FAILURE(FocusSheet());
        ClickCell(0, column);
        ASSERT_TRUE(Cell().IsSingleCell());
        bool shown = false;
        AnswerNextDialog(shown, [](QWidget* dialog) {
            if (auto* number = dialog->findChild<QSpinBox*>(QStringLiteral("m_numberEdit"))) number->setValue(12);
            if (auto* named = dialog->findChild<QCheckBox*>(QStringLiteral("m_namedCheckBox"))) named->setChecked(true);
        });
        Choose("editInsertCells");
        ASSERT_TRUE(RunUntilLong([&] { return shown; }));
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(FocusSheet());
        ClickCell(0, column);
        ClickCell(11, column, Qt::ShiftModifier);
        Choose("editSetExposure2");
    }

    // Drags with the mouse in the tracks pane from one point to another, as a hand does: the
    // pane starts its drag at the first move with the button held, and while the drag runs the
    // pointer travels to the target and lets go.
    void DragBar(const QPoint& from, const QPoint& to) {
        QWidget* main = application->GetMainWindow();
        QWindow* window = main->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint start = TracksPane()->mapTo(main, from);
        const QPoint target = TracksPane()->mapTo(main, to);
        const auto dragging = [this] { return Tracks().GetBasicImplementation()->GetDragObject() != nullptr; };
        constexpr int kSteps = 6;
        int step = 0;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (step < kSteps) {
                const QPoint at = start + (target - start) * (step + 1) / kSteps;
                QCursor::setPos(main->mapToGlobal(at));
                QTest::mouseMove(window, at);
            } else if (step == kSteps) {
                QTest::mouseMove(window, target);
            } else if (step == kSteps + 1) {
                QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, target);
            } else if (dragging()) {
                QTest::keyClick(window, Qt::Key_Escape);  // no drag is left hanging
            }
            ++step;
        });
        QCursor::setPos(main->mapToGlobal(start));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        driver.start(60);
        QTest::mouseMove(window, start + QPoint(2, 0));
        ASSERT_TRUE(RunUntilLong([&] { return step > kSteps + 2 && !dragging(); }));
        driver.stop();
        QApplication::processEvents();
    }

    // What the scene's timing holds: every element's exposure over 30 frames, the peg's name
    // and its child, and the marks of the peg's row over those frames.
    [[nodiscard]] std::vector<std::string> Timing() {
        std::vector<std::string> timing;
        for (const char16_t* name : {u"Body", u"Arms", u"Head"}) {
            std::string row = UT_CStringFromWString(name) + ":";
            for (const std::string& drawing : Exposure(name, 30)) row += " " + drawing;
            timing.push_back(row);
        }
        const AS_DrawingLevelObj* body = Level(u"Body");
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        const int pegIndex = body != nullptr ? order->GetParentIndexOfLevel(body->GetId()) : -1;
        const AS_DopeSheetLevelObj* peg = pegIndex >= 0 ? order->GetLevelAt(pegIndex) : nullptr;
        timing.push_back("parent of Body: " + (peg != nullptr ? UT_CStringFromWString(peg->GetName()) : "none"));
        if (peg != nullptr) {
            Rows().InvalidateRows(true);
            Rows().Rebuild(true);
            const TL_Layer* row = Rows().GetLayer(Rows().FindRowOfLevel(peg->GetId()));
            std::string marks = "peg marks:";
            const TL_Track* track = row != nullptr ? &row->GetTrack() : nullptr;
            for (int index = 0; track != nullptr && index < std::min(track->GetLength(), 30); ++index)
                marks += track->GetSymbol(index) == track->GetSymbol(5) ? " -" : " k";
            timing.push_back(marks);
        }
        return timing;
    }
    // Both timeline panes at the first frame with nothing selected.
    [[nodiscard]] std::vector<QImage> Panes() {
        Rows().SelectCells(-1, 0, -1, 0);
        Rows().CommitSelection();
        Timeline().RefreshViews();
        QTest::qWait(100);
        return {LayersPane()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                TracksPane()->grab().toImage().convertToFormat(QImage::Format_RGB32)};
    }
    // The program quits and starts again with the same folders, as a second run does.
    void Restart() {
        Quit();
        m_secondLine = std::make_unique<AppCommandLine>(AppRunArguments());
        application = std::make_unique<WqApplication>(m_secondLine->argc, m_secondLine->argv.data());
        ASSERT_TRUE(RunUntilLong([&] { return application->GetDocument() != nullptr; }));
    }

private:
    std::unique_ptr<AppCommandLine> m_secondLine;  // outlives the second run, which keeps argv
};

TEST_F(TimingASceneAsANewUser, TimesAThreeElementSceneInTheSheetAndTheTimeline) {
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    Step("start");

    // 1. The workspace whose timeline names its rows: the next user levels, from the menu.
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    Step("layer_names");
    for (const char* name : {"Body", "Arms", "Head"}) {
        AddDrawingElement(QString::fromLatin1(name));
        ASSERT_FALSE(HasFatalFailure());
    }
    for (const char16_t* name : {u"Body", u"Arms", u"Head"}) {
        ASSERT_GE(Column(name), 0) << UT_CStringFromWString(name);
        ASSERT_NE(Level(name), nullptr) << UT_CStringFromWString(name);
        EXPECT_EQ(Level(name)->GetKind(), AS_DopeSheetLevelObj::kVectorDrawing);
        EXPECT_GE(Rows().FindRowOfLevel(Level(name)->GetId()), 0);
    }
    Step("three_elements");

    // 2. Twelve drawings on twos in every row: drawings 1 to 12, two frames each, frames 1-24.
    std::vector<std::string> onTwos;
    for (int drawing = 1; drawing <= 12; ++drawing) onTwos.insert(onTwos.end(), 2, std::to_string(drawing));
    for (const char16_t* name : {u"Body", u"Arms", u"Head"}) {
        TwelveDrawingsOnTwos(name);
        ASSERT_FALSE(HasFatalFailure());
        const std::vector<std::string> shown = Exposure(name, 24);
        EXPECT_EQ(shown, onTwos) << UT_CStringFromWString(name);
        Step("on_twos");
    }

    // 3. Retiming by dragging. "Arms"' first exposure handle, at the end of frame 2, dragged in
    // the exposure sheet to frame 5: a run of five frames and the later drawings three frames
    // on, one undo step that the Edit menu's Undo and Redo take back and give again.
    History().Clear();
    const int arms = Column(u"Arms");
    ASSERT_GE(arms, 0);
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    // The run's last frame scrolled into the sheet beside the element names, as the user
    // scrolls to the handle before pressing it.
    Grid().scrollTo(Grid().model()->index(arms, 1));
    QApplication::processEvents();
    const QRect runEnd = Grid().CellGeometryAt(1, arms);
    ASSERT_TRUE(Grid().viewport()->rect().contains(runEnd));
    const QPoint handle(runEnd.right() - 1, runEnd.center().y());
    ASSERT_TRUE(Grid().IsOnExposureHandle(handle));
    QTest::mouseMove(Grid().viewport(), handle);
    QTest::mousePress(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(Grid().CellGeometryAt(1, arms), runEnd);  // the pressed handle stays under the pointer
    EXPECT_TRUE(Grid().IsExposureDragActive());
    // Dragged on to frame 5; the sheet scrolls as the handle nears its edge.
    QTest::mouseMove(Grid().viewport(), Grid().CellGeometryAt(3, arms).center());
    QTest::mouseMove(Grid().viewport(), Grid().CellGeometryAt(4, arms).center());
    const QPoint frame5 = Grid().CellGeometryAt(4, arms).center();
    QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, frame5);
    QApplication::processEvents();
    EXPECT_FALSE(Grid().IsExposureDragActive());
    std::vector<std::string> armsRetimed(5, "1");
    for (int drawing = 2; drawing <= 12; ++drawing) armsRetimed.insert(armsRetimed.end(), 2, std::to_string(drawing));
    std::vector<std::string> armsOnTwos = onTwos;
    armsOnTwos.insert(armsOnTwos.end(), 3, ".");
    EXPECT_EQ(Exposure(u"Arms", 27), armsRetimed);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    Step("arms_retimed");
    Choose("editUndo");
    EXPECT_EQ(Exposure(u"Arms", 27), armsOnTwos);
    Choose("editRedo");
    EXPECT_EQ(Exposure(u"Arms", 27), armsRetimed);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    Timeline().SetCustomPlaybackRange(true, true);
    Timeline().SetPlaybackEndFrame(40, true);
    Tracks().GetStrip().SetOffsetX(0);
    Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
    QApplication::processEvents();
    const int cell = Tracks().GetRuler().GetCellWidth();
    const auto columnX = [&](int frame) { return frame * cell - Tracks().GetStrip().GetOffsetX() + cell / 2; };
    // The middle of the element's row in the tracks pane.
    const auto rowY = [&](const auto& level) {
        const std::int32_t position = Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(level)));
        return Tracks().GetRowsArea().GetY() + position * TL_TracksControl::kRowHeight + TL_TracksControl::kRowHeight / 2;
    };
    // The frame's column scrolled into the pane, a little right of its left edge.
    const auto showFrame = [&](int frame) {
        Tracks().GetStrip().SetOffsetX(std::max(0, frame * cell - 4 * cell));
        Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
        QApplication::processEvents();
        ASSERT_LT(columnX(frame) + 4 * cell, TracksPane()->width());
    };
    // "Head"'s bar, chosen by its name in the layers pane, dragged in the tracks pane two frames
    // later: its drawings start two frames on, one undo step that Undo and Redo take back and
    // give again.
    const AS_DrawingLevelObj* head = Level(u"Head");
    ASSERT_NE(head, nullptr);
    ASSERT_NO_FATAL_FAILURE(showFrame(0));
    Timeline().RefreshViews();
    QApplication::processEvents();
    const std::int32_t headRow = Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(head->GetId())));
    QTest::mouseClick(LayersPane(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(LayersPane()->width() * 2 / 3, rowY(head->GetId())));
    QApplication::processEvents();
    TL_Selection chosen;
    Rows().GetSelection(chosen);
    ASSERT_TRUE(chosen.ContainsRow(headRow) && chosen.GetCount() == 1 && !chosen.HasCells());
    History().Clear();
    ASSERT_NO_FATAL_FAILURE(DragBar(QPoint(columnX(5), rowY(head->GetId())), QPoint(columnX(7), rowY(head->GetId()))));
    std::vector<std::string> headLater(2, ".");
    headLater.insert(headLater.end(), onTwos.begin(), onTwos.end());
    std::vector<std::string> headOnTwos = onTwos;
    headOnTwos.insert(headOnTwos.end(), 2, ".");
    EXPECT_EQ(Exposure(u"Head", 26), headLater);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TL_CHANGE_START_FRAME", "TL_Strings"));
    Step("head_later");
    Choose("editUndo");
    EXPECT_EQ(Exposure(u"Head", 26), headOnTwos);
    Choose("editRedo");
    EXPECT_EQ(Exposure(u"Head", 26), headLater);
    EXPECT_EQ(History().GetUndoCount(), 1U);

    // 4. In the timeline: a parent peg for "Body", then a click on the ruler at frames 1, 12
    // and 24, each followed by "insertKeyframe" from the peg's context menu.
    AS_DrawingLevelObj* body = Level(u"Body");
    ASSERT_NE(body, nullptr);
    Rows().SelectRowAlone(Rows().GetRowPosition(Rows().GetLayer(Rows().FindRowOfLevel(body->GetId()))));
    GUT_Action* reparent = application->GetActionTable().FindAction(QStringLiteral("addPegReparent"));
    ASSERT_NE(reparent, nullptr);
    reparent->activateAction();
    QApplication::processEvents();
    const AS_CompositionOrder* order = Scene().GetCompositionOrder();
    const int pegIndex = order->GetParentIndexOfLevel(body->GetId());
    ASSERT_GE(pegIndex, 0);
    const AS_DopeSheetLevelObj* peg = order->GetLevelAt(pegIndex);
    ASSERT_NE(peg, nullptr);
    EXPECT_EQ(UT_CStringFromWString(peg->GetName()), "Body-P");
    Step("parent_peg");

    History().Clear();
    const QString insertKeyframe =
        application->GetActionTable().FindAction(QStringLiteral("insertKeyframe"))->GetAction()->text();
    for (const int frame : {0, 11, 23}) {
        ASSERT_NO_FATAL_FAILURE(showFrame(frame));
        QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, QPoint(columnX(frame), 10));
        EXPECT_EQ(Cell().GetCurrentFrame(), frame);
        QStringList seen;
        QTimer::singleShot(200, [&seen, insertKeyframe] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) return;
            for (QAction* action : popup->actions()) {
                seen.push_back(action->text());
                if (action->text() == insertKeyframe && action->isEnabled()) {
                    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(action).center());
                    return;
                }
            }
            popup->close();
        });
        QTest::mousePress(TracksPane(), Qt::RightButton, Qt::NoModifier, QPoint(columnX(frame), rowY(peg->GetId())));
        QTest::mouseRelease(TracksPane(), Qt::RightButton, Qt::NoModifier, QPoint(columnX(frame), rowY(peg->GetId())));
        ASSERT_TRUE(RunUntilLong([&] { return !seen.isEmpty(); }));
        EXPECT_TRUE(seen.contains(insertKeyframe)) << seen.join(',').toStdString();
        QApplication::processEvents();
    }
    EXPECT_EQ(History().GetUndoCount(), 3U);
    EXPECT_EQ(History().GetUndoLabel(), u"Add Keyframe");
    Rows().SelectCells(-1, 0, -1, 0);
    Timeline().RefreshViews();
    QApplication::processEvents();
    Step("keys");
    // The key marks: the peg's row looks different in the column of a key than three columns
    // away, between keys.
    for (const int frame : {0, 11, 23}) {
        ASSERT_NO_FATAL_FAILURE(showFrame(frame));
        QTest::qWait(50);
        const QImage tracks = TracksPane()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int y = rowY(peg->GetId());
        const auto column = [&](int at) {
            std::vector<QRgb> pixels;
            for (int dy = -TL_TracksControl::kRowHeight / 2 + 1; dy < TL_TracksControl::kRowHeight / 2; ++dy)
                pixels.push_back(tracks.pixel(columnX(at), y + dy));
            return pixels;
        };
        EXPECT_NE(column(frame), column(frame == 23 ? 20 : frame + 3)) << frame;
    }

    // 5. Play from frame 1: the timeline's marker and the sheet's current frame move; stop.
    ASSERT_NO_FATAL_FAILURE(showFrame(0));
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ClickCell(0, Column(u"Body"));
    ASSERT_EQ(Cell().GetCurrentFrame(), 0);
    ASSERT_EQ(Grid().currentIndex().column(), 0);
    Choose("playbackPlay");
    EXPECT_TRUE(RunUntilLong([&] { return Tracks().GetCurrentFrame() > 2; }));
    EXPECT_TRUE(RunUntilLong([&] { return Cell().GetCurrentFrame() > 2; }));
    Step("playing");
    Choose("playbackStop");
    EXPECT_FALSE(application->GetPlaybackControl()->IsPlaying());
    // The sheet's current cell is where playback stopped.
    QApplication::processEvents();
    EXPECT_GT(Grid().currentIndex().column(), 0);
    EXPECT_EQ(Grid().currentIndex().column(), Cell().GetCurrentFrame());
    Step("stopped");

    // 6. Saved through the save dialog as a new file; the program quits, starts again and opens
    // it from File > Recent Files: the timing and both panes at the first frame are as before.
    ASSERT_NO_FATAL_FAILURE(showFrame(0));
    QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier, QPoint(columnX(0), 10));
    const std::vector<std::string> before = Timing();
    ASSERT_EQ(before.size(), 5U);
    EXPECT_EQ(before[3], "parent of Body: Body-P");
    EXPECT_EQ(before[4].substr(0, 16), "peg marks: k - -");
    const std::vector<QImage> panesBefore = Panes();
    Step("before_saving");
    const std::filesystem::path target = world.Path() / "files" / "timed.zvp";
    std::filesystem::create_directories(target.parent_path());
    AnswerTheSaveDialogWith(QString::fromStdString(target.string()));
    Choose("fileSaveAs");
    ASSERT_TRUE(RunUntilLong([&] { return std::filesystem::is_regular_file(target); }));
    ASSERT_NO_FATAL_FAILURE(Restart());
    application->GetMainWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(application->GetMainWindow()));
    ASSERT_NO_FATAL_FAILURE(OpenTheFirstRecentFile());
    ASSERT_TRUE(RunUntilLong([&] { return Level(u"Head") != nullptr && TracksPane()->isVisible(); }));
    QTest::qWait(200);
    Step("reopened");
    EXPECT_EQ(Timing(), before);
    // The playback range is the window's, not the scene's: the same as before saving.
    Timeline().SetCustomPlaybackRange(true, true);
    Timeline().SetPlaybackEndFrame(40, true);
    Tracks().GetStrip().SetOffsetX(0);
    Tracks().GetStrip().Notify(TL_NotifyCode::Changed);
    QTest::mouseClick(TracksPane(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Tracks().GetRuler().GetCellWidth() / 2, 10));
    const std::vector<QImage> panesAfter = Panes();
    for (std::size_t pane = 0; pane < panesBefore.size(); ++pane) {
        EXPECT_EQ(Differing(panesBefore[pane], panesAfter[pane]), 0) << "pane " << pane;
        const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
        (void)panesBefore[pane].save(folder.filePath(QStringLiteral("new_user_timing_pane%1_before.png").arg(pane)));
        (void)panesAfter[pane].save(folder.filePath(QStringLiteral("new_user_timing_pane%1_after.png").arg(pane)));
    }
}

// After a range chosen in one element's row of the sheet, a plain click on a cell of another
// row chooses that one cell, with the timeline beside the sheet in the main window.
TEST_F(TimingASceneAsANewUser, AClickInAnotherRowAfterARangeChoosesOneCell) {
    ASSERT_NO_FATAL_FAILURE(ShowWindow());
    ASSERT_NO_FATAL_FAILURE(ShowLayerNames());
    for (const char* name : {"Body", "Arms"}) {
        AddDrawingElement(QString::fromLatin1(name));
        ASSERT_FALSE(HasFatalFailure());
    }
    ASSERT_NO_FATAL_FAILURE(TwelveDrawingsOnTwos(u"Body"));
    ASSERT_FALSE(Cell().IsSingleCell());
    const int arms = Column(u"Arms");
    ASSERT_GE(arms, 0);
    ASSERT_NO_FATAL_FAILURE(FocusSheet());
    ClickCell(3, arms);
    QTest::qWait(100);  // the sheet's deferred updates
    EXPECT_TRUE(Cell().IsSingleCell());
    EXPECT_EQ(Cell().GetSelectionFirstFrame(), 3);
    EXPECT_EQ(Cell().GetSelectionLastFrame(), 3);
    EXPECT_EQ(Cell().GetCurrentFrame(), 3);
    int firstFrame = 0;
    int firstRow = 0;
    int lastFrame = 0;
    int lastRow = 0;
    Grid().GetSelectionBounds(firstFrame, firstRow, lastFrame, lastRow);
    EXPECT_EQ(firstFrame, 3);
    EXPECT_EQ(lastFrame, 3);
    EXPECT_EQ(firstRow, arms);
    EXPECT_EQ(lastRow, arms);
}

}  // namespace timing_a_scene_as_a_new_user
