#pragma once
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppNavigationFixture.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxPanelBuilder.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "scene/CAnimationSetObj.h"
#include "timeline/TL_LayersView.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_Registry.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRect>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

// A run of the program as a new user has it, through the real main window: the user's settings
// and caches in folders of the test's own, the timeline and the exposure sheet at hand, and a
// numbered picture of the window kept after each step.
class NewUserRun : public Navigation {
protected:
    // From now until TearDown the user's settings and caches go to folders below home, made
    // here: a new user's, or an earlier run's when home is that run's.
    void UsePrivateUserFolders(const std::filesystem::path& home) {
        const QDir folder(QString::fromStdString(home.string()));
        ASSERT_TRUE(folder.mkpath(QStringLiteral("config")) && folder.mkpath(QStringLiteral("cache")));
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedCache = qgetenv("XDG_CACHE_HOME");
        m_changedEnvironment = true;
        qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toLocal8Bit());
    }
    // The program started with its user folders below home.
    virtual void StartIn(const std::filesystem::path& home) {
        UsePrivateUserFolders(home);
        if (HasFatalFailure()) return;
        NewUserRun::SetUp();
    }
    // The set-up of a walk's second run, which the first run starts as its child (see
    // RunTheSecondRun): the first run's folder, named by the environment variable, kept in
    // m_firstRun, and its settings store and user folders in use; the pictures' names begin
    // with the prefix. The test skips in a run of its own.
    void StartAsTheSecondRun(const char* variable, const char* prefix) {
        const QByteArray folder = qgetenv(variable);
        if (folder.isEmpty()) GTEST_SKIP() << "run by the first run of its walk as its second run";
        m_firstRun = std::filesystem::path(folder.toStdString());
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_firstRun / "settings");
        PR_Preferences::Instance().Reset();
        m_stepPrefix = prefix;
        StartIn(m_firstRun);
    }
    // The program quits as the user quits it: playback stopped, the project already saved.
    virtual void Quit() {
        if (!application) return;
        CInteractivePlaybackControl* playback = application->GetPlaybackControl();
        if (playback != nullptr && playback->IsPlaying()) playback->OnPlayStop();
        if (application->GetDocument() != nullptr) application->GetDocument()->GetAnimationSet()->SetModified(false);
        application->OnQuit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
    }
    void TearDown() override {
        Navigation::TearDown();
        if (m_changedEnvironment) {
            qputenv("XDG_CONFIG_HOME", m_savedConfig);
            qputenv("XDG_CACHE_HOME", m_savedCache);
            m_changedEnvironment = false;
        }
    }

    [[nodiscard]] CAnimationSetObj& Project() const { return *application->GetDocument()->GetAnimationSet(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *Project().GetCommandHistory(); }
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetPanelBuilder().GetTimeline(); }
    [[nodiscard]] TL_StrivelLayerList& Rows() const { return Timeline().GetLayerList(); }
    [[nodiscard]] TL_TracksView& Tracks() const { return Timeline().GetTracksView(); }
    [[nodiscard]] QWidget* TracksPane() const { return Tracks().GetBasicImplementation()->GetWidget(); }
    [[nodiscard]] QWidget* LayersPane() const {
        return Timeline().GetLayersView().GetBasicImplementation()->GetWidget();
    }
    [[nodiscard]] DS_DopeSheetGrid& Grid() const { return *application->GetPanelBuilder().GetExposureSheet()->GetImpl().GetGrid(); }

    [[nodiscard]] QWidget* Canvas(JyxApplication::ViewWindow which) const {
        auto* host = qobject_cast<CScrollDrawView*>(application->GetViewHolder(which)->host.data());
        return host != nullptr ? host->GetCanvasWidget() : nullptr;
    }

    // The main window shown and active (over the whole screen when asked), its timeline laid
    // out.
    void ShowWindow(bool wholeScreen = false) {
        ASSERT_NO_FATAL_FAILURE(ShowTheMainWindowActive(*application, wholeScreen));
        ASSERT_TRUE(RunUntilLong([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }));
    }
    // The workspace whose menus hold every command (the third user level), its timeline naming
    // its rows: the next user levels, from the menu.
    void ShowLayerNames() {
        constexpr int kFullMenusLevel = 3;
        for (int tries = 0; tries < 3 && application->GetUserLevel() != kFullMenusLevel; ++tries) {
            Choose("fileNextUserLevel");
            (void)RunUntilLong([&] { return application->GetUserLevel() == kFullMenusLevel && LayersPane()->isVisible(); });
        }
        ASSERT_EQ(application->GetUserLevel(), kFullMenusLevel);
        ASSERT_TRUE(RunUntilLong([&] { return LayersPane()->isVisible(); }));
    }
    // A click on the exposure sheet's cell, scrolled into the sheet first as the user scrolls
    // to it.
    void ClickCell(int frame, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        Grid().scrollTo(Grid().model()->index(column, frame), QAbstractItemView::EnsureVisible);
        QApplication::processEvents();
        const QRect cell = Grid().CellGeometryAt(frame, column);
        ASSERT_TRUE(cell.isValid()) << frame << " " << column;
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, modifiers, cell.center());
        QApplication::processEvents();
    }
    // The exposure sheet takes the keyboard focus, as a click into it gives it; the commands
    // without a target of their own then reach the sheet.
    void FocusSheet() const {
        QWidget* window = application->GetMainWindow();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        LayersPane()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Grid().setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(Grid().hasFocus());
    }
    // A picture of the main window after a step, kept as <prefix>_<step number>_<name>.png in
    // the folder the test program's PV_TEST_ARTIFACTS names.
    void Step(const char* name) {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        const QString file = QStringLiteral("%1_%2_%3.png")
                                 .arg(QString::fromStdString(m_stepPrefix))
                                 .arg(++m_step, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(name));
        EXPECT_TRUE(application->GetMainWindow()->grab().save(folder.filePath(file))) << name;
    }

    // A picture kept as <prefix>_<name>.png in the folder the test program's PV_TEST_ARTIFACTS
    // names.
    void Keep(const QImage& picture, const std::string& name) const {
        const QDir folder(QStringLiteral(PV_TEST_ARTIFACTS));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        EXPECT_TRUE(picture.save(folder.filePath(QString::fromStdString(m_stepPrefix + "_" + name + ".png")))) << name;
    }

    // The first of the recent files opened, as the user opens the project saved last.
    void OpenTheFirstRecentFile(QElapsedTimer* opening = nullptr) {
        ::OpenTheFirstRecentFile(*application, opening);
    }

    // The program's second run: this test program (`program`, named while the first run's
    // application ran) run again as a child for the one test of the second run, the variable
    // naming the first run's folder in its environment. It must end in time and pass; what it
    // wrote is printed and given back, its error stream kept apart in `errors` when given, else
    // with the rest.
    static QString RunTheSecondRun(const QString& program, const char* variable, const std::filesystem::path& firstRun,
                                   const char* test, int milliseconds, QString* errors = nullptr) {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(variable), QString::fromStdString(firstRun.string()));
        second.setProcessEnvironment(environment);
        if (errors == nullptr) second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(program, {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
        if (!second.waitForStarted(20000)) {
            ADD_FAILURE() << program.toStdString() << " did not start";
            return {};
        }
        if (!second.waitForFinished(milliseconds)) {
            ADD_FAILURE() << "the second run did not end";
            return {};
        }
        const QString output = QString::fromLocal8Bit(second.readAllStandardOutput());
        if (errors != nullptr) *errors = QString::fromLocal8Bit(second.readAllStandardError());
        std::printf("%s\n", output.toLocal8Bit().constData());
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0) << output.toStdString() << (errors != nullptr ? errors->toStdString() : "");
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
        return output;
    }

    std::string m_stepPrefix = "step";  // the pictures' names begin so
    std::filesystem::path m_firstRun;   // in a second run: the first run's folder

private:
    bool m_changedEnvironment = false;
    QByteArray m_savedConfig;
    QByteArray m_savedCache;
    int m_step = 0;
};
