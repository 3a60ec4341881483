// The basic window's Qt widget: painting with pending rectangles, presses, moves and releases
// with a capture, the wheel on the window's scroll bars, the auto-repeat timer, drags entering
// from outside and drags started in a view, and the number dialog.
#include "tests/timeline/TimelineWindowSupport.h"

#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_TimelineCommandHandlerQT.h"

#include "commands/DD_DragObject.h"
#include "gui/styled/ZUL_Style.h"
#include "render/views/DD_QtDragSource.h"
#include "render/views/DD_QtDropReceiver.h"
#include "commands/DD_DragPayload.h"
#include "timeline/TL_DDDragObjectTypes.h"
#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "scene/AS_CompositionOrder.h"

#include "tests/platform/ResourceTestRoot.h"
#include "tests/scene/SquareLevelSupport.h"
#include "tests/timeline/TimelineTestResources.h"

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QWheelEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Any non-null control pointer stands for a control that took the mouse; it is never used.
TL_VisualControl* const kSomeControl = reinterpret_cast<TL_VisualControl*>(0x10);

// Delivers the event at once, so the effects can be checked on the next line. `button` is the one
// that changed and `buttons` those held afterwards: a release leaves its button out of `buttons`,
// and a move passes Qt::NoButton as `button`.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

class BasicWindowTest : public ::testing::Test {
protected:
    // The window has to be exposed before a test starts, because a widget that is not on screen
    // gets no paint events.
    BasicWindowTest() {
        host.Create();
        host.host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host.host));
    }
    // The reader belongs to the widget class, not to one widget, so one left installed would carry
    // over into the next test.
    ~BasicWindowTest() override { TL_QTWindowWidget::SetKeyboardReader(nullptr); }

    RecordingTimelineWindow& Window() { return *host.windows[0]; }
    TL_QTWindowWidget* Widget() { return Window().Widget(); }

    TimelineWindowHost host{1};
};

TEST_F(BasicWindowTest, APaintOfAnEmptyAreaPaintsWhatIsPendingOrNothing) {
    TL_QTWindowWidget* widget = Widget();
    // Lets the events queued by showing the window run first, so that their paints do not mix with
    // the one asked for below.
    QTest::qWait(20);
    Window().painted.clear();
    widget->repaint();  // settles the pending rectangle of the first resize
    ASSERT_FALSE(Window().painted.empty());
    EXPECT_EQ(widget->GetPendingRect(), TL_Rect());
    EXPECT_EQ(widget->ChoosePaintRect(QRect()), std::nullopt);  // nothing pending: nothing painted
    widget->AddPending(TL_Rect{10, 5, 30, 15});
    widget->AddPending(TL_Rect{20, 2, 40, 8});
    // Pending rectangles are joined into the box around them: left 10 and top 2 are the smaller
    // values, right 40 and bottom 15 the larger ones.
    EXPECT_EQ(widget->ChoosePaintRect(QRect()), (TL_Rect{10, 2, 40, 15}));
    // QRect takes a width and a height while TL_Rect takes right and bottom, so 1 + 3 gives 4 and
    // 2 + 4 gives 6.
    EXPECT_EQ(widget->ChoosePaintRect(QRect(1, 2, 3, 4)), (TL_Rect{1, 2, 4, 6}));  // the area wins

    Window().painted.clear();
    Window().InvalidateRect(TL_Rect{3, 4, 13, 9});
    // The same area as the invalidated one, written as a size: 13 - 3 is 10 wide and 9 - 4 is 5
    // high. repaint() paints before it returns, so the record can be read straight away.
    widget->repaint(QRect(3, 4, 10, 5));
    ASSERT_EQ(Window().painted.size(), 1u);
    EXPECT_EQ(Window().painted[0], (TL_Rect{3, 4, 13, 9}));
    EXPECT_EQ(widget->GetPendingRect(), TL_Rect());
}

TEST_F(BasicWindowTest, AResizePendsTheWholeWidgetAndStoresTheClientRect) {
    TL_QTWindowWidget* widget = Widget();
    const int sizesBefore = Window().sizes;
    widget->resize(150, 60);
    EXPECT_GT(Window().sizes, sizesBefore);
    // right and bottom one past the last pixel, so that the last row and column are repainted
    EXPECT_EQ(widget->GetPendingRect(), (TL_Rect{0, 0, 150, 60}));
    // The client rectangle names the last pixel, so 150 pixels end at 149, while the pending
    // rectangle ends one past it. GetWidth and GetHeight still give the full 150 and 60.
    EXPECT_EQ(Window().GetClientRect(), (TL_Rect{0, 0, 149, 59}));
    EXPECT_EQ(Window().GetWidth(), 150);
    EXPECT_EQ(Window().GetHeight(), 60);
}

TEST_F(BasicWindowTest, ARightPressAndReleaseWhileTheLeftButtonHoldsACaptureAreIgnored) {
    TL_QTWindowWidget* widget = Widget();
    // The recording window takes this control as its capture when the next press reaches it.
    Window().captureToTake = kSomeControl;
    SendMouse(widget, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(Window().GetCapture(), kSomeControl);
    SendMouse(widget, QEvent::MouseButtonPress, {12, 10}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // The left button is still held in this event, so the capture must survive it; only the left
    // release below ends it.
    SendMouse(widget, QEvent::MouseButtonRelease, {12, 10}, Qt::RightButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, {14, 11}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Window().GetCapture(), nullptr);
    // The last number follows the held buttons and keys: 64 while the left button is down and 0
    // after its release. Neither right-button event appears between the two.
    const std::vector<std::string> expected{"left press 10,10 64", "left release 14,11 0"};
    EXPECT_EQ(Window().events, expected);
    // without a capture the right button is heard
    SendMouse(widget, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(Window().events.back(), "right press 5,6 17");
}

TEST_F(BasicWindowTest, AMoveIsReportedOnceAndAMoveWithoutTheButtonDropsTheCapture) {
    TL_QTWindowWidget* widget = Widget();
    Window().captureToTake = kSomeControl;
    SendMouse(widget, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    // Repeats the same position with the same button and key, so the window must not hear of it a
    // second time.
    SendMouse(widget, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Window().GetCapture(), kSomeControl);
    // the release happened outside: the next move without the button drops the capture
    SendMouse(widget, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(Window().GetCapture(), nullptr);
    // The move that dropped the capture is missing from the list: it ended the capture without
    // being reported. 66 is the held left button's 64 with Control added.
    const std::vector<std::string> expected{"left press 10,10 64", "move 20,10 66"};
    EXPECT_EQ(Window().events, expected);
}

// Only the left double click is passed on, and no press is reported with it, so a handler does not
// act twice on one gesture. The right double click leaves no event at all.
TEST_F(BasicWindowTest, ADoubleClickReachesTheWindowWithoutRepeatingThePress) {
    SendMouse(Widget(), QEvent::MouseButtonDblClick, {7, 8}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(Widget(), QEvent::MouseButtonDblClick, {7, 8}, Qt::RightButton, Qt::RightButton);
    const std::vector<std::string> expected{"double click 7,8 64"};
    EXPECT_EQ(Window().events, expected);
}

TEST_F(BasicWindowTest, AMenuCommandReachesTheWindow) {
    // Calls the member by its name at run time, so renaming it would still compile and would show
    // up only in the check below.
    QMetaObject::invokeMethod(Widget(), "menuCommand", Q_ARG(int, 42));
    EXPECT_EQ(Window().menuCommand, 42);
}

// The first tick comes after 400 ms and the next interval is half of that, 200 ms. A second
// StartTimer while the timer runs must neither restart the wait nor reset the interval, or
// repeated calls could hold back the first tick.
TEST_F(BasicWindowTest, StartingTheTimerAgainChangesNothingAndTicksSpeedUp) {
    TL_QTWindowWidget* widget = Widget();
    Window().StartTimer();
    EXPECT_TRUE(widget->IsRepeatTimerRunning());
    EXPECT_EQ(widget->GetRepeatInterval(), 400);
    QTest::qWait(100);
    Window().StartTimer();  // the running timer keeps its time
    EXPECT_EQ(widget->GetRepeatInterval(), 400);
    EXPECT_EQ(Window().ticks, 0);
    // Polls instead of sleeping for a fixed time, so the count is read soon after the first tick
    // and well before the second, which is due 200 ms later.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Window().ticks == 1; }, 2000));
    EXPECT_EQ(Window().ticks, 1);
    EXPECT_EQ(widget->GetRepeatInterval(), 200);
    Window().KillTimer();
    EXPECT_FALSE(widget->IsRepeatTimerRunning());
    EXPECT_EQ(widget->GetRepeatInterval(), 0);
    // Longer than the 200 ms interval that was in force, so a timer that had survived KillTimer
    // would have ticked by now.
    QTest::qWait(250);
    EXPECT_EQ(Window().ticks, 1);
}

// A window with a horizontal and a vertical scroll bar, made before its widget.
TEST(TL_BasicWindowQT, TheWheelPagesTheFirstBarOfItsOrientation) {
    TimelineWindowHost host(1);
    RecordingTimelineWindow& window = *host.windows[0];
    std::unique_ptr<TL_ScrollBarImplementation> horizontal = window.Native()->CreateScrollBar();
    std::unique_ptr<TL_ScrollBarImplementation> vertical = window.Native()->CreateScrollBar();
    // A second vertical bar, there only to show that the wheel leaves it alone: it must keep its
    // value of 300 throughout.
    std::unique_ptr<TL_ScrollBarImplementation> second = window.Native()->CreateScrollBar();
    vertical->SetVertical(true);
    second->SetVertical(true);
    host.Create();
    for (TL_ScrollBarImplementation* bar : {horizontal.get(), vertical.get(), second.get()}) {
        bar->SetRange(1000);
        bar->SetPageStep(100);
        bar->SetValue(300);
    }
    TL_QTWindowWidget* widget = window.Widget();
    // The pixel delta is left empty and only the angle delta is filled, as an ordinary mouse wheel
    // does; 120 is one notch. The result tells whether the widget took the event.
    const auto wheel = [widget](QPoint delta) {
        QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), delta, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
        return event.isAccepted();
    };
    // One notch moves by one page step: the vertical bar goes from 300 to 400, and two notches
    // back bring it to 200. The sign works the same way for the horizontal bar, which goes from
    // 300 to 400.
    EXPECT_TRUE(wheel({0, -120}));  // a negative delta moves forward
    EXPECT_EQ(vertical->GetValue(), 400);
    EXPECT_EQ(second->GetValue(), 300);
    EXPECT_TRUE(wheel({0, 120}));
    EXPECT_TRUE(wheel({0, 120}));
    EXPECT_EQ(vertical->GetValue(), 200);
    EXPECT_TRUE(wheel({-120, 0}));
    EXPECT_EQ(horizontal->GetValue(), 400);
    EXPECT_EQ(vertical->GetValue(), 200);

    // A second window without scroll bars, to check that the wheel event is left unaccepted when
    // there is nothing to scroll.
    TimelineWindowHost bare(1);
    bare.Create();
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(bare.windows[0]->Widget(), &event);
    EXPECT_FALSE(event.isAccepted());  // no bar: left to the parent
}

// A drag of level descriptors, as the drag layer hands it over.
class DescriptorSource : public DD_DropSource {
public:
    DD_DragLevelDescriptorList descriptors;
    [[nodiscard]] Kind GetKind() const override { return Kind::Levels; }
    [[nodiscard]] DD_DragLevelDescriptorList* GetLevelDescriptorList() const override {
        // The base class asks for a mutable pointer from a const method. Handing out the member
        // itself lets a test compare addresses and so prove that the window sees this very list.
        return const_cast<DD_DragLevelDescriptorList*>(&descriptors);
    }
    std::unique_ptr<UT_Command> BuildCommand(CDopeSheetObj* /*scene*/, const DS_PasteOptions& /*options*/) override {
        return nullptr;
    }
};

TEST(TL_BasicWindowQT, ADragIntoAViewIsRefusedWhileALinkedViewHoldsTheMouse) {
    // Fixes the modifier keys at Alt, so the state reported with the drag does not depend on the
    // keyboard of the machine running the test.
    TL_QTWindowWidget::SetKeyboardReader([] { return Qt::KeyboardModifiers(Qt::AltModifier); });
    TimelineWindowHost host(2);
    RecordingTimelineWindow& main = *host.windows[0];
    RecordingTimelineWindow& second = *host.windows[1];
    // The views are linked in both directions, as either may be the one that holds the mouse while
    // a drag enters the other.
    main.AddLinkedWindow(&second);
    second.AddLinkedWindow(&main);
    host.Create();
    second.dropActionsOnEnter = 1 | 4;
    DescriptorSource source;
    DD_DragMessage message;
    message.x = 30;
    message.y = 12;

    main.captureToTake = kSomeControl;
    SendMouse(main.Widget(), QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(main.GetCapture(), kSomeControl);
    // All three flags false means that no action is offered. The refusal must also leave no trace:
    // the window hears no event and gets no drag object, neither on entering nor on moving.
    DS_PasteOptions refused = second.Widget()->DragEnter(message, source);
    EXPECT_FALSE(refused.selectionFlags[0] || refused.selectionFlags[1] || refused.selectionFlags[2]);
    refused = second.Widget()->DragMove(message, source);
    EXPECT_FALSE(refused.selectionFlags[0] || refused.selectionFlags[1] || refused.selectionFlags[2]);
    EXPECT_TRUE(second.events.empty());
    EXPECT_EQ(second.GetDragObject(), nullptr);

    // Ends the capture in the main view. The same message and source are accepted afterwards,
    // which shows that the capture alone caused the refusal.
    SendMouse(main.Widget(), QEvent::MouseButtonRelease, {3, 3}, Qt::LeftButton, Qt::NoButton);
    const DS_PasteOptions offered = second.Widget()->DragEnter(message, source);
    // The window answered 1 | 4 on entering, and this comes back as move and link without copy.
    EXPECT_TRUE(offered.selectionFlags[1]);   // move
    EXPECT_FALSE(offered.selectionFlags[0]);  // copy
    EXPECT_TRUE(offered.selectionFlags[2]);   // link
    ASSERT_EQ(second.events.size(), 1u);
    EXPECT_EQ(second.events[0], "drag enter 30,12 4");
    ASSERT_NE(second.GetDragObject(), nullptr);
    EXPECT_EQ(second.GetDragObject()->GetDescriptors(), &source.descriptors);
    second.Widget()->DragLeave();
    EXPECT_EQ(second.events.back(), "drag leave");
    EXPECT_EQ(second.GetDragObject(), nullptr);
    TL_QTWindowWidget::SetKeyboardReader(nullptr);
}

TEST(TL_BasicWindowQT, ADropIsHandledAsAReleaseWhereTheDragLastMoved) {
    TimelineWindowHost host(1);
    host.Create();
    RecordingTimelineWindow& window = *host.windows[0];
    DescriptorSource source;
    DD_DragMessage message;
    message.x = 40;
    message.y = 9;
    (void)window.Widget()->DragEnter(message, source);
    message.x = 44;
    (void)window.Widget()->DragMove(message, source);
    DS_PasteOptions chosen;
    chosen.selectionFlags[1] = true;
    // Drop is given no position, so the release is reported at the last move, 44,9, and not at the
    // 40,9 where the drag entered. The chosen options are kept for the window to read through
    // GetDropOptions.
    EXPECT_TRUE(window.Widget()->Drop(chosen, source));
    // rfind with position 0 checks only the start of the text. The state number after it is left
    // open, since no keyboard reader is installed in this test.
    EXPECT_EQ(window.events.back().rfind("left release 44,9", 0), 0u) << window.events.back();
    EXPECT_TRUE(window.GetDropOptions().selectionFlags[1]);
    EXPECT_TRUE(window.Widget()->IsDroppedHere());
    EXPECT_EQ(window.GetDragObject(), nullptr);
}

// The toolkit's drag events over a pane that takes dragged elements reach its window: the
// enter where the pointer is, and the drop as a release where the drag last moved.
TEST(TL_BasicWindowQT, TheToolkitsDragEventsOverAPaneReachItsWindow) {
    // Both the widget and the drop receiver read the keyboard through readers of their own, so
    // both are fixed at no modifiers; the events below then end in 0.
    TL_QTWindowWidget::SetKeyboardReader([] { return Qt::KeyboardModifiers(); });
    DD_QtDropReceiver::SetKeyboardReader([] { return Qt::KeyboardModifiers(); });
    // Registers the drag types first, because they are looked up by name a few lines below.
    DD_RegisterDragTypes();
    TimelineWindowHost host(1);
    RecordingTimelineWindow& window = *host.windows[0];
    TL_DDDragObjectTypes kinds;
    kinds.Add(DD_FindDragObjectType("DD_DragVectorLevelDescriptor"));
    kinds.Add(DD_FindDragObjectType("DD_DragLevelDescriptorList"));
    // Set before the widget exists, so the accepted types have to be carried over when Create
    // makes it; acceptDrops() below shows that they were.
    window.SetAcceptedTypes(kinds);
    host.Create();
    window.dropActionsOnEnter = 1;  // a move
    EXPECT_TRUE(window.Widget()->acceptDrops());

    auto levels = std::make_unique<DD_DragLevelList>(u"A", 0);
    levels->Add(std::make_unique<DD_DragLevel>());
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    descriptors->Add(std::make_unique<DD_DragVectorLevelDescriptor>(1));
    const DD_DragObject object(std::move(levels), std::move(descriptors), std::make_unique<DD_DragBmpList>());
    DS_PasteOptions allowed;
    allowed.selectionFlags = {true, true, false};
    QMimeData data;
    // The pane gets the drag as bytes under the drag layer's own MIME type, so this also covers
    // reading the payload back, unlike the tests above that call the widget directly.
    data.setData(DD_GetDragMimeType(),
                 DD_MakeDragPayload(object, allowed, DD_DragGeometry{0, 0, 0, 0, 0, 0}, UT_UniqueId::New()));
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(20, 8), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.events.front(), "drag enter 20,8 0");
    QDragMoveEvent move(QPoint(26, 9), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(window.events.back(), "move 26,9 0");
    QDropEvent drop(QPointF(26, 9), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Widget(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(window.events.back(), "left release 26,9 0");
    EXPECT_TRUE(window.Widget()->IsDroppedHere());
    TL_QTWindowWidget::SetKeyboardReader(nullptr);
    DD_QtDropReceiver::SetKeyboardReader(nullptr);
}

// A command that changes nothing and undoes to another like it.
class NoChangeCommand : public UT_Command {
public:
    // Execute returns the command that undoes it. Returning another one without effect lets the
    // history count and label steps while the scene stays as it was.
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<NoChangeCommand>(); }
};

// The toolkit drag replaced: the drop takes the given action, after running `during`.
class ScriptedDragSource : public DD_QtDragSource {
public:
    ScriptedDragSource(QObject* source, Qt::DropAction action, std::function<void()> during)
        : DD_QtDragSource(source), m_action(action), m_during(std::move(during)) {}
    // Replaces the toolkit's own drag loop, which would wait for a real pointer. `during` runs
    // before the action is returned, so it sees the window and the history as they are in the
    // middle of a drag.
    Qt::DropAction Exec(std::unique_ptr<QMimeData> /*data*/, Qt::DropActions /*offered*/,
                        Qt::DropAction /*preferred*/) override {
        if (m_during) m_during();
        return m_action;
    }

private:
    Qt::DropAction m_action;
    std::function<void()> m_during;
};

class StartDragTest : public ProjectTest {
protected:
    StartDragTest() {
        // The strings have to be in place before any label is looked up, since the tests compare
        // undo labels with entries of this table.
        CopyTimelineResources(root, {"English.lproj/TL_Strings.strings"});
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Scene 1");
        SetCurrentAnimationSet(&project);
        const UT_UniqueId colour = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(255, 0, 0, 255));
        level = AddSquareLevel(*scene, colour, 10.0, 4);
        host.Create();
        // Building the scene may leave steps in the history. Clearing it here lets the tests count
        // undo steps from 0.
        History().Clear();
    }
    // The factory and the current animation set outlive a single test, and the factory's lambda
    // holds a pointer to this fixture. Both are reset while the project member still exists.
    ~StartDragTest() override {
        TL_BasicWindowQT::SetDragSourceFactory(nullptr);
        SetCurrentAnimationSet(nullptr);
    }

    UT_CommandHistory& History() { return *project.GetCommandHistory(); }
    std::unique_ptr<TL_DDDragObject> CellDrag() {
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        const std::vector<AS_ViewPosition> columns{order.GetViewPosition(3, level->GetId())};
        return std::make_unique<TL_DDDragObject>(scene, &order, columns, 0, 1, &project);
    }
    // Runs a drag whose drop takes the action; the drop executes one command when `changes`.
    void Drag(Qt::DropAction action, bool changes, bool dropHere = false) {
        // Installs a new factory on each call, because the lambda carries this call's arguments.
        // StartDrag below asks it for the source and runs the drag to its end before returning.
        TL_BasicWindowQT::SetDragSourceFactory([this, action, changes, dropHere](QWidget* widget) {
            return std::make_unique<ScriptedDragSource>(widget, action, [this, changes, dropHere] {
                // Sampled inside the drag because neither can be seen later: by the time StartDrag
                // returns, the group has been closed and the drag object dropped.
                groupOpenDuringDrag = History().IsGroupOpen();
                draggedDescriptors = Window().GetDragObject() != nullptr && Window().GetDragObject()->GetDescriptors() != nullptr;
                NoChangeCommand command;
                if (changes) {
                    EXPECT_TRUE(History().Execute(command, u"drop"));
                }
                if (dropHere) {
                    DescriptorSource dropped;
                    DS_PasteOptions options;
                    options.selectionFlags[1] = true;
                    Window().Widget()->Drop(options, dropped);
                }
            });
        });
        Window().StartDrag(CellDrag());
    }
    RecordingTimelineWindow& Window() { return *host.windows[0]; }

    ResourceTestRoot root;
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* level = nullptr;
    TimelineWindowHost host{1};
    bool groupOpenDuringDrag = false;
    bool draggedDescriptors = false;
};

TEST_F(StartDragTest, APerformedDragBecomesOneUndoStepUnderItsActionsLabel) {
    struct Case {
        Qt::DropAction action;
        const char* label;
        std::int32_t finished;
    };
    // A view's drag offers copy and move; a link is never taken.
    for (const Case& c : {Case{Qt::CopyAction, "IDS_TL_COPY", 2}, Case{Qt::MoveAction, "IDS_TL_MOVE", 1}}) {
        SCOPED_TRACE(c.label);
        // Both cases share one fixture, so the history and the finished list are emptied to keep
        // the first case's results out of the second.
        History().Clear();
        Window().finished.clear();
        Drag(c.action, true);
        EXPECT_TRUE(groupOpenDuringDrag);
        EXPECT_TRUE(draggedDescriptors);  // the view sees what it drags
        EXPECT_FALSE(History().IsGroupOpen());
        // The command ran under the name "drop", yet the step carries the label of the action,
        // because the group around the drag is named when it closes.
        EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString(c.label, "TL_Strings"));
        EXPECT_NE(History().GetUndoLabel(), u"drop");
        EXPECT_EQ(Window().finished, std::vector<std::int32_t>{c.finished});
        EXPECT_EQ(Window().GetDragObject(), nullptr);
        EXPECT_EQ(Window().GetCapture(), nullptr);
    }
    // The comparison in the loop looks up both sides in the same way and would also hold if the
    // table were missing. The literal text proves that the strings were really loaded.
    EXPECT_EQ(UT_GetLocalizedString("IDS_TL_COPY", "TL_Strings"), u"Copy Cells");
}

// Bars moved along their tracks change start frames: the drop names the step so, and the
// next drag is named by its action again.
TEST_F(StartDragTest, ADropThatNamesItsStepGivesTheStepThatName) {
    const UT_String startFrame = UT_GetLocalizedString("IDS_TL_CHANGE_START_FRAME", "TL_Strings");
    TL_BasicWindowQT::SetDragSourceFactory([this, startFrame](QWidget* widget) {
        return std::make_unique<ScriptedDragSource>(widget, Qt::CopyAction, [this, startFrame] {
            NoChangeCommand command;
            EXPECT_TRUE(History().Execute(command, u"drop"));
            // Set while the drag is still running, after the command has run. It replaces the
            // label that the copy action would otherwise give the step.
            Window().GetBasicImplementation()->SetDropLabel(startFrame);
        });
    });
    Window().StartDrag(CellDrag());
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), startFrame);
    // The history is not cleared in between, so the count goes to 2. The label falls back to that
    // of the action, so a name given by a drop lasts for one drag only.
    Drag(Qt::CopyAction, true);
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TL_COPY", "TL_Strings"));
}

TEST_F(StartDragTest, ADragThatPerformsNothingLeavesNoUndoStep) {
    // The command does run during the drag, but the ignored action makes the group go away with
    // it, so no step is left. The window is still told that the drag ended, with 0.
    Drag(Qt::IgnoreAction, true);
    EXPECT_TRUE(groupOpenDuringDrag);
    EXPECT_FALSE(History().IsGroupOpen());
    EXPECT_EQ(History().GetUndoCount(), 0u);
    EXPECT_EQ(Window().finished, std::vector<std::int32_t>{0});
}

TEST_F(StartDragTest, ADropOnTheSameViewDoesNotFinishTheDrag) {
    // The source still reports a move after the drop, but the view has already handled it as the
    // target, so OnDragFinished must not run as well.
    Drag(Qt::MoveAction, false, true);
    EXPECT_TRUE(Window().finished.empty());
    EXPECT_TRUE(Window().Widget()->IsDroppedHere());
}

TEST_F(StartDragTest, AGroupOpenedBeforeTheDragIsKeptWithItsCommands) {
    History().BeginGroup();
    NoChangeCommand before;
    ASSERT_TRUE(History().Execute(before, u"before"));
    // An ignored drag normally discards its own group, as the test before last shows. Here the
    // open group belongs to the caller, so the drag must leave it and the "before" command in
    // place.
    Drag(Qt::IgnoreAction, true);
    EXPECT_TRUE(groupOpenDuringDrag);
    ASSERT_TRUE(History().IsGroupOpen());  // neither discarded nor closed by the drag
    // Only the caller's EndGroup closes the group, which gives one step under the outer name.
    History().EndGroup(u"outer");
    EXPECT_EQ(History().GetUndoLabel(), u"outer");
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

// Fills the number dialog's field and accepts it once the dialog shows.
void AnswerNumberDialog(const QString& text) {
    // Queued before AskInteger is called, because that call blocks until its dialog closes; the
    // timer then fires in the dialog's own event loop. The text is captured by value, since this
    // function has returned by then.
    QTimer::singleShot(0, [text] {
        (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000);
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_NE(field, nullptr);
        // Puts the text in directly, without key presses, so even values outside the limits get
        // into the field.
        field->setText(text);
        dialog->accept();
    });
}

TEST(TL_BasicWindowQT, TheNumberDialogKeepsTheValueBetweenItsLimits) {
    TimelineWindowHost host(1);
    host.Create();
    RecordingTimelineWindow& window = *host.windows[0];
    struct Case {
        const char* typed;
        std::int32_t value;
    };
    // The limits are 1 and 15999: 20000 is brought down to 15999, -4 up to 1, and 250 passes
    // unchanged.
    for (const Case& c : {Case{"20000", 15999}, Case{"-4", 1}, Case{"250", 250}}) {
        // Differs from all three expected results, so a call that left the value alone would fail
        // in every case.
        std::int32_t value = 7;
        AnswerNumberDialog(QString::fromLatin1(c.typed));
        EXPECT_TRUE(window.AskInteger(u"End", u"Frame", 1, 15999, value));
        EXPECT_EQ(value, c.value) << c.typed;
    }
}

}  // namespace

namespace {

// Counts the edit commands that reach it.
class CountingCommandHandler : public TL_TimelineCommandHandlerQT {
public:
    std::vector<std::string> calls;
    void OnCut() override { calls.emplace_back("cut"); }
    void DeleteSelectedCells() override { calls.emplace_back("delete cells"); }
    void SelectAll() override { calls.emplace_back("select all"); }
    void OnPasteSpecial() override { calls.emplace_back("paste special"); }
};

TEST(TL_DockWindowQT, TheDockFramesTheSplitterAndCarriesTheEditCommands) {
    // Declared before the dock and the splitter, which are given its address, so that it is
    // destroyed after both.
    CountingCommandHandler handler;
    TL_DockWindow dock;
    dock.SetImplementation(std::make_unique<TL_DockWindowQT>(&handler, nullptr, nullptr));
    TL_SplitterWindow splitter;
    splitter.SetImplementation(std::make_unique<TL_SplitterWindowQT>(&handler));
    RecordingTimelineWindow first;
    RecordingTimelineWindow second;
    auto* panes = static_cast<TL_SplitterWindowQT*>(splitter.GetImplementation());
    // Panes are added and the content is set before dock.Create(), which then makes the widgets;
    // the checks below rely on their being there.
    first.SetImplementation(panes->AddPane());
    second.SetImplementation(panes->AddPane());
    dock.SetContent(splitter);
    dock.Create();

    auto* window = qobject_cast<QMainWindow*>(dock.GetImplementation()->GetWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("timeline"));
    EXPECT_EQ(window->centralWidget(), splitter.GetImplementation()->GetWidget());
    ASSERT_NE(first.Widget(), nullptr);
    EXPECT_EQ(first.Widget()->objectName(), QStringLiteral("Window"));
    EXPECT_EQ(first.Widget()->parentWidget(), window->centralWidget());
    EXPECT_EQ(second.Widget()->parentWidget(), window->centralWidget());
    EXPECT_EQ(first.Widget()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(first.Widget()->minimumWidth(), 75);
    // Without mouse tracking Qt sends move events only while a button is held, so the pane would
    // miss plain hovering.
    EXPECT_TRUE(first.Widget()->hasMouseTracking());
    EXPECT_EQ(first.Widget()->focusPolicy(), Qt::StrongFocus);

    // The slots are called by name, so a wrong name fails only at run time. Their names differ
    // from the handler's: OnClear, for instance, ends up in DeleteSelectedCells.
    for (const char* slot : {"cut", "OnClear", "selectAll", "OnEditPasteSpecial"})
        EXPECT_TRUE(QMetaObject::invokeMethod(window, slot)) << slot;
    const std::vector<std::string> expected{"cut", "delete cells", "select all", "paste special"};
    EXPECT_EQ(handler.calls, expected);
    static_cast<TL_DockWindowQT*>(dock.GetImplementation())->SetTitle(u"Timeline");
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Timeline"));
}

// The program sets an application style sheet, which wraps the style a pane inherits in one of
// the sheet's own: the panes still paint with the skin the dock was given.
class SkinRecordingWindow : public RecordingTimelineWindow {
public:
    std::vector<TL_Colour> fills;
    void Paint(TL_PaintContext& context, const TL_Rect& rect) override {
        // Read before the base class paints, so it is the fill colour the context arrives with and
        // not one set while painting.
        fills.push_back(context.FillColor());
        RecordingTimelineWindow::Paint(context, rect);
    }
};

TEST(TL_DockWindowQT, ThePanesKeepTheirSkinUnderAnApplicationStyleSheet) {
    // The style sheet is application-wide, so the destructor puts the former one back even when an
    // ASSERT leaves the test early. Being declared first, it is destroyed last, after the windows
    // that were shown under it.
    struct SheetInForce {
        SheetInForce() : previous(qApp->styleSheet()) {
            qApp->setStyleSheet(QStringLiteral("QPushButton { color: black; }"));
        }
        ~SheetInForce() { qApp->setStyleSheet(previous); }
        QString previous;
    } sheet;
    ZUL_Style skin;
    skin.SetValue(QStringLiteral("fill_color"), QStringLiteral("#102030"));
    CountingCommandHandler handler;
    TL_DockWindow dock;
    // The skin is given to the dock alone; the pane has to get it from there, as nothing below
    // passes it on.
    dock.SetImplementation(std::make_unique<TL_DockWindowQT>(&handler, nullptr, &skin));
    TL_SplitterWindow splitter;
    splitter.SetImplementation(std::make_unique<TL_SplitterWindowQT>(&handler));
    SkinRecordingWindow pane;
    pane.SetImplementation(static_cast<TL_SplitterWindowQT*>(splitter.GetImplementation())->AddPane());
    dock.SetContent(splitter);
    dock.Create();
    TL_QTWindowWidget* widget = pane.Widget();
    ASSERT_NE(widget, nullptr);
    // The cast fails because the style sheet has put a style of its own in front, so a pane that
    // looked for its skin in style() would not find it.
    EXPECT_EQ(dynamic_cast<const ZUL_Style*>(widget->style()), nullptr);  // the sheet's own style
    EXPECT_EQ(widget->GetSkin(), &skin);
    QWidget* window = dock.GetImplementation()->GetWidget();
    window->resize(300, 80);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    pane.fills.clear();
    widget->repaint();
    ASSERT_FALSE(pane.fills.empty());
    // The same colour as the skin's "#102030", split into its three parts, which shows that the
    // skin reached the painting itself and not only GetSkin().
    EXPECT_EQ(pane.fills.back(), TL_MakeColour(0x10, 0x20, 0x30));
    window->hide();
}

}  // namespace
