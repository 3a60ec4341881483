// The dope sheet window's view logic over a live project: how many frame columns and rows the
// grid gets, which scene changes it heeds, how the grid's selection and the global current
// cell follow each other, the thumbnail mode, and the preferences that show the side lists.
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/CKwyListBox.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "dopesheet/DS_SLTListBox.h"
#include "dopesheet/DS_ThumbnailCache.h"

#include "sound/MMX_SoundPlayers.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/PR_UserColorSettings.h"

#include "platform/PR_Preferences.h"
#include "tests/dopesheet/DopeSheetDialogResources.h"
#include "tests/dopesheet/GridTestSupport.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

// Every current-cell notification, and who sent it.
class CurrentCellLog : public AS_CellIteratorObserverInterface {
public:
    void Update(const AS_CellIteratorObserverData& data) override { codes.push_back(data.code); }
    std::vector<std::int32_t> codes;
};

class DopeSheetViewTest : public DopeSheetGridTest {
protected:
    DopeSheetViewTest() { CopyDopeSheetDialogResources(root); }
    ~DopeSheetViewTest() override {
        view.reset();
        AS_CellIteratorObservable::GetGlobal().RemoveObserver(&cellLog);
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        (void)MMX_SetComputeAllWaveFormsHandler({});
    }

    CDopeSheetView& MakeView() {
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        view = std::make_unique<CDopeSheetView>(nullptr);
        view->resize(800, 400);
        return *view;
    }
    [[nodiscard]] DS_DopeSheetViewImpl& Impl() const { return view->GetImpl(); }
    [[nodiscard]] DS_DopeSheetGrid& Grid() const { return *view->GetImpl().GetGrid(); }

    void Send(std::int32_t kind, std::int32_t code, CDopeSheetObj* target) {
        AS_DopeSheetUpdateData data;
        data.kind = kind;
        data.code = code;
        data.scene = target;
        project.GetNotifProxy()->NotifyObservers(nullptr, data);
    }
    void SendLevelsAdded() {
        Send(AS_DopeSheetUpdateData::kLevelsChanged, AS_DopeSheetUpdateData::kCodeLevelsAdded, scene);
    }

    ResourceTestRoot root;
    std::unique_ptr<CDopeSheetView> view;
    CurrentCellLog cellLog;
};

TEST_F(DopeSheetViewTest, FrameColumnsAreTheLastExposedFramePlusTheSpareOneAndOnlyGrowAtTheThirdUserLevel) {
    MakeView();
    EXPECT_EQ(Grid().GetFrameCount(), 2);  // frame 0 and the spare one
    EXPECT_EQ(view->objectName(), QStringLiteral("DopeSheetView"));

    AS_VectorGraphicLevelObj* level = AddSquareLevel(*scene, red, 10.0, 5);  // frames 0 to 4
    SendLevelsAdded();
    EXPECT_EQ(Grid().GetElementCount(), 1);
    EXPECT_EQ(Grid().GetFrameCount(), 6);

    level->ClearCells(2, false, 3);  // frames 0 and 1 remain
    Send(AS_DopeSheetUpdateData::kCellsChanged, AS_DopeSheetUpdateData::kCodeCellsRemoved, scene);
    EXPECT_EQ(Grid().GetFrameCount(), 3);

    int userLevel = 3;
    view->SetUserLevelFunction([&userLevel] { return userLevel; });
    level->SetCells(level->GetDrawingIdAtFrame(0), 0, 8);
    Send(AS_DopeSheetUpdateData::kCellsChanged, AS_DopeSheetUpdateData::kCodeCellsChanged, scene);
    EXPECT_EQ(Grid().GetFrameCount(), 9);
    level->ClearCells(1, false, 7);
    Send(AS_DopeSheetUpdateData::kCellsChanged, AS_DopeSheetUpdateData::kCodeCellsRemoved, scene);
    EXPECT_EQ(Grid().GetFrameCount(), 9);  // never shrinks there
    userLevel = 2;
    Send(AS_DopeSheetUpdateData::kCellsChanged, AS_DopeSheetUpdateData::kCodeCellsRemoved, scene);
    EXPECT_EQ(Grid().GetFrameCount(), 2);
}

TEST_F(DopeSheetViewTest, BeforeSwitchUpdatesAndLevelUpdatesOfAnotherSceneAreIgnored) {
    CAnimationSetObj otherProject;
    CDopeSheetObj* other = otherProject.CreateBaseScene(u"Elsewhere");
    MakeView();
    AddSquareLevel(*scene, red, 10.0, 3);
    for (const std::int32_t kind :
         {AS_DopeSheetUpdateData::kLevelsChanged, AS_DopeSheetUpdateData::kLevelVisibilityChanged,
          AS_DopeSheetUpdateData::kSceneChanged, AS_DopeSheetUpdateData::kDisplayChanged}) {
        Send(kind, AS_DopeSheetUpdateData::kCodeBeforeSceneMadeCurrent, scene);
        EXPECT_EQ(Grid().GetElementCount(), 0) << kind;
    }
    Send(AS_DopeSheetUpdateData::kLevelsChanged, AS_DopeSheetUpdateData::kCodeLevelsAdded, other);
    EXPECT_EQ(Grid().GetElementCount(), 0);
    SendLevelsAdded();
    EXPECT_EQ(Grid().GetElementCount(), 1);
    EXPECT_EQ(Grid().GetFrameCount(), 4);
}

TEST_F(DopeSheetViewTest, RemovedLevelsRecountTheRowsFromTheExposureViewAndRefillTheList) {
    AS_VectorGraphicLevelObj* first = AddSquareLevel(*scene, red, 10.0, 3);
    AddSquareLevel(*scene, red, 10.0, 3);
    MakeView();
    ASSERT_EQ(Grid().GetElementCount(), 2);
    const int listed = Impl().GetElementList()->count();
    ASSERT_GT(listed, 0);

    // The removal names the level and a hidden one that was no row.
    AS_DopeSheetUpdateData data;
    data.kind = AS_DopeSheetUpdateData::kLevelsChanged;
    data.code = AS_DopeSheetUpdateData::kCodeLevelsRemoved;
    data.scene = scene;
    data.levelIds = {first->GetId(),
                     scene->GetCompositionOrder()->GetLevelIdAt(scene->GetCompositionOrder()->GetCount() - 1)};
    scene->RemoveLevel(first->GetId(), true);
    project.GetNotifProxy()->NotifyObservers(nullptr, data);
    EXPECT_EQ(Grid().GetElementCount(), ElementCount());
    EXPECT_EQ(Grid().GetElementCount(), 1);
    EXPECT_EQ(Impl().GetElementList()->count(), listed - 1);
}

TEST_F(DopeSheetViewTest, ACurrentFrameAtTheLastColumnAddsOneAndPlaybackTicksMarkTheFrameWithoutReselecting) {
    AddSquareLevel(*scene, red, 10.0, 3);
    MakeView();
    ASSERT_EQ(Grid().GetFrameCount(), 4);
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.AddObserver(&cellLog);
    Grid().SelectFrames(0, 1, 2);
    QApplication::processEvents();
    const QModelIndexList selected = Grid().selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 2);
    cells.SetCurrentCell(4, 3, 0);
    cellLog.codes.clear();
    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kPlaybackAdvanced, -1});
    EXPECT_EQ(Grid().GetFrameCount(), 5);
    // The tick marked the frame as the grid's current cell, left the grid's selection alone,
    // sent nothing back to the current cell's observers and asked for no update.
    EXPECT_EQ(Grid().currentIndex().column(), 4);
    EXPECT_EQ(Grid().currentIndex().row(), 0);
    EXPECT_EQ(Grid().selectionModel()->selectedIndexes(), selected);
    EXPECT_EQ(cellLog.codes, (std::vector<std::int32_t>{AS_CellIteratorObserverData::kPlaybackAdvanced}));
    EXPECT_FALSE(view->IsSelectionUpdatePending());

    cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kMoved, -1});
    EXPECT_TRUE(view->IsSelectionUpdatePending());
    // Several requests make one deferred update.
    view->RequestSelectionUpdate(true);
    QTRY_VERIFY(!view->IsSelectionUpdatePending());
    EXPECT_EQ(Grid().currentIndex().column(), 4);
    EXPECT_EQ(Grid().currentIndex().row(), 0);
}

TEST_F(DopeSheetViewTest, PlaybackTurnsThePageWhenTheFrameShownLeavesTheVisibleColumns) {
    AddSquareLevel(*scene, red, 10.0, 120);
    MakeView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    int firstFrame = 0;
    int firstElement = 0;
    int lastFrame = 0;
    int lastElement = 0;
    Grid().GetVisibleRange(firstFrame, firstElement, lastFrame, lastElement);
    ASSERT_EQ(firstFrame, 0);
    ASSERT_LT(lastFrame, 60) << "the frames do not all fit";
    int pages = 0;
    for (int frame = 0; frame < 60; ++frame) {
        cells.SetCurrentCell(frame, 3, 0);
        cells.NotifyObservers(nullptr, {AS_CellIteratorObserverData::kPlaybackAdvanced, -1});
        EXPECT_EQ(Grid().currentIndex().column(), frame);
        const QRect cell = Grid().CellGeometryAt(frame, 0);
        EXPECT_TRUE(cell.left() >= 0 && cell.right() < Grid().viewport()->width()) << "frame " << frame << " shows";
        int first = 0;
        Grid().GetVisibleRange(first, firstElement, lastFrame, lastElement);
        if (first != firstFrame) {
            ++pages;
            EXPECT_EQ(first, frame) << "the page turned to the frame reached";
            firstFrame = first;
        }
    }
    EXPECT_GE(pages, 1);
    EXPECT_FALSE(view->IsSelectionUpdatePending());
}

TEST_F(DopeSheetViewTest, AGridSelectionBecomesTheGlobalCurrentCell) {
    AddSquareLevel(*scene, red, 10.0, 3);
    AddSquareLevel(*scene, red, 10.0, 3);
    MakeView();
    AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    cells.AddObserver(&cellLog);

    QItemSelectionModel* selection = Grid().selectionModel();
    selection->setCurrentIndex(Grid().model()->index(1, 2), QItemSelectionModel::ClearAndSelect);
    ASSERT_FALSE(cellLog.codes.empty());
    EXPECT_EQ(cellLog.codes.back(), AS_CellIteratorObserverData::kMoved);
    EXPECT_EQ(cells.GetCurrentCellInView(3).frame, 2);
    EXPECT_EQ(cells.GetCurrentCellInView(3).column, 1);
    EXPECT_FALSE(cells.IsWholeColumnMode());

    // The current row selected as a whole: whole-column mode.
    selection->select(QItemSelection(Grid().model()->index(1, 0), Grid().model()->index(1, Grid().GetFrameCount() - 1)),
                      QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(cells.IsWholeColumnMode());
    EXPECT_GE(cells.GetSelectionLastFrame(), 2);
}

TEST_F(DopeSheetViewTest, ThumbnailsOnComputeWaveFormsUnderTheirProgressAndRunTheTimerOffStopsItAndEmptiesTheCache) {
    AddSquareLevel(*scene, red, 10.0, 3);
    QString progressTitle;
    (void)MMX_SetComputeAllWaveFormsHandler([&progressTitle](UT_Progress* progress) {
        if (auto* window = dynamic_cast<GUT_ProgressWnd*>(progress)) progressTitle = window->windowTitle();
    });
    MakeView();
    ASSERT_FALSE(Impl().GetShowThumbnails());
    EXPECT_FALSE(Impl().GetThumbnailTimer()->isActive());

    view->OnDopeSheetShowBmp();
    EXPECT_EQ(progressTitle, QStringLiteral("Computing thumbnails"));
    EXPECT_TRUE(Impl().GetThumbnailTimer()->isActive());
    EXPECT_EQ(Impl().GetThumbnailTimer()->interval(), DS_DopeSheetViewImpl::kThumbnailIntervalMs);
    EXPECT_TRUE(project.GetUserColorSettings()->GetShowThumbnails());
    EXPECT_GT(Impl().GetThumbnailCache().GetCount(), 0u);  // frame 0 of the drawing element

    view->OnDopeSheetShowBmp();
    EXPECT_FALSE(Impl().GetThumbnailTimer()->isActive());
    EXPECT_EQ(Impl().GetThumbnailCache().GetCount(), 0u);
    EXPECT_FALSE(project.GetUserColorSettings()->GetShowThumbnails());
}

TEST_F(DopeSheetViewTest, TheSideListsFollowTheirPreferences) {
    // The preferences outlive the run: each case writes what it starts from.
    (void)PR_Preferences::WriteInt(u"", u"ShowElementList", 0);
    (void)PR_Preferences::WriteInt(u"", u"ShowSLT", 0);
    MakeView();
    EXPECT_TRUE(Impl().GetElementList()->isHidden());
    EXPECT_TRUE(Impl().GetLightTableList()->isHidden());
    view->OnHideKwyListBox();
    EXPECT_FALSE(Impl().GetElementList()->isHidden());
    EXPECT_EQ(PR_Preferences::ReadInt(u"", u"ShowElementList", 0), 1);
    view.reset();

    (void)PR_Preferences::WriteInt(u"", u"ShowSLT", 1);
    MakeView();
    EXPECT_FALSE(Impl().GetElementList()->isHidden());
    EXPECT_FALSE(Impl().GetLightTableList()->isHidden());
    view->OnHideStaticLigthTable();
    view->OnHideKwyListBox();
    EXPECT_EQ(PR_Preferences::ReadInt(u"", u"ShowSLT", 1), 0);
    EXPECT_EQ(PR_Preferences::ReadInt(u"", u"ShowElementList", 1), 0);
}
