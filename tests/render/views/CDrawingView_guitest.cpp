/*
 * Tests the drawing view through a fake tool manager, level, light table and set of application
 * services, each of which records what the view asks of it. The fixture links view, projection and
 * manager through a view record before attaching the widget, because the first attach builds the
 * canvas objects that do the drawing. Activate then forces a redraw, whose passes and colour
 * washes the tests read back in order. The current cell, the services and the light table maker
 * are global, so scope objects and TearDown reset them before the objects they refer to are gone.
 */
#include "render/views/CDrawingView.h"

#include "render/views/CCanvasObjAdapter.h"
#include "render/views/CViewRecord.h"
#include "render/views/GlobalCellIteratorCanvasAdapter.h"
#include "render/views/JyxAppServices.h"
#include "render/views/VL_Views.h"
#include "tests/render/views/ViewTestSupport.h"
#include "tests/scene/CurrentCellTestScene.h"
#include "tests/support/RecordingCanvas.h"

#include "color/CM_ColorEditorObservable.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "gui/command/GUT_PopupMenu.h"
#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_QtString.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragDataStore.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Which pass of the view's redraw reached the manager, and the colour transform it drew with.
struct Pass {
    std::string name;
    float wash = -1.0f;  // the wash amount, -1 under the plain transform
};

// Gives -1 for the plain transform, the amount for a wash, and -2 for any other transform. An
// unexpected transform therefore matches neither value the tests look for.
float WashOf(const GR_GraphicOps& context) {
    if (context.IsDefaultColorTransform()) return -1.0f;
    const auto* wash = dynamic_cast<const GR_GraphicOpsWashColorTransform*>(context.GetColorTransform());
    return wash != nullptr ? wash->GetAmount() : -2.0f;
}

// Records each drawing pass with the wash in force at that moment. The flags decide what the
// manager answers, so a test can steer the redraw without a real tool.
class FakeManager : public NullToolManager {
public:
    bool DrawToolOverlay(GR_GraphicOps& context) override {
        passes.push_back({"tool overlay", WashOf(context)});
        // True tells the view that the tool has drawn the current drawing itself, and the view
        // then leaves out the level's own drawing.
        return toolDrawsDrawing;
    }
    bool DrawStrokesOverlay(GR_GraphicOps& context) override {
        passes.push_back({"strokes", WashOf(context)});
        return showStrokes;
    }
    void DrawToolFeedback(GR_GraphicOps& context) override { passes.push_back({"feedback", WashOf(context)}); }
    bool IsShowStrokesOn() const override { return showStrokes; }
    bool IsButtonDown() const override { return buttonDown; }
    void OnColoursEdited() override { ++colourEdits; }

    bool toolDrawsDrawing = false;
    bool showStrokes = false;
    bool buttonDown = false;
    int colourEdits = 0;
    std::vector<Pass> passes;
};

// A level that notes the frames it drew and the wash it drew them with.
class RecordingLevel : public ExposedLevel {
public:
    RecordingLevel() : ExposedLevel(1, AS_DopeSheetLevelObj::kVectorDrawing, 0, 9) {}
    // Draws nothing; the frame number goes into the name, so "level 3" shows both that the level
    // was asked and for which frame.
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t frame) override {
        drawn.push_back({"level " + std::to_string(frame), WashOf(context)});
    }
    std::vector<Pass> drawn;
};

// Application services that also hand out the two canvas menus.
class MenuServices : public FakeCommandServices {
public:
    void LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) override {
        loadedFile = file;
        map.clear();
        // Leaves the map empty, which gives a view without a popup menu. This is the default, so
        // only the menu test has menus to deal with.
        if (!giveMenus) return;
        auto* drawing = new GUT_PopupMenu(parent, QStringLiteral("drawing"));
        auto* camera = new GUT_PopupMenu(parent, QStringLiteral("camera"));
        // Guarded pointers turn null when the menu is deleted, so a test can see which menus the
        // view destroyed without touching freed memory.
        drawingMenu = drawing;
        cameraMenu = camera;
        map[u"drawing"] = {-1, drawing};
        map[u"camera"] = {-1, camera};
    }

    bool giveMenus = false;
    UT_String loadedFile;
    QPointer<QMenu> drawingMenu;
    QPointer<QMenu> cameraMenu;
};

// A light table that keeps the widget it was given, and counts its passes.
struct FakeLightTable : DS_StaticLightTableInterface {
    // Only borrows the widget, so null here means the view has detached the light table.
    void SetWidget(QWidget* given) override { widget = given; }
    void DrawUnderlay(GR_GraphicOps& /*context*/) override { ++underlays; }
    void DrawOverlay(GR_GraphicOps& /*context*/) override { ++overlays; }

    QWidget* widget = nullptr;
    int underlays = 0;
    int overlays = 0;
};

// Drawing views made while it lives own a FakeLightTable.
struct FakeLightTableScope {
    FakeLightTableScope() {
        // The maker is consulted while a view is being built, so the scope has to exist before the
        // view does.
        DS_StaticLightTableInterface::InstallMaker(
            []() -> std::unique_ptr<DS_StaticLightTableInterface> { return std::make_unique<FakeLightTable>(); });
    }
    // A copy would remove the maker when it is destroyed, while the original still relies on it;
    // hence no copying.
    FakeLightTableScope(const FakeLightTableScope&) = delete;
    FakeLightTableScope& operator=(const FakeLightTableScope&) = delete;
    ~FakeLightTableScope() { DS_StaticLightTableInterface::InstallMaker(nullptr); }
};

// A drawing view that lost its grid, as a scene view without one would be.
class GridlessView : public CDrawingView {
public:
    // Drops the grid after normal construction, so the null check in the aspect calculation can be
    // tested.
    GridlessView() : CDrawingView(nullptr) { m_gridControl.reset(); }
};

// A shown 400 by 200 widget with an attached drawing view and fakes around it. Member order
// matters here: the services and the light table maker come before the view, which uses both while
// it is built.
struct DrawingViewFixture : ::testing::Test {
    DrawingViewFixture() {
        widget.resize(400, 200);
        widget.setMouseTracking(true);  // as the canvas host's widget has it
        widget.show();
        // The 5000 comes back as the grid's size and as the limits of the scroll range in later
        // tests.
        projection.SetFieldSize(5000);
        canvas.frameBegins = true;
        // The record is how the view reaches its manager and projection. It is completed and
        // handed over before the attach, so the first build of the canvas objects already finds
        // both.
        record.drawingToolManager = &manager;
        record.projection = &projection;
        record.canvasView = &view;
        view.SetViewProjection(&projection);
        view.SetViewRecord(&record);
        view.SetCanvasWidget(&widget, &canvas, &picking);
    }
    ~DrawingViewFixture() override { view.SetCanvasWidget(nullptr, nullptr, nullptr); }

    // The global current cell on the recording level at the frame.
    void ShowLevelAt(std::int32_t frame) {
        scene.Init(1, u"Scene", nullptr);
        auto owned = std::make_unique<RecordingLevel>();
        // Keeps a plain pointer for reading the records, as ownership moves to the scene on the
        // next line. The pointer is good for as long as the scene keeps the level.
        level = owned.get();
        scene.AddLevel(std::move(owned));
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        // The global cell now points into a member of this fixture; the flag set below makes
        // TearDown undo that.
        cell.SetScene(&scene, scene.GetCompositionOrder());
        cell.SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, 0);
        sceneShown = true;
    }
    // Runs before the fixture's destructor, so the global cell lets go of the scene while the
    // scene still exists. Tests that never showed a level leave the cell alone.
    void TearDown() override {
        if (!sceneShown) return;
        AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
        cell.SetScene(nullptr, nullptr);
        cell.SetCurrentCell(0, AS_CellIterator::kGlobalViewKind, -1);
    }

    MenuServices services;
    // Declared after the services it installs, so it is destroyed before them and never refers to
    // a dead object.
    ServicesScope scope{&services};
    QWidget widget;
    RecordingCanvas canvas;
    RecordingCanvas picking;
    VL_DrawingView projection;
    FakeManager manager;
    CViewRecord record;
    FakeLightTableScope lightTables;
    CDrawingView view{nullptr};
    CDopeSheetObj scene;
    RecordingLevel* level = nullptr;
    bool sceneShown = false;
};

// Moves with no button held, sent directly to the widget. The result does not depend on where the
// real pointer is.
void MoveTo(QWidget& widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Keeps just the order of the passes, for tests that don't look at the wash.
std::vector<std::string> Names(const std::vector<Pass>& passes) {
    std::vector<std::string> names;
    for (const Pass& pass : passes) names.push_back(pass.name);
    return names;
}

// Checks the list by type and position, since the position decides what covers what. The grid and
// the light table each appear twice, once under and once over the current drawing, through
// adapters that call different methods of the same control.
TEST_F(DrawingViewFixture, FirstAttachBuildsTheNineCanvasObjectsInDrawingOrder) {
    GR_CanvasObjList& list = *view.GetCanvasObjList();
    ASSERT_EQ(list.GetCount(), CDrawingView::kCanvasObjectCount);
    EXPECT_TRUE(view.AreCanvasObjectsBuilt());
    EXPECT_EQ(list.GetOverlayIndex(), 6);
    EXPECT_NE(dynamic_cast<CCanvasObjFunctionAdapter<CGridControl>*>(list.GetAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<CCanvasObjFunctionAdapter<DS_StaticLightTableInterface>*>(list.GetAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<CCanvasObjAdapter<CAutoLightTableControl>*>(list.GetAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<CCanvasObjAdapter<COnionSkinControl>*>(list.GetAt(3)), nullptr);
    EXPECT_EQ(list.GetAt(4), view.GetCurrentDrawingObj());
    EXPECT_NE(dynamic_cast<CCanvasObjFunctionAdapter<DS_StaticLightTableInterface>*>(list.GetAt(6)), nullptr);
    EXPECT_NE(dynamic_cast<CCanvasObjFunctionAdapter<CGridControl>*>(list.GetAt(7)), nullptr);
    // the manager's passes: the current drawing (5th), the strokes (6th) and the feedback (last)
    view.Activate();
    // The objects at 5 and 8 are not checked by type above; the order of these three calls is what
    // shows they are in place.
    EXPECT_EQ(Names(manager.passes), (std::vector<std::string>{"tool overlay", "strokes", "feedback"}));
    // the view's controls are bound while it is attached, and only then
    EXPECT_EQ(view.GetGridControl()->GetSize(), 5000);
    EXPECT_EQ(view.GetOnionSkinControl()->GetView(), static_cast<CCanvasViewInterface*>(&view));
    EXPECT_EQ(view.GetAutoLightTableControl()->GetView(), static_cast<CCanvasViewInterface*>(&view));
    auto* lightTable = dynamic_cast<FakeLightTable*>(view.GetStaticLightTable());
    ASSERT_NE(lightTable, nullptr);
    EXPECT_EQ(lightTable->widget, &widget);
    // the light table's passes are the ones under and over the current drawing
    const int underlays = lightTable->underlays;
    const int overlays = lightTable->overlays;
    // A bare context is enough, as the fake light table counts the call and ignores its argument.
    GR_GraphicOps context;
    list.GetAt(1)->Draw(context);
    EXPECT_EQ(lightTable->underlays, underlays + 1);
    list.GetAt(6)->Draw(context);
    EXPECT_EQ(lightTable->overlays, overlays + 1);
    EXPECT_EQ(lightTable->underlays, underlays + 1);

    // Detaching clears the borrowed view and widget pointers but keeps the controls themselves, so
    // the light table can still be read afterwards.
    view.SetCanvasWidget(nullptr, nullptr, nullptr);
    EXPECT_EQ(view.GetOnionSkinControl()->GetView(), nullptr);
    EXPECT_EQ(view.GetAutoLightTableControl()->GetView(), nullptr);
    EXPECT_EQ(lightTable->widget, nullptr);
    view.SetCanvasWidget(&widget, &canvas, &picking);  // a second attach builds nothing
    EXPECT_EQ(list.GetCount(), CDrawingView::kCanvasObjectCount);
}

TEST_F(DrawingViewFixture, ARepaintForTheCanvasObjectsAsksTheOtherViewsToRedrawToo) {
    // The scene views draw the drawing tools' feedback too: a tool that drops its preview or
    // its selection box asks this view's objects for a repaint, and the others follow.
    services.refreshRequests.clear();
    view.GetCanvasObjList()->UpdateWidget();
    ASSERT_EQ(services.refreshRequests.size(), 1U);
    // The request names the asking view as its source.
    EXPECT_EQ(services.refreshRequests[0], static_cast<CCanvasViewInterface*>(&view));
}

// The level and the tool can both draw the current drawing. The first redraw uses the level, and
// the second, after the tool claims the job, must not add a second entry.
TEST_F(DrawingViewFixture, TheCurrentCellsDrawingIsDrawnUnlessTheToolDrewIt) {
    ShowLevelAt(3);
    view.Activate();
    ASSERT_EQ(level->drawn.size(), 1u);
    EXPECT_EQ(level->drawn[0].name, "level 3");
    EXPECT_FALSE(view.GetGraphicOps()->IsHighQuality());  // the drawing's quality byte
    manager.toolDrawsDrawing = true;
    view.Activate();
    EXPECT_EQ(level->drawn.size(), 1u);
}

// The wash must cover the current drawing alone. If it stayed in force after that pass, the
// strokes and the feedback would be faded as well.
TEST_F(DrawingViewFixture, ShowStrokesWashesTheCurrentDrawingAndNothingElse) {
    ShowLevelAt(0);
    // Runs plain first and washed second on the same view, so the records are cleared at the start
    // of each round.
    for (const bool showStrokes : {false, true}) {
        SCOPED_TRACE(showStrokes);
        manager.showStrokes = showStrokes;
        manager.passes.clear();
        level->drawn.clear();
        view.Activate();
        // The value expected in this round: -1 is how WashOf reports the plain transform.
        const float washed = showStrokes ? GlobalCellIteratorCanvasAdapter::kShowStrokesWash : -1.0f;
        ASSERT_EQ(manager.passes.size(), 3u);
        EXPECT_FLOAT_EQ(manager.passes[0].wash, washed);  // inside the current drawing's pass
        EXPECT_FLOAT_EQ(manager.passes[1].wash, -1.0f);
        EXPECT_FLOAT_EQ(manager.passes[2].wash, -1.0f);
        ASSERT_EQ(level->drawn.size(), 1u);
        EXPECT_FLOAT_EQ(level->drawn[0].wash, washed);
        // The transform must be back to the default after the redraw, or the next one would start
        // out washed.
        EXPECT_TRUE(view.GetGraphicOps()->IsDefaultColorTransform());
    }
    EXPECT_FLOAT_EQ(GlobalCellIteratorCanvasAdapter::kShowStrokesWash, 0.85f);
}

// The view takes the aspect from the grid's type: 1.0 for the normal grid and 4/3 for both field
// charts. Hiding the grid changes nothing, so the picture does not change shape when the grid is
// switched.
TEST_F(DrawingViewFixture, ReferenceAspectIsTheGridsAspectCorrection) {
    CGridControl& grid = *view.GetGridControl();
    grid.SetNormalGrid();
    EXPECT_DOUBLE_EQ(view.GetReferenceAspect(), 1.0);
    grid.Set12FieldChart();
    EXPECT_DOUBLE_EQ(view.GetReferenceAspect(), 4.0 / 3.0);
    grid.ToggleShown();
    EXPECT_DOUBLE_EQ(view.GetReferenceAspect(), 4.0 / 3.0);  // shown or not
    // The projection receives the new aspect with the activation, not when the grid is changed.
    view.Activate();
    EXPECT_DOUBLE_EQ(projection.GetReferenceAspect(), 4.0 / 3.0);
    grid.Set16FieldChart();
    EXPECT_DOUBLE_EQ(view.GetReferenceAspect(), 4.0 / 3.0);

    GridlessView gridless;
    EXPECT_EQ(gridless.GetGridControl(), nullptr);
    EXPECT_DOUBLE_EQ(gridless.GetReferenceAspect(), 1.0);
}

TEST(DrawingViewCoordinates, RoundedToA1024thThenTruncated) {
    // Rounding first absorbs small errors just below a whole number: 10.9999 * 1024 is 11263.9,
    // which rounds to 11264 and gives 11. For 10.999 the product is 11262.98, rounded to 11263,
    // still below 11, so it is cut to 10. Truncation goes towards zero, so -0.4 gives 0. NaN gives
    // 0, and values beyond the integer range stop at its ends.
    const struct {
        double value;
        std::int32_t shown;
    } cases[] = {
        {10.9999, 11}, {10.999, 10},   {-0.4, 0},   {-10.9999, -11}, {0.49, 0},   {2499.6, 2499},
        {-0.0004, 0},  {std::nan(""), 0}, {1.0e12, std::numeric_limits<std::int32_t>::max()},
        {-1.0e12, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(CDrawingView::StatusCoordinate(c.value), c.shown) << c.value;
}

TEST_F(DrawingViewFixture, PointerMovesPutDrawingCoordinatesIntoTheStatusBar) {
    MoveTo(widget, QPoint(10, 10));
    EXPECT_TRUE(services.fields.isEmpty());  // input not yet enabled
    view.Activate();
    // The middle of the 400 by 200 widget is the origin of the drawing while nothing is panned.
    MoveTo(widget, QPoint(200, 100));
    // Each update adds two fields, X and then Y, so the list grows by two per event and even
    // indexes are X values.
    ASSERT_EQ(services.fields.size(), 2);
    EXPECT_EQ(services.fields[0], QStringLiteral("X = 0"));
    EXPECT_EQ(services.fields[1], QStringLiteral("Y = 0"));
    // right of and above the centre: positive x and y
    MoveTo(widget, QPoint(300, 50));
    ASSERT_EQ(services.fields.size(), 4);
    EXPECT_TRUE(services.fields[2].startsWith(QStringLiteral("X = ")));
    // Skips the four characters of "X = " to reach the number.
    EXPECT_GT(services.fields[2].mid(4).toInt(), 0);
    EXPECT_GT(services.fields[3].mid(4).toInt(), 0);
    // a key release and a zoom show them again at the last position
    QTest::keyRelease(&widget, Qt::Key_A);
    EXPECT_EQ(services.fields.size(), 6);
    // The X value at 300,50 before any zoom, kept for comparison with the one after it.
    const int before = services.fields[4].mid(4).toInt();
    view.OnCanvasZoomIn();
    ASSERT_EQ(services.fields.size(), 8);
    // Without this redraw the second zoom would still convert the pointer position with the old
    // scale. That is why the comparison below uses field 8 and not field 6.
    view.Activate();  // the zoom reaches the rendering context with the redraw
    view.OnCanvasZoomIn();
    ASSERT_EQ(services.fields.size(), 10);
    EXPECT_LT(services.fields[8].mid(4).toInt(), before);  // zoomed in: the same pixel is nearer the centre
}

// Works without an activation: the attached view already listens for colour edits. A cached
// picture of the drawing would show the old colours, so its key goes back to -1 in all three
// places.
TEST_F(DrawingViewFixture, ColourEditsDropTheCacheAndTellTheManager) {
    CM_ColorEditorObservable::Instance().NotifyObservers(nullptr, CM_ColorUpdateData{});
    EXPECT_EQ(manager.colourEdits, 1);
    const auto key = view.GetCurrentDrawingObj()->GetCacheKey();
    EXPECT_EQ(key, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_GT(view.GetCurrentDrawingObj()->GetTextureKey(), 0);
}

TEST_F(DrawingViewFixture, CentreOnMouseWaitsWhileAButtonIsDown) {
    view.Activate();
    QCursor::setPos(widget.mapToGlobal(QPoint(300, 50)));
    QApplication::processEvents();
    // Some platforms refuse to move the pointer. The test then skips, as the pan would be worked
    // out from a different position.
    if (widget.mapFromGlobal(QCursor::pos()) != QPoint(300, 50)) GTEST_SKIP() << "the display does not move the pointer";
    // With a button down a tool may be in the middle of a stroke, so the command must leave the
    // pan at zero.
    manager.buttonDown = true;
    view.OnCenterOnMouse();
    double x = 0.0, y = 0.0;
    projection.GetPan(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    manager.buttonDown = false;
    view.OnCenterOnMouse();
    projection.GetPan(x, y);
    // The point at 300,50 has positive x and y in the drawing, so bringing it to the centre takes
    // a negative pan on both axes.
    EXPECT_LT(x, 0.0);  // the point right of the centre came to the centre
    EXPECT_LT(y, 0.0);
}

// The services hand over two menus, but the view keeps one. The other is deleted during
// construction, so it does not linger until its parent goes.
TEST(DrawingViewMenus, KeepsTheDrawingMenuAndDeletesTheCameraMenu) {
    MenuServices services;
    services.giveMenus = true;
    ServicesScope scope(&services);
    QPointer<QMenu> drawing;
    {
        CDrawingView view(nullptr);
        EXPECT_EQ(services.loadedFile, u"canvas_popup_menus.xml");
        // A second guarded pointer, so the check after the block can see that the menu went with
        // the view.
        drawing = services.drawingMenu;
        EXPECT_EQ(view.GetPopupMenu(), drawing.data());
        EXPECT_NE(drawing, nullptr);
        EXPECT_EQ(services.cameraMenu, nullptr);
    }
    EXPECT_EQ(drawing, nullptr);  // the view deleted it
}

TEST_F(DrawingViewFixture, ContextMenuEventsAreAcceptedWithoutAMenu) {
    view.Activate();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    // A new event starts out accepted, so it is set to ignored first; only then does the check
    // prove that the view accepted it.
    event.ignore();
    QApplication::sendEvent(&widget, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(view.GetPopupMenu(), nullptr);
}

// The command's text names what a click would do, and the check mark shows the present state. The
// preference works in reverse: true means the scene's colour is not shown, hence no check and a
// text starting with "Show".
TEST_F(DrawingViewFixture, SceneBackgroundSwitchAndItsEnabler) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    const bool saved = preferences.GetUseSceneBGColor();
    preferences.SetUseSceneBGColor(true);
    GUT_CmdUI ui;
    view.OnUpdateShowSceneBGColor(&ui);
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(ui.check);
    EXPECT_FALSE(ui.menuCheck);
    EXPECT_EQ(UT_QStringFromWString(ui.text), QStringLiteral("Show Scene Background Colour"));
    view.OnShowSceneBGColor();
    EXPECT_FALSE(preferences.GetUseSceneBGColor());
    // A fresh object, so the check mark can only come from this second update and not from the
    // first.
    GUT_CmdUI after;
    view.OnUpdateShowSceneBGColor(&after);
    EXPECT_TRUE(after.check);
    EXPECT_EQ(UT_QStringFromWString(after.text), QStringLiteral("Hide Scene Background Colour"));
    // Puts the user's setting back, as the preferences are shared with later tests.
    preferences.SetUseSceneBGColor(saved);
}

TEST_F(DrawingViewFixture, ScrollFiguresFollowTheDrawingField) {
    view.Activate();
    std::int32_t min = 0, max = 0;
    view.GetHScrollRange(min, max);
    // The range spans the field size given in the fixture on both sides of the centre.
    EXPECT_EQ(min, -5000);
    EXPECT_EQ(max, 5000);
    view.SetScrollPosition(500, -250);
    std::int32_t x = 0, y = 0;
    view.GetScrollPosition(x, y);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, -250);
    // Setting one axis must keep the other: y is still -250 afterwards.
    view.SetHScrollPosition(100);
    view.GetScrollPosition(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, -250);
    std::int32_t horizontal = 0, vertical = 0;
    view.GetPageSizes(horizontal, vertical);
    // Page sizes are whole numbers, so doubling the rounded height can miss the width slightly; a
    // tolerance of 2 allows for that.
    EXPECT_NEAR(vertical * 2, horizontal, 2);  // the widget is twice as wide as high
    // A step of zero would make the scroll arrows do nothing, so at least 1 is required at any
    // zoom.
    EXPECT_GE(view.GetHScrollStep(), 1);
}

}  // namespace
