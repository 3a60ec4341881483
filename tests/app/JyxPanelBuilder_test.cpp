/*
 * Checks that the panel builder puts the timeline and the exposure sheet into the layout's named
 * places, and that ApplyAppearance carries the interface preferences over to the background frame
 * and the selection-order buttons. The tests find the places by object name below the main
 * window's central widget and compare them with what the builder returns. What the layout holds
 * depends on the user level, so a test sets the level first, then calls BuildLayout, and only then
 * looks up the widgets. Both tests set the second level again at their end.
 */
#include "app/JyxPanelBuilder.h"

#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "timeline/TL_StrivelTimeline.h"
#include "app/Jyx_RecentFileList.h"
#include "app/WqApplication.h"

#include "tests/app/AppProjectLevelsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "gui/FUI_FontTabDlg.h"
#include "gui/GUT_MenuHandlers.h"
#include "gui/command/GUT_PopupMenu.h"
#include "render/views/CScrollDrawView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/document/JyxDocument.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/PR_PrefsGUI.h"
#include "platform/PR_PrefsRend.h"
#include "platform/UT_Config.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

TEST_F(ProjectLevels, ThePanelsGoIntoTheirPlacesOfTheLayout) {
    QWidget* central = application->GetMainWindow()->centralWidget();
    // The second level has every place.
    TL_StrivelTimeline* timeline = application->GetPanelBuilder().GetTimeline();
    ASSERT_NE(timeline, nullptr);
    QWidget* dock = application->GetPanelBuilder().GetTimelineDockWidget();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->parentWidget(), central->findChild<QFrame*>(QStringLiteral("timelineview")));
    // The timeline must show the animation set of the open document itself, so the two pointers
    // are compared.
    EXPECT_EQ(timeline->GetProject(), application->GetDocument()->GetAnimationSet());
    CDopeSheetView* grid = application->GetPanelBuilder().GetExposureSheet();
    ASSERT_NE(grid, nullptr);
    QWidget* place = central->findChild<QWidget*>(QStringLiteral("xsheet"));
    EXPECT_EQ(grid->parentWidget(), place);
    // A second build keeps the grid where it is.
    application->GetPanelBuilder().BuildExposureSheet();
    EXPECT_EQ(application->GetPanelBuilder().GetExposureSheet(), grid);
    EXPECT_EQ(grid->parentWidget(), place);
    // Without its frame the timeline is made anew, follows the project and is not shown. The
    // old one's window is gone (the new timeline may well sit at the old one's address).
    const QPointer<QWidget> oldDock(dock);
    // The frame stays alive under another name, so a search for "timelineview" finds nothing, just
    // as in a layout without that frame.
    central->findChild<QFrame*>(QStringLiteral("timelineview"))->setObjectName(QStringLiteral("elsewhere"));
    application->GetPanelBuilder().BuildTimeline();
    ASSERT_NE(application->GetPanelBuilder().GetTimeline(), nullptr);
    // A QPointer turns null when Qt destroys its widget, which proves the end of the old dock
    // without comparing addresses.
    EXPECT_TRUE(oldDock.isNull());
    ASSERT_NE(application->GetPanelBuilder().GetTimelineDockWidget(), nullptr);
    EXPECT_FALSE(application->GetPanelBuilder().GetTimelineDockWidget()->isVisible());
    EXPECT_EQ(application->GetPanelBuilder().GetTimeline()->GetProject(), application->GetDocument()->GetAnimationSet());

    // The top and side views get no host here; the drawing view may get two, and both go.
    const auto hostsOf = [&](JyxApplication::ViewWindow view) {
        // A host belongs to a view when its view record is that view's holder, compared by
        // address. The function walks the application's list anew at each call, so it sees hosts
        // added or removed in between.
        int count = 0;
        for (const CScrollDrawView* host : application->GetCanvasHosts())
            count += host->GetViewRecord() == static_cast<CViewRecord*>(application->GetViewHolder(view)) ? 1 : 0;
        return count;
    };
    // Measured first, because the layout has already made hosts; only the difference counts.
    const std::size_t before = application->GetCanvasHosts().size();
    application->CreateCanvasHost(JyxApplication::kTopView);
    application->CreateCanvasHost(JyxApplication::kSideView);
    EXPECT_EQ(application->GetCanvasHosts().size(), before);
    application->CreateCanvasHost(JyxApplication::kDrawingView);
    // One host was there from the layout and the call above adds a second.
    EXPECT_EQ(hostsOf(JyxApplication::kDrawingView), 2);
    application->RemoveCanvasHosts(JyxApplication::kDrawingView);
    // One call removes every host of the drawing view, while the camera view keeps its own.
    EXPECT_EQ(hostsOf(JyxApplication::kDrawingView), 0);
    EXPECT_EQ(hostsOf(JyxApplication::kCameraView), 1);

    // The first level has no font frame: no font panel.
    application->SetUserLevel(1);
    application->BuildLayout();
    // The central widget is asked for again, since the pointer taken at the start comes from
    // before the layout was built anew.
    EXPECT_EQ(application->GetMainWindow()->centralWidget()->findChild<FUI_FontTabDlg*>(), nullptr);
    application->SetUserLevel(2);
}

TEST_F(ProjectLevels, TheAppearanceFollowsTheInterfacePreferences) {
    PR_PrefsGUI& prefs = PR_PrefsGUI::Instance();
    // Reads the palette at each call, so it gives the brush as the latest ApplyAppearance left it.
    // The background frame must exist by then.
    const auto brush = [&] { return application->GetBackgroundFrame()->palette().brush(QPalette::Window); };
    prefs.SetBackgroundColor(CM_ColorRGBA(10, 20, 30, 255));
    // A picture that cannot be read: the colour.
    prefs.SetUseBackgroundImage(true);
    // The file has a picture's name but plain text inside, so it is found and yet cannot be
    // decoded.
    prefs.SetBackgroundImage(PL_FileSpec(AppTestWorld::Text(world.WriteFile("broken.png", "not a picture"))));
    application->GetPanelBuilder().ApplyAppearance();
    ASSERT_NE(application->GetBackgroundFrame(), nullptr);
    // Qt fills a child widget with its palette's window brush only when this is on; without it the
    // colour would be set but not painted.
    EXPECT_TRUE(application->GetBackgroundFrame()->autoFillBackground());
    EXPECT_EQ(brush().color(), QColor(10, 20, 30));
    // A brush made from a colour has no texture, so the texture tells which of the two was used.
    EXPECT_TRUE(brush().texture().isNull());
    // A readable picture, used only when asked for.
    QPixmap picture(4, 4);
    // A new QPixmap has undefined contents until it is filled.
    picture.fill(Qt::red);
    const std::filesystem::path file = world.WriteFile("background.png");
    // Qt takes the format from the .png suffix, so the file becomes a real picture.
    ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
    prefs.SetBackgroundImage(PL_FileSpec(AppTestWorld::Text(file)));
    application->GetPanelBuilder().ApplyAppearance();
    EXPECT_FALSE(brush().texture().isNull());
    // The path of the readable picture stays set; switching its use off is enough to drop the
    // texture.
    prefs.SetUseBackgroundImage(false);
    application->GetPanelBuilder().ApplyAppearance();
    EXPECT_TRUE(brush().texture().isNull());

    // The selection-order buttons of the third level follow the advanced options.
    application->SetUserLevel(3);
    // Set before BuildLayout, so that the new buttons must come up hidden without a separate call
    // of ApplyAppearance.
    prefs.SetAdvancedOptionsEnabled(false);
    application->BuildLayout();
    QWidget* central = application->GetMainWindow()->centralWidget();
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"}) {
        auto* button = central->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // isHidden gives the button's own state. isVisible would also be false for a shown button
        // whose window is not on the screen.
        EXPECT_TRUE(button->isHidden()) << name;
    }
    prefs.SetAdvancedOptionsEnabled(true);
    // Applied without building the layout again, so the buttons found above must appear in place.
    application->GetPanelBuilder().ApplyAppearance();
    for (const char* name : {"sendSelToFront", "sendSelToBack", "drawBehindLayer"})
        EXPECT_FALSE(central->findChild<QAbstractButton*>(QString::fromLatin1(name))->isHidden()) << name;
    application->SetUserLevel(2);
}
