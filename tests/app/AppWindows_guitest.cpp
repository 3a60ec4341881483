/*
 * Exercises the application's font loading and three of its windows by calling the code directly
 * and checking the state it leaves. The dialog tests build an AppTestWorld first and then the
 * dialog. The credits test replaces the timer and the mouse with its own calls, so the scroll
 * offset after each step is an exact number. Its steps build on one another: each drag starts from
 * the offset and speed the previous one left.
 */
#include "app/JyxApplication.h"
#include "app/SU_AboutDlg.h"
#include "app/SU_CreditsPopup.h"
#include "app/SU_IntroductionDlg.h"
#include "tests/app/AppTestSupport.h"

#include "gui/RUX_ViewParser.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/TestFolder.h"

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <filesystem>

TEST(JyxApplication, TheTrueTypeFilesOfTheFontFolderAreAdded) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system)) GTEST_SKIP() << "no font file to copy";
    const TestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Fonts");
    // The copied font is the one file here that can be loaded. The text file has another extension
    // and broken.ttf holds no font data, so three files give a count of 1, and a folder that does
    // not exist gives 0.
    std::filesystem::copy_file(system, folder.Path() / "Fonts" / "Sans.ttf");
    (void)folder.WriteFile("Fonts/readme.txt", "no font");
    (void)folder.WriteFile("Fonts/broken.ttf", "no font either");
    EXPECT_EQ(JyxApplication::LoadFonts(QString::fromStdString((folder.Path() / "Fonts").string())), 1);
    EXPECT_EQ(JyxApplication::LoadFonts(QString::fromStdString((folder.Path() / "none").string())), 0);
}

TEST(SU_IntroductionDlg, TheLayoutsButtonsEndTheDialogWithTheirResults) {
    AppTestWorld world;
    const struct {
        const char* button;
        int result;
    } cases[] = {{"OnBtnStartNew", SU_IntroductionDlg::kStartNewProject},
                 {"OnBtnOpenSampleProject", SU_IntroductionDlg::kOpenSampleProject}};
    for (const auto& c : cases) {
        // A fresh dialog for each case keeps the result of one exec() from carrying over into the
        // next.
        SU_IntroductionDlg dialog(nullptr);
        ASSERT_TRUE(RUX_ViewParser(&dialog, &dialog).Load(
            UT_QStringFromWString(UT_GetResourcePath(u"Styles/IntroDlgLayout.xml"))));
        dialog.ConnectButtons();
        EXPECT_TRUE(dialog.windowTitle().startsWith(QStringLiteral("Kestrava Ormidge"))) << dialog.windowTitle().toStdString();
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(c.button));
        // Has to stop the test here: without a button nothing would be clicked, and exec() below
        // would wait for a user.
        ASSERT_NE(button, nullptr) << c.button;
        // Queued before exec() because exec() blocks. The zero timer fires once the dialog's own
        // event loop runs, and the click then ends that loop with the button's result.
        QTimer::singleShot(0, button, &QAbstractButton::click);
        EXPECT_EQ(dialog.exec(), c.result) << c.button;
    }
}

TEST(SU_AboutDlg, TheBoxShowsTheProductAndItsBuild) {
    AppTestWorld world;
    SU_AboutDlg about(nullptr, QStringLiteral("aboutBox"), true, Qt::Dialog);
    EXPECT_EQ(SU_AboutDlg::BuildText(), QStringLiteral("2.0.11929"));
    QStringList texts;
    // findChildren searches the whole tree below the dialog, so the checks hold wherever in the
    // layout a label sits.
    for (const QLabel* label : about.findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Version 2.0.11929"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("<b>") + UT_QStringFromWString(UT_Config::Instance()->GetString(9)) +
                               QStringLiteral("</b>")));
    EXPECT_TRUE(about.isModal());
}

namespace {

// Delivers the event synchronously, so its effect can be checked on the next line. Positions are
// in widget coordinates and may lie outside the widget, which the long drags below rely on.
void SendMouse(QWidget* widget, QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    // Qt reports the buttons still down after the event, so a release of the left button carries
    // none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(SU_AboutDlg, TheCreditsScrollAndFollowTheLastDrag) {
    AppTestWorld world;
    SU_AboutDlg about(nullptr, QStringLiteral("aboutBox"), true, Qt::Dialog);
    about.credits();
    SU_CreditsPopup* popup = about.GetCreditsPopup();
    ASSERT_NE(popup, nullptr);
    popup->GetTimer()->stop();  // the test gives the ticks
    const int height = popup->height();
    const int creditsHeight = popup->GetCredits().height();
    // The clip rectangle loses 18 pixels at the top and 18 at the bottom; at 36 or less nothing
    // would be left to show.
    ASSERT_GT(height, 36);
    ASSERT_GT(creditsHeight, 0);
    // The window in the background: centred horizontally, 18 from top and bottom.
    EXPECT_EQ(popup->GetClipRect(),
              QRect(popup->width() / 2 - popup->GetCredits().width() / 2, 18, popup->GetCredits().width(), height - 36));
    EXPECT_EQ(popup->GetScrollOffset(), height);
    popup->OnTimer();
    EXPECT_EQ(popup->GetScrollOffset(), height - 1);

    // A drag that ends sideways leaves the picture standing until the next press.
    SendMouse(popup, QEvent::MouseButtonPress, 100, 100);
    EXPECT_TRUE(popup->IsDragging());
    popup->OnTimer();  // no scrolling while dragging
    SendMouse(popup, QEvent::MouseMove, 100, 90);
    SendMouse(popup, QEvent::MouseMove, 140, 90);
    SendMouse(popup, QEvent::MouseButtonRelease, 140, 90);
    const int standing = popup->GetScrollOffset();
    // One tick took 1 pixel before the press and the move from y 100 to 90 took 10. The sideways
    // move adds nothing, but as the last move it sets the speed to 0.
    EXPECT_EQ(standing, height - 11);
    EXPECT_EQ(popup->GetScrollSpeed(), 0);
    popup->OnTimer();
    popup->OnTimer();
    EXPECT_EQ(popup->GetScrollOffset(), standing);
    SendMouse(popup, QEvent::MouseButtonPress, 100, 200);
    EXPECT_EQ(popup->GetScrollSpeed(), 1);

    // A fast upward drag keeps its last distance per tick; the picture comes back in from the
    // bottom once its bottom edge has passed the top.
    SendMouse(popup, QEvent::MouseMove, 100, 150);
    SendMouse(popup, QEvent::MouseButtonRelease, 100, 150);
    EXPECT_EQ(popup->GetScrollSpeed(), 50);
    // The offset is now height - 61: the standing height - 11 less the 50 pixels of this drag.
    int before = popup->GetScrollOffset();
    popup->OnTimer();
    EXPECT_EQ(popup->GetScrollOffset(), before - 50);
    // Each tick lowers the offset until the wrap raises it, which ends the loop with the last
    // offset before the wrap in `before`. With height 300 and credits 400 high it runs 189, 139
    // and so on to -411, then jumps to 300. The limit of 100 ticks keeps a missing wrap from
    // looping forever.
    for (int tick = 0; tick < 100 && popup->GetScrollOffset() <= before; ++tick) {
        before = popup->GetScrollOffset();
        popup->OnTimer();
    }
    EXPECT_LT(before, -creditsHeight);
    EXPECT_EQ(popup->GetScrollOffset(), height);

    // Dragged downward it keeps moving down and re-enters at the top once its top edge has
    // passed the bottom.
    SendMouse(popup, QEvent::MouseButtonPress, 100, 100);
    EXPECT_EQ(popup->GetScrollSpeed(), 1);
    SendMouse(popup, QEvent::MouseMove, 100, 100 - height);  // up to the top edge: no wrap yet
    // The drag started at offset height and went up by height pixels, hence 0.
    EXPECT_EQ(popup->GetScrollOffset(), 0);
    SendMouse(popup, QEvent::MouseMove, 100, 130 - height);
    SendMouse(popup, QEvent::MouseButtonRelease, 100, 130 - height);
    EXPECT_EQ(popup->GetScrollSpeed(), -30);
    before = popup->GetScrollOffset();
    // The mirror of the loop above, starting at offset 30. With height 300 it climbs by 30 to 330,
    // the first value past the bottom, and the next tick puts it at minus the credits' height.
    for (int tick = 0; tick < 100 && popup->GetScrollOffset() >= before; ++tick) {
        before = popup->GetScrollOffset();
        popup->OnTimer();
    }
    EXPECT_GT(before, height);
    EXPECT_EQ(popup->GetScrollOffset(), -creditsHeight);

    // Credits again restarts the same popup from below at speed 1.
    about.credits();
    EXPECT_EQ(about.GetCreditsPopup(), popup);
    EXPECT_EQ(about.findChildren<SU_CreditsPopup*>().size(), 1);
    EXPECT_EQ(popup->GetScrollOffset(), height);
    EXPECT_EQ(popup->GetScrollSpeed(), 1);
    EXPECT_FALSE(popup->IsDragging());
}
