// Files dragged in from another program onto the exposure grid of the real program: a second
// program offers a picture, a voice, a Flash movie, an Illustrator drawing and a text file as a
// "text/uri-list", and the display's own pointer carries them over through the X server's test
// extension. The picture goes into a bitmap element at the drop frame; the others become new
// elements, one undo step each; the text file is refused. Pictures of each drop are kept for a
// person to look at.
#include "app/JyxApplication.h"
#include "app/WqApplication.h"
#include "app/JyxPanelBuilder.h"
#include "tests/app/AppFirstRunSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/PeerFileDrag.h"
#include "tests/app/XTestPointer.h"
#include "tests/support/MessageRecorder.h"

#include "commands/DC_CreateLevelCommand.h"
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetGrid.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"
#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace file_drop_from_outside {

// A program of the path run with the arguments: nothing when it is not installed, else
// whether it finished with exit code 0, and what it wrote on its error stream.
struct ToolRun {
    bool ok = false;
    QByteArray err;
};
std::optional<ToolRun> RunTool(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return std::nullopt;
    QProcess process;
    process.start(found, arguments);
    ToolRun run;
    run.ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.err = process.readAllStandardError();
    return run;
}

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

const std::filesystem::path kSourceRoot = std::filesystem::path(PV_TEST_DATA_DIR) / ".." / ".." / "..";

class FileDropFromOutside : public AppProjectTest {
protected:
    void SetUp() override {
        AppProjectTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!pointer.IsAvailable()) GTEST_SKIP() << pointer.WhyUnavailable();
        application->SetUserLevel(3);
        sheet = application->GetPanelBuilder().GetExposureSheet();
        ASSERT_NE(sheet, nullptr);
        grid = sheet->GetImpl().GetGrid();
        ASSERT_NE(grid, nullptr);
        application->GetMainWindow()->move(0, 0);
        // A window as large as the display, as a user working with the sheet makes it: the
        // frames dropped on stand side by side in the sheet without scrolling.
        application->GetMainWindow()->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
        application->GetMainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(application->GetMainWindow()));
    }
    [[nodiscard]] CDopeSheetObj& Scene() const { return *application->GetProject()->GetCurrentScene(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *application->GetProject()->GetCommandHistory(); }
    [[nodiscard]] const AS_CompositionOrder& Order() const { return *Scene().GetCompositionOrder(); }
    // The first grid row of an element of the class; -1 when none.
    template <class Level>
    [[nodiscard]] int RowOf() const {
        for (int r = 0; r < Order().GetViewCount(3); ++r)
            if (dynamic_cast<const Level*>(Order().GetViewLevel2(3, r)) != nullptr) return r;
        return -1;
    }
    template <class Level>
    [[nodiscard]] int CountOf() const {
        int count = 0;
        for (int r = 0; r < Order().GetViewCount(3); ++r)
            if (dynamic_cast<const Level*>(Order().GetViewLevel2(3, r)) != nullptr) ++count;
        return count;
    }
    void AddElement(std::int32_t kind, const UT_String& name) {
        DC_CreateLevelCommand create(application->GetProject(), true, 1, name, kind, AS_ViewPosition{1, 0}, 10,
                                     Scene().GetNumber());
        ASSERT_TRUE(History().Execute(create, name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->GetElementCount() == Order().GetViewCount(3); }, 2000));
    }
    // The second program drags the files onto the grid's cell at (frame, row) under the
    // display's pointer; its answer ("dropped" or "refused").
    std::string DragFromOutside(const std::vector<std::filesystem::path>& files, int frame, int row) {
        return DragFilesFromPeer(pointer, *grid, files, frame, row);
    }

    XTestPointer pointer;
    CDopeSheetView* sheet = nullptr;
    DS_DopeSheetGrid* grid = nullptr;
};

TEST_F(FileDropFromOutside, PicturesFillABitmapCellOtherFilesBecomeElementsAndTextIsRefused) {
    MessageRecorder messages;
    const UT_MessageHandlerScope scope(&messages);
    const std::filesystem::path folder = world.WriteFile("drops/.keep").parent_path();

    // The files, made by the programs that make such files.
    const std::filesystem::path picture = folder / "orange.png";
    const auto convert = RunTool(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("16x12"), QStringLiteral("xc:orange"),
                                     PathText(picture)});
    if (!convert) GTEST_SKIP() << "ImageMagick (convert) is not installed";
    ASSERT_TRUE(convert->ok) << convert->err.toStdString();
    const std::filesystem::path spoken = folder / "spoken.wav";
    const std::filesystem::path voice = folder / "voice.wav";
    const auto speak = RunTool(QStringLiteral("espeak-ng"),
                                  {QStringLiteral("-w"), PathText(spoken), QStringLiteral("one two")});
    if (!speak) GTEST_SKIP() << "espeak-ng is not installed";
    ASSERT_TRUE(speak->ok) << speak->err.toStdString();
    const auto resample = RunTool(QStringLiteral("sox"), {PathText(spoken), QStringLiteral("-r"),
                                                             QStringLiteral("22050"), PathText(voice)});
    if (!resample) GTEST_SKIP() << "sox is not installed";
    ASSERT_TRUE(resample->ok) << resample->err.toStdString();
    // A movie written by FreeHEP's SWF writer.
    const std::filesystem::path movie = folder / "shapes.swf";
    std::filesystem::copy_file(kSourceRoot / "fuzz" / "swf" / "corpus" / "flash_import" / "freehep-shapes.swf", movie);
    // An Illustrator drawing written by Ghostscript's ps2ai, its header made that of an
    // Illustrator 5 file (ps2ai's own header names no program the reader knows).
    std::ifstream converted(kSourceRoot / "tests" / "import" / "data" / "ghostscript" / "star_curve_text.ai",
                            std::ios::binary);
    std::string art((std::istreambuf_iterator<char>(converted)), std::istreambuf_iterator<char>());
    const std::size_t creator = art.find("%%Creator:");
    const std::string endSetup = "%%EndSetup\n";
    ASSERT_NE(creator, std::string::npos);
    ASSERT_NE(art.find(endSetup), std::string::npos);
    art.replace(creator, art.find('\n', creator) - creator, "%%Creator: Adobe Illustrator(R) 5.0");
    art.insert(art.find(endSetup) + endSetup.size(), "%AI5_BeginLayer\n0 1 0 1 0 0 0 79 128 255 Lb\n");
    const std::filesystem::path drawing = world.WriteFile("drops/star_curve_text.ai", art);
    const std::filesystem::path text = world.WriteFile("drops/notes.txt", "not a picture");

    AddElement(kDC_BitmapLevelKind, u"Paper");
    AddElement(kDC_VectorLevelKind, u"Ink");
    const int bitmapRow = RowOf<AS_BitmapLevelObj>();
    ASSERT_GE(bitmapRow, 0);
    // The grid of an empty scene shows frames 0 and 1 only: the drop frame is the later one, a
    // cell on the display (a frame past the grid has no place to drop on).
    constexpr int kFrame = 1;
    ASSERT_GT(grid->GetFrameCount(), kFrame);

    // The picture onto the bitmap element fills its cell at the frame.
    std::size_t steps = History().GetUndoCount();
    EXPECT_EQ(DragFromOutside({picture}, kFrame, bitmapRow), "dropped");
    const auto* paper = dynamic_cast<const AS_BitmapLevelObj*>(Order().GetViewLevel2(3, RowOf<AS_BitmapLevelObj>()));
    ASSERT_NE(paper, nullptr);
    EXPECT_NE(paper->GetDrawingAtFrame(kFrame), nullptr);
    for (int f = 0; f < kFrame; ++f) EXPECT_EQ(paper->GetDrawingAtFrame(f), nullptr) << f;
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("file_drop_picture.png"));

    // The voice and the movie onto the vector element come in as new elements.
    const auto inkRow = [&] { return RowOf<AS_VectorGraphicLevelObj>(); };
    steps = History().GetUndoCount();
    const int sounds = CountOf<AS_SoundLevel>();
    EXPECT_EQ(DragFromOutside({voice}, kFrame, inkRow()), "dropped");
    EXPECT_EQ(CountOf<AS_SoundLevel>(), sounds + 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("file_drop_voice.png"));

    steps = History().GetUndoCount();
    int elements = Order().GetViewCount(3);
    EXPECT_EQ(DragFromOutside({movie}, kFrame, inkRow()), "dropped");
    EXPECT_GT(Order().GetViewCount(3), elements);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("file_drop_movie.png"));

    // An Illustrator file written by Ghostscript's ps2ai comes in as a new vector element whose
    // drawing starts at the drop frame.
    steps = History().GetUndoCount();
    const int vectors = CountOf<AS_VectorGraphicLevelObj>();
    EXPECT_EQ(DragFromOutside({drawing}, kFrame, inkRow()), "dropped");
    EXPECT_EQ(CountOf<AS_VectorGraphicLevelObj>(), vectors + 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    bool drawnAtFrame = false;
    for (int r = 0; r < Order().GetViewCount(3); ++r)
        if (const auto* level = dynamic_cast<const AS_VectorGraphicLevelObj*>(Order().GetViewLevel2(3, r));
            level != nullptr && level->GetName().starts_with(u"star_curve_text"))
            drawnAtFrame = level->GetDrawingAtFrame(kFrame) != nullptr && level->GetDrawingAtFrame(0) == nullptr;
    EXPECT_TRUE(drawnAtFrame);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("file_drop_illustrator.png"));

    // A text file is nothing the program imports: refused, no step.
    steps = History().GetUndoCount();
    elements = Order().GetViewCount(3);
    EXPECT_EQ(DragFromOutside({text}, kFrame, inkRow()), "refused");
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Order().GetViewCount(3), elements);
    KeepWidgetPicture(application->GetMainWindow(), QStringLiteral("file_drop_text_refused.png"));
}

}  // namespace file_drop_from_outside
