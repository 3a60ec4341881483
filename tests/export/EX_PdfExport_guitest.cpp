/*
 * Checks PDF export from the outside: real files are written, then examined with command line
 * tools or by looking at the disk. The first fixture builds one drawing, exports it and compares
 * the rasterised page with the software renderer's picture of the same drawing. A short test
 * covers how the library refuses bad files. The second fixture runs the export command on a small
 * project, with the file dialog and the message handler replaced, so a test sets the current cell
 * and the answers and then reads the dialogs, messages and files that result. The dialog function,
 * current cell, font source and beep count are global, so the fixtures set or restore them.
 */
#include "export/EX_ExportCommands.h"
#include "export/EX_PdfDrawingExporter.h"
#include "export/EX_PdfLibrary.h"
#include "tests/render/software/SR_RendererFixture.h"
#include "tests/scene/ProjectTestSupport.h"
#include "tests/scene/SquareLevelSupport.h"
#include "tests/support/MessageRecorder.h"

#include "gui/GUT_FileDialogs.h"
#include "render/software/MMX_RenderSettings.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"

#include "drawing/GR_TextNode.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_Beep.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_QtString.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

const std::string kPdfGuiSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// An exit code of -1 stands for a tool that did not start, ran out of time or crashed, so
// comparing with 0 covers those cases too.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    // False both when the program cannot be started and when 60 seconds pass; the result then
    // keeps its -1 and empty texts.
    if (!process.waitForFinished(60000)) return run;
    // Qt defines the exit code only for a normal exit, so a crash is mapped to -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// A drawing with solid fills (one with two holes), a linear and a radial gradient, lines of
// both kinds and a text layer, in the software renderer's fixture. The renderer scales a
// drawing alike on both axes, so the field is drawn into a square picture whose middle
// 864 x 648 pixels stand where the page does.
class PdfThirdPartyTest : public ::testing::Test {
protected:
    // At 864 / 5000 pixels per unit one pixel equals one page point, which lets the two pictures
    // be compared pixel by pixel. The checks in this body are EXPECT_ because the ASSERT_ macros
    // return from the function, which a constructor does not allow.
    PdfThirdPartyTest() : f(864, 864) {
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{kPdfGuiSans}));
        f.SetPixelsPerUnit(864.0 / 5000.0);
        const UT_UniqueId blue = f.AddSolid(sr_test::kBlue);
        const UT_UniqueId green = f.AddSolid(sr_test::kGreen);
        const UT_UniqueId linear = f.AddGradient(CM_Color::kLinear, {{0.0, sr_test::kRed}, {1.0, sr_test::kBlue}});
        const UT_UniqueId radial = f.AddGradient(CM_Color::kRadial, {{0.0, sr_test::kGreen}, {1.0, sr_test::kRed}});
        // Edges on multiples of 312.5 units (54 points) fall on whole points of the page, where
        // neither the truncation of the page's coordinates nor the pixel grid moves them.
        GR_Layer& back = f.Track(f.NewLayer());
        f.Rect(back, -1875, -1250, -937.5, 625, &blue);
        f.Rect(back, -1562.5, -937.5, -1250, -625, nullptr);  // holes
        f.Rect(back, -1562.5, 0, -1250, 312.5, nullptr);
        // Takes unit x 0 to 312.5 and 1 to 1250, the left and right sides of the rectangle filled
        // next.
        const GR_Matrix2d linearMapping(937.5, 0.0, 0.0, 937.5, 312.5, 0.0);
        f.Rect(back, 312.5, -1250, 1250, -312.5, &linear, {}, &linearMapping);
        // Centred on the rectangle below, (1250 + 2187.5) / 2 = 1718.75 and (312.5 + 1250) / 2 =
        // 781.25, with a unit length of 468.75, half its side.
        const GR_Matrix2d radialMapping(468.75, 0.0, 0.0, 468.75, 1718.75, 781.25);
        f.Rect(back, 1250, 312.5, 2187.5, 1250, &radial, {}, &radialMapping);
        GR_Layer& front = f.Track(f.NewLayer());
        f.Rect(front, 1562.5, -1562.5, 2187.5, -937.5, &green, GR_LineStyle(GR_LineStyle::kThickLine, blue, 12.0F));
        f.Line(front, {-1250, 1562.5}, {1250, 1562.5}, GR_LineStyle(GR_LineStyle::kThinLine, blue, 1.0F));
        // A slanted line off the grid, whose ends are truncated on the page but not in the
        // renderer; the share of pixels allowed to differ leaves room for this.
        f.Line(front, {-500, 1750}, {500, 1575}, GR_LineStyle(GR_LineStyle::kThickLine, green, 20.0F));

        auto text = std::make_unique<GR_TextLayer>();
        EXPECT_TRUE(text->InsertText(u"Hi"));
        text->SetPlacement(GR_Matrix2d::Translation({0.0, 1000.0}));
        // Kept for RenderSoftware, which draws the text by a separate call; the drawing owns the
        // layer once the node is inserted.
        textLayer = text.get();
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(text));
        EXPECT_TRUE(f.drawing.InsertTextNode(UT_NodePath{0, 0}, node));
    }
    ~PdfThirdPartyTest() override { FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>()); }

    // Begin must come before the layers and Finish after them. The layers are drawn in the order
    // in which they were tracked, back before front, and the text comes last.
    QImage RenderSoftware() {
        f.Begin();
        for (GR_Layer* layer : f.GetTrackedLayers()) f.renderer.RenderLayer(f.ops, layer);
        f.renderer.RenderTextLayer(f.ops, textLayer);
        // Cuts 108 rows off the top and bottom of the square picture, leaving the 864 x 648 field.
        return f.Finish().copy(0, (864 - 648) / 2, 864, 648);
    }

    sr_test::RendererFixture f;
    GR_TextLayer* textLayer = nullptr;
    TestFolder folder;
};

// The order goes from structure to looks: the file must be valid, then have one page of the right
// size, then contain no fonts or text, and only then is it rasterised and compared. Key 1 must be
// the one under which the fixture's palettes are stored.
TEST_F(PdfThirdPartyTest, ThirdPartyToolsReadOnePageOfOutlinesThatLooksLikeTheSoftwareRender) {
    ASSERT_TRUE(EX_InitPdfLibrary());
    const std::filesystem::path pdf = folder.Path() / "drawing.pdf";
    EX_PdfDrawingExporter exporter;
    exporter.SetPaletteList(&f.palettes);
    exporter.SetPaletteKey(1);
    ASSERT_TRUE(exporter.Export(&f.drawing, QString::fromStdString(pdf.string()), 12.0));
    const QString path = QString::fromStdString(pdf.string());

    // qpdf exits with 0 only if it finds neither errors nor warnings.
    const ToolRun check = RunTool("qpdf", {"--check", path});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

    const ToolRun info = RunTool("pdfinfo", {path});
    EXPECT_EQ(info.exitCode, 0);
    // Complaints about a damaged file go to the error stream even when the tool still prints its
    // table.
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QRegularExpression("Page size:\\s+864 x 648 pts"))) << info.out.toStdString();

    const ToolRun fonts = RunTool("pdffonts", {path});
    EXPECT_EQ(fonts.exitCode, 0);
    // The heading takes two lines, the column names and the rule under them; a third line would be
    // an embedded or referenced font.
    EXPECT_EQ(fonts.out.split('\n', Qt::SkipEmptyParts).size(), 2) << fonts.out.toStdString();  // the heading only
    const ToolRun text = RunTool("pdftotext", {path, "-"});
    EXPECT_EQ(text.exitCode, 0);
    // Trimmed because pdftotext ends a page with a form feed even if it found no text.
    EXPECT_TRUE(text.out.trimmed().isEmpty()) << text.out.toStdString();

    const QString stem = QString::fromStdString((folder.Path() / "page").string());
    // At 72 dots per inch a point becomes one pixel. With -singlefile the output is the stem plus
    // .png, with no page number added.
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", path, stem}).exitCode, 0);
    const QImage page(stem + ".png");
    ASSERT_EQ(page.size(), QSize(864, 648));
    const QString ours = QString::fromStdString((folder.Path() / "ours.png").string());
    ASSERT_TRUE(RenderSoftware().save(ours));
    // Counts the pixels that differ by more than the 10% tolerance and prints the count to the
    // error stream. The exit code is not tested, as compare returns 1 for images that merely
    // differ. If the tool did not run, the text is empty and the conversion below reports that it
    // is no number.
    const ToolRun compare = RunTool("compare", {"-metric", "AE", "-fuzz", "10%", stem + ".png", ours, "null:"});
    bool numeric = false;
    const double differing = compare.err.trimmed().split(' ').front().toDouble(&numeric);
    ASSERT_TRUE(numeric) << compare.err.toStdString();
    // One percent of 559872 pixels, about 5598, for smoothed edges and truncated coordinates.
    EXPECT_LE(differing, 0.01 * 864 * 648);

    // probes inside each hole: (x + 2500, 1875 - y) * 0.1728
    const double s = 864.0 / 5000.0;
    // The centres of the holes, at about (189, 459) and (189, 297) on the page and 27 points from
    // the nearest edge, so being off by one pixel cannot change the result. White there means that
    // the page shows through.
    for (const GR_Point2d probe : {GR_Point2d{-1406.25, -781.25}, GR_Point2d{-1406.25, 156.25}}) {
        const QPoint at(static_cast<int>((probe.x + 2500) * s), static_cast<int>((1875 - probe.y) * s));
        EXPECT_EQ(page.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
    }
    // and the region around them is filled
    EXPECT_EQ(page.pixelColor(static_cast<int>((-1700 + 2500) * s), static_cast<int>((1875 + 1100) * s)),
              QColor(Qt::blue));
    // A global render setting, which has to read as on after the export and the render.
    EXPECT_TRUE(MMX_GetTextureAntiAliasing());
}

// Zero is the failure answer of open, newpage and close alike.
TEST(EX_PdfBackend, AFileThatCannotBeOpenedIsRefusedAndLeavesNothing) {
    ASSERT_TRUE(EX_InitPdfLibrary());
    const EX_PdfLibrary& pdf = EX_GetPdfLibrary();
    TestFolder folder;
    const std::string missing = (folder.Path() / "no such folder" / "x.pdf").string();
    EXPECT_EQ(pdf.open(missing.c_str(), "w"), 0);
    // a document without a page is not a PDF: refused at close, the empty file removed
    const std::string empty = (folder.Path() / "empty.pdf").string();
    const EX_PdfLibrary::Handle document = pdf.open(empty.c_str(), "w");
    ASSERT_NE(document, 0);
    // The box has a negative width, so the page is refused and the document still has none when it
    // is closed.
    EXPECT_EQ(pdf.newpage(document, "[0 0 -5 648]", 0), 0);
    EXPECT_EQ(pdf.close(document), 0);
    EXPECT_FALSE(std::filesystem::exists(empty));
    // The handle no longer names a document after the first close, even though that close failed.
    EXPECT_EQ(pdf.close(document), 0);  // closed already
}

// The command over a project whose current cell the test sets.
class EX_PdfCommandTest : public ProjectTest {
protected:
    // The replacement dialog notes its caption and start path and returns the test's answer. It
    // captures this fixture, so it must be taken out again before the fixture goes. The beep
    // counter is shared by the whole process and starts from zero here because one test expects an
    // exact count.
    EX_PdfCommandTest() {
        project.CreateDefaultPalette();
        scene = project.CreateBaseScene(u"One");
        const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), {255, 0, 0, 255});
        level = AddSquareLevel(*scene, red, 1000.0, 2);
        previousDialog = GUT_SetFileDialogFunction(
            [this](GUT_FileDialogMode, QWidget*, const QString& caption, const QString& start, const QString&) {
                captions.push_back(caption);
                starts.push_back(start);
                return answer.isEmpty() ? QStringList() : QStringList{answer};
            });
        UT_ResetBeepCount();
    }
    ~EX_PdfCommandTest() override {
        (void)GUT_SetFileDialogFunction(previousDialog);
        // The global current cell points into the scene of this project. The destructor body runs
        // before the members are destroyed, so the pointers are dropped while they are still
        // valid.
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
    }

    // Makes a cell current the way the command will look for it: by frame and by the column's
    // position in the scene's composition order. A negative index means that the column is not in
    // that order.
    void SelectCell(const AS_DopeSheetLevelObj& column, std::int32_t frame) {
        AS_CellIteratorObservable& current = AS_CellIteratorObservable::GetGlobal();
        current.Reset(scene, scene->GetCompositionOrder());
        const std::int32_t index = scene->GetCompositionOrder()->GetViewPosition(1, column.GetId()).index;
        ASSERT_GE(index, 0);
        current.SetCurrentCell(frame, 1, index);
    }
    // Runs the command answering every question with the button.
    MessageRecorder Run(int reply) {
        MessageRecorder recorder(reply);
        // Declared after the recorder, so the handler is uninstalled before the recorder it points
        // to can go away.
        const UT_MessageHandlerScope scope(&recorder);
        EX_ExportDrawingToPdf(&project, nullptr, nullptr);
        return recorder;
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* level = nullptr;
    GUT_FileDialogFunction previousDialog;
    // What the dialog returns; empty means that the user cancelled.
    QString answer;
    // Filled together with the captions, one entry for each dialog opened, so an empty list proves
    // that none was shown.
    std::vector<QString> starts;
    std::vector<QString> captions;
};

// The answer stays empty, so the command stops at the dialog and only its caption and proposal are
// checked. Cancelling must not bring up a message.
TEST_F(EX_PdfCommandTest, TheDialogIsTheExportsOwnAndProposesTheProjectsNameInAFolderThatExists) {
    SelectCell(*level, 1);
    project.SetName(u"Garden");
    const MessageRecorder cancelled = Run(1);  // no answer: the dialog is cancelled
    ASSERT_EQ(captions.size(), 1U);
    EXPECT_EQ(captions[0], UT_QStringFromWString(UT_GetLocalizedString("IDS_PDF_EXPORT_TITLE")));
    EXPECT_NE(captions[0], UT_QStringFromWString(UT_GetLocalizedString("IDS_KWY_SAVE_AS")));
    // The proposal is the project's name in a folder on the disk, never a folder's name alone.
    ASSERT_TRUE(starts[0].endsWith(QStringLiteral("/Garden.pdf"))) << starts[0].toStdString();
    const std::filesystem::path proposed(starts[0].toStdString());
    EXPECT_TRUE(std::filesystem::is_directory(proposed.parent_path())) << starts[0].toStdString();
    EXPECT_TRUE(cancelled.texts.empty());
}

// Three refusals, each with its own message: no current cell, a column of bitmaps, and a vector
// column at frame 5, where there is no drawing. They have to come before the dialog, hence no
// recorded start path.
TEST_F(EX_PdfCommandTest, ACellWithoutAVectorDrawingBeepsAndSaysWhy) {
    auto bitmapLevel = AS_BitmapLevelObj::Create(u"Picture", scene->NewLevelId());
    const AS_BitmapLevelObj& bitmap = *bitmapLevel;
    (void)scene->AddLevel(std::move(bitmapLevel));
    // Set although no dialog should open: if one did, this file would be written and the last
    // check would find it.
    answer = QString::fromStdString(PathOf("never.pdf").string());

    AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
    MessageRecorder none = Run(1);
    SelectCell(bitmap, 0);
    MessageRecorder other = Run(1);
    SelectCell(*level, 5);
    MessageRecorder empty = Run(1);

    EXPECT_EQ(UT_GetBeepCount(), 3);
    EXPECT_EQ(none.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_NO_DRAWING_COLUMN_SELECTED")});
    EXPECT_EQ(other.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_NOT_A_QRN_COLUMN")});
    EXPECT_EQ(empty.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_EX_EMPTY_CELL")});
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("never.pdf")));
}

// The three runs share one answer, drawing.PDF. The first writes a new file, the second is refused
// at the question about replacing, the third accepts. The name must be lowered before the command
// looks for an existing file, or the question would miss drawing.pdf.
TEST_F(EX_PdfCommandTest, AnExtensionInCapitalsBecomesLowerCaseAndAnExistingFileIsReplacedOnlyAfterYes) {
    SelectCell(*level, 1);
    answer = QString::fromStdString(PathOf("drawing.PDF").string());
    const MessageRecorder first = Run(1);
    const std::filesystem::path written = PathOf("drawing.pdf");
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(PathOf("drawing.PDF")));
    const UT_String shownPath = UT_WStringFromCString(written.string());
    EXPECT_EQ(first.texts, std::vector<UT_String>{UT_GetLocalizedString("IDS_EXPORTED_TO_MESS") + shownPath});
    EXPECT_EQ(first.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Information});
    // the second dialog starts in the folder of the first file
    ASSERT_EQ(starts.size(), 1U);

    // The temporary stream closes at the end of the statement, so the four bytes are on disk
    // before the command runs. The size of 4 afterwards shows that refusing left the file
    // untouched.
    std::ofstream(written, std::ios::trunc) << "kept";
    const MessageRecorder refused = Run(2);
    ASSERT_EQ(refused.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Warning});
    EXPECT_EQ(refused.texts[0],
              UT_FormatWString(UT_GetLocalizedString("IDS_GUT_FILENAME_EXIST", "GUT_Strings"), UT_String(u"drawing.pdf")));
    EXPECT_EQ(std::filesystem::file_size(written), 4U);
    // The project's name proposed in that folder.
    EXPECT_EQ(starts.back(), QString::fromStdString((folder.Path() / "x").replace_filename("").string()) +
                                 UT_QStringFromWString(project.GetName()) + QStringLiteral(".pdf"));

    const MessageRecorder replaced = Run(1);
    // The question comes first and the report of success second; the file's head then proves that
    // the old content is gone.
    ASSERT_EQ(replaced.kinds.size(), 2U);
    EXPECT_EQ(replaced.kinds[0], UT_MessageKind::Warning);
    std::ifstream in(written, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_TRUE(MMX_GetTextureAntiAliasing());
}

// The chosen folder does not exist. The command must warn with the full path as its only message,
// and must not create the folder to make the export work.
TEST_F(EX_PdfCommandTest, AFileThatCannotBeWrittenIsNamedAndNothingClaimsSuccess) {
    SelectCell(*level, 0);
    answer = QString::fromStdString(PathOf("missing folder/drawing.pdf").string());
    const MessageRecorder failed = Run(1);
    ASSERT_EQ(failed.kinds, std::vector<UT_MessageKind>{UT_MessageKind::Warning});
    EXPECT_EQ(failed.texts[0], UT_FormatWString(UT_GetLocalizedString("IDS_EX_PDF_NOT_WRITTEN"),
                                                UT_WStringFromCString(PathOf("missing folder/drawing.pdf").string())));
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing folder")));

    answer.clear();  // cancelled: nothing shown
    EXPECT_TRUE(Run(1).texts.empty());
}

}  // namespace
