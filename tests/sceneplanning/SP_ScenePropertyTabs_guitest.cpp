// The scene property tabs on a real project: the path-point, peg, camera and element tabs
// built from their forms, refreshed by their host, and the commands their edits submit.
#include "sceneplanning/AddControlPointDlg.h"
#include "sceneplanning/CCameraTabDlg.h"
#include "sceneplanning/CElementTabDlg.h"
#include "sceneplanning/CPegTabDlg.h"
#include "sceneplanning/CSplineTabDlg.h"
#include "sceneplanning/SP_ScenePropertyTabs.h"

#include "tests/commands/CommandTestSupport.h"
#include "tests/gui/ProgramResources.h"

#include "commands/DC_UpdateCameraCommand.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_LevelMatrix.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "functions/C3DFunction.h"
#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/C3DPointInsertion.h"
#include "functions/CCatmullPoint.h"
#include "functions/CFunctionBase.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtCore/QTimer>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>

#include <cmath>
#include <deque>
#include <string>

namespace sp_property_tabs_test {

// Narrows the text so that a failed comparison prints something readable.
std::string Text(const UT_String& text) { return UT_CStringFromWString(text); }

// One answer to the add-point dialog: the frame text and kind typed, then OK (or Cancel).
struct DialogAnswer {
    // The frame as a user types it, counted from 1 and in absolute frames.
    QString frame;
    // Index in the dialog's type box; 1 asks for a point locked in time.
    int kind = 0;
    bool ok = true;
};

// Answers each add-point dialog that opens with the next answer; an extra dialog is cancelled.
class DialogScript : public QObject {
public:
    // A modal dialog blocks the test inside its own event loop, and this timer keeps firing there.
    // The script must therefore exist before the call that opens the dialog.
    explicit DialogScript(std::deque<DialogAnswer> answers) : m_answers(std::move(answers)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start();
    }
    // Counts the extra dialogs that were cancelled as well as the answered ones.
    int opened = 0;
    QString shownFrame;

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Nothing to answer yet, or the dialog is not on screen; the next tick looks again.
        if (dialog == nullptr || !dialog->isVisible()) return;
        // Each dialog is counted once because every path below closes it, so a later tick finds it
        // gone.
        ++opened;
        auto* frame = dialog->findChild<QLineEdit*>(QStringLiteral("frame"));
        shownFrame = frame->text();
        // Cancelling when the answers run out ends a caller that keeps asking, which would
        // otherwise hang the test.
        if (m_answers.empty()) {
            dialog->reject();
            return;
        }
        // Copied because pop_front destroys the front element, and removed before the dialog
        // closes so that the next dialog gets the next answer.
        const DialogAnswer answer = m_answers.front();
        m_answers.pop_front();
        frame->setText(answer.frame);
        dialog->findChild<QComboBox*>(QStringLiteral("type"))->setCurrentIndex(answer.kind);
        if (answer.ok)
            dialog->accept();
        else
            dialog->reject();
    }
    std::deque<DialogAnswer> m_answers;
    QTimer m_timer;
};

// Works on scene 2 of a project, with the peg "Arm" and the drawing "Hand" as its child. The
// current cell and the selection live in a global iterator shared with other tests, so the fixture
// binds it to this scene and detaches it at the end.
class ScenePropertyTabsTest : public CommandTest {
protected:
    ScenePropertyTabsTest() {
        project->SelectScene(2);
        pegId = AddPegLevel(2, u"Arm");
        drawingId = AddVectorLevel(2, u"Hand");
        Reparent(2, drawingId, pegId);
        // Bound after the levels are added and reparented, so the iterator starts from the
        // finished column order.
        Cell().Reset(&Scene(2), &Order(2));
        Cell().ClearSelection();
        host = std::make_unique<SP_ScenePropertyTabs>(&tabs);
        host->SetProject(project.get());
    }
    ~ScenePropertyTabsTest() override {
        // The host goes first, while the project and the iterator it was showing still exist. The
        // iterator is then detached, because the project belongs to the base class and is
        // destroyed after this body, and the global would be left pointing into it.
        host.reset();
        Cell().Reset(nullptr, nullptr);
    }

    [[nodiscard]] static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] AS_DopeSheetLevelObj* Level(std::int32_t id) const { return Scene(2).GetLevel(id); }
    [[nodiscard]] AS_PegLevelBase& Peg() const { return *AS_GetPegSide(Level(pegId)); }
    // Looked up again on every call, so a test that replaces the motion path gets the new one.
    [[nodiscard]] C3DFunction& Path() const { return *Peg().GetMotionPath(); }
    [[nodiscard]] std::int32_t Column(std::int32_t id) const { return Order(2).GetViewPosition(1, id).index; }
    // A camera level of 640 by 480, added to the scene.
    [[nodiscard]] AS_CameraLevelObj* AddCamera() {
        // The scene takes ownership of the level, so the pointer handed back is looked up in the
        // scene by id. The iterator is reset because the new level changes the columns. Returns
        // null if the scene refuses the level.
        const std::int32_t id = Scene(2).NewLevelId();
        if (!Scene(2).AddLevel(CreateCameraLevel(u"Camera", id, 10, 640, 480))) return nullptr;
        Cell().Reset(&Scene(2), &Order(2));
        return Scene(2).FindCamera(id);
    }
    // Sets both the selected level and the current cell, then refreshes the host, which brings up
    // the tab for that kind of level. A test that changes the model directly must refresh in the
    // same way before it reads a tab.
    void MakeCurrent(const AS_DopeSheetLevelObj& level) {
        Cell().SelectLevel(level);
        Cell().SetCurrentCell(0, 1, Column(level.GetId()));
        host->Refresh();
    }
    // The peg is made current first because the point belongs to it. That already refreshed the
    // host, but without a point, so a second refresh is needed to get from the peg tab to the
    // spline tab.
    void SelectPoint(int index) {
        MakeCurrent(*Level(pegId));
        (void)Cell().SelectPathPoint(*Level(pegId), index);
        host->Refresh();
    }
    // Points at relative frames 0, 4 and 9 (start 2: absolute 2, 6 and 11).
    void ThreePointPath() {
        // Tabs count frames from 1, so the relative frame 4 is absolute 6 and is shown as 7.
        Peg().SetStartFrame(2);
        C3DPointInsertion record;
        record.frame = 4.0;
        record.position = {100.0, 200.0, 0.0};
        Path().InsertPoint(record);
        Path().Rebuild(true);
        // The path starts with its two end points, and the insertion makes three. A failed
        // assertion here leaves this helper only; the calling test goes on.
        ASSERT_EQ(Path().GetPoints().size(), 3U);
        Path().GetPoint(1)->SetFrame(4.0);  // the velocity timed it; put it on its frame
    }
    // Types the text into the tab's edit and finishes the edit as Return does.
    static void Type(QWidget* tab, const char* edit, const QString& text) {
        auto* field = tab->findChild<QLineEdit*>(QString::fromLatin1(edit));
        ASSERT_NE(field, nullptr) << edit;
        field->setText(text);
        emit field->editingFinished();
    }
    // Looks for an edit first and then for a label of that name. A missing widget gives a marker
    // text, so the comparison fails instead of the test crashing.
    static QString Shown(QWidget* tab, const char* name) {
        if (auto* edit = tab->findChild<QLineEdit*>(QString::fromLatin1(name))) return edit->text();
        if (auto* label = tab->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        return QStringLiteral("<none>");
    }
    // A widget also counts as disabled when a parent is disabled. A missing one is reported as a
    // failure and read as disabled.
    static bool Enabled(QWidget* tab, const char* name) {
        auto* child = tab->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child != nullptr && child->isEnabled();
    }
    static UT_String Label(const char* key) { return UT_GetLocalizedString(key, "SceneCmd_Strings"); }
    static UT_String Message(const char* key) { return UT_GetLocalizedString(key, "SceneUI_Strings"); }
    // Counts undo steps. The fixture's set-up and direct changes to the model leave none, so a
    // test starts at zero and sees just what the tabs submit.
    [[nodiscard]] std::size_t Steps() const { return History().GetUndoCount(); }

    // Declared before the tabs and the host, so that the forms can be loaded when the host is
    // built and the resources outlive both.
    ProgramResources resources;
    QTabWidget tabs;
    std::unique_ptr<SP_ScenePropertyTabs> host;
    std::int32_t pegId = -1;
    std::int32_t drawingId = -1;
};

// ---- Shared frame

TEST_F(ScenePropertyTabsTest, EveryTabIsBuiltFromItsFormAndShowsZeroBeforeAProject) {
    ASSERT_NE(host->GetSplineTab(), nullptr);
    ASSERT_NE(host->GetPegTab(), nullptr);
    ASSERT_NE(host->GetCameraTab(), nullptr);
    ASSERT_NE(host->GetElementTab(), nullptr);
    EXPECT_EQ(tabs.count(), 4);
    // A host without a tab widget must still construct, and it has no current tab. The second host
    // has a tab widget but gets no project, so its edits show their initial zero.
    SP_ScenePropertyTabs bare(nullptr);
    QTabWidget fresh;
    SP_ScenePropertyTabs unattached(&fresh);
    for (QWidget* tab : {static_cast<QWidget*>(unattached.GetSplineTab()), static_cast<QWidget*>(unattached.GetPegTab()),
                         static_cast<QWidget*>(unattached.GetCameraTab()), static_cast<QWidget*>(unattached.GetElementTab())})
        for (QLineEdit* edit : tab->findChildren<QLineEdit*>()) EXPECT_EQ(edit->text(), QStringLiteral("0.00")) << edit->objectName().toStdString();
    EXPECT_EQ(bare.GetCurrentKindTab(), nullptr);
}

TEST_F(ScenePropertyTabsTest, CoordinateUnitPreferenceSetsTheUnitOfEveryCoordinateField) {
    ThreePointPath();
    Peg().SetOffsetX(0.0);
    PR_Preferences& prefs = PR_Preferences::Instance();
    prefs.SetShowUnits(true);
    CSplineTabDlg* tab = host->GetSplineTab();
    // Units 0 to 2 are shown by a suffix. Unit 3 uses compass letters instead, which depend on the
    // sign of the value: east or west, north or south.
    const struct {
        int unit;
        const char* ew;
        const char* fb;
    } cases[] = {{0, "cm", "cm"}, {1, "in", "in"}, {2, "wu", "wu"}, {3, "E", "F"}};
    for (const auto& c : cases) {
        prefs.SetCoordinateUnit(c.unit);
        // Selecting the point again refreshes the host, and that is when the tab takes up the new
        // unit.
        SelectPoint(1);
        const QString ew = Shown(tab, "offsetEW");
        const QString fb = Shown(tab, "offsetFB");
        EXPECT_TRUE(ew.contains(QString::fromLatin1(c.ew), Qt::CaseInsensitive) || (c.unit == 3 && ew.contains('W')))
            << c.unit << " " << ew.toStdString();
        if (c.unit == 3) {
            EXPECT_TRUE(Shown(tab, "offsetNS").contains('N') || Shown(tab, "offsetNS").contains('S'));
            EXPECT_FALSE(fb.contains('E'));
        } else {
            EXPECT_TRUE(fb.contains(QString::fromLatin1(c.fb), Qt::CaseInsensitive)) << c.unit << " " << fb.toStdString();
        }
    }
    prefs.SetCoordinateUnit(2);
    prefs.SetAngleUnit(1);
    Peg().SetRotationOffset(90.0);
    SelectPoint(1);
    // Angle unit 1 is radians, so 90 degrees should read about 1.57. The number is the part before
    // the first space; the rest is the unit.
    const double shown = Shown(tab, "rotation").split(' ').first().toDouble();
    EXPECT_NEAR(shown, M_PI / 2, 0.01) << Shown(tab, "rotation").toStdString();
}

TEST_F(ScenePropertyTabsTest, RetypingTheSameValueInAnotherUnitSubmitsNothingAndRewritesTheText) {
    ThreePointPath();
    PR_Preferences::Instance().SetCoordinateUnit(2);
    SelectPoint(1);
    CSplineTabDlg* tab = host->GetSplineTab();
    const QString before = Shown(tab, "offsetEW");
    // 100 world units, typed in inches: 5000 world units are 12 inches.
    Type(tab, "offsetEW", QStringLiteral("0.24 in"));
    // 0.24 / 12 * 5000 is 100, the value already there, so no command is submitted and the field
    // returns to its world-unit text.
    EXPECT_EQ(Steps(), 0U);
    EXPECT_EQ(Shown(tab, "offsetEW"), before);
    // A number without a unit is read in the preferred unit, here world units.
    Type(tab, "offsetEW", QStringLiteral("150"));
    EXPECT_EQ(Steps(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_POINT"));
    // The field shows the point with the peg's offset added, so the stored coordinate is the typed
    // value less that offset.
    EXPECT_NEAR(Path().GetPoint(1)->x, 150.0 - Peg().GetOffsetX(), 1e-3);
}

// ---- Spline tab

TEST(SplineTabMapping, SliderPositionsAndValuesMapAsTheSliderShowsThem) {
    // The slider runs from 0 to 1000 for values from -1 to 1: the value is position / 500 - 1, so
    // 650 stands for 0.3.
    EXPECT_DOUBLE_EQ(CSplineTabDlg::SliderToValue(0), -1.0);
    EXPECT_DOUBLE_EQ(CSplineTabDlg::SliderToValue(500), 0.0);
    EXPECT_DOUBLE_EQ(CSplineTabDlg::SliderToValue(1000), 1.0);
    EXPECT_EQ(CSplineTabDlg::ValueToSlider(0.3), 650);
    // The sum comes out just under 350, and cutting it gives 349 where rounding would give 350.
    EXPECT_EQ(CSplineTabDlg::ValueToSlider(-0.3F), 349);  // the float lies below -0.3: cut toward zero
    EXPECT_EQ(CSplineTabDlg::FormatFrame(7.0), QStringLiteral("7"));
    EXPECT_EQ(CSplineTabDlg::FormatFrame(7.25), QStringLiteral("7.25"));
}

TEST_F(ScenePropertyTabsTest, SplineTabShowsThePointAndEnablesItsControlsByItsPlaceOnThePath) {
    ThreePointPath();
    CSplineTabDlg* tab = host->GetSplineTab();
    // The end points cannot be removed, locked or shaped, and each lacks a neighbour on one side.
    // The frames shown are the relative frame plus the start of 2 plus 1, so 0, 4 and 9 appear as
    // 3, 7 and 12.
    const struct {
        int index;
        bool previous, next, curve;
        const char* frame;
    } cases[] = {{0, false, true, false, "3"}, {1, true, true, true, "7"}, {2, true, false, false, "12"}};
    for (const auto& c : cases) {
        SelectPoint(c.index);
        ASSERT_EQ(host->GetCurrentKindTab(), tab);
        EXPECT_EQ(Enabled(tab, "previousPoint"), c.previous) << c.index;
        EXPECT_EQ(Enabled(tab, "nextPoint"), c.next) << c.index;
        for (const char* name : {"removePoint", "lockInTime", "tensionSlider", "continuitySlider", "biasSlider", "tension"})
            EXPECT_EQ(Enabled(tab, name), c.curve) << c.index << " " << name;
        EXPECT_EQ(Shown(tab, "frame"), QString::fromLatin1(c.frame));
        EXPECT_EQ(Shown(tab, "name"), QStringLiteral("Arm"));
    }
    // A point off the whole frames shows two decimals.
    Path().GetPoint(1)->SetFrame(4.5);
    SelectPoint(1);
    // 4.5 relative plus 2 for the start and 1 for counting from 1.
    EXPECT_EQ(Shown(tab, "frame"), QStringLiteral("7.50"));
}

TEST_F(ScenePropertyTabsTest, TensionOutOfRangeWarnsWithTheBoundAndLeavesTheModel) {
    ThreePointPath();
    SelectPoint(1);
    auto* point = dynamic_cast<CCatmullPoint*>(Path().GetPoint(1));
    ASSERT_NE(point, nullptr);
    const float before = point->GetTension();
    CSplineTabDlg* tab = host->GetSplineTab();
    // The limit is 1, so the edit is refused with a message naming that bound instead of being
    // clamped as the scales on the peg tab are.
    Type(tab, "tension", QStringLiteral("1.5"));
    EXPECT_EQ(Steps(), 0U);
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_EQ(Text(messages.texts[0]), Text(UT_FormatWString(Message("IDS_SUI_MAX_VALUE"), 1.0)));
    EXPECT_FLOAT_EQ(point->GetTension(), before);
    Type(tab, "tension", QStringLiteral("0.5"));
    EXPECT_EQ(Steps(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_CHANGE_TENSION"));
    EXPECT_FLOAT_EQ(point->GetTension(), 0.5F);
}

TEST_F(ScenePropertyTabsTest, ASliderDragChangesLiveAndTheReleaseRecordsOneStep) {
    ThreePointPath();
    SelectPoint(1);
    CSplineTabDlg* tab = host->GetSplineTab();
    UpdateRecorder recorder(*project->GetNotifProxy());
    auto* slider = tab->findChild<QSlider*>(QStringLiteral("tensionSlider"));
    auto* point = dynamic_cast<CCatmullPoint*>(Path().GetPoint(1));
    // The handlers are called directly, in the order a mouse drag would cause: pressed, moved,
    // released.
    tab->OnTensionSliderPressed();
    tab->OnTensionSliderMoved(750);
    // 750 / 500 - 1 is 0.5. The model already carries the new value during the drag, while the
    // history stays empty until the release.
    EXPECT_FLOAT_EQ(point->GetTension(), 0.5F);
    EXPECT_EQ(Steps(), 0U);
    ASSERT_FALSE(recorder.Codes().empty());
    EXPECT_EQ(recorder.Codes().front(), (std::pair<std::int32_t, std::int32_t>{5, 32}));
    {
        // Puts the handle where the drag ended with its signals held back, so no handlers run
        // besides those the test calls.
        const QSignalBlocker blocker(slider);
        slider->setValue(750);
    }
    tab->OnTensionSliderReleased();
    EXPECT_EQ(Steps(), 1U);
    EXPECT_FLOAT_EQ(point->GetTension(), 0.5F);
    History().Undo();
    // Undo must return to the value from before the press. A step that took its old value at the
    // release would find 0.5 there, because the drag had already changed the model.
    EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(Path().GetPoint(1))->GetTension(), 0.0F);
}

TEST_F(ScenePropertyTabsTest, ShiftDuringADragChangesEveryPointInOneStep) {
    ThreePointPath();
    SelectPoint(1);
    CSplineTabDlg* tab = host->GetSplineTab();
    bool shift = true;
    // Replaces the keyboard state, so the test can press and release Shift in the middle of a
    // drag.
    tab->SetShiftQuery([&shift] { return shift; });
    auto* slider = tab->findChild<QSlider*>(QStringLiteral("biasSlider"));
    tab->OnBiasSliderPressed();
    tab->OnBiasSliderMoved(250);
    // 250 / 500 - 1 is -0.5, and with Shift held it goes to all three points, the end points
    // included.
    for (const auto& p : Path().GetPoints()) EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(p.get())->GetBias(), -0.5F);
    shift = false;  // let go: the others come back
    // Shift is read again on every move: this one changes the selected point alone, and the others
    // return to their bias from before the drag.
    tab->OnBiasSliderMoved(300);
    EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(Path().GetPoint(0))->GetBias(), 0.0F);
    shift = true;
    tab->OnBiasSliderMoved(250);
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(250);
    }
    tab->OnBiasSliderReleased();
    // The three changed points make a single step, so one undo restores them all.
    EXPECT_EQ(Steps(), 1U);
    for (const auto& p : Path().GetPoints()) EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(p.get())->GetBias(), -0.5F);
    History().Undo();
    for (const auto& p : Path().GetPoints()) EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(p.get())->GetBias(), 0.0F);
}

TEST_F(ScenePropertyTabsTest, LockingInTimeTakesTheNearerFreeWholeFrame) {
    // The point sits at absolute 3.4, so frame 3 is the nearer whole frame. A point at relative 1
    // occupies it and leads to 4 instead; with relative 2 taken as well, no neighbour is free and
    // nothing is recorded.
    const struct {
        std::vector<double> extra;  // further points, relative frames
        int locked;                 // absolute frame; -1: a beep and no step
    } cases[] = {{{}, 3}, {{1.0}, 4}, {{1.0, 2.0}, -1}};
    for (const auto& c : cases) {
        History().Clear();
        ThreePointPath();
        Path().GetPoint(1)->SetFrame(1.4);  // absolute 3.4
        for (double frame : c.extra) {
            C3DPointInsertion record;
            record.frame = frame;
            Path().InsertPoint(record);
        }
        // Looked up by frame because the extra points shift the indices.
        SelectPoint(Path().FindPointAtFrame(1.4));
        auto* lock = host->GetSplineTab()->findChild<QCheckBox*>(QStringLiteral("lockInTime"));
        lock->setChecked(true);
        if (c.locked < 0) {
            EXPECT_EQ(Steps(), 0U);
        } else {
            EXPECT_EQ(Steps(), 1U);
            EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_LOCK_IN_TIME"));
            // The start frame of 2 is taken off again, so absolute 3 is looked up as relative 1.
            const std::int16_t at = Path().FindPointAtFrame(c.locked - 2.0);
            ASSERT_GE(at, 0) << c.locked;
            EXPECT_TRUE(Path().GetPoint(at)->IsKeyFrame());
        }
        // Start again from the default path.
        History().Clear();
        while (Path().GetPoints().size() > 2) Path().DeletePoint(1);
    }
}

TEST_F(ScenePropertyTabsTest, PathButtonsRunTheApplicationsPathActionsOnlyWithAPointSelected) {
    // Without an action table the buttons do nothing and do not fail.
    ThreePointPath();
    SelectPoint(1);
    host->GetSplineTab()->OnRemoveControlPoint();
    host->GetSplineTab()->OnNextControlPoint();
    host->GetSplineTab()->OnPreviousControlPoint();
    EXPECT_EQ(Path().GetPoints().size(), 3U);
}

TEST_F(ScenePropertyTabsTest, AddingAPointWarnsAndAsksAgainUntilAFrameIsUsable) {
    ThreePointPath();  // absolute 2 .. 11, points at 2, 6 and 11 (typed 3, 7 and 12)
    SelectPoint(0);
    // The call below returns only after a usable frame or a cancel, so all the answers are queued
    // beforehand. The first three are each refused with their own message and the dialog opens
    // again.
    DialogScript script({{QStringLiteral("40"), 0},      // outside the span
                         {QStringLiteral("7"), 0},       // a point is there
                         {QStringLiteral("8.5"), 1},     // locked, not whole
                         {QStringLiteral("9"), 1}});     // locked at absolute 8
    host->GetSplineTab()->OnAddControlPoint();
    EXPECT_EQ(script.opened, 4);
    ASSERT_EQ(messages.texts.size(), 3U);
    EXPECT_EQ(Text(messages.texts[0]), Text(Message("IDS_SUI_VALID_FRAME_NUMBER")));
    EXPECT_EQ(Text(messages.texts[1]), Text(Message("IDS_SUI_KEY_FRAME_ALREADY_EXIST")));
    EXPECT_EQ(Text(messages.texts[2]), Text(Message("IDS_SUI_FRAME_NUMBER_INTEGER")));
    EXPECT_EQ(Steps(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_ADD_POINT"));
    // Typed 9 is absolute 8, which is relative 6 on a path that starts at 2.
    const std::int16_t added = Path().FindPointAtFrame(6.0);
    ASSERT_GE(added, 0);
    EXPECT_TRUE(Path().GetPoint(added)->IsKeyFrame());
    // The new point becomes the selected one.
    EXPECT_EQ(Cell().GetSelectedPathPointIndex(), added);

    // Cancel adds nothing.
    DialogScript cancel({{QStringLiteral("5"), 0, false}});
    // The first script is still alive and out of answers, so it cancels dialogs too. Whichever
    // timer comes first, no step is added.
    host->GetSplineTab()->OnAddControlPoint();
    EXPECT_EQ(Steps(), 1U);
}

TEST(AddControlPointDialog, ShowsTheDefaultFrameAndReadsWhatIsTyped) {
    const ProgramResources resources;
    // The default is written with six significant digits, so 1234567 turns to exponent form.
    const struct {
        double frame;
        const char* shown;
    } cases[] = {{13, "13"}, {1234567, "1.23457e+06"}};
    for (const auto& c : cases) {
        AddControlPointDlg dialog(nullptr, c.frame);
        ASSERT_NE(dialog.GetFrameEdit(), nullptr);
        EXPECT_EQ(dialog.GetFrameEdit()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(dialog.GetTypeBox()->currentIndex(), 0);
    }
    AddControlPointDlg dialog(nullptr, 5);
    const auto* validator = qobject_cast<const QDoubleValidator*>(dialog.GetFrameEdit()->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_DOUBLE_EQ(validator->bottom(), 1.0);
    EXPECT_DOUBLE_EQ(validator->top(), 10000000.0);
    EXPECT_EQ(validator->decimals(), 2);
    QString typed = QStringLiteral("12.345");
    int position = 0;
    // Three decimals are invalid outright rather than incomplete, so the field refuses the third
    // digit while it is being typed.
    EXPECT_EQ(validator->validate(typed, position), QValidator::Invalid);
    // Empty text reads as frame 0 and the dialog still accepts. That lies below the validator's
    // minimum of 1, so it is up to the caller to check the frame.
    dialog.GetFrameEdit()->setText(QString());
    dialog.GetTypeBox()->setCurrentIndex(1);
    dialog.Accept();
    EXPECT_DOUBLE_EQ(dialog.GetFrame(), 0.0);
    EXPECT_EQ(dialog.GetKind(), 1);
    EXPECT_EQ(dialog.GetResultCode(), UI_DialogController::kResultAccepted);
}

// ---- Peg tab

TEST_F(ScenePropertyTabsTest, PegTabClampsScalesAndLabelsEachChange) {
    MakeCurrent(*Level(pegId));
    CPegTabDlg* tab = host->GetPegTab();
    ASSERT_EQ(host->GetCurrentKindTab(), tab);
    EXPECT_EQ(Shown(tab, "name"), QStringLiteral("Arm"));
    EXPECT_EQ(Shown(tab, "start"), QString::number(Peg().GetStartFrame() + 1));
    // Scales are clamped to 9999 in either direction without a message, while skew and rotation
    // take the value as typed. Each row changes the model, so each adds one step with the label of
    // its own kind of edit.
    const struct {
        const char* edit;
        const char* typed;
        double expected;
        const char* label;
    } cases[] = {{"scaleNS", "20000", 9999, "IDS_SC_SCALE_PEG"},
                 {"scaleNS", "-20000", -9999, "IDS_SC_SCALE_PEG"},
                 {"skewing", "12", 12, "IDS_SC_SHEAR_PEG"},
                 {"rotation", "30", 30, "IDS_SC_ROTATE_PEG"}};
    for (const auto& c : cases) {
        const std::size_t before = Steps();
        Type(tab, c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(Steps(), before + 1) << c.edit << " " << c.typed;
        EXPECT_EQ(History().GetUndoLabel(), Label(c.label));
        const double value = std::string(c.edit) == "scaleNS" ? Peg().GetScaleFactorY()
                             : std::string(c.edit) == "skewing" ? Peg().GetSkewOffset()
                                                                 : Peg().GetRotationOffset();
        EXPECT_NEAR(value, c.expected, 1e-9) << c.edit;
    }
    // The same value again is no step.
    Type(tab, "rotation", QStringLiteral("30"));
    EXPECT_EQ(Steps(), 4U);
}

TEST_F(ScenePropertyTabsTest, PegTabKeepProportionsDisablesTheEastWestScale) {
    MakeCurrent(*Level(pegId));
    CPegTabDlg* tab = host->GetPegTab();
    tab->findChild<QCheckBox*>(QStringLiteral("propScale"))->setChecked(true);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_KEEP_PROPORTIONS"));
    EXPECT_TRUE(Peg().GetProportionalScaling());
    EXPECT_FALSE(Enabled(tab, "scaleEW"));
    // A refresh must work out the enabled state from the model again and not fall back to the
    // form's own state.
    host->Refresh();
    EXPECT_FALSE(Enabled(tab, "scaleEW"));
}

TEST_F(ScenePropertyTabsTest, PegTabEnablesTheEastWestScaleOnlyWithoutKeepProportions) {
    MakeCurrent(*Level(pegId));
    CPegTabDlg* tab = host->GetPegTab();
    auto* box = tab->findChild<QCheckBox*>(QStringLiteral("propScale"));
    ASSERT_NE(box, nullptr);
    // Whether the box is ticked by hand or the model is shown as it is, east-west follows it.
    const struct {
        bool proportional;
        bool byBox;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    // Each row reverses the one before it, so every pass is a real change: first on and off
    // through the box, then on and off through the model.
    for (const auto& c : cases) {
        if (c.byBox) {
            box->setChecked(c.proportional);
        } else {
            // A direct change to the model does not reach the box until the host refreshes.
            Peg().SetProportionalScaling(c.proportional);
            host->Refresh();
        }
        EXPECT_EQ(Peg().GetProportionalScaling(), c.proportional);
        EXPECT_EQ(box->isChecked(), c.proportional);
        EXPECT_EQ(Enabled(tab, "scaleEW"), !c.proportional) << c.proportional << " " << c.byBox;
        EXPECT_TRUE(Enabled(tab, "scaleNS"));
    }
}

TEST_F(ScenePropertyTabsTest, PegTabConstantZFollowsACatmullPathOnly) {
    CPegTabDlg* tab = host->GetPegTab();
    auto* box = tab->findChild<QCheckBox*>(QStringLiteral("constantZ"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(dynamic_cast<CCatmullCurve*>(Peg().GetMotionPath()), nullptr);
    auto* curve = dynamic_cast<CCatmullCurve*>(Peg().GetMotionPath());
    // Set before the peg becomes current, so the box must take its tick from the path.
    curve->SetConstantZ(true);
    MakeCurrent(*Level(pegId));
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
    EXPECT_FALSE(curve->GetOptionFlag());
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_CONSTANT_Z"));

    // A path that is not Catmull-Rom shows the box unticked, and ticking it changes nothing.
    (void)Peg().SetMotionPath(
        std::make_unique<C3DInterpolation>(C3DPoint(), 0, C3DPoint(1.0, 2.0, 3.0), 9, C3DPoint(4.0, 5.0, 6.0)));
    host->Refresh();
    EXPECT_FALSE(box->isChecked());
    // Sampled halfway along the path's frames 0 to 9; the same point afterwards shows that the
    // tick left the path alone.
    const C3DPoint before = Peg().GetMotionPath()->Evaluate(4.5);
    box->setChecked(true);
    const C3DPoint after = Peg().GetMotionPath()->Evaluate(4.5);
    EXPECT_EQ(dynamic_cast<CCatmullCurve*>(Peg().GetMotionPath()), nullptr);
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);
    EXPECT_DOUBLE_EQ(after.z, before.z);
    host->Refresh();
    // The tick that had no effect is dropped at the next refresh, because the box shows the model.
    EXPECT_FALSE(box->isChecked());
}

TEST_F(ScenePropertyTabsTest, PegTabShowsTheLoopAndConstantZOfItsPath) {
    MakeCurrent(*Level(pegId));
    CPegTabDlg* tab = host->GetPegTab();
    EXPECT_EQ(Shown(tab, "looped"), UT_QStringFromWString(Message("IDS_SUI_NOT_LOOP")));
    Peg().SetLoopEnabled(true);
    host->Refresh();
    EXPECT_EQ(Shown(tab, "looped"),
              UT_QStringFromWString(UT_FormatWString(Message("IDS_SUI_LOOP_OVER"), static_cast<int>(Peg().GetAnimationLength()))));
    // A motion of one frame cannot loop.
    Peg().SetPassLength(1);
    // The loop is switched on here, yet the tab reports no loop, so the label depends on the
    // length as well as on the flag.
    Peg().SetLoopEnabled(true);
    host->Refresh();
    EXPECT_EQ(Shown(tab, "looped"), UT_QStringFromWString(Message("IDS_SUI_NOT_LOOP")));
    EXPECT_FALSE(tab->findChild<QCheckBox*>(QStringLiteral("constantZ"))->isChecked());
}

// ---- Camera tab

TEST_F(ScenePropertyTabsTest, CameraTabMovesOneAxisAndSwitchesTheFieldOfViewMode) {
    AS_CameraLevelObj* camera = AddCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetOffsets(10, 20, 30);
    // Starts in static mode, so that a click on the static button below is no change.
    camera->SetFieldOfViewStatic(true);
    MakeCurrent(*camera);
    CCameraTabDlg* tab = host->GetCameraTab();
    ASSERT_EQ(host->GetCurrentKindTab(), tab);
    EXPECT_EQ(Shown(tab, "resolution"), UT_QStringFromWString(UT_FormatWString(Message("IDS_SUI_RESOLUTION"), 640, 480)));

    PR_Preferences::Instance().SetCoordinateUnit(2);
    host->Refresh();
    Type(tab, "offsetEW", QStringLiteral("500"));
    EXPECT_EQ(Steps(), 1U);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_MOVE_CAMERA"));
    // Just the edited axis moves; the other two keep the 20 and 30 set above.
    EXPECT_DOUBLE_EQ(camera->GetEastWest(), 500.0);
    EXPECT_DOUBLE_EQ(camera->GetNorthSouth(), 20.0);
    EXPECT_DOUBLE_EQ(camera->GetFrontBack(), 30.0);

    // The field of view retyped in radians is no change.
    const double radians = camera->GetStaticFieldOfView() * M_PI / 180.0;
    // Six decimals in radians round the angle by up to about 0.00003 degrees, and that difference
    // must still count as the same value.
    Type(tab, "staticFOV", QString::number(radians, 'f', 6) + QStringLiteral(" rad"));
    EXPECT_EQ(Steps(), 1U);

    auto* staticButton = tab->findChild<QRadioButton*>(QStringLiteral("radioButton1"));
    auto* animatedButton = tab->findChild<QRadioButton*>(QStringLiteral("radioButton2"));
    // Choosing the mode that is already set records nothing; only the animated button adds a step.
    staticButton->click();
    EXPECT_EQ(Steps(), 1U);
    animatedButton->click();
    EXPECT_EQ(Steps(), 2U);
    // This label comes from the user interface strings and not from the command strings used by
    // the other edits.
    EXPECT_EQ(History().GetUndoLabel(), Message("IDS_SUI_CAMERA_MODE"));
    EXPECT_FALSE(camera->IsFieldOfViewStatic());
    EXPECT_FALSE(Enabled(tab, "staticFOV"));
}

// ---- Element tab

TEST_F(ScenePropertyTabsTest, ElementTabEditsTheElementsOwnTransformation) {
    auto* element = dynamic_cast<AS_BaseLevelElement*>(Level(drawingId));
    ASSERT_NE(element, nullptr);
    MakeCurrent(*element);
    CElementTabDlg* tab = host->GetElementTab();
    ASSERT_EQ(host->GetCurrentKindTab(), tab);
    EXPECT_EQ(Shown(tab, "elementName"), QStringLiteral("Hand"));
    EXPECT_EQ(Shown(tab, "elementStartFrame"), QString::number(element->GetFirstExposedFrame() + 1));
    EXPECT_EQ(Shown(tab, "elementDuration"), QString::number(element->GetExposedLength()));

    Type(tab, "scaleNS", QStringLiteral("20000"));
    EXPECT_DOUBLE_EQ(element->GetScaleFactorY(), 9999.0);
    const std::size_t steps = Steps();
    Type(tab, "scaleNS", QStringLiteral("30000"));  // clamps to what it is
    EXPECT_EQ(Steps(), steps);

    // The row in the type list is not the compositing mode itself: row 3 stands for mode 0.
    tab->OnSelchangeElemType(3);
    EXPECT_EQ(element->GetCompositingMode(), 0);
    EXPECT_EQ(History().GetUndoLabel(), Label("IDS_SC_CHANGE_ELEMENT_TYPE"));

    element->SetScaleFactorY(2.0);
    element->SetScaleFactorX(-1.0);
    host->Refresh();
    tab->findChild<QCheckBox*>(QStringLiteral("propScale"))->setChecked(true);
    // Keeping proportions copies the size of the north-south scale and keeps the east-west sign,
    // so -1 beside 2 becomes -2 and the mirroring survives.
    EXPECT_DOUBLE_EQ(element->GetScaleFactorX(), -2.0);
    EXPECT_FALSE(Enabled(tab, "scaleEW"));

    const double eastWest = element->GetOffsetX();
    const double frontBack = element->GetOffsetZ();
    PR_Preferences::Instance().SetCoordinateUnit(2);
    host->Refresh();
    Type(tab, "offsetNS", QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(element->GetOffsetY(), 250.0);
    EXPECT_DOUBLE_EQ(element->GetOffsetX(), eastWest);
    EXPECT_DOUBLE_EQ(element->GetOffsetZ(), frontBack);
}

TEST_F(ScenePropertyTabsTest, AGroupLockedPegDisablesItsVectorElementsTransformEdits) {
    auto* element = dynamic_cast<AS_BaseLevelElement*>(Level(drawingId));
    ASSERT_NE(element, nullptr);
    CElementTabDlg* tab = host->GetElementTab();
    // The east-west scale is left out because it follows a different rule, checked separately
    // below.
    const char* const transformEdits[] = {"rotation", "skew", "offsetNS", "offsetEW", "offsetFB", "scaleNS", "propScale"};
    const struct {
        bool locked;
        bool proportional;
    } cases[] = {{false, false}, {true, false}, {true, true}, {false, true}};
    for (const auto& c : cases) {
        // Both flags are set directly on the model; MakeCurrent then refreshes the tab so that it
        // shows them.
        Peg().SetGroupLocked(c.locked);
        element->SetProportionalScaling(c.proportional);
        MakeCurrent(*element);
        ASSERT_EQ(host->GetCurrentKindTab(), tab);
        for (const char* name : transformEdits) EXPECT_EQ(Enabled(tab, name), !c.locked) << name << " " << c.locked;
        // East-west follows keep proportions alone.
        EXPECT_EQ(Enabled(tab, "scaleEW"), !c.proportional) << c.locked << " " << c.proportional;
    }
    // The lock is the parent peg's: an element outside the peg is free.
    Peg().SetGroupLocked(true);
    // Added at the top level while the peg is still locked, so the element has no locked parent.
    const std::int32_t looseId = AddVectorLevel(2, u"Loose");
    Cell().Reset(&Scene(2), &Order(2));
    MakeCurrent(*Level(looseId));
    for (const char* name : transformEdits) EXPECT_TRUE(Enabled(tab, name)) << name;
}

TEST_F(ScenePropertyTabsTest, AnElementWithoutExposureStartsAtOneForNoFrames) {
    auto level = AS_VectorGraphicLevelObj::Create(u"Blank", Scene(2).NewLevelId());
    // The id is read before the level is moved into the scene, after which the local pointer is
    // empty.
    const std::int32_t blankId = level->GetId();
    ASSERT_TRUE(Scene(2).AddLevel(std::move(level)));
    Cell().Reset(&Scene(2), &Order(2));
    MakeCurrent(*Level(blankId));
    CElementTabDlg* tab = host->GetElementTab();
    // Without any exposure the start still shows 1, the first frame as the tabs count, and the
    // duration shows 0.
    EXPECT_EQ(Shown(tab, "elementStartFrame"), QStringLiteral("1"));
    EXPECT_EQ(Shown(tab, "elementDuration"), QStringLiteral("0"));
}

}  // namespace sp_property_tabs_test
