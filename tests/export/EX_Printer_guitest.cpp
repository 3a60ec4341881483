/*
 * Prints single frames of a three-colour project through the printer exporter and reads the PDF
 * back with command line tools to check it. The fixture keeps settings, temporary folder and
 * default output inside the test's own folder, so a test only has to pick a frame, call Setup and
 * then Export. What the page should show comes from the video track source, rendered directly and
 * scaled to the page, and the two are compared pixel by pixel with some tolerance. The last two
 * tests go through EX_PrintCurrentFrame instead, which takes its frame from the global cell
 * iterator and asks its question through the message handler in force.
 */
#include "export/EX_ExportCommands.h"
#include "export/EX_MovieExportSupport.h"
#include "export/EX_PrinterExporter.h"
#include "export/MMX_ExportTrackSources.h"
#include "tests/scene/SquareLevelSupport.h"
#include "tests/support/ExternalPrograms.h"
#include "tests/support/MessageRecorder.h"

#include "commands/SPO_SettingsMgr.h"
#include "gui/GUT_ProgressWnd.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_RenderRange.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_AtomContainer.h"
#include "platform/QT_MovieExport.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

constexpr std::int32_t kPrintSubtype = static_cast<std::int32_t>(QT_FourCC("grex"));
constexpr std::int32_t kPrintFrames = 3;
// At 72 points per inch these are 11 x 72 = 792 and 8.5 x 72 = 612. RenderedPage scales to the
// same numbers, so that compare gets two pictures of one size.
constexpr int kPageWidth = 792;  // Letter, landscape, in points (pdftoppm -r 72: one pixel each)
constexpr int kPageHeight = 612;

// The test configuration with the program's temporary folder in the test's own folder.
class PrintTestConfig : public ProjectTestConfig {
public:
    // FillTables reads the stored path, and a virtual call reaches that override only after the
    // base class is built, so the path has to be in place before the tables are filled.
    explicit PrintTestConfig(UT_String temporary) : m_temporary(std::move(temporary)) {}

protected:
    bool FillTables() override {
        // The base fills its tables first, so that entry 1 set afterwards is the one that stays.
        ProjectTestConfig::FillTables();
        SetString(1, m_temporary);
        return true;
    }

private:
    UT_String m_temporary;
};

// A 640 x 480 project whose three frames each show a square of their own colour: red, green,
// blue. Prints go to a PDF file unless a test says otherwise.
class EX_PrinterTest : public ProjectTest {
protected:
    EX_PrinterTest() {
        // The configuration only names the temporary folder; the next line creates it.
        UT_Config::SetInstance(new PrintTestConfig(UT_WStringFromCString((folder.Path() / "tmp").string())));
        std::filesystem::create_directories(folder.Path() / "tmp");
        // Preferences written by a test land in this folder and not in the user's own settings.
        // The destructor sets the empty path again.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        SetCurrentAnimationSet(&project);
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"Frames");
        // The camera size is set after the scene is created, because creating the scene takes the
        // preferred size. The render size of 1920 x 1440 expected later is three times this one.
        project.SetFrameRateAndCameraSize(12, 640, 480);
        const CM_ColorRGBA colours[kPrintFrames] = {{230, 30, 20, 255}, {30, 200, 40, 255}, {30, 40, 220, 255}};
        auto level = AS_VectorGraphicLevelObj::Create(u"Squares", scene->NewLevelId());
        // Cells count from 0 and drawing names from 1: drawing "1", the red one, lies in cell 0.
        for (std::int32_t i = 0; i < kPrintFrames; ++i) {
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
            cell->SetDrawing(MakeSquareDrawing(AddSolidColor(*project.GetPaletteList(), colours[i]), 900.0));
            level->SetCells(cell->GetId(), i, 1);
        }
        // The plain pointer is taken before the level is moved into the scene, since `level` must
        // not be used after the move.
        squares = level.get();
        (void)scene->AddLevel(std::move(level));
        (void)PR_Preferences::WriteString(u"Export", u"PrintToFile", UT_WStringFromCString(Pdf().string()));
    }
    ~EX_PrinterTest() override {
        // The iterator is global and was given pointers to the scene and its composition order. It
        // lets go of them here, before the project member that they belong to is destroyed.
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
    }

    [[nodiscard]] std::filesystem::path Pdf() const { return folder.Path() / "page.pdf"; }
    [[nodiscard]] std::filesystem::path WorkFolder() const { return folder.Path() / "tmp" / "TempPrintingWorkingFolder"; }
    [[nodiscard]] AS_RenderRange Frame(std::int32_t frame) {
        AS_RenderRange range;
        // The range is set up with frames counted from 1, the callers count from 0: Frame(1) asks
        // for 2 to 2, the green square.
        range.Setup(&project, true, frame + 1, frame + 1);
        return range;
    }
    void SelectCell(std::int32_t frame) {
        AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
        current.Reset(scene, scene->GetCompositionOrder());
        // The level's place in the view is looked up rather than assumed. The ASSERT below returns
        // from the function it stands in, so this helper has to be void.
        const std::int32_t index = scene->GetCompositionOrder()->GetViewPosition(1, squares->GetId()).index;
        ASSERT_GE(index, 0);
        current.SetCurrentCell(frame, 1, index);
    }
    // The frame as the printer's video source renders it, scaled onto the page.
    QImage RenderedPage(std::int32_t frame) {
        // A component without settings of its own: it leaves the container as it came and reports
        // 0, the value for success.
        struct NoSettings : MMX_MovieExportComponent {
            std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer&) override { return 0; }
        } component;
        const AS_RenderRange range = Frame(frame);
        MMX_VideoTrackSource video(&component, 1920, 1440, 32, range, nullptr);
        MMX_ExportGetDataParams params;
        // One frame lasts kSampleDuration units, so 12 frames make up a second. The requested time
        // counts from the start of the range, which holds one frame, hence 0 whichever frame was
        // chosen.
        params.sourceTimeScale = 12 * MMX_VideoTrackSource::kSampleDuration;
        params.requestedTime = 0;
        if (video.GetData(params) != 0) return {};
        MMX_ImageDescription description;
        // The description lies at the front of a plain byte buffer. Copying it out avoids reading
        // a struct through a pointer that may not be aligned for it.
        std::memcpy(&description, params.desc->bytes.data(), sizeof description);
        QImage image(description.width, description.height, QImage::Format_RGB32);
        const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Rows are rowBytes apart, which need not equal width x 4. Of the four bytes of a
                // pixel the first is skipped and the next three are red, green and blue: pixel 2
                // of row 1 starts at rowBytes + 8.
                const std::uint8_t* p = pixels + y * description.rowBytes + x * 4;
                image.setPixel(x, y, qRgb(p[1], p[2], p[3]));
            }
        // The picture is 4:3 (1.333) and the page 792:612 (1.294), so filling the page stretches
        // it slightly. Keeping the ratio would shift the edges against the printed page.
        return image.scaled(kPageWidth, kPageHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Pixels that differ by more than 10% between the printed page and the picture.
    int DifferingPixels(const QImage& expected, const std::filesystem::path& page) {
        const std::filesystem::path ours = folder.Path() / "ours.png";
        if (!expected.save(PathArgument(ours))) return -1;
        const std::optional<ProgramRun> run = RunProgram(
            "compare", {"-metric", "AE", "-fuzz", "10%", PathArgument(page), PathArgument(ours), "null:"});
        // Only a program that could not be run counts as failure here. The exit status is not
        // used, because compare also ends with a non-zero status when the pictures merely differ;
        // the count itself arrives on the error stream.
        if (!run) return -1;
        bool number = false;
        const int count = QString::fromLocal8Bit(run->err).trimmed().toInt(&number);
        // Text that is not a plain whole number, such as an error message, gives -1 and is not
        // taken for a count.
        return number ? count : -1;
    }
    // The page of the PDF at 72 pixels per inch; empty when pdftoppm failed.
    std::filesystem::path PageImage() {
        // With -singlefile pdftoppm adds no page number to the prefix, so the result is known to
        // be "printed.png".
        const std::filesystem::path prefix = folder.Path() / "printed";
        const std::optional<ProgramRun> run =
            RunProgram("pdftoppm", {"-r", "72", "-png", "-singlefile", PathArgument(Pdf()), PathArgument(prefix)});
        if (!run || !run->ok) return {};
        return prefix.string() + ".png";
    }
    static bool HaveTools() {
        for (const char* tool : {"qpdf", "pdfinfo", "pdftoppm", "compare"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
        return true;
    }

    // The project comes first and owns what the two plain pointers below refer to: the scene
    // directly, the level through the scene.
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* squares = nullptr;
};

TEST_F(EX_PrinterTest, TheFrameIsRenderedAtThreeTimesTheCameraAndPrintedOnOneLandscapeLetterPage) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf, poppler-utils and ImageMagick are needed";
    // A work folder left over from an earlier print is used again, then removed.
    std::filesystem::create_directories(WorkFolder());
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // export starts. It also makes the folder non-empty, so its removal has to take the contents
    // along.
    std::ofstream(WorkFolder() / "left over").put('x');

    EX_PrinterExporter exporter;
    std::vector<EX_FormatInfo> formats;
    exporter.GetFormats(formats);
    EXPECT_EQ(formats, (std::vector<EX_FormatInfo>{{123456, u"Printer", u"", false, false}}));
    // The output path stays empty because the destination comes from the PrintToFile preference
    // written by the fixture.
    ASSERT_TRUE(exporter.Setup(kPrintSubtype, UT_String(), Frame(1), nullptr));
    EXPECT_EQ(exporter.GetRenderWidth(), 1920);
    EXPECT_EQ(exporter.GetRenderHeight(), 1440);
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(WorkFolder()));
    EXPECT_TRUE(messages.texts.empty());

    const std::optional<ProgramRun> check = RunProgram("qpdf", {"--check", PathArgument(Pdf())});
    ASSERT_TRUE(check && check->ok) << (check ? check->out.toStdString() : "");
    const std::optional<ProgramRun> info = RunProgram("pdfinfo", {PathArgument(Pdf())});
    ASSERT_TRUE(info && info->ok);
    const QString text = QString::fromLocal8Bit(info->out);
    // The pattern allows for the padding between pdfinfo's columns, and the line end after the 1
    // keeps a count such as 10 from matching.
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << text.toStdString();

    const std::filesystem::path page = PageImage();
    ASSERT_FALSE(page.empty());
    // Two percent of the page: 792 x 612 = 484704 pixels, which gives 9694 after whole-number
    // division.
    const int allowed = kPageWidth * kPageHeight * 2 / 100;
    const int differing = DifferingPixels(RenderedPage(1), page);
    // A comparison that did not work returns -1, which would pass the upper limit alone, so the
    // lower limit is checked as well.
    EXPECT_GE(differing, 0);
    EXPECT_LE(differing, allowed);
    // Another frame's picture is far from it: the comparison sees the frame.
    EXPECT_GT(DifferingPixels(RenderedPage(0), page), allowed);
}

TEST_F(EX_PrinterTest, ASavedDepthOfZeroIsUsedAsThirtyTwoAndStored) {
    {
        // The component lives only in this block, so the exporter below can learn of the zero
        // depth through the saved settings alone.
        std::unique_ptr<EX_MovieExportComponent> component = EX_OpenMovieExportComponent(QT_FourCC("grex"));
        QT_AtomContainer settings;
        ASSERT_EQ(component->Get().GetSettingsAsAtomContainer(settings), 0);
        EX_SetSettingsDepth(settings, 0);
        ASSERT_EQ(component->Get().SetSettingsFromAtomContainer(settings), 0);
        // The fallback of -1 tells a stored depth of 0 from a missing one.
        ASSERT_EQ(EX_GetSettingsDepth(settings, -1), 0);
        EX_SaveSettings(component->Get(), QT_FourCC("grex"));
    }
    EX_PrinterExporter exporter;
    ASSERT_TRUE(exporter.Setup(kPrintSubtype, UT_String(), Frame(0), nullptr));
    EXPECT_EQ(exporter.GetDepth(), 32);

    // A newly opened component knows only what was saved, so a depth of 32 here shows that Setup
    // wrote the corrected value back and did not just use it.
    std::unique_ptr<EX_MovieExportComponent> reloaded = EX_OpenMovieExportComponent(QT_FourCC("grex"));
    ASSERT_TRUE(EX_LoadSavedSettings(reloaded->Get(), QT_FourCC("grex")));
    QT_AtomContainer settings;
    ASSERT_EQ(reloaded->Get().GetSettingsAsAtomContainer(settings), 0);
    EXPECT_EQ(EX_GetSettingsDepth(settings, -1), 32);
}

TEST_F(EX_PrinterTest, APageThatCannotBePrintedIsAWarningAndTheWorkFolderStillGoes) {
    // No image to print is a refusal of its own.
    EXPECT_FALSE(EX_PrinterExporter::PrintImage(UT_WStringFromCString((folder.Path() / "none").string())));

    // A PDF that cannot be opened stands for a printer that will not start.
    (void)PR_Preferences::WriteString(u"Export", u"PrintToFile",
                                      UT_WStringFromCString((folder.Path() / "missing" / "page.pdf").string()));
    EX_PrinterExporter exporter;
    // Setup succeeds even though the destination folder is missing; the failure belongs to Export,
    // which has to open the file.
    ASSERT_TRUE(exporter.Setup(kPrintSubtype, UT_String(), Frame(0), nullptr));
    EXPECT_FALSE(exporter.Export(nullptr, nullptr, nullptr));
    EXPECT_EQ(messages.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_PRINT_FAILED")});
    EXPECT_EQ(messages.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Warning});
    EXPECT_FALSE(std::filesystem::exists(WorkFolder()));
}

TEST_F(EX_PrinterTest, WithoutThePrintToFileSettingThePrintDialogChoosesWhereTheLetterPageGoes) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf, poppler-utils and ImageMagick are needed";
    (void)PR_Preferences::WriteString(u"Export", u"PrintToFile", UT_String());
    // The dialog runner is static and outlives the test. Resetting it in a destructor also covers
    // an ASSERT that leaves the test early.
    struct Restore {
        ~Restore() { EX_PrinterExporter::SetPrintDialogRunner({}); }
    } restore;

    // Cancelled: nothing is rendered or printed, and nothing is said.
    int asked = 0;
    EX_PrinterExporter::SetPrintDialogRunner([&asked](QPrinter&) {
        ++asked;
        return false;
    });
    EX_PrinterExporter cancelled;
    ASSERT_TRUE(cancelled.Setup(kPrintSubtype, UT_String(), Frame(1), nullptr));
    EXPECT_FALSE(cancelled.Export(nullptr, nullptr, nullptr));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(std::filesystem::exists(WorkFolder()));

    // Printing to a file as the dialog offers it, on another paper: the page is still one
    // landscape Letter sheet, and the dialog is asked once even when asked for before.
    const std::filesystem::path chosen = folder.Path() / "chosen.pdf";
    EX_PrinterExporter::SetPrintDialogRunner([&asked, &chosen](QPrinter& printer) {
        ++asked;
        // The printer reaches the dialog already set to landscape Letter.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(chosen.string()));
        // The runner changes paper and orientation on purpose. The PDF must still measure 792 x
        // 612, so the exporter cannot simply print with the layout the dialog leaves behind.
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        return true;
    });
    EX_PrinterExporter exporter;
    ASSERT_TRUE(exporter.Setup(kPrintSubtype, UT_String(), Frame(1), nullptr));
    ASSERT_TRUE(exporter.AskForPrinter());
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    // One call came from the cancelled print and one from AskForPrinter; Export used that answer
    // and did not ask again.
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(messages.texts.empty());
    const std::optional<ProgramRun> check = RunProgram("qpdf", {"--check", PathArgument(chosen)});
    ASSERT_TRUE(check && check->ok) << (check ? check->out.toStdString() : "");
    const std::optional<ProgramRun> info = RunProgram("pdfinfo", {PathArgument(chosen)});
    ASSERT_TRUE(info && info->ok);
    const QString text = QString::fromLocal8Bit(info->out);
    EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << text.toStdString();
}

TEST_F(EX_PrinterTest, PrintingTheCurrentFramePrintsTheCurrentCellsFrameAfterYes) {
    if (!HaveTools()) GTEST_SKIP() << "qpdf, poppler-utils and ImageMagick are needed";
    SelectCell(2);
    // Playback limited to the first frame does not change which frame is printed.
    SPO_SettingsMgr playback(&project);
    playback.SetCustomPlaybackRange(0, 0);

    // "No": nothing is printed.
    {
        // The recorder's number is the answer it gives: 2 stands for "No" here and 1 for "Yes"
        // further down. The scope puts it in force for this block only.
        MessageRecorder answers(2);
        const UT_MessageHandlerScope scope(&answers);
        EX_PrintCurrentFrame(&project, nullptr, UT_String(), nullptr);
        EXPECT_EQ(answers.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_DO_YOU_WANT_PRINT_CURRENT_FRAME")});
        EXPECT_EQ(answers.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Information});
    }
    EXPECT_FALSE(std::filesystem::exists(Pdf()));

    // "Yes": the current cell's frame, under a progress window titled "Printing".
    std::set<QString> titles;
    // EX_PrintCurrentFrame does not return until it is done, so the progress window can only be
    // seen from within. With an interval of 0 the timer fires whenever events are processed during
    // the print, and the set folds the repeated sightings into one title.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&titles] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<GUT_ProgressWnd*>(window) != nullptr && window->isVisible()) titles.insert(window->windowTitle());
    });
    watch.start(0);
    {
        MessageRecorder answers(1);
        const UT_MessageHandlerScope scope(&answers);
        EX_PrintCurrentFrame(&project, nullptr, UT_String(), nullptr);
        EXPECT_EQ(answers.texts.size(), 1u);
    }
    watch.stop();
    // An empty set would mean that no progress window was ever visible, a second entry that its
    // title changed.
    EXPECT_EQ(titles, (std::set<QString>{QStringLiteral("Printing")}));
    const std::filesystem::path page = PageImage();
    ASSERT_FALSE(page.empty());
    EXPECT_LE(DifferingPixels(RenderedPage(2), page), kPageWidth * kPageHeight * 2 / 100);
}

TEST_F(EX_PrinterTest, PrintingAnEmptyFrameSaysThereIsNothingToExport) {
    // Only frames 0 to 2 hold drawings, so frame 10 is empty.
    SelectCell(10);
    MessageRecorder answers(1);
    const UT_MessageHandlerScope scope(&answers);
    EX_PrintCurrentFrame(&project, nullptr, UT_String(), nullptr);
    // The first text is the question, answered with "Yes"; the second is the notice, so the
    // emptiness is reported only after the answer.
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[1], UT_GetLocalizedString("IDS_MMX_NOTHING_TO_EXPORT", "MMX_Strings"));
    EXPECT_FALSE(std::filesystem::exists(Pdf()));
}

}  // namespace
