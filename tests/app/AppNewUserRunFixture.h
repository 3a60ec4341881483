#pragma once
#include "tests/app/AppNavigationFixture.h"

#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "scene/CAnimationSetObj.h"
#include "timeline/TL_LayersView.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"
#include "timeline/TL_TracksView.h"

#include "platform/UT_CommandHistory.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QRect>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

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
    [[nodiscard]] TL_StrivelTimeline& Timeline() const { return *application->GetTimeline(); }
    [[nodiscard]] TL_StrivelLayerList& Rows() const { return Timeline().GetLayerList(); }
    [[nodiscard]] TL_TracksView& Tracks() const { return Timeline().GetTracksView(); }
    [[nodiscard]] QWidget* TracksPane() const { return Tracks().GetBasicImplementation()->GetWidget(); }
    [[nodiscard]] QWidget* LayersPane() const {
        return Timeline().GetLayersView().GetBasicImplementation()->GetWidget();
    }
    [[nodiscard]] DS_DopeSheetGrid& Grid() const { return *application->GetExposureSheet()->GetImpl().GetGrid(); }

    // The main window shown and active, its timeline laid out.
    void ShowWindow() {
        QMainWindow* window = application->GetMainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_TRUE(RunUntilLong([&] { return TracksPane()->isVisible() && TracksPane()->width() > 100; }));
    }
    // The workspace whose timeline names its rows and whose menus hold every command: the next
    // user levels, from the menu.
    void ShowLayerNames() {
        for (int tries = 0; tries < 3 && !LayersPane()->isVisible(); ++tries) {
            Choose("fileNextUserLevel");
            (void)RunUntilLong([&] { return LayersPane()->isVisible(); });
        }
        ASSERT_TRUE(LayersPane()->isVisible());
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

    std::string m_stepPrefix = "step";  // the pictures' names begin so

private:
    bool m_changedEnvironment = false;
    QByteArray m_savedConfig;
    QByteArray m_savedCache;
    int m_step = 0;
};
