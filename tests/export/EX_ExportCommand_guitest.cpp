/*
 * Drives the export dialog and the export command with a user's answers queued in advance. The
 * fixture swaps in its own message handler, file dialog, web opener, dialog factory and settings
 * store, all of them process-wide hooks. The first group of tests builds EX_SimpleExportDialog
 * directly and invokes its slots by name. The second group calls Run, which reaches ScriptedDialog
 * through the factory and watches the progress window. Queues must be filled before the call that
 * consumes them, since an empty one reads as a cancel or as reply 0.
 */
#include "export/EX_ExportCommands.h"
#include "export/EX_FlashExporter.h"
#include "export/EX_SimpleExportDialog.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"

#include "commands/SPO_SettingsMgr.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_RenderRange.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_MovieExport.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr std::int32_t kFrames = 3;
// Format ids travel as signed 32-bit integers, so the four-character codes are cast once here and
// compared as plain numbers in the tests.
const auto kMooV = static_cast<std::int32_t>(QT_FourCC("MooV"));
const auto kM4V = static_cast<std::int32_t>(QT_FourCC("M4V "));

// Every message with its title, each answered by the next scripted reply (0 when none is left).
class ScriptedMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind, const UT_String& title, const UT_String& text, const UT_String&, const UT_String&,
                    const UT_String&) override {
        // Title and text are stored before the reply is looked up, so titles[i] and texts[i]
        // belong to the same message even when no reply was scripted.
        titles.push_back(title);
        texts.push_back(text);
        // Reply 0 stands for a message nobody answered. In the tests below 1 means Yes and 2 means
        // No to a question, and 0 does not count as Yes.
        if (replies.empty()) return 0;
        const int reply = replies.front();
        replies.pop_front();
        return reply;
    }
    // Compares whole texts, so a formatted question has to be built with the same arguments before
    // it is looked for.
    [[nodiscard]] bool Showed(const UT_String& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    std::vector<UT_String> titles;
    std::vector<UT_String> texts;
    std::deque<int> replies;
};

// An exporter that only lists formats.
class ListingExporter : public EX_ExporterBase {
public:
    explicit ListingExporter(std::vector<EX_FormatInfo> formats) : m_formats(std::move(formats)) {}
    // Replaces whatever the caller's list held instead of appending to it.
    void GetFormats(std::vector<EX_FormatInfo>& formats) const override { formats = m_formats; }
    [[nodiscard]] std::int32_t GetShareCapabilities() const override { return 0; }
    // Setup and Export both fail, so a dialog test that went on to export with this class would
    // get no file. The dialog tests need nothing but the format list.
    bool Setup(std::int32_t, const UT_String&, const AS_RenderRange&, VL_View*) override { return false; }
    bool Export(UT_Progress*, UT_String*, std::int32_t*) override { return false; }

private:
    std::vector<EX_FormatInfo> m_formats;
};

EX_FormatInfo Format(std::int32_t id, const char16_t* extension) {
    EX_FormatInfo format;
    format.id = id;
    format.extension = extension;
    return format;
}

// One choice the scripted dialog makes: the exporter (index in the list) and format, the
// file and the flags; a choice with no file cancels.
struct Choice {
    int exporter = 0;
    std::int32_t formatId = 0;
    std::filesystem::path file;
    std::int32_t flags = 0;
};

// The export command's dialog with the choices written in advance.
class ScriptedDialog : public EX_ExportDialogInterface {
public:
    // The choices and the counter are references to the fixture's members. A script therefore
    // carries on from one dialog object to the next, and the count survives after a dialog is
    // destroyed.
    ScriptedDialog(const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* project,
                   const SPO_SettingsMgr* settings, std::deque<Choice>& choices, int& shown)
        : EX_ExportDialogInterface(exporters, project, settings), m_choices(choices), m_shown(shown) {}
    bool Exec() override {
        // Counted before any early return, so a cancelled showing is included in the number the
        // tests check.
        ++m_shown;
        if (m_choices.empty()) return false;
        const Choice choice = m_choices.front();
        m_choices.pop_front();
        // The choice has already been taken off the queue here, so a cancel uses up its entry, and
        // none of the result members are set.
        if (choice.file.empty()) return false;
        // The index picks an entry of m_formats, not of the exporter list passed to the
        // constructor. The tests use 0 for the Flash entry and 1 for a movie entry, and the index
        // is not range-checked.
        m_exporter = m_formats[static_cast<std::size_t>(choice.exporter)].exporter;
        m_formatId = choice.formatId;
        m_flags = choice.flags;
        m_path = PL_FileSpec(UT_WStringFromCString(choice.file.string()));
        return true;
    }
    UT_String GetTitle() const override { return {}; }
    UT_String GetAuthor() const override { return {}; }

private:
    std::deque<Choice>& m_choices;
    int& m_shown;
};

// The test configuration with the share window's configuration flag (55: keep the toolkit's
// own dialog flags) and icon picture (string 12) chosen.
class ShareWindowConfig : public ProjectTestConfig {
public:
    ShareWindowConfig(bool toolkitFlags, UT_String icon) : m_toolkitFlags(toolkitFlags), m_icon(std::move(icon)) {}

protected:
    bool FillTables() override {
        // The base tables go in first, so that the flag and the string set afterwards override
        // what the ordinary test configuration holds for the same numbers.
        ProjectTestConfig::FillTables();
        SetFlag(55, m_toolkitFlags);
        SetString(12, m_icon);
        return true;
    }

private:
    bool m_toolkitFlags;
    UT_String m_icon;
};

// A three-frame project of coloured squares, with the messages, the file dialog and the
// web opener recorded.
class EX_ExportCommandTest : public ProjectTest {
protected:
    // The handler scope is entered in the initialiser list, so messages raised while the project
    // is being built are recorded as well.
    EX_ExportCommandTest() : scope(&messages) {
        SetCurrentAnimationSet(&project);
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Frames");
        project.SetFrameRateAndCameraSize(12, 320, 240);
        const CM_ColorRGBA colours[kFrames] = {{230, 30, 20, 255}, {30, 200, 40, 255}, {30, 40, 220, 255}};
        auto level = AS_VectorGraphicLevelObj::Create(u"Squares", scene->NewLevelId());
        // Drawing "1" is exposed on frame index 0, "2" on 1 and "3" on 2, each for one frame and
        // in its own colour. The animation is thus exactly kFrames long, which the range tests
        // rely on.
        for (std::int32_t i = 0; i < kFrames; ++i) {
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
            cell->SetDrawing(MakeSquareDrawing(AddSolidColor(*project.GetPaletteList(), colours[i]), 900.0));
            level->SetCells(cell->GetId(), i, 1);
        }
        (void)scene->AddLevel(std::move(level));
        // The global cell iterator is pointed at the scene once the level has been added. It keeps
        // referring to fixture data, which is why the destructor resets it.
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        settings = std::make_unique<SPO_SettingsMgr>(&project);
        // Preferences go to a folder belonging to the test, so a remembered export path neither
        // comes from the user's own settings nor ends up in them.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");

        previousFileDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode, QWidget*, const QString&, const QString& start, const QString&) {
                // The proposed start path is noted before the answer is chosen, so starts counts
                // cancelled file dialogs too. An exhausted queue and a blank answer both return an
                // empty list, which means cancel.
                starts.push_back(start);
                if (answers.empty()) return QStringList();
                const QString answer = answers.front();
                answers.pop_front();
                return answer.isEmpty() ? QStringList() : QStringList{answer};
            });
        // Reports success without starting a browser, so the command carries on as if the page had
        // opened.
        UT_SetUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        (void)EX_SetExportDialogFactory([this](const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* p,
                                               const SPO_SettingsMgr* s) {
            return std::make_unique<ScriptedDialog>(exporters, p, s, choices, shown);
        });
    }
    // The installed callbacks capture this fixture and the iterator points into its project. They
    // are all detached here, in the destructor body, because the members they use are destroyed
    // right after it.
    ~EX_ExportCommandTest() override {
        (void)EX_SetExportDialogFactory({});
        UT_SetUrlOpener({});
        (void)GUT_SetFileDialogFunction(previousFileDialog);
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    // Runs the export command; the progress window's caption and cancel text are noted, and
    // the export is cancelled as soon as the window shows when cancelProgress is set.
    void Run(bool cancelProgress = false) {
        // The command runs synchronously, so the progress window can be seen only from inside its
        // own event processing. A timer with interval 0 fires whenever that processing has nothing
        // else pending. It is local, so the watching ends with this call.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<GUT_ProgressWnd*>(widget);
                // Other top-level widgets and a progress window not yet on screen are passed over.
                // The noted strings therefore stay empty when no export got as far as showing the
                // window.
                if (progress == nullptr || !progress->isVisible()) continue;
                progressTitle = progress->windowTitle();
                if (auto* button = progress->findChild<QPushButton*>()) cancelText = button->text();
                if (cancelProgress) progress->cancel();
            }
        });
        watch.start();
        // Both outputs start with values the command must overwrite. Without them the two checks
        // after the call would pass even if the command left its arguments alone.
        playAfterwards = true;
        text = u"left over";
        EX_RunExportCommand(&project, nullptr, path, playAfterwards, text, nullptr, settings.get());
        EXPECT_FALSE(playAfterwards);
        EXPECT_TRUE(text.empty());
    }
    [[nodiscard]] std::filesystem::path Out(const char* name) const { return folder.Path() / name; }
    // The text is a marker: a file that still reads "old movie" was not touched by the export. The
    // stream is a temporary, so the file is flushed and closed when the statement ends.
    static void WriteOld(const std::filesystem::path& file) {
        std::ofstream(file, std::ios::binary) << "old movie";
    }
    [[nodiscard]] std::string Bytes(const std::filesystem::path& file) const {
        const std::vector<std::uint8_t> bytes = ReadBytes(file);
        return {bytes.begin(), bytes.end()};
    }
    // Searches the executable path. The movie tests skip themselves when the tool is absent, while
    // the Flash tests run without it.
    static bool HaveFfmpeg() { return !QStandardPaths::findExecutable("ffmpeg").isEmpty(); }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    std::unique_ptr<SPO_SettingsMgr> settings;
    // Must be declared before scope, which receives its address. Members are destroyed in reverse
    // order, so the scope ends while the handler still exists.
    ScriptedMessages messages;
    UT_MessageHandlerScope scope;
    GUT_FileDialogFunction previousFileDialog;
    std::deque<QString> answers;
    std::vector<QString> starts;
    std::vector<QUrl> opened;
    std::deque<Choice> choices;
    int shown = 0;
    PL_FileSpec path;
    bool playAfterwards = false;
    UT_String text;
    // Filled by Run from the visible progress window. Empty after a run means that no such window
    // was seen, which the tests take as proof that no export began.
    QString progressTitle;
    QString cancelText;
};

// ---- The dialog.

TEST_F(EX_ExportCommandTest, EachTargetSetsItsFlagsAndLooksUpItsFormat) {
    ListingExporter flash({Format(0, u"swf")});
    ListingExporter movies({Format(kMooV, u"mov"), Format(QT_FourCC("VfW "), u"avi"), Format(QT_FourCC("dvc!"), u"dv"),
                            Format(QT_FourCC("grex"), u"png"), Format(kM4V, u"m4v")});
    // One row per slot: what the dialog should hold after that slot ran and a file was chosen. The
    // expected flags are written as plain numbers, so the row with 2 also pins the value of
    // kForVideoSite.
    struct Target {
        const char* slot;
        std::int32_t flags;
        std::int32_t formatId;
        EX_ExporterBase* exporter;
        const char* extension;
    };
    const Target targets[] = {
        {"OnExportToFlash", 0, 0, &flash, "swf"},
        {"OnExportToQuicktime", 0, kMooV, &movies, "mov"},
        {"OnExportToAVI", 0, static_cast<std::int32_t>(QT_FourCC("VfW ")), &movies, "avi"},
        {"OnExportToDVStream", 0, static_cast<std::int32_t>(QT_FourCC("dvc!")), &movies, "dv"},
        {"OnExportToImageSequence", 0, static_cast<std::int32_t>(QT_FourCC("grex")), &movies, "png"},
        {"OnExportToYouTube", 2, kM4V, &movies, "m4v"},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.slot);
        EX_SimpleExportDialog dialog({&flash, &movies}, &project, settings.get());
        // The flags from an earlier choice: first a cancelled video-site choice.
        answers = {QString()};
        // The flags are set before the file dialog is asked for, so they remain after the cancel.
        // This leaves the value 2 behind, and the next slot has to set its own flags for the rows
        // expecting 0 to pass.
        QMetaObject::invokeMethod(&dialog, "OnExportToYouTube");
        EXPECT_EQ(dialog.GetFlags(), EX_ExporterBase::kForVideoSite);
        // Rejected is also the result of a QDialog that has not finished yet, so the missing
        // exporter below is the stronger sign that nothing was accepted.
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "a cancelled file dialog keeps it open";
        EXPECT_EQ(dialog.GetExporter(), nullptr);
        // The chosen name has an extension no target uses. For the Flash row "chosen.txt" must
        // come back as "chosen.swf", which shows that the extension is replaced and not appended.
        answers = {UT_QStringFromWString(UT_WStringFromCString(Out("chosen.txt").string()))};
        QMetaObject::invokeMethod(&dialog, target.slot);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetFormatId(), target.formatId);
        EXPECT_EQ(dialog.GetExporter(), target.exporter);
        EXPECT_EQ(dialog.GetFlags(), target.flags);
        PL_FileSpec chosen;
        dialog.GetPath(chosen);
        EXPECT_EQ(UT_QStringFromWString(chosen.GetString()).toStdString(),
                  (folder.Path() / (std::string("chosen.") + target.extension)).string());
    }
}

TEST_F(EX_ExportCommandTest, TheLayoutsButtonsRunTheirTargets) {
    ListingExporter flash({Format(0, u"swf")});
    ListingExporter movies({Format(kMooV, u"mov"), Format(QT_FourCC("VfW "), u"avi"), Format(QT_FourCC("dvc!"), u"dv"),
                            Format(QT_FourCC("grex"), u"png"), Format(kM4V, u"m4v")});
    EX_SimpleExportDialog dialog({&flash, &movies}, &project, settings.get());
    dialog.show();
    // The clicks below are real mouse events sent to the buttons, so the window has to be on
    // screen first. ASSERT stops the test here if it does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Kept beside the test for a look at the dialog.
    (void)dialog.grab().save(QStringLiteral("share-dialog.png"));
    // Object names given to the buttons by the dialog's layout. Renaming one there makes findChild
    // return null and fails the test at that name.
    const char* buttons[] = {"btnFlash", "btnQuickTime", "btnAVI", "btnDVStream", "btnImageSequence", "btnYouTube"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        auto* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        // No answers are queued, so each file dialog is cancelled and the window stays open for
        // the next button. One new entry in starts shows that the click reached its slot.
        const std::size_t before = starts.size();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(starts.size(), before + 1) << "its file dialog was asked for";
    }
    auto* cancel = dialog.findChild<QAbstractButton*>(QStringLiteral("btnCancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Visibility is what tells a closed dialog from an open one here, because the result would
    // read Rejected in both cases.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EX_ExportCommandTest, WithoutAMediaLibraryThePortablePlayerTargetOnlyExplains) {
    ListingExporter movies({Format(kM4V, u"m4v")});
    EX_SimpleExportDialog dialog({&movies}, &project, settings.get());
    // A usable answer is queued on purpose. If the slot did ask for a file, the dialog would get
    // one and be accepted, and the checks on starts and the result would notice.
    answers = {UT_QStringFromWString(UT_WStringFromCString(Out("a.m4v").string()))};
    QMetaObject::invokeMethod(&dialog, "OnExportToIPod");
    ASSERT_EQ(messages.titles.size(), 1u);
    EXPECT_EQ(messages.titles[0], UT_GetLocalizedString("IDS_ITUNES_NOT_INSTALLED_TITLE"));
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_ITUNES_NOT_INSTALLED_MSG"));
    EXPECT_EQ(dialog.GetFlags(), 0);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The format lookup fails before the file dialog is reached. The user gets neither a question nor
// a message, and the dialog simply stays as it was.
TEST_F(EX_ExportCommandTest, ATargetNoExporterOffersDoesNothing) {
    ListingExporter flash({Format(0, u"swf")});
    EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
    QMetaObject::invokeMethod(&dialog, "OnExportToQuicktime");
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(dialog.GetExporter(), nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(EX_ExportCommandTest, TheLaterExporterOfAFormatWins) {
    ListingExporter first({Format(kMooV, u"mov")});
    // Both exporters list the same id, and the extensions differ only to tell the entries apart.
    // The order of the exporter list therefore decides which one handles a format.
    ListingExporter second({Format(kMooV, u"qt")});
    EX_SimpleExportDialog dialog({&first, &second}, &project, settings.get());
    answers = {UT_QStringFromWString(UT_WStringFromCString(Out("a").string()))};
    QMetaObject::invokeMethod(&dialog, "OnExportToQuicktime");
    EXPECT_EQ(dialog.GetExporter(), &second);
}

TEST_F(EX_ExportCommandTest, TheFileStartsInTheDocumentsFolderAndIsRememberedWithTheTargetsExtension) {
    ListingExporter flash({Format(0, u"swf")});
    {
        EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
        EXPECT_EQ(dialog.windowTitle().toStdString(),
                  UT_QStringFromWString(UT_Config::Instance()->GetApplicationName() +
                                        UT_GetLocalizedString("IDS_EXPORT_JYX"))
                      .toStdString());
        // Choosing "x.mov" for the Flash target gives "x.swf", and this corrected path is what
        // gets stored, not the name as typed.
        answers = {UT_QStringFromWString(UT_WStringFromCString(Out("x.mov").string()))};
        QMetaObject::invokeMethod(&dialog, "OnExportToFlash");
        ASSERT_EQ(starts.size(), 1u);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_EQ(starts[0], documents + u'/' + UT_QStringFromWString(UT_GetLocalizedString("My animation")) + QStringLiteral(".swf"));
        PL_FileSpec chosen;
        dialog.GetPath(chosen);
        EXPECT_EQ(UT_QStringFromWString(chosen.GetString()).toStdString(), Out("x.swf").string());
        EXPECT_EQ(UT_QStringFromWString(PR_Preferences::ReadString(u"Export", u"UserPath", {})).toStdString(),
                  Out("x.swf").string());
    }
    // No answer is left, so this choice is cancelled. The start path has been recorded by then:
    // "x.swf" in the test's folder instead of "My animation.swf" in the documents folder.
    EX_SimpleExportDialog next({&flash}, &project, settings.get());
    QMetaObject::invokeMethod(&next, "OnExportToFlash");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].toStdString(), Out("x.swf").string());
}

TEST_F(EX_ExportCommandTest, AStoredPathThatIsNotAbsoluteStartsInTheDocumentsFolder) {
    ListingExporter flash({Format(0, u"swf")});
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString firstUse =
        documents + u'/' + UT_QStringFromWString(UT_GetLocalizedString("My animation")) + QStringLiteral(".swf");
    // Relative, in the home folder's shorthand, or with a drive letter: none is a path here.
    for (const char16_t* stored :
         {u"movies/earlier.swf", u"earlier.swf", u"~/earlier.swf", u"C:\\movies\\earlier.swf"}) {
        SCOPED_TRACE(UT_CStringFromWString(stored));
        ASSERT_TRUE(PR_Preferences::WriteString(u"Export", u"UserPath", stored));
        // Cleared on every pass so that starts[0] belongs to the stored value being tried.
        starts.clear();
        EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
        QMetaObject::invokeMethod(&dialog, "OnExportToFlash");
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0], firstUse);
        EXPECT_EQ(UT_QStringFromWString(PR_Preferences::ReadString(u"Export", u"UserPath", {})),
                  UT_QStringFromWString(stored))
            << "a cancelled choice writes nothing";
    }
    // The next choice puts an absolute path in its place.
    answers = {UT_QStringFromWString(UT_WStringFromCString(Out("chosen").string()))};
    EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
    QMetaObject::invokeMethod(&dialog, "OnExportToFlash");
    EXPECT_EQ(UT_QStringFromWString(PR_Preferences::ReadString(u"Export", u"UserPath", {})).toStdString(),
              Out("chosen.swf").string());
}

TEST_F(EX_ExportCommandTest, TheWindowTakesItsFlagsAndIconFromTheConfiguration) {
    ListingExporter flash({Format(0, u"swf")});
    // Taken from a plain QDialog at run time, because the toolkit's default flags differ between
    // platforms and Qt versions.
    const Qt::WindowFlags toolkitDefault = QDialog().windowFlags();
    struct Case {
        bool toolkitFlags;
        const char16_t* icon;
        bool iconShown;
    };
    for (const Case& c : {Case{false, u"AppIconPng_small.png", true}, Case{true, u"AppIconPng.png", true},
                          Case{false, u"no-such-icon.png", false}, Case{false, u"", false}}) {
        SCOPED_TRACE(UT_CStringFromWString(c.icon));
        // Has to be in place before the dialog is constructed. The flags and the icon are checked
        // straight after construction, without the window being shown.
        UT_Config::SetInstance(new ShareWindowConfig(c.toolkitFlags, c.icon));
        EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
        const Qt::WindowFlags flags = dialog.windowFlags();
        if (c.toolkitFlags) {
            EXPECT_EQ(flags, toolkitDefault);
        } else {
            // A plain dialog with its system menu: no help, minimise or maximise button.
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
            EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
            EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        }
        EXPECT_EQ(!dialog.windowIcon().isNull(), c.iconShown);
        // A missing picture costs the icon alone.
        EXPECT_NE(dialog.findChild<QAbstractButton*>(QStringLiteral("btnFlash")), nullptr);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Test Product") +
                                            UT_QStringFromWString(UT_GetLocalizedString("IDS_EXPORT_JYX")));
    }
}

TEST_F(EX_ExportCommandTest, TheRangeStartsAtThePlaybackStartAndEndsAtTheAnimationsEnd) {
    ListingExporter flash({Format(0, u"swf")});
    // The playback range counts frames from 0 and the render range from 1, so a start of 1 becomes
    // frame 2. The playback end of 1 is ignored: the range runs to frame 3, which leaves 3 - 1 = 2
    // frames.
    settings->SetCustomPlaybackRange(1, 1);
    EX_SimpleExportDialog dialog({&flash}, &project, settings.get());
    AS_RenderRange range;
    dialog.FillRenderRange(range);
    EXPECT_EQ(range.GetFirstFrame(), 2);
    EXPECT_EQ(range.GetLastFrame(), kFrames);
    EXPECT_EQ(range.CountFrames(), kFrames - 1);
    EXPECT_TRUE(dialog.GetTitle().empty());
    EXPECT_TRUE(dialog.GetAuthor().empty());
}

// ---- The command.

TEST_F(EX_ExportCommandTest, AFlashExportEndsWithTheCompletionMessage) {
    choices = {{0, 0, Out("movie.swf"), 0}};
    Run();
    EXPECT_TRUE(std::filesystem::exists(Out("movie.swf")));
    // The first byte of the signature tells the kind of compression, so it is left out of the
    // comparison. "WS" is common to the Flash variants.
    EXPECT_EQ(Bytes(Out("movie.swf")).substr(1, 2), "WS");
    EXPECT_EQ(UT_QStringFromWString(path.GetString()).toStdString(), Out("movie.swf").string());
    ASSERT_EQ(messages.titles.size(), 1u);
    EXPECT_EQ(messages.titles[0], UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE"));
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_APP_EXPORT_PLAYER_NOT_OPENED"));
    EXPECT_EQ(progressTitle, UT_QStringFromWString(UT_GetLocalizedString("Exporting")));
    EXPECT_EQ(cancelText, UT_QStringFromWString(UT_GetLocalizedString("CancelButtonText")));
    EXPECT_TRUE(opened.empty());
}

TEST_F(EX_ExportCommandTest, AnExistingFileIsReplacedOnlyAfterYes) {
    WriteOld(Out("movie.swf"));
    choices = {{0, 0, Out("movie.swf"), 0}, {0, 0, Out("movie.swf"), 0}};
    // The first showing is answered No and the second Yes. Both questions concern the same file,
    // so the same choice is queued twice. The closing message finds no reply left and gets 0.
    messages.replies = {2, 1};
    Run();
    EXPECT_EQ(shown, 2) << "No brings the dialog back";
    ASSERT_GE(messages.texts.size(), 2u);
    const UT_String question =
        UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", "GUT_Strings"), UT_String(u"movie.swf"));
    EXPECT_EQ(messages.texts[0], question);
    EXPECT_EQ(messages.texts[1], question);
    EXPECT_EQ(Bytes(Out("movie.swf")).substr(1, 2), "WS") << "Yes exports over it";
    EXPECT_FALSE(std::filesystem::exists(Out("movie.swf.part")));
}

TEST_F(EX_ExportCommandTest, AFileThatCannotBeReplacedIsRefusedBeforeAnyExport) {
    // The super-user is not bound by the permission bits set below, so the refusal could not be
    // provoked.
    if (geteuid() == 0) GTEST_SKIP() << "the super-user may write anywhere";
    const std::filesystem::path locked = folder.Path() / "locked";
    std::filesystem::create_directories(locked);
    WriteOld(locked / "movie.swf");
    // Reading and entering the folder stay allowed, so the file can be found and read. Without
    // write permission on the folder no entry can be created, removed or renamed in it, which
    // makes replacing the movie impossible.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    choices = {{0, 0, locked / "movie.swf", 0}};
    messages.replies = {1};
    Run();
    // Restored before the first check, because a failing ASSERT leaves the function at once and a
    // locked folder could then not be emptied during clean-up.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    // The first showing takes the queued choice. After the refusal the second finds the queue
    // empty and cancels, which ends the command.
    EXPECT_EQ(shown, 2) << "the dialog comes back";
    ASSERT_EQ(messages.titles.size(), 2u);
    EXPECT_EQ(messages.titles[1], UT_GetLocalizedString("IDS_GUT_FILE_EXIST_N_LOCK_TITLE", "GUT_Strings"));
    EXPECT_EQ(messages.texts[1], UT_GetLocalizedString("IDS_GUT_FILE_EXIST_N_LOCK_MSG", "GUT_Strings"));
    EXPECT_EQ(Bytes(locked / "movie.swf"), "old movie");
    EXPECT_TRUE(progressTitle.isEmpty()) << "no export was started";
}

TEST_F(EX_ExportCommandTest, ARangeWithoutFramesHasNothingToExport) {
    // A playback range that starts after the animation's end.
    settings->SetCustomPlaybackRange(kFrames + 5, kFrames + 6);
    choices = {{0, 0, Out("movie.swf"), 0}};
    Run();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_MMX_NOTHING_TO_EXPORT", "MMX_Strings"));
    EXPECT_FALSE(std::filesystem::exists(Out("movie.swf")));
    EXPECT_TRUE(progressTitle.isEmpty());
}

TEST_F(EX_ExportCommandTest, ACancelledExportLeavesTheOldFileAndAnnouncesNothing) {
    WriteOld(Out("movie.swf"));
    // The video-site flag is set so that an upload question or an opened page would show up if the
    // command went on after the cancel. Reply 1 agrees to replace the old file, so the export
    // really starts.
    choices = {{0, 0, Out("movie.swf"), EX_ExporterBase::kForVideoSite}};
    messages.replies = {1};
    Run(true);
    EXPECT_EQ(Bytes(Out("movie.swf")), "old movie");
    EXPECT_FALSE(std::filesystem::exists(Out("movie.swf.part")));
    EXPECT_FALSE(messages.Showed(UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE")));
    EXPECT_EQ(messages.texts.size(), 1u) << "only the question";
    EXPECT_TRUE(opened.empty());
}

TEST_F(EX_ExportCommandTest, AMovieEndsWithTheExportersOwnMessage) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not available";
    choices = {{1, kMooV, Out("movie.mov"), 0}};
    Run();
    EXPECT_TRUE(std::filesystem::exists(Out("movie.mov")));
    // Exactly one message is allowed, so the general completion message of the Flash case must not
    // be added to the exporter's own.
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], UT_GetLocalizedString("IDS_EXPORT_SUCCESSFULLY_SAVED", "MMX_Strings"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(EX_ExportCommandTest, AVideoSiteMovieAsksBeforeOpeningTheUploadPageOnce) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not available";
    const UT_String page = UT_GetLocalizedString("IDS_YOUTUBE_UPLOAD_WEBPAGE", "MMX_Strings");
    const UT_String question = UT_FormatWString(UT_GetLocalizedString("IDS_EXPORT_ASK_OPEN_VIDEO_SITE", "MMX_Strings"), page);
    // No: the movie is written, the question shows the page, and no browser starts.
    choices = {{1, kM4V, Out("movie.m4v"), EX_ExporterBase::kForVideoSite}};
    Run();
    EXPECT_TRUE(std::filesystem::exists(Out("movie.m4v")));
    EXPECT_TRUE(messages.Showed(question));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(messages.Showed(UT_GetLocalizedString("IDS_EXPORT_FINISH_BROWSER_ON_YOUTUBE", "MMX_Strings")));

    // Yes: the page opens once.
    messages.texts.clear();
    // More replies than questions are queued, so Yes is given to whichever message comes first.
    // The new file name keeps a question about replacing the first movie out of the run.
    messages.replies = {1, 1, 1};
    choices = {{1, kM4V, Out("movie2.m4v"), EX_ExporterBase::kForVideoSite}};
    Run();
    EXPECT_TRUE(messages.Showed(question));
    // The list was not cleared between the runs, so one entry covers both: none from the first and
    // a single one from the second.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(),
              UT_QStringFromWString(UT_GetLocalizedString("IDS_YOUTUBE_UPLOAD_WEBPAGE", "MMX_Strings")));
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(), UT_GetLocalizedString("IDS_EXPORT_FINISH_BROWSER_ON_YOUTUBE", "MMX_Strings"));
    EXPECT_FALSE(messages.Showed(UT_GetLocalizedString("IDS_APP_EXPORT_COMPLETE")));
}

// With no choice queued the first Exec returns false. The count of 1 shows that a cancel ends the
// command instead of bringing the dialog back, and path stays unset.
TEST_F(EX_ExportCommandTest, ACancelledDialogExportsNothing) {
    Run();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(path.IsSet());
}

}  // namespace
