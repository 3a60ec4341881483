/*
 * Exercises the host window that carries a drawing view. Attaching a record ties its view to the
 * host's canvas, and from then on wheel turns, scrolling, drags, routed commands and repaints
 * reach that view. A drop asks its source for a command and runs it as one step of the project's
 * undo history; the fake sources and commands count what was asked of them. The configuration, the
 * current cell, the preferences and the renderer choice are shared by the whole process, so a test
 * that changes them puts them back at its end.
 */
#include "render/views/CScrollDrawView.h"

#include "tests/render/views/ViewTestSupport.h"
#include "tests/support/HostedDrawingView.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"
#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_CommandRoute.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Config.h"
#include "platform/UT_Registry.h"
#include "canvas/VS_Framework.h"
#include "canvas/opengl/VS_FrameworkGL.h"
#include "render/views/CViewRecord.h"
#include "render/views/JyxAppServices.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "render/views/VL_Views.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DD_DragFile.h"
#include "tests/support/ExtensionFileImporter.h"
#include "tests/support/TestConfig.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QImage>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

// Keeps what the host last told the tool manager: the view it was given at attaching, and whether
// drop feedback is on, which DragEnter raises and DragLeave lowers.
class NullManager : public NullToolManager {
public:
    NullManager() { handlesPointer = false; }
    void SetCanvasView(CCanvasViewInterface* view) override { focused = view; }
    void SetDropFeedback(bool show) override { feedback = show; }
    CCanvasViewInterface* focused = nullptr;
    bool feedback = false;
};

// A view with the zoom slots, drawing its canvas object list (a cleared frame).
class HostedView : public CCanvasView {
    Q_OBJECT

public:
    explicit HostedView(CAnimationSetObj* project = nullptr) : CCanvasView(project, false, QStringLiteral("DrawingView")) {}
    // The view owns its manager, and a record that names this view must point at the same object,
    // as the records below do with &view.manager.
    CToolManagerInterface* GetToolManager() override { return &manager; }
    void GetHScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetVScrollRange(std::int32_t& min, std::int32_t& max) override { min = max = 0; }
    void GetPageSizes(std::int32_t& h, std::int32_t& v) override { h = v = 0; }
    void GetScrollPosition(std::int32_t& x, std::int32_t& y) override { x = y = 0; }
    void SetScrollPosition(std::int32_t /*x*/, std::int32_t /*y*/) override {}
    // The host's OnVScroll and OnHScroll end in these two setters, so the stored numbers tell
    // which view a scroll went to.
    void SetVScrollPosition(std::int32_t y) override { vertical = y; }
    void SetHScrollPosition(std::int32_t x) override { horizontal = x; }
    std::int32_t GetHScrollStep() override { return 1; }
    std::int32_t GetVScrollStep() override { return 1; }
    void DrawScene(GR_GraphicOps& context) override {
        // Counts real draws of the scene, so a test can tell a drawn canvas from an empty widget.
        ++draws;
        GetCanvasObjList()->Redraw(context);
    }

    NullManager manager;
    int zoomIns = 0;
    int zoomOuts = 0;
    int draws = 0;
    std::int32_t horizontal = 0;
    std::int32_t vertical = 0;

public slots:
    // Commands are routed here by the slot's name as text, so renaming one of these breaks the
    // routing at run time and not at build time.
    void OnCanvasZoomIn() { ++zoomIns; }
    void OnCanvasZoomOut() { ++zoomOuts; }
};

// Sends one vertical wheel turn straight to the target and returns after it was handled. Qt gives
// the angle in eighths of a degree, so 120 is the usual notch of 15 degrees; a positive delta
// turns away from the user. The pixel delta is left empty.
void Wheel(QWidget& target, int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(5, 5), QPointF(target.mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&target, &event);
}

class FlagConfig : public TestProductConfig {
public:
    explicit FlagConfig(bool merge) : m_merge(merge) {}

protected:
    bool FillTables() override {
        // Flag 32 follows the constructor's argument. With it set, DragEnter answers with paste
        // mode 4 and sub mode 3; without it the default options come back. Flag 33 is on in both
        // cases.
        SetFlag(32, m_merge);
        SetFlag(33, true);
        return true;
    }

private:
    bool m_merge;
};

class CountingCommand : public UT_Command {
public:
    explicit CountingCommand(int* runs) : m_runs(runs) {}
    std::unique_ptr<UT_Command> Execute() override {
        // The inverse shares the same counter, so an undo adds to it as well. The counter lives in
        // the FakeSource that built the command, so that source must outlive every undo or redo of
        // it.
        ++*m_runs;
        return std::make_unique<CountingCommand>(m_runs);
    }

private:
    int* m_runs;
};

// A command that changes nothing and has no inverse: it fails.
class FailingCommand : public UT_Command {
public:
    std::unique_ptr<UT_Command> Execute() override { return nullptr; }
};

// A drop source with a chosen outcome: a command that fails, a command that counts its runs, or no
// command at all. A set fails flag wins over builds.
class FakeSource : public DD_DropSource {
public:
    FakeSource(Kind kind, bool builds, bool fails = false) : m_kind(kind), m_builds(builds), m_fails(fails) {}
    Kind GetKind() const override { return m_kind; }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        // Counted before the outcome is chosen, so built is 1 even when no command comes back; 0
        // means the host refused the drop without asking. onBuild runs next, while whatever the
        // host set up for the drop is still in place.
        ++built;
        if (onBuild) onBuild();
        if (m_fails) return std::make_unique<FailingCommand>();
        return m_builds ? std::make_unique<CountingCommand>(&runs) : nullptr;
    }
    int built = 0;
    int runs = 0;
    std::function<void()> onBuild;  // run as the drop builds its command

private:
    Kind m_kind;
    bool m_builds;
    bool m_fails;
};

struct HostFixture : ::testing::Test {
    HostFixture() {
        record.canvasView = &view;
        record.projection = &projection;
        record.drawingToolManager = &view.manager;
        record.title = QStringLiteral("Drawing View");
        other.canvasView = &otherView;
        other.projection = &otherProjection;
        other.title = QStringLiteral("Camera View");
        host.resize(200, 100);
    }
    HostedView view;
    HostedView otherView;
    VL_DrawingView projection;
    VL_DrawingView otherProjection;
    CViewRecord record;
    CViewRecord other;
    // Declared last, so it is destroyed first, while the views and records it may still be
    // attached to exist.
    CScrollDrawView host{nullptr, QStringLiteral("DrawingViewWindow")};
};

TEST_F(HostFixture, ControlAndTheWheelZoomTheView) {
    host.SetView(&record);
    Wheel(host, 120, Qt::ControlModifier);
    Wheel(host, -120, Qt::ControlModifier);
    // Control has to be the only modifier: with Shift added, or with no modifier at all, the turn
    // is no zoom, and the counts stay at one each.
    Wheel(host, 120, Qt::ControlModifier | Qt::ShiftModifier);
    Wheel(host, 120, Qt::NoModifier);
    EXPECT_EQ(view.zoomIns, 1);
    EXPECT_EQ(view.zoomOuts, 1);
}

TEST_F(HostFixture, AttachingMovesTheFilterAndTheTitle) {
    int attached = 0;
    // The hook is static and holds a reference to the local counter, so it has to be cleared
    // before this test returns.
    CScrollDrawView::SetViewAttachedHook([&attached] { ++attached; });
    host.SetView(&record);
    EXPECT_EQ(view.GetCanvasWidget(), host.GetCanvasWidget());
    EXPECT_EQ(host.GetBackEnd()->GetDelegate(), &view);
    EXPECT_EQ(record.host, &host);
    EXPECT_EQ(view.manager.focused, &view);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Drawing View"));
    host.SetView(&record);  // the same record: nothing
    EXPECT_EQ(attached, 1);
    // Changing records lets go of the old one completely: its view loses the canvas widget and its
    // host pointer goes back to null, while the back-end's delegate becomes the new view.
    host.SetView(&other);
    EXPECT_EQ(view.GetCanvasWidget(), nullptr);
    EXPECT_EQ(otherView.GetCanvasWidget(), host.GetCanvasWidget());
    EXPECT_EQ(host.GetBackEnd()->GetDelegate(), &otherView);
    EXPECT_EQ(record.host, nullptr);
    EXPECT_EQ(host.windowTitle(), QStringLiteral("Camera View"));
    // Only the view attached now gets the scroll.
    host.OnHScroll(7);
    host.OnVScroll(9);
    EXPECT_EQ(otherView.horizontal, 7);
    EXPECT_EQ(otherView.vertical, 9);
    host.SetView(nullptr);
    EXPECT_EQ(otherView.GetCanvasWidget(), nullptr);
    // The hook fires for a new view only. It ran for record and for other; attaching the same
    // record again and detaching with null did not count.
    EXPECT_EQ(attached, 2);
    CScrollDrawView::SetViewAttachedHook(nullptr);
}

// A host that records the drops the toolkit hands it.
class ToolkitDropHost : public CScrollDrawView {
public:
    ToolkitDropHost() : CScrollDrawView(nullptr, QStringLiteral("DrawingViewWindow")) {}
    // Stops the drop here: the source's kind and the agreed options are kept, no command is built,
    // and false is returned as for a drop that did nothing.
    bool Drop(const DS_PasteOptions& options, DD_DropSource& source) override {
        ++drops;
        kind = source.GetKind();
        agreed = options;
        return false;
    }
    int drops = 0;
    DD_DropSource::Kind kind = DD_DropSource::Kind::None;
    DS_PasteOptions agreed;
};

// The toolkit's drag events reach the host's receiver: a library template dragged over the
// host is taken as a copy at the drop; other drags are refused at enter.
TEST_F(HostFixture, TheToolkitsDragOfATemplateReachesTheHost) {
    // With flag 32 set the host answers with a merge, which is the paste mode expected in the
    // agreed options below.
    UT_Config::SetInstance(new FlagConfig(true));
    DD_RegisterDragTypes();
    ToolkitDropHost dropHost;
    dropHost.SetView(&record);
    dropHost.resize(200, 100);
    EXPECT_TRUE(dropHost.acceptDrops());
    EXPECT_FALSE(dropHost.GetCanvasWidget()->acceptDrops()) << "the canvas would take the drags from the host";

    // Plays enter, move and drop at three different points, so a stored position tells which event
    // left it. The events go directly to the host, without a real drag, and the move and drop are
    // sent even after a refused enter: the host must turn such a drop away itself. The result is
    // whether enter was accepted.
    const auto send = [&dropHost](const QMimeData& data) {
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(QPoint(20, 30), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dropHost, &enter);
        QDragMoveEvent move(QPoint(21, 31), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dropHost, &move);
        QDropEvent drop(QPointF(22, 32), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dropHost, &drop);
        return enter.isAccepted();
    };
    DS_PasteOptions offered;
    offered.selectionFlags = {true, true, true};
    const DD_DragObject templateDrag(std::make_unique<DD_DragFile>(UT_UniqueId::New(), u"Tree"),
                                     std::make_unique<DD_DragTemplateFileDescriptor>(), nullptr);
    QMimeData templateData;
    templateData.setData(DD_GetDragMimeType(),
                         DD_MakeDragPayload(templateDrag, offered, DD_DragGeometry{}, UT_UniqueId::New()));
    EXPECT_TRUE(send(templateData));
    // 21 is the x of the move event; enter came at 20 and the drop at 22.
    EXPECT_EQ(dropHost.GetDragMessage().x, 21);
    ASSERT_EQ(dropHost.drops, 1);
    EXPECT_EQ(dropHost.kind, DD_DropSource::Kind::TemplateFile);
    EXPECT_TRUE(dropHost.agreed.selectionFlags[0]) << "the canvas takes a copy";
    EXPECT_EQ(dropHost.agreed.pasteMode, DS_PasteOptions::kMerge);

    // Same file name and options as the template drag; only the descriptor differs, so it is the
    // descriptor that gets the drag refused.
    const DD_DragObject imageDrag(std::make_unique<DD_DragFile>(UT_UniqueId::New(), u"Tree"),
                                  std::make_unique<DD_DragImageFileDescriptor>(), nullptr);
    QMimeData imageData;
    imageData.setData(DD_GetDragMimeType(), DD_MakeDragPayload(imageDrag, offered, DD_DragGeometry{}, UT_UniqueId::New()));
    EXPECT_FALSE(send(imageData));
    // The drop event was sent for the image too, yet the count stays where the template left it.
    EXPECT_EQ(dropHost.drops, 1);

    // Files dragged in from another program (a uri-list) are taken, as a copy.
    test_support::ExtensionFileImporter importer;
    DC_InstallFileImporter(&importer);
    QMimeData outside;
    // A uri-list ends each of its lines with a carriage return and a line feed.
    outside.setData(QStringLiteral("text/uri-list"), QByteArrayLiteral("file:///tmp/picture.png\r\n"));
    EXPECT_TRUE(send(outside));
    ASSERT_EQ(dropHost.drops, 2);
    EXPECT_EQ(dropHost.kind, DD_DropSource::Kind::ExternalFiles);
    EXPECT_TRUE(dropHost.agreed.selectionFlags[0]);
    // The importer is a local object, so its pointer is withdrawn before it goes out of scope.
    DC_InstallFileImporter(nullptr);
    dropHost.SetView(nullptr);
    UT_Config::SetInstance(nullptr);
}

TEST(CScrollDrawView, DropsBecomeOneUndoStep) {
    CAnimationSetObj project;
    project.CreateBaseScene(u"Scene 1");
    HostedView view(&project);
    VL_DrawingView projection;
    CViewRecord record{&view.manager, nullptr, &projection, &view, nullptr, QStringLiteral("Drawing View")};
    CScrollDrawView host(nullptr, QStringLiteral("DrawingViewWindow"));
    host.SetView(&record);
    UT_CommandHistory& history = *project.GetCommandHistory();
    // Later counts are compared with this one, so it does not matter whether making the scene left
    // steps in the history.
    const std::size_t before = history.GetUndoCount();

    FakeSource template_(DD_DropSource::Kind::TemplateFile, true);
    // With no group open the drop opens its own and closes it again, which gives one labelled
    // step.
    EXPECT_TRUE(host.Drop(DS_PasteOptions{}, template_));
    EXPECT_EQ(template_.runs, 1);
    EXPECT_EQ(history.GetUndoCount(), before + 1);
    EXPECT_EQ(history.GetUndoLabel(), UT_String(u"Internal drop to canvas command"));
    EXPECT_FALSE(history.IsGroupOpen());

    history.BeginGroup();  // a group already open takes the drop and stays open
    FakeSource intoGroup(DD_DropSource::Kind::TemplateFile, true);
    EXPECT_TRUE(host.Drop(DS_PasteOptions{}, intoGroup));
    EXPECT_TRUE(history.IsGroupOpen());
    // The drop's command went into the open group, so closing that group adds a single step:
    // before + 2 in all.
    history.EndGroup(u"outer");
    EXPECT_EQ(history.GetUndoCount(), before + 2);

    // The source is asked but gives no command: the drop returns false, adds no step and leaves no
    // group open.
    FakeSource nothing(DD_DropSource::Kind::ExternalFiles, false);
    EXPECT_FALSE(host.Drop(DS_PasteOptions{}, nothing));
    // This source would build a command, but a kind of None is refused before it is asked, so
    // built stays 0.
    FakeSource none(DD_DropSource::Kind::None, true);
    EXPECT_FALSE(host.Drop(DS_PasteOptions{}, none));
    EXPECT_EQ(none.built, 0);
    FakeSource levels(DD_DropSource::Kind::Levels, true);
    DS_PasteOptions refused;
    // Entry 2 of the selection flags makes the host refuse the drop, again before the source is
    // asked.
    refused.selectionFlags[2] = true;
    EXPECT_FALSE(host.Drop(refused, levels));
    EXPECT_EQ(levels.built, 0);
    EXPECT_EQ(history.GetUndoCount(), before + 2);
    EXPECT_FALSE(history.IsGroupOpen());

    // A command that fails is no drop, leaves no group behind and costs no earlier step.
    history.BeginGroup();
    FakeSource failing(DD_DropSource::Kind::TemplateFile, true, true);
    EXPECT_FALSE(host.Drop(DS_PasteOptions{}, failing));
    EXPECT_TRUE(history.IsGroupOpen()) << "the group of the drag's source is its own to close";
    history.DiscardGroup();
    FakeSource failingAlone(DD_DropSource::Kind::TemplateFile, true, true);
    EXPECT_FALSE(host.Drop(DS_PasteOptions{}, failingAlone));
    EXPECT_FALSE(history.IsGroupOpen());
    EXPECT_EQ(history.GetUndoCount(), before + 2);
    // Brings the count from before + 2 to before + 1 and puts one step on the redo list. A new
    // step would normally empty that list, so the failed drop below must not count as one.
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.IsRedoEmpty());
    FakeSource failingAfterUndo(DD_DropSource::Kind::TemplateFile, true, true);
    EXPECT_FALSE(host.Drop(DS_PasteOptions{}, failingAfterUndo));
    EXPECT_FALSE(history.IsRedoEmpty()) << "a failed drop took the redo list";
    EXPECT_EQ(history.GetUndoCount(), before + 1);
    host.SetView(nullptr);
}

// What the scene's observers hear of cell changes.
class CellsListener : public AS_DopeSheetObserverInterface {
public:
    void Update(const AS_DopeSheetUpdateData& data) override {
        // Other kinds of update are ignored, so the length of codes is the number of cell notices
        // alone.
        if (data.kind == AS_DopeSheetUpdateData::kCellsChanged) codes.push_back(data.code);
    }
    std::vector<std::int32_t> codes;
};

TEST(CScrollDrawView, AMergeDropTellsTheSceneOfTheCellsItDrewInto) {
    // A merge from the library draws into the current cell without telling anyone itself: the
    // Camera view and the exposure sheet would go on showing the cell as it was.
    CAnimationSetObj project;
    project.CreateDefaultPalette();
    project.CreateBaseScene(u"Scene 1");
    CDopeSheetObj* scene = project.GetCurrentScene();
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    // The iterator is shared by the whole process and is the host's source for the current cell,
    // where a merge draws. It points into this project's scene, so it is emptied at the end,
    // before the project goes.
    cell.SetScene(scene, scene->GetCompositionOrder());
    cell.SetCurrentCell(0, 1, 0);
    CellsListener listener;
    project.GetNotifProxy()->AddObserver(&listener);

    HostedView view(&project);
    VL_DrawingView projection;
    CViewRecord record{&view.manager, nullptr, &projection, &view, nullptr, QStringLiteral("Drawing View")};
    CScrollDrawView host(nullptr, QStringLiteral("DrawingViewWindow"));
    host.SetView(&record);
    DS_PasteOptions merge;
    merge.pasteMode = DS_PasteOptions::kMerge;
    DD_DragMessage message;
    message.x = 10;
    message.y = 10;
    // One notice is due only when the drop is a merge and a command was built. The two other rows
    // change one condition each: a merge without a command, and a built command under the default
    // paste mode.
    const struct {
        const char* what;
        DD_DropSource::Kind kind;
        DS_PasteOptions options;
        bool builds;
        std::size_t told;
    } cases[] = {
        {"levels from the library, merged", DD_DropSource::Kind::Levels, merge, true, 1},
        {"a template file, merged", DD_DropSource::Kind::TemplateFile, merge, true, 1},
        {"a merge that draws nothing", DD_DropSource::Kind::Levels, merge, false, 0},
        {"a paste of cells, which tells of itself", DD_DropSource::Kind::Levels, DS_PasteOptions{}, true, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so a notice from an earlier drop is not counted again. DragEnter
        // comes before Drop, as in a real drag.
        listener.codes.clear();
        FakeSource source(c.kind, c.builds);
        host.DragEnter(message, source);
        EXPECT_EQ(host.Drop(c.options, source), c.builds) << c.what;
        EXPECT_EQ(listener.codes.size(), c.told) << c.what;
        if (!listener.codes.empty()) EXPECT_EQ(listener.codes.front(), AS_DopeSheetUpdateData::kCodeCellsChanged);
    }
    // The proxy was given the address of a local listener, which is destroyed before the project.
    project.GetNotifProxy()->RemoveObserver(&listener);
    host.SetView(nullptr);
    cell.SetScene(nullptr, nullptr);
}

TEST(CScrollDrawView, AMergeDropPlacesTheDrawingLevelsOfTheDraggedColumns) {
    CAnimationSetObj project;
    project.CreateDefaultPalette();
    project.CreateBaseScene(u"Scene 1");
    CDopeSheetObj* scene = project.GetCurrentScene();
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    ASSERT_NE(order, nullptr);
    // Two new drawing levels in front of the exposure sheet's columns.
    std::vector<AS_DrawingLevelObj*> levels;
    for (const char16_t* name : {u"A", u"B"}) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        levels.push_back(level.get());
        // The id is read while the pointer is still held, since AddLevel takes the level over. The
        // raw pointers in levels stay usable because the scene keeps the objects.
        const std::int32_t id = level->GetId();
        scene->AddLevel(std::move(level));
        // Each entry goes in front of those before it: B, added last, ends up one column ahead of
        // A, as the search below confirms.
        order->AddEntry(id, true);
    }
    std::int32_t first = -1;
    for (std::int32_t column = 0; column < order->GetViewCount(1); ++column)
        if (order->GetViewLevel2(1, column) == levels[1]) first = column;
    ASSERT_GE(first, 0);
    ASSERT_EQ(order->GetViewLevel2(1, first + 1), levels[0]);
    AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    cell.SetScene(scene, order);
    // Selects both columns, first with B and first + 1 with A, so the drag of levels carries two
    // columns.
    cell.SelectRange(1, 0, first, 0, first + 1);
    cell.SetCurrentCell(0, 1, first);

    HostedView view(&project);
    VL_DrawingView projection;
    CViewRecord record{&view.manager, nullptr, &projection, &view, nullptr, QStringLiteral("Drawing View")};
    CScrollDrawView host(nullptr, QStringLiteral("DrawingViewWindow"));
    host.SetView(&record);
    FakeSource dragged(DD_DropSource::Kind::Levels, true);
    DS_PasteOptions merge;
    merge.pasteMode = DS_PasteOptions::kMerge;
    // The drop points as the drop's command is built; they are back at zero after the drop.
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    // Reads both drop points at the one moment they are set; after Drop returns they would read as
    // zero.
    dragged.onBuild = [&] {
        levels[0]->GetDropPoint(x0, y0);
        levels[1]->GetDropPoint(x1, y1);
    };
    const auto placedNowhere = [&] {
        for (const AS_DrawingLevelObj* level : levels) {
            // Starts from 1.0, so a call that left x and y unwritten would not pass for a point at
            // zero.
            double x = 1.0, y = 1.0;
            level->GetDropPoint(x, y);
            if (x != 0.0 || y != 0.0) return false;
        }
        return true;
    };
    DD_DragMessage message;
    message.x = 10;
    message.y = 10;
    host.DragEnter(message, dragged);
    EXPECT_EQ(host.GetDraggedColumnCount(), 2);
    ASSERT_TRUE(host.Drop(merge, dragged));
    // Both levels of the drag get the same point, not one each for its column.
    EXPECT_DOUBLE_EQ(x0, x1);
    EXPECT_DOUBLE_EQ(y0, y1);
    EXPECT_TRUE(x0 != 0.0 || y0 != 0.0) << "the corner of the view is not the drawing's origin";
    EXPECT_TRUE(placedNowhere());
    // The same place with content centred on (20, 10) lands that much lower and further left.
    const double firstX = x1;
    const double firstY = y1;
    // The content runs from -20 to 60 across and from -10 to 30 down the y axis, so its centre is
    // ((-20 + 60) / 2, (-10 + 30) / 2) = (20, 10). That centre is what the two checks below
    // subtract from the first drop's point.
    message.minX = -20.0f;
    message.minY = -10.0f;
    message.maxX = 60.0f;
    message.maxY = 30.0f;
    host.DragEnter(message, dragged);
    ASSERT_TRUE(host.Drop(merge, dragged));
    EXPECT_NEAR(x1, firstX - 20.0, 1e-3);
    EXPECT_NEAR(y1, firstY - 10.0, 1e-3);
    EXPECT_TRUE(placedNowhere());

    // A template carries no columns of its own: the drawing levels from the current column on
    // are placed, also when the drop builds nothing.
    cell.ClearSelection();
    // B stands in the current column and A in the one after it, so both are reached from here on.
    cell.SetCurrentCell(0, 1, first);
    FakeSource dropped(DD_DropSource::Kind::TemplateFile, false);
    x0 = y0 = x1 = y1 = 0.0;
    dropped.onBuild = dragged.onBuild;
    // A fresh message drops the content's extents, so the expected point is that of the first drop
    // again.
    message = DD_DragMessage{};
    message.x = 10;
    message.y = 10;
    host.DragEnter(message, dropped);
    // Drop returns false because no command came back, but onBuild had already run and caught the
    // points.
    EXPECT_FALSE(host.Drop(merge, dropped));
    EXPECT_NEAR(x0, firstX, 1e-3);
    EXPECT_NEAR(x1, firstX, 1e-3);
    EXPECT_NEAR(y1, firstY, 1e-3);
    EXPECT_TRUE(placedNowhere());

    // Levels dragged from elsewhere (the library) while no columns are selected here: the
    // current cell's element, where the merge goes, is placed all the same.
    cell.ClearSelection();
    cell.SetCurrentCell(0, 1, first);
    FakeSource fromLibrary(DD_DropSource::Kind::Levels, true);
    // Zeroed so that a value left from the drop before cannot satisfy the checks; x0 has to stay
    // at zero, because A is not in the current column.
    x0 = y0 = x1 = y1 = 0.0;
    fromLibrary.onBuild = dragged.onBuild;
    host.DragEnter(message, fromLibrary);
    EXPECT_EQ(host.GetDraggedColumnCount(), 0);
    ASSERT_TRUE(host.Drop(merge, fromLibrary));
    EXPECT_NEAR(x1, firstX, 1e-3);
    EXPECT_NEAR(y1, firstY, 1e-3);
    EXPECT_EQ(x0, 0.0) << "only the current element is placed";
    EXPECT_TRUE(placedNowhere());
    host.SetView(nullptr);
    cell.SetScene(nullptr, nullptr);
    cell.ClearSelection();
}

TEST_F(HostFixture, DragEnterRepliesWithThePasteModeOfTheConfiguration) {
    host.SetView(&record);
    // Const is enough: DragEnter may look at the source but cannot call BuildCommand, so nothing
    // is built while the drag hovers.
    const FakeSource source(DD_DropSource::Kind::TemplateFile, true);
    DD_DragMessage message;
    message.x = 12;
    message.y = 34;
    UT_Config::SetInstance(new FlagConfig(true));
    DS_PasteOptions reply = host.DragEnter(message, source);
    EXPECT_EQ(reply.pasteMode, 4);
    EXPECT_EQ(reply.subMode, 3);
    EXPECT_TRUE(reply.selectionFlags[0]);
    EXPECT_FALSE(reply.selectionFlags[1]);
    EXPECT_EQ(host.GetDragMessage().x, 12);
    EXPECT_TRUE(view.manager.feedback);
    host.DragLeave();
    EXPECT_FALSE(view.manager.feedback);

    // The configuration is read again at each DragEnter: the same host and source now answer
    // differently without being attached anew.
    UT_Config::SetInstance(new FlagConfig(false));
    reply = host.DragEnter(message, source);
    const DS_PasteOptions defaults;
    EXPECT_EQ(reply.pasteMode, defaults.pasteMode);
    EXPECT_EQ(reply.subMode, defaults.subMode);
    UT_Config::SetInstance(nullptr);
}

TEST(JyxCanvasGL, TheProbeDecidesMultisampling) {
    // The default surface format and the preference belong to the whole process; both are saved
    // here and put back at the end.
    const QSurfaceFormat saved = QSurfaceFormat::defaultFormat();
    PR_Preferences& preferences = PR_Preferences::Instance();
    const bool fsaa = preferences.IsOpenGLFSAA();
    preferences.SetOpenGLFSAA(true);
    // -1 means the sample callback has not been asked. The callback notes the number wanted and
    // grants it in full.
    int requested = -1;
    const auto samples = [&requested](int wanted) {
        requested = wanted;
        return wanted;
    };
    // The callback would grant samples, yet the format ends with none: this vendor string alone
    // turns multisampling off, even with the preference on.
    JyxCanvasGL::ProbeWith([] { return JyxCanvasGL::DriverInfo{QStringLiteral("ATI Technologies Inc."), {}}; },
                           samples);
    EXPECT_EQ(QSurfaceFormat::defaultFormat().samples(), 0);
    EXPECT_FALSE(preferences.IsAntiAliasingInEffect());
    JyxCanvasGL::ProbeWith([] { return JyxCanvasGL::DriverInfo{QStringLiteral("Mesa"), QStringLiteral("llvmpipe")}; },
                           samples);
    // For this driver the probe did ask for samples, and the granted number puts anti-aliasing
    // into effect.
    EXPECT_GT(requested, 0);
    EXPECT_TRUE(preferences.IsAntiAliasingInEffect());
    EXPECT_EQ(JyxCanvasGL::GetProbedDriver().renderer, QStringLiteral("llvmpipe"));
    // A driver without multisampling.
    JyxCanvasGL::ProbeWith([] { return JyxCanvasGL::DriverInfo{QStringLiteral("Mesa"), {}}; },
                           [](int) { return 0; });
    EXPECT_FALSE(preferences.IsAntiAliasingInEffect());
    preferences.SetOpenGLFSAA(fsaa);
    QSurfaceFormat::setDefaultFormat(saved);
}

// A frame the canvas presented outside a paint (a tool's feedback drawn at once) is shown as
// it is by the next paint; but when the view asked to be drawn again after that frame (the
// gesture ended before the paint came: a fast double-click), the paint draws it again.
TEST_F(HostFixture, ARenderAskedForAfterAPresentedFrameDrawsTheViewAgain) {
    host.SetView(&record);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    JyxCanvasImplementation& backEnd = *host.GetBackEnd();
    // Draws whatever is still due, so the count taken next is a steady base for the three cases
    // below.
    backEnd.Repaint();
    const int drawn = backEnd.GetActivationCount();
    ASSERT_GE(drawn, 1);

    // Calls the presenter's method by name, which presents a frame outside a paint. invokeMethod
    // returns false when no such method can be called, hence the assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(backEnd.GetPresenter(), "update"));
    backEnd.Repaint();
    EXPECT_EQ(backEnd.GetActivationCount(), drawn) << "a presented frame is shown without drawing again";

    ASSERT_TRUE(QMetaObject::invokeMethod(backEnd.GetPresenter(), "update"));
    // The order decides: asked for after the frame, the render is still owed at the next paint.
    // Without that, the paint would go on showing the older frame.
    view.RequestRender();
    backEnd.Repaint();
    EXPECT_EQ(backEnd.GetActivationCount(), drawn + 1) << "a render asked for after the frame draws again";

    view.RequestRender();
    // Here the ask comes first and the frame second. The ask stays open, so the paint draws once
    // more, two above the base.
    ASSERT_TRUE(QMetaObject::invokeMethod(backEnd.GetPresenter(), "update"));
    backEnd.Repaint();
    EXPECT_EQ(backEnd.GetActivationCount(), drawn + 2) << "a frame presented after the ask does not cancel it";
}

TEST_F(HostFixture, APaintWithoutAViewDrawsNothingAndCommandsReachTheView) {
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // With no view attached a paint must not activate the canvas, so the count stays at 0 until
    // SetView.
    host.GetBackEnd()->Repaint();
    EXPECT_EQ(host.GetBackEnd()->GetActivationCount(), 0);
    host.SetView(&record);
    host.GetBackEnd()->Repaint();
    EXPECT_GE(host.GetBackEnd()->GetActivationCount(), 1);
    EXPECT_TRUE(view.IsInputEnabled());

    // Installed before the focus event, since it learns the focused widget from such events. The
    // event is sent by hand, so this part does not depend on the window system giving the window
    // focus.
    GUT_InstallFocusSniffer();
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(host.GetCanvasWidget(), &focus);
    ASSERT_EQ(GUT_GetFocusWidget(), host.GetCanvasWidget());
    // The leading 1 is the code Qt's SLOT() macro puts before a signature to mark it as a slot.
    GUT_RouteCommand(nullptr, "1OnCanvasZoomIn()");
    EXPECT_EQ(view.zoomIns, 1);

    // Until the application installs its own, the services find the focused view through the
    // back-ends.
    host.activateWindow();
    // A window system may decline to activate a window, so the real focus is checked only where
    // activation succeeds.
    if (QTest::qWaitForWindowActive(&host)) {
        host.GetCanvasWidget()->setFocus();
        EXPECT_EQ(g_AppCommandInterface->GetFocusedCanvasView(), &view);
    }
    EXPECT_FALSE(g_AppRenderInterface->IsPlaying());
    host.SetView(nullptr);
    EXPECT_EQ(g_AppCommandInterface->GetFocusedCanvasView(), nullptr);
}

// Passes: the OpenGL canvas in the plain widget, the default canvas, and the OpenGL renderer
// as the program chooses it (the OpenGL widget, showing the canvas's texture).
TEST(CScrollDrawView, TheSameViewLooksAlikeOnBothBackEnds) {
    VS_FrameworkGL::Register();
    constexpr int kPasses = 3;
    QImage grabs[kPasses];
    for (int pass = 0; pass < kPasses; ++pass) {
        // The choice lasts for the whole process, so each pass clears the one before it.
        VS_Framework::ResetChoice();
        if (pass == 2) {
            // The preference in a private store, under the test product's key.
            QTemporaryDir settings;
            // Sends the preference to a temporary folder, so the user's own settings are not
            // touched. The folder is deleted at the end of this block, after the store has been
            // put back.
            UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, settings.path().toStdString());
            const bool ownConfig = UT_Config::Instance() == nullptr;
            // A configuration is installed only if there is none, and then only removed by the
            // pass that installed it.
            if (ownConfig) UT_Config::SetInstance(new TestProductConfig());
            const bool written = PR_Preferences::WriteInt(u"Renderer", u"Type", 0);  // any other type is OpenGL
            VS_Framework::ChooseRenderer();
            if (ownConfig) UT_Config::SetInstance(nullptr);
            UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
            // Asserted only after the store and the configuration are back: an earlier failure
            // would leave the test with both still changed.
            ASSERT_TRUE(written);
            ASSERT_TRUE(VS_Framework::IsOpenGL());
        } else {
            ASSERT_TRUE(pass == 0 ? VS_Framework::SelectOpenGL() : VS_Framework::SelectDirectDraw(false, false));
        }
        HostedView view;
        HostedDrawingView hosted(&view.manager, &view, {120, 80});
        ASSERT_TRUE(hosted.WaitExposed());
        if (!hosted.HasCanvas()) GTEST_SKIP() << "no canvas on this display";
        CScrollDrawView& host = hosted.Host();
        // Only the third pass gets the OpenGL widget; the first draws with OpenGL but shows the
        // result in the plain widget.
        EXPECT_EQ(dynamic_cast<JyxCanvasGL*>(host.GetBackEnd()) != nullptr, pass == 2);
        host.GetBackEnd()->Repaint();
        QApplication::processEvents();
        // All grabs get the same pixel format, so the later comparison sees differences in drawing
        // and not in storage.
        grabs[pass] = host.GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(view.draws, 1);
        host.SetView(nullptr);
    }
    VS_Framework::ResetChoice();
    // The second pass, the default canvas, is the reference for the other two.
    for (const int pass : {0, 2}) {
        ASSERT_EQ(grabs[pass].size(), grabs[1].size());
        int worst = 0;
        for (int y = 0; y < grabs[pass].height(); ++y)
            for (int x = 0; x < grabs[pass].width(); ++x) {
                const QRgb a = grabs[pass].pixel(x, y);
                const QRgb b = grabs[1].pixel(x, y);
                // Keeps the largest difference of any one channel over all pixels. One level is
                // allowed for rounding: 128 against 129 passes, 128 against 130 does not.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 1) << pass;
    }
    // Both show the drawing view's background, not an empty widget.
    const std::uint32_t own = VL_DrawingView().GetBackgroundColor();
    // The background colour holds red in its lowest byte, the reverse of QRgb: 0x336699 means red
    // 0x99, green 0x66 and blue 0x33. The shifts below take the channels apart in that order.
    const QRgb centre = grabs[1].pixel(grabs[1].width() / 2, grabs[1].height() / 2);
    EXPECT_NEAR(qRed(centre), static_cast<int>(own & 0xffU), 1);
    EXPECT_NEAR(qGreen(centre), static_cast<int>((own >> 8) & 0xffU), 1);
    EXPECT_NEAR(qBlue(centre), static_cast<int>((own >> 16) & 0xffU), 1);
}

}  // namespace

#include "CScrollDrawView_guitest.moc"
