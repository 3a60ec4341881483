// The export command as the user runs it in the main window: File > Export (or its shortcut),
// a target button of the export and share dialog, a name typed into the toolkit's own save
// dialog, the question before a movie is replaced, the progress window, then the program's own
// message boxes; the movies written are read back with ffprobe.
//
// Every dialog on the way is modal and runs an event loop of its own inside the one before
// it. Each step of the user is therefore a timer of its own that stops before it acts: a
// timer whose slot has not returned does not fire again, so a step that opens the next
// dialog from a still-running timer would wait for ever.
#include "tests/app/AppTestSupport.h"
#include "tests/scene/SquareDrawing.h"

#include "commands/SPO_SettingsMgr.h"
#include "export/EX_SimpleExportDialog.h"
#include "gui/GUT_MessageHandler.h"
#include "gui/GUT_ProgressWnd.h"
#include "gui/command/GUT_Action.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kExportSceneFrames = 4;
// The playback range starts at the second frame: the export runs from there to the end.
constexpr std::int32_t kExportPlaybackStart = 1;
constexpr std::int32_t kExportedMovieFrames = kExportSceneFrames - kExportPlaybackStart;
// Long enough for a movie written under the sanitizers on a loaded machine.
constexpr int kExportStepMilliseconds = 120000;

// Runs act once on the widget of type T when it is the active modal widget (or, for a menu,
// the active popup) and visible; the timer stops itself before act, which may open the next
// modal dialog. Gives up after kExportStepMilliseconds. The timer goes with owner at the latest.
template <typename T>
void WhenExportStepShown(QObject* owner, std::function<void(T*)> act) {
    auto* poll = new QTimer(owner);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, act = std::move(act)] {
        QWidget* top = QApplication::activePopupWidget();
        if (top == nullptr) top = QApplication::activeModalWidget();
        auto* wanted = qobject_cast<T*>(top);
        const bool late = clock->elapsed() > kExportStepMilliseconds;
        if ((wanted == nullptr || !wanted->isVisible()) && !late) return;
        poll->stop();
        poll->deleteLater();
        if (wanted != nullptr && wanted->isVisible()) act(wanted);
    });
    poll->start();
}

// Closes whatever modal dialog is still up once the test has given up on it, so that a
// broken step fails the test instead of holding the run.
class ExportModalGuard {
public:
    explicit ExportModalGuard(int milliseconds) {
        m_timer.setInterval(500);
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this, milliseconds] {
            if (m_clock.elapsed() < milliseconds) return;
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                fired = true;
                dialog->reject();
            }
        });
        m_timer.start();
    }
    bool fired = false;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// The number of video frames ffprobe counts in the file; -1 when it could not read it.
int CountExportedFrames(const std::filesystem::path& movie) {
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
                 QString::fromStdString(movie.string())});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) return -1;
    bool number = false;
    const int frames = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toInt(&number);
    return number ? frames : -1;
}

class ExportThroughMainWindow : public AppProjectTest {
protected:
    void TearDown() override {
        // Steps still waiting hold references into the finished test.
        qDeleteAll(steps.findChildren<QTimer*>(Qt::FindDirectChildrenOnly));
        m_boxes.reset();
        AppProjectTest::TearDown();
    }

    // The program's own message boxes, as main shows them; the squares; the last export in a
    // folder of this test's own; the main window on the screen.
    void ShowProjectOfSquares(std::int32_t frames = kExportSceneFrames) {
        m_boxes = std::make_unique<UT_MessageHandlerScope>(&m_messageBoxes);
        ASSERT_NO_FATAL_FAILURE(AddSquares(frames));
        movies = world.Path() / "movies";
        std::filesystem::create_directories(movies);
        ASSERT_TRUE(PR_Preferences::WriteString(u"Export", u"UserPath", AppTestWorld::Text(movies / "earlier.swf")));
        QMainWindow* window = application->GetMainWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // Adds a level of red squares on the scene's first frames.
    void AddSquares(std::int32_t frames) {
        CAnimationSetObj* project = application->GetProject();
        ASSERT_NE(project, nullptr);
        CDopeSheetObj* scene = project->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto level = AS_VectorGraphicLevelObj::Create(u"Square", scene->NewLevelId());
        AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(u"1");
        cell->SetDrawing(MakeSquareDrawing(AddSolidColor(*project->GetPaletteList(), {200, 40, 40, 255}), 300.0));
        level->SetCells(cell->GetId(), 0, frames);
        (void)scene->AddLevel(std::move(level));
    }

    // Opens the main window's File menu with the mouse and clicks the Export item; returns
    // once the command has ended.
    void ChooseFileExport() {
        GUT_Action* command = application->GetActionTable().FindAction(QStringLiteral("fileExport"));
        ASSERT_NE(command, nullptr);
        QMenuBar* bar = application->GetMainWindow()->menuBar();
        QAction* item = FindMenuItem(bar, command->GetAction());
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        QAction* fileMenu = nullptr;
        for (QAction* top : bar->actions())
            if (top->menu() != nullptr && top->menu()->actions().contains(item)) fileMenu = top;
        ASSERT_NE(fileMenu, nullptr) << "Export is an item of a menu of the menu bar";
        bool clicked = false;
        WhenExportStepShown<QMenu>(&steps, [&clicked, item](QMenu* menu) {
            if (!menu->actions().contains(item)) {
                menu->close();
                return;
            }
            clicked = true;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        });
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(fileMenu).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clicked; }, kExportStepMilliseconds)) << "the File menu did not open";
    }

    // Clicks the export dialog's button of that name; without one the dialog is cancelled.
    static void ClickTarget(EX_SimpleExportDialog* share, const QString& name) {
        auto* button = share->findChild<QAbstractButton*>(name);
        if (button == nullptr) return share->reject();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Types the name into the save dialog's name field in place of the proposed one and
    // presses Return.
    static void TypeName(QFileDialog* save, const QString& typed) {
        auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) return save->reject();
        name->selectAll();
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    }

    // Clicks the button of the box that has the text.
    static void ClickBoxButton(QMessageBox* box, const QString& text) {
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove(u'&') == text) return QTest::mouseClick(button, Qt::LeftButton);
        }
        ADD_FAILURE() << "no button " << text.toStdString();
        box->reject();
    }

    // The user's steps still waiting when the test ends go with it.
    QObject steps;
    std::filesystem::path movies;

private:
    GUT_MessageHandler m_messageBoxes;
    std::unique_ptr<UT_MessageHandlerScope> m_boxes;
};

TEST_F(ExportThroughMainWindow, TheQuickTimeTargetWritesTheMovieTheUserNamed) {
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "FFmpeg is not available";
    ASSERT_NO_FATAL_FAILURE(ShowProjectOfSquares());
    SPO_SettingsMgr* settings = application->GetSceneSettings();
    ASSERT_NE(settings, nullptr);
    settings->SetCustomPlaybackRange(kExportPlaybackStart, kExportPlaybackStart);

    QString shareTitle;
    bool clickedTarget = false;
    QString startFolder;
    QString startName;
    bool typedName = false;
    QString progressTitle;
    QString progressCancel;
    QStringList boxTexts;
    WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* share) {
        shareTitle = share->windowTitle();
        QTest::qWait(50);
        KeepWidgetPicture(share, QStringLiteral("export-share-dialog.png"));
        auto* button = share->findChild<QAbstractButton*>(QStringLiteral("btnQuickTime"));
        if (button == nullptr) return share->reject();
        WhenExportStepShown<QFileDialog>(&steps, [&](QFileDialog* save) {
            startFolder = save->directory().absolutePath();
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) return save->reject();
            startName = name->text();
            KeepWidgetPicture(save, QStringLiteral("export-save-dialog.png"));
            WhenExportStepShown<QMessageBox>(&steps, [&](QMessageBox* box) {
                boxTexts.push_back(box->text());
                KeepWidgetPicture(box, QStringLiteral("export-finished-message.png"));
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                if (ok == nullptr) return box->reject();
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            typedName = true;
            name->selectAll();
            // Typed without an extension: the target's own is added.
            QTest::keyClicks(name, QStringLiteral("typed"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        clickedTarget = true;
        QTest::mouseClick(button, Qt::LeftButton);
    });
    // The progress window is no dialog of its own loop: it is read while the export runs.
    QTimer progressWatch;
    QObject::connect(&progressWatch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<GUT_ProgressWnd*>(widget);
            if (progress == nullptr || !progress->isVisible()) continue;
            progressTitle = progress->windowTitle();
            if (auto* cancel = progress->findChild<QAbstractButton*>()) progressCancel = cancel->text();
        }
    });
    progressWatch.start(10);
    ExportModalGuard guard(4 * kExportStepMilliseconds);

    ASSERT_NO_FATAL_FAILURE(ChooseFileExport());
    progressWatch.stop();

    EXPECT_FALSE(guard.fired) << "a dialog was left open";
    const UT_Config* config = UT_Config::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(shareTitle,
              UT_QStringFromWString(config->GetApplicationName() + UT_GetLocalizedString("IDS_EXPORT_JYX")));
    EXPECT_TRUE(clickedTarget);
    EXPECT_TRUE(typedName) << "the save dialog is the toolkit's own";
    EXPECT_EQ(startFolder.toStdString(), movies.string()) << "the save dialog starts where the last export went";
    EXPECT_EQ(startName, QStringLiteral("earlier.mov")) << "with the target's extension";
    EXPECT_EQ(progressTitle, UT_QStringFromWString(UT_GetLocalizedString("Exporting")));
    EXPECT_EQ(progressCancel, UT_QStringFromWString(UT_GetLocalizedString("CancelButtonText")));
    const QString saved = UT_QStringFromWString(UT_GetLocalizedString("IDS_EXPORT_SUCCESSFULLY_SAVED", "MMX_Strings"));
    EXPECT_EQ(boxTexts, QStringList{saved})
        << "a movie ends with the exporter's own message alone";

    const std::filesystem::path movie = movies / "typed.mov";
    ASSERT_TRUE(std::filesystem::exists(movie));
    EXPECT_EQ(UT_QStringFromWString(PR_Preferences::ReadString(u"Export", u"UserPath", {})).toStdString(),
              movie.string())
        << "the next export starts at the new movie";
    EXPECT_EQ(CountExportedFrames(movie), kExportedMovieFrames);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PV_TEST_ARTIFACTS) / "export-share-dialog.png"));
}

// Replacing a movie asks first: "No" brings the export dialog back with its choice, "Yes"
// writes the new movie over the old one, and a Flash movie ends with the completion message.
TEST_F(ExportThroughMainWindow, AnExistingMovieIsReplacedOnlyAfterTheUserAgrees) {
    ASSERT_NO_FATAL_FAILURE(ShowProjectOfSquares());
    const std::filesystem::path old = movies / "old.swf";
    std::ofstream(old, std::ios::binary) << "old movie";
    const QString yes = UT_QStringFromWString(UT_GetLocalizedString("Yes"));
    const QString no = UT_QStringFromWString(UT_GetLocalizedString("No"));

    int sharesShown = 0;
    QString secondStart;
    QStringList boxTitles;
    QStringList boxTexts;
    const auto note = [&](QMessageBox* box) {
        boxTitles.push_back(box->windowTitle());
        boxTexts.push_back(box->text());
    };
    const auto chooseFlash = [&](EX_SimpleExportDialog* share) {
        ++sharesShown;
        ClickTarget(share, QStringLiteral("btnFlash"));
    };
    WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* share) {
        WhenExportStepShown<QFileDialog>(&steps, [&](QFileDialog* save) {
            WhenExportStepShown<QMessageBox>(&steps, [&](QMessageBox* question) {
                note(question);
                // The dialog comes back: the same target, the name it proposes now is the old movie's.
                WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* again) {
                    WhenExportStepShown<QFileDialog>(&steps, [&](QFileDialog* saveAgain) {
                        if (auto* name = saveAgain->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                            secondStart = name->text();
                        WhenExportStepShown<QMessageBox>(&steps, [&](QMessageBox* questionAgain) {
                            note(questionAgain);
                            WhenExportStepShown<QMessageBox>(&steps, [&](QMessageBox* finished) {
                                note(finished);
                                KeepWidgetPicture(finished, QStringLiteral("export-flash-finished-message.png"));
                                ClickBoxButton(finished, UT_QStringFromWString(UT_GetLocalizedString("OK")));
                            });
                            ClickBoxButton(questionAgain, yes);
                        });
                        QTest::keyClick(saveAgain, Qt::Key_Return);
                    });
                    chooseFlash(again);
                });
                ClickBoxButton(question, no);
            });
            TypeName(save, QStringLiteral("old"));
        });
        chooseFlash(share);
    });
    ExportModalGuard guard(4 * kExportStepMilliseconds);

    ASSERT_NO_FATAL_FAILURE(ChooseFileExport());

    EXPECT_FALSE(guard.fired) << "a dialog was left open";
    EXPECT_EQ(sharesShown, 2);
    EXPECT_EQ(secondStart, QStringLiteral("old.swf"));
    const QString question = UT_QStringFromWString(
        UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", "GUT_Strings"), UT_String(u"old.swf")));
    ASSERT_EQ(boxTexts.size(), 3);
    EXPECT_EQ(boxTexts[0], question);
    EXPECT_EQ(boxTexts[1], question);
    EXPECT_EQ(boxTitles[2], UT_QStringFromWString(UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE")));
    EXPECT_EQ(boxTexts[2], UT_QStringFromWString(UT_GetLocalizedString("IDS_APP_EXPORT_PLAYER_NOT_OPENED")));
    std::ifstream written(old, std::ios::binary);
    std::string signature(3, '\0');
    written.read(signature.data(), 3);
    EXPECT_EQ(signature.substr(1), "WS") << "a Flash movie over the old file";
}

// Cancelling the export in its progress window leaves the old movie as it was, byte for
// byte, and leaves nothing else behind; no message claims a movie was saved.
TEST_F(ExportThroughMainWindow, ACancelledExportLeavesTheOldMovieAsItWas) {
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) GTEST_SKIP() << "FFmpeg is not available";
    // Frames enough that the export is still running when the user cancels.
    ASSERT_NO_FATAL_FAILURE(ShowProjectOfSquares(240));
    const std::filesystem::path old = movies / "old.mov";
    const std::string oldBytes = "old movie";
    std::ofstream(old, std::ios::binary) << oldBytes;

    bool cancelled = false;
    QStringList boxTexts;
    // Once the question is answered the export runs: the progress window's Cancel button is
    // clicked as soon as it shows, and any message after it is noted and closed.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* progress = qobject_cast<GUT_ProgressWnd*>(top); progress != nullptr && !cancelled) {
            auto* cancel = progress->findChild<QPushButton*>();
            if (cancel == nullptr || !cancel->isVisible()) return;
            cancelled = true;
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && cancelled) {
            boxTexts.push_back(box->text());
            box->reject();
        }
    });
    WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* share) {
        WhenExportStepShown<QFileDialog>(&steps, [&](QFileDialog* save) {
            WhenExportStepShown<QMessageBox>(&steps, [&](QMessageBox* question) {
                user.start(10);
                ClickBoxButton(question, UT_QStringFromWString(UT_GetLocalizedString("Yes")));
            });
            TypeName(save, QStringLiteral("old"));
        });
        ClickTarget(share, QStringLiteral("btnQuickTime"));
    });
    ExportModalGuard guard(4 * kExportStepMilliseconds);

    ASSERT_NO_FATAL_FAILURE(ChooseFileExport());
    user.stop();

    EXPECT_FALSE(guard.fired) << "a dialog was left open";
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(boxTexts.contains(
        UT_QStringFromWString(UT_GetLocalizedString("IDS_EXPORT_SUCCESSFULLY_SAVED", "MMX_Strings"))));
    std::ifstream kept(old, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), oldBytes);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(movies))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"old.mov"});
}

// The export command's shortcut opens the dialog from the main window too; its Cancel button
// ends the command with nothing asked, written or remembered.
TEST_F(ExportThroughMainWindow, TheShortcutOpensTheDialogAndCancelEndsTheCommand) {
    ASSERT_NO_FATAL_FAILURE(ShowProjectOfSquares());
    QMainWindow* window = application->GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    bool shown = false;
    bool askedMore = false;
    WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* share) {
        shown = true;
        // Anything modal after the dialog is a question the user should not have had.
        WhenExportStepShown<QDialog>(&steps, [&](QDialog* other) {
            askedMore = true;
            other->reject();
        });
        ClickTarget(share, QStringLiteral("btnCancel"));
    });
    ExportModalGuard guard(4 * kExportStepMilliseconds);
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(RunUntil([&] { return shown; })) << "Ctrl+E did not open the export dialog";
    QTest::qWait(200);

    EXPECT_FALSE(guard.fired);
    EXPECT_FALSE(askedMore);
    EXPECT_TRUE(std::filesystem::is_empty(movies));
    EXPECT_EQ(UT_QStringFromWString(PR_Preferences::ReadString(u"Export", u"UserPath", {})).toStdString(),
              (movies / "earlier.swf").string());
}

// A movie for the video site: the exporter's message, then the site's upload page opened once
// (the desktop's opener is replaced by a recorder) and the message that points to it.
TEST_F(ExportThroughMainWindow, AVideoSiteMovieOpensTheUploadPageOnce) {
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty() || QStandardPaths::findExecutable("ffprobe").isEmpty())
        GTEST_SKIP() << "FFmpeg is not available";
    ASSERT_NO_FATAL_FAILURE(ShowProjectOfSquares());
    std::vector<QUrl> opened;
    UT_SetUrlOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    struct OpenerBack {
        ~OpenerBack() { UT_SetUrlOpener({}); }
    } openerBack;

    QStringList boxTexts;
    // Once the name is typed every message is noted and closed with OK.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        boxTexts.push_back(box->text());
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) QTest::mouseClick(ok, Qt::LeftButton);
        else box->reject();
    });
    WhenExportStepShown<EX_SimpleExportDialog>(&steps, [&](EX_SimpleExportDialog* share) {
        WhenExportStepShown<QFileDialog>(&steps, [&](QFileDialog* save) {
            user.start(10);
            TypeName(save, QStringLiteral("shared"));
        });
        ClickTarget(share, QStringLiteral("btnYouTube"));
    });
    ExportModalGuard guard(4 * kExportStepMilliseconds);

    ASSERT_NO_FATAL_FAILURE(ChooseFileExport());
    user.stop();

    EXPECT_FALSE(guard.fired) << "a dialog was left open";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(),
              UT_QStringFromWString(UT_GetLocalizedString("IDS_YOUTUBE_UPLOAD_WEBPAGE", "MMX_Strings")));
    ASSERT_FALSE(boxTexts.isEmpty());
    EXPECT_EQ(boxTexts.back(),
              UT_QStringFromWString(UT_GetLocalizedString("IDS_EXPORT_FINISH_BROWSER_ON_YOUTUBE", "MMX_Strings")));
    EXPECT_FALSE(boxTexts.contains(UT_QStringFromWString(UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE"))));
    const std::filesystem::path movie = movies / "shared.m4v";
    ASSERT_TRUE(std::filesystem::exists(movie));
    EXPECT_EQ(CountExportedFrames(movie), kExportSceneFrames);
}

}  // namespace
