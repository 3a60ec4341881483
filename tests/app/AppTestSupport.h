#pragma once
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/WqConfig.h"

#include "render/views/CScrollDrawView.h"
#include "render/views/JyxCanvasImplementation.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CellIteratorObserverData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "gui/UI_OKCancelButtons.h"
#include "gui/command/GUT_Action.h"
#include "gui/command/GUT_ActionTargetList.h"
#include "platform/GUT_CmdUI.h"

#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_Registry.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestTempFolder.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Whether the run has a display: the canvas views of a project need OpenGL, which the
// display-less platform does not offer.
inline bool AppHasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The application's collaborator registered as the command target of its name, as the actions
// naming it find it; the test fails when none is.
template <class Target>
[[nodiscard]] Target& CommandTargetOf() {
    auto* target = qobject_cast<Target*>(GUT_ActionTargetList::Instance()->FindTarget(Target::kObjectName));
    if (target == nullptr) throw std::runtime_error(std::string("no command target ") + Target::kObjectName);
    return *target;
}

// Fills a fresh record, enabled as the route hands it over, from the enabler of the command
// target.
template <class Target>
[[nodiscard]] GUT_CmdUI FillFromTarget(void (Target::*enabler)(GUT_CmdUI*) const, const UT_String& text = {}) {
    GUT_CmdUI ui;
    ui.text = text;
    ui.Enable(true);
    (CommandTargetOf<Target>().*enabler)(&ui);
    return ui;
}

// Runs the event loop until the condition holds or twenty seconds pass; whether it held. The
// limit only matters when something is wrong: a loaded machine, with the sanitizers, can take
// several seconds to start the application and show its first dialog.
inline bool RunUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20000); }

// Time for a view just shown, or just changed, to finish painting before it is looked at.
inline constexpr int kViewPaintMilliseconds = 100;
// How long a view may take to show or to take input: on a loaded machine, with the sanitizers,
// laying out and painting a new view can take seconds.
inline constexpr int kViewShowMilliseconds = 10000;

// The command line of a run of the program: on the display when there is one, else without.
inline std::vector<std::string> AppRunArguments(std::initializer_list<std::string> more = {}) {
    std::vector<std::string> texts{"plumvale-animation"};
    if (!AppHasDisplay()) texts.insert(texts.end(), {"-platform", "offscreen"});
    texts.insert(texts.end(), more);
    return texts;
}

// The edition's configuration with a temporary folder of this test process's own in place of
// the program's, which a user's running program may be using.
// Records what the current-cell object tells its observers.
class CellRecorder : public AS_CellIteratorObserverInterface {
public:
    CellRecorder() { AS_CellIteratorObservable::GetGlobal().AddObserver(this); }
    ~CellRecorder() override { AS_CellIteratorObservable::GetGlobal().RemoveObserver(this); }
    CellRecorder(const CellRecorder&) = delete;
    CellRecorder& operator=(const CellRecorder&) = delete;
    void Update(const AS_CellIteratorObserverData& data) override { updates.emplace_back(data.code, data.value); }
    std::vector<std::pair<int, int>> updates;
};

// The menu bar's entry of the action, searched through every menu and sub-menu.
inline QAction* FindMenuItem(QMenuBar* bar, const QAction* wanted) {
    std::vector<QMenu*> menus;
    for (QAction* top : bar->actions())
        if (top->menu() != nullptr) menus.push_back(top->menu());
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        // A menu filled when it opens gets its items now.
        emit menu->aboutToShow();
        for (QAction* item : menu->actions()) {
            if (item == wanted) return item;
            if (item->menu() != nullptr) menus.push_back(item->menu());
        }
    }
    return nullptr;
}

// The menu-bar item of the command, its menu validated as when it opens; null when the command
// or its item is missing.
inline QAction* MenuBarItem(JyxApplication& application, const char* id) {
    GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
    return command != nullptr ? FindMenuItem(application.GetMainWindow()->menuBar(), command->GetAction()) : nullptr;
}

// Chooses the menu-bar item of the command as the user does: it must be there and enabled.
inline void ChooseFromMenuBar(JyxApplication& application, const char* id) {
    QAction* item = MenuBarItem(application, id);
    ASSERT_NE(item, nullptr) << id;
    ASSERT_TRUE(item->isEnabled()) << id;
    item->trigger();
    QApplication::processEvents();
}

// Presses the command's toolbar button as the user does, the command validated first as the
// idle time does: a button must be shown and enabled.
inline void PressToolbarButton(JyxApplication& application, const char* id) {
    GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
    ASSERT_NE(command, nullptr) << id;
    command->validateAction();
    for (QToolBar* bar : application.GetMainWindow()->findChildren<QToolBar*>()) {
        QWidget* button = bar->widgetForAction(command->GetAction());
        if (button == nullptr || !button->isVisible()) continue;
        ASSERT_TRUE(button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        return;
    }
    FAIL() << "no toolbar button shows " << id;
}

// Calls the answer with the next modal dialog of the type once it is shown, polling every
// interval (in milliseconds). A progress window is passed over: it is the program at work, not
// a question. The poll goes with the application at the latest.
template <typename Dialog = QWidget>
void WhenModalDialogShows(std::function<void(Dialog*)> answer, int intervalMilliseconds = 20) {
    auto* poll = new QTimer(QCoreApplication::instance());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<Dialog*>(modal);
        if (dialog == nullptr || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal) != nullptr) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(intervalMilliseconds);
}

// Clicks OK, or Cancel, of the dialog's OK/Cancel pair; a dialog without the pair is closed.
inline void PressOKOrCancel(QWidget* dialog, bool ok) {
    auto* buttons = dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"));
    if (buttons == nullptr) {
        dialog->close();
        return;
    }
    QTest::mouseClick(ok ? buttons->GetOKButton() : buttons->GetCancelButton(), Qt::LeftButton);
}

// What the next modal dialog was once it was answered.
struct DialogAnswer {
    bool shown = false;
    QString title;
};

// Presses OK, or Cancel, in the next modal dialog once it shows, after filling it.
inline void AnswerNextDialog(DialogAnswer& answer, bool ok, const std::function<void(QWidget*)>& fill = {}) {
    WhenModalDialogShows<QWidget>([&answer, ok, fill](QWidget* dialog) {
        answer.shown = true;
        answer.title = dialog->windowTitle();
        if (fill) fill(dialog);
        PressOKOrCancel(dialog, ok);
    });
}

// Presses OK in the next modal dialog once it shows, after filling it; whether one showed.
inline void AnswerNextDialog(bool& shown, const std::function<void(QWidget*)>& fill = {}) {
    WhenModalDialogShows<QWidget>([&shown, fill](QWidget* dialog) {
        shown = true;
        if (fill) fill(dialog);
        PressOKOrCancel(dialog, true);
    });
}

// Answers the next file dialog (open or save) as a user does: the path in its name field, then
// Enter; notes that it showed when asked to.
inline void AnswerTheFileDialogWith(const QString& path, bool* shown = nullptr) {
    WhenModalDialogShows<QFileDialog>(
        [path, shown](QFileDialog* dialog) {
            if (shown != nullptr) *shown = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                dialog->reject();
                return;
            }
            // Typed in one go (as pasted): letter by letter, the completer's list would take the Enter.
            name->setFocus();
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        },
        50);
}

// Triggers the command's action straight away, as its menu item or toolbar button would;
// whether the command is there.
inline bool TriggerCommandAction(JyxApplication& application, const char* id) {
    GUT_Action* command = application.GetActionTable().FindAction(QString::fromLatin1(id));
    if (command == nullptr || command->GetAction() == nullptr) return false;
    command->GetAction()->trigger();
    return true;
}

// The scroll host of a view window's canvas; null while the window has none.
inline CScrollDrawView* ViewCanvasHost(JyxApplication& application, JyxApplication::ViewWindow window) {
    const CViewHolder* holder = application.GetViewHolder(window);
    return holder != nullptr ? qobject_cast<CScrollDrawView*>(holder->host.data()) : nullptr;
}

// Shows a view window through its command; its canvas widget once that is visible and has had
// the given time (in milliseconds) to paint, null when the command, the window or its canvas is
// missing or the canvas never shows.
inline QWidget* ShowViewCanvas(JyxApplication& application, const char* action, JyxApplication::ViewWindow which,
                               int settleMilliseconds = 0) {
    if (!TriggerCommandAction(application, action)) return nullptr;
    CScrollDrawView* host = ViewCanvasHost(application, which);
    QWidget* canvas = host != nullptr ? host->GetCanvasWidget() : nullptr;
    if (canvas == nullptr || !QTest::qWaitFor([&] { return canvas->isVisible(); }, kViewShowMilliseconds))
        return nullptr;
    if (settleMilliseconds > 0) QTest::qWait(settleMilliseconds);
    return canvas;
}

// The same, the view then taking input and its canvas the keyboard, painted once.
inline QWidget* ShowViewCanvasForInput(JyxApplication& application, const char* action,
                                       JyxApplication::ViewWindow which) {
    QWidget* canvas = ShowViewCanvas(application, action, which);
    if (canvas == nullptr) return nullptr;
    const CViewHolder* holder = application.GetViewHolder(which);
    if (!QTest::qWaitFor([&] { return holder->canvasView->IsInputEnabled(); }, kViewShowMilliseconds)) return nullptr;
    canvas->setFocus();
    QTest::qWait(kViewPaintMilliseconds);
    return canvas;
}

// The main window shown on the display and active, over the whole screen when asked.
inline void ShowTheMainWindowActive(JyxApplication& application, bool wholeScreen = false) {
    QMainWindow* window = application.GetMainWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    if (wholeScreen) window->setGeometry(window->screen()->availableGeometry());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// The camera view shown through its command and taking input, the main window active; its
// holder and canvas widget. A fatal failure when the command, the view or its canvas is
// missing, or the view takes no input in the time a view may take to show.
inline void ShowCameraViewTakingInput(JyxApplication& application, CViewHolder*& holder, QWidget*& canvas) {
    ASSERT_TRUE(TriggerCommandAction(application, "viewSwitchToCamera"));
    holder = application.GetViewHolder(JyxApplication::kCameraView);
    ASSERT_NE(holder, nullptr);
    const auto* host = qobject_cast<CScrollDrawView*>(holder->host.data());
    ASSERT_NE(host, nullptr);
    canvas = host->GetCanvasWidget();
    ASSERT_NE(canvas, nullptr);
    QMainWindow* window = application.GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    const CViewHolder* shown = holder;
    const QWidget* widget = canvas;
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible() && shown->canvasView->IsInputEnabled(); },
                                kViewShowMilliseconds));
}

// The centre of a slider's handle, in the slider's coordinates, as its style draws it.
inline QPoint SliderHandleCentre(const QSlider* slider) {
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// A picture of the widget, kept under the name for a person to look at in the folder the test
// program's PV_TEST_ARTIFACTS names, after the given time (in milliseconds) to finish painting.
inline QImage KeepWidgetPicture(QWidget* widget, const QString& name, int settleMilliseconds = 0) {
    if (settleMilliseconds > 0) QTest::qWait(settleMilliseconds);
    const QImage picture = widget->grab().toImage();
    const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
    EXPECT_TRUE(folder.mkpath(QStringLiteral("."))) << folder.path().toStdString();
    EXPECT_TRUE(picture.save(folder.filePath(name))) << name.toStdString();
    return picture;
}

// The picture of a view's canvas, freshly drawn.
inline QImage Picture(JyxApplication& application, JyxApplication::ViewWindow window) {
    CScrollDrawView* host = ViewCanvasHost(application, window);
    if (host == nullptr) return {};
    host->GetBackEnd()->Repaint();
    QApplication::processEvents();
    return host->GetCanvasWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the application shows the sample project from the resources.
inline bool IsSampleProjectOpen(const JyxApplication& application) {
    const JyxDocument* document = application.GetDocument();
    return document != nullptr && document->GetAnimationSet() != nullptr &&
           document->GetAnimationSet()->GetName() == u"Bouncing_ball_sample";
}

class AppTestConfig : public WqConfig {
public:
    [[nodiscard]] UT_String GetTempFolderName() const override {
        return TestProcessTempFolderName(WqConfig::GetTempFolderName());
    }
};

// One test's world: the edition's configuration and a settings store in a private folder,
// both put back afterwards.
class AppTestWorld {
public:
    AppTestWorld() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "settings");
        UT_Config::SetInstance(new AppTestConfig());
        PR_Preferences::Instance().Reset();
        // A modal dialog at start-up would hold every run's event loop.
        (void)PR_Preferences::WriteInt(u"General", u"showIntroductionDlg", 0);
    }
    ~AppTestWorld() {
        PR_Preferences::Instance().Reset();
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }
    AppTestWorld(const AppTestWorld&) = delete;
    AppTestWorld& operator=(const AppTestWorld&) = delete;

    // Writes a file below the test's "files" folder; returns its full path.
    std::filesystem::path WriteFile(const std::string& relative, const std::string& content = {}) const {
        return m_folder.WriteFile("files/" + relative, content);
    }
    [[nodiscard]] std::filesystem::path Path() const { return m_folder.Path(); }

    static UT_String Text(const std::filesystem::path& path) { return path.u16string(); }

private:
    TestFolder m_folder;
};

// A command line in the form the application's constructor takes; argv points into texts, so
// the object stays where it was made.
struct AppCommandLine {
    explicit AppCommandLine(std::vector<std::string> arguments = AppRunArguments()) : texts(std::move(arguments)) {
        for (std::string& text : texts) argv.push_back(text.data());
        argc = static_cast<int>(argv.size());
    }
    AppCommandLine(const AppCommandLine&) = delete;
    AppCommandLine& operator=(const AppCommandLine&) = delete;

    std::vector<std::string> texts;
    std::vector<char*> argv;
    int argc = 0;
};

// Tests that run the program in this process and start it themselves: skipped without a
// display (unless the run ends before it opens a window), with a world of their own and the
// GUI and rendering preferences read afresh before and after.
class AppRunTest : public ::testing::Test {
protected:
    explicit AppRunTest(bool needsDisplay = true) : m_needsDisplay(needsDisplay) {}

    void SetUp() override {
        if (m_needsDisplay && !AppHasDisplay()) GTEST_SKIP() << "a project's views need a display";
        ResetPreferences();
    }
    void TearDown() override { ResetPreferences(); }

    static void ResetPreferences() {
        PR_PrefsGUI::ResetInstance();
        PR_PrefsRend::ResetInstance();
    }

    AppTestWorld world;

private:
    bool m_needsDisplay;
};

// Tests on a run of the program with its new project, started before each test with
// Arguments(). At the end the project is marked unmodified (no question about saving it),
// the objects whose deletion was deferred (the menus of replaced menu bars among them) go
// before the application does, and the application ends. A fixture that adds to the set-up
// calls SetUp first and returns when it skipped or failed.
class AppProjectTest : public AppRunTest {
protected:
    void SetUp() override {
        AppRunTest::SetUp();
        if (IsSkipped()) return;
        m_commandLine = std::make_unique<AppCommandLine>(Arguments());
        application = std::make_unique<WqApplication>(m_commandLine->argc, m_commandLine->argv.data());
        ASSERT_TRUE(QTest::qWaitFor([&] { return application->GetDocument() != nullptr; }, kStartMilliseconds));
    }
    void TearDown() override {
        if (application && application->GetDocument() != nullptr)
            application->GetDocument()->GetAnimationSet()->SetModified(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
        m_commandLine.reset();
        AppRunTest::TearDown();
    }
    // The command line of the run.
    [[nodiscard]] virtual std::vector<std::string> Arguments() const { return AppRunArguments(); }

    // The main window's menu bar and toolbars, used as the user uses them.
    [[nodiscard]] QAction* MenuItem(const char* id) const { return MenuBarItem(*application, id); }
    void Choose(const char* id) const { ChooseFromMenuBar(*application, id); }
    void Press(const char* id) const { PressToolbarButton(*application, id); }

    static constexpr int kStartMilliseconds = 5000;

    std::unique_ptr<WqApplication> application;

private:
    std::unique_ptr<AppCommandLine> m_commandLine;  // outlives the application, which keeps argv
};
