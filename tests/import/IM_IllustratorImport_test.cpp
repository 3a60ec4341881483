/*
 * Writes small Illustrator files to a temporary folder, imports them into the cells of a vector
 * level and checks what the scene, its palettes, the undo history and the message handler hold
 * afterwards. The fixture installs a recording handler before a test body runs, so each test
 * compares the exact texts an import showed. Most tests follow one path: build a file's text with
 * AiFile, write it, call Import, then look at frame 3 and on. One test also renders an imported
 * drawing and compares its ink with Ghostscript's output. The rest exercise the line reader and
 * the number finder directly, without a scene.
 */
#include "tests/commands/ImportTestSupport.h"
#include "tests/support/ExternalPrograms.h"

#include "import/IM_ColorPalette.h"
#include "import/illustrator/IM_IllustratorAi.h"
#include "import/plugins/IM_FrameworkImpl.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/VL_Views.h"

#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"

#include "color/CM_PaletteList.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace im_illustrator_import_test {

// Expected messages come from the string table by key, so the tests do not depend on the wording
// of a text, only on which one was chosen.
[[nodiscard]] UT_String Text(const char* key) { return UT_GetLocalizedString(key, "IM_Strings"); }
// Puts a file's bare name into a message. Most import messages are expected with the name alone,
// not the path the file was imported from.
[[nodiscard]] UT_String Formatted(const char* key, const char16_t* name) {
    return UT_FormatWString(Text(key), UT_String(name));
}

// Keeps every message shown while it is the current handler.
class RecordingHandler : public UT_MessageHandler {
public:
    struct Message {
        UT_MessageKind kind;
        UT_String title;
        UT_String text;
    };
    // Only the kind, title and text are kept; the other three strings are dropped. It returns 1 at
    // once, so an import that shows a message goes on without a user.
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String&,
                    const UT_String&, const UT_String&) override {
        messages.push_back({kind, title, text});
        return 1;
    }
    [[nodiscard]] std::vector<UT_String> Texts() const {
        std::vector<UT_String> texts;
        for (const Message& message : messages) texts.push_back(message.text);
        return texts;
    }
    std::vector<Message> messages;
};

// A plug-in for "ai" files inside the test: each file gives the number of one-stroke drawings.
class AiPlugIn final : public SDK_Importer {
public:
    // Records the path it was given, so that a test can check which files reached the plug-in,
    // then builds its drawings through the factory without opening the file.
    std::int32_t Import(const char16_t* path, SDK_DrawingFactory* factory) override {
        paths.emplace_back(path);
        factory->SetStrokeStyle(3);
        for (int i = 0; i < drawings; ++i) {
            // Each drawing is opened, changed and closed in turn, and the layer and stroke are
            // added between BeginChange and EndChange.
            factory->BeginDrawing();
            (void)factory->BeginChange();
            GR_Layer* layer = factory->AddLayer(0);
            const std::int32_t knots[2] = {0, 1};
            // Two points as x, y pairs. The end x grows with the index, so the strokes differ: 10
            // for the first drawing, 20 for the second.
            const float points[4] = {0.0F, 0.0F, 10.0F * static_cast<float>(i + 1), 10.0F};
            (void)factory->AddStroke(layer, 2, knots, points);
            factory->EndChange();
            factory->EndDrawing();
        }
        return 0;
    }
    const char* GetDescription() override { return "Test PDF"; }
    std::int32_t GetExtensionCount() override { return 1; }
    // The extension carries no dot, and an index past the count of one gives null.
    const char* GetExtension(std::int32_t index) override { return index == 0 ? "ai" : nullptr; }

    std::vector<UT_String> paths;
    int drawings = 2;
};

// A filled black square from 100 to 200 on both axes: k sets the CMYK fill, m and l trace the
// corners and f fills the path. It is the default body wherever a test only needs art that
// imports.
constexpr const char* kSquare = "0 0 0 1 k\n100 100 m\n200 100 l\n200 200 l\n100 200 l\nf\n";

// An Illustrator file: the first line, the creator line, a setup, then the body.
std::string AiFile(const std::string& creator, const std::string& body = kSquare,
                   const std::string& first = "%!PS-Adobe-3.0") {
    return first + "\n%%Creator: " + creator + "\n%%BoundingBox: 0 0 612 792\n%%EndSetup\n%AI5_BeginLayer\n" +
           "0 1 0 1 0 0 0 79 128 255 Lb\n(Layer 1) Ln\n" + body + "LB\n%AI5_EndLayer--\n%%PageTrailer\n%%EOF\n";
}

// Gives each test a scene with a vector level "V" and a handler that records messages. Import,
// Level and DrawingAt all work on that level unless a test passes another one.
class IllustratorImportTest : public ImportTest {
protected:
    IllustratorImportTest() : m_level(AddVectorLevel(1, u"V")), m_scope(&m_messages) {}

    // Imports with frame 3 as the first cell. Level 0 stands for the fixture's own level, and the
    // result is the number of files imported, not of drawings. The reader lives only for this
    // call, so nothing of it carries over to a second import in the same test.
    std::int32_t Import(const std::vector<UT_String>& paths, bool group = false, std::int32_t level = 0) {
        std::vector<PL_FileSpec> files;
        for (const UT_String& path : paths) files.emplace_back(path);
        IM_IllustratorAi reader(CellAt(level != 0 ? level : m_level, 3), files, project.get());
        EXPECT_TRUE(reader.IsUsable());
        return reader.Import(group, nullptr);
    }
    UT_String Write(const std::string& name, const std::string& text) const { return WriteText(name, text); }
    // The cast to a reference throws std::bad_cast if the level is not a vector level, so a wrong
    // setup ends the test instead of giving a null.
    [[nodiscard]] AS_VectorGraphicLevelObj& Level() const {
        return dynamic_cast<AS_VectorGraphicLevelObj&>(*Scene(1).GetLevel(m_level));
    }
    // Null means that the frame has no cell, or that its cell holds no vector drawing.
    [[nodiscard]] GR_VectorDrawingObj* DrawingAt(std::int32_t frame) const {
        AS_DopeSheetDrawingObj* cell = Level().GetDrawingAtFrame(frame);
        return cell != nullptr ? dynamic_cast<GR_VectorDrawingObj*>(cell->GetDrawing()) : nullptr;
    }

    // Members are built in this order and destroyed in reverse. The scope holds a pointer to the
    // recorder, so m_messages must stay declared before m_scope: it then exists before it is
    // installed and outlives the scope.
    std::int32_t m_level;
    RecordingHandler m_messages;
    UT_MessageHandlerScope m_scope;
};

// Runs one file per case through the checks made before any art is read, and expects either one
// imported drawing with no message or no import with exactly one message.
TEST_F(IllustratorImportTest, HeaderChecks) {
    struct Case {
        const char16_t* name;
        std::string file;
        UT_String message;  // empty: imported
    };
    // The creator's version decides the first cases. 8.0 and 5.5 import, while 9.0 and 4.0 are
    // numbers outside the accepted range. "CS" holds no number at all and gets a different
    // message. Bracketed text such as (R) or (TM) does not matter.
    const Case cases[] = {
        {u"a.ai", AiFile("Adobe Illustrator(R) 8.0"), {}},
        {u"b.ai", AiFile("Adobe Illustrator(R) 9.0"), Formatted("IDS_IM_ILLUSTRATOR_VERSION", u"b.ai")},
        {u"c.ai", AiFile("Adobe Illustrator CS"), Formatted("IDS_IM_BAD_ILLUSTRATOR_VERSION", u"c.ai")},
        {u"d.ai", AiFile("Adobe Illustrator(TM) 5.5"), {}},
        {u"e.ai", AiFile("Adobe Illustrator(R) 4.0"), Formatted("IDS_IM_ILLUSTRATOR_VERSION", u"e.ai")},
        {u"f.ai", AiFile("ps2ai.ps vers. 2.14"), u"f.ai" + Formatted("IDS_IM_NOT_ILLUSTRATOR_OR_FREEHAND", u"f.ai")},
        {u"g.ai", AiFile("Adobe Illustrator(R) 8.0", kSquare, "%!PS"), Formatted("IDS_IM_NOT_ILLUSTRATOR_FILE", u"g.ai")},
        {u"h.ai", "%!PS-Adobe-3.0\n%%Title: no creator\n%%EndSetup\n", Formatted("IDS_IM_NOT_ILLUSTRATOR_FILE", u"h.ai")},
        {u"i.ai", "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 7.0\n%AI5_BeginLayer\n" + std::string(kSquare),
         Formatted("IDS_IM_ERROR_TOKEN_ENDSETUP", u"i.ai")},
        // A layer start before the end of the setup does not count.
        {u"j.ai", "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 7.0\n%AI5_BeginLayer\n%%EndSetup\n" +
                      std::string(kSquare) + "%%PageTrailer\n",
         Formatted("IDS_IM_ERROR_TOKEN_AI5", u"j.ai")},
        // The creator line may stand anywhere; FreeHand bodies start at the end of the setup.
        {u"k.ai", "%!PS-Adobe-2.0\n%%Title: k\n%%EndSetup\n" + std::string(kSquare) + "%%Creator: FreeHand 9\n%%PageTrailer\n", {}},
        {u"empty.ai", "", Formatted("IDS_IM_NOT_ILLUSTRATOR_FILE", u"empty.ai")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UT_CStringFromWString(c.name));
        // The recorder lives as long as the test, so without this a message from one case would be
        // counted in the next.
        m_messages.messages.clear();
        const UT_String path = Write(UT_CStringFromWString(c.name), c.file);
        const std::int32_t imported = Import({path});
        if (c.message.empty()) {
            EXPECT_EQ(imported, 1);
            // The streamed part is evaluated only when the check fails, so front() is not reached
            // while the list is empty.
            EXPECT_TRUE(m_messages.messages.empty()) << UT_CStringFromWString(m_messages.Texts().front());
            ASSERT_NE(DrawingAt(3), nullptr);
            EXPECT_EQ(DrawingAt(3)->GetLayerCount(), 1);
        } else {
            EXPECT_EQ(imported, 0);
            EXPECT_EQ(m_messages.Texts(), std::vector<UT_String>{c.message});
        }
    }
}

TEST_F(IllustratorImportTest, FilesFillConsecutiveCellsAsOneUndoGroup) {
    // The saved bytes of the state are compared again after the undo, which catches any leftover
    // that the separate counts would not show.
    const std::vector<std::uint8_t> before = State();
    const std::size_t palettes = Scene(1).GetPaletteList()->GetPaletteCount();
    const std::size_t steps = History().GetUndoCount();
    const UT_String a = Write("a.ai", AiFile("Adobe Illustrator(R) 8.0"));
    const UT_String b = Write("b.ai", AiFile("Adobe Illustrator(R) 6.0", "1 0 0 0 k\n10 10 m 20 10 l 20 20 l f\n"));
    const UT_String c = Write("c.ai", AiFile("Adobe Illustrator(R) 5.0"));
    EXPECT_EQ(Import({a, b, c}, true), 3);
    EXPECT_TRUE(m_messages.messages.empty());
    // Three files with grouping on add a single step, so one Undo takes back all the cells and the
    // palette together.
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoLabel(), Text("IDS_IM_ILLUSTRATOR_IMPORT"));
    // Three files starting at frame 3 fill frames 3, 4 and 5.
    for (std::int32_t frame = 3; frame < 6; ++frame) EXPECT_NE(DrawingAt(frame), nullptr) << frame;
    // Each file must give a drawing of its own, not one drawing shown in two cells.
    EXPECT_NE(DrawingAt(3), DrawingAt(4));
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), palettes + 1) << "one import palette for the run";
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), palettes);
}

// Three files fail for different reasons: unreadable art, a version that is too old and a path
// with no file. Each failure is reported in the order given and does not stop the files after it.
TEST_F(IllustratorImportTest, FailedFilesLeaveNoPaletteCellOrStep) {
    const std::vector<std::uint8_t> before = State();
    const std::size_t palettes = Scene(1).GetPaletteList()->GetPaletteCount();
    const std::size_t steps = History().GetUndoCount();
    const UT_String bad = Write("bad.ai", AiFile("Adobe Illustrator(R) 8.0", "0 1 0 0 k\n100 100 m 0 0 0 1 k f\n"));
    const UT_String old = Write("old.ai", AiFile("Adobe Illustrator(R) 3.0"));
    // This path is only composed, not written, so opening it fails.
    const UT_String missing = UT_String((folder.Path() / "missing.ai").u16string());
    EXPECT_EQ(Import({bad, old, missing}, true), 0);
    // The damaged file is named with the line where its drawing stopped being readable.
    const UT_String damaged =
        UT_FormatWString(UT_GetLocalizedString("IDS_IM_ILLUSTRATOR_DAMAGED_AT", "IM_Strings"), u"bad.ai", 9);
    EXPECT_EQ(m_messages.Texts(), (std::vector<UT_String>{damaged,
                                                          Formatted("IDS_IM_ILLUSTRATOR_VERSION", u"old.ai"),
                                                          Formatted("IDS_IM_CANNOT_IMPORT_FILE", u"missing.ai")}));
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), palettes);
    EXPECT_EQ(State(), before);
}

TEST_F(IllustratorImportTest, APointBeyondTheDrawingFailsItsFileWithoutAStep) {
    const std::vector<std::uint8_t> before = State();
    const std::size_t steps = History().GetUndoCount();
    // Builds a filled path whose curve has control points at (far, 0) and (far, far) and ends at
    // (0, far), so a single number sets how far the shape reaches from the page.
    const auto curveAt = [](const std::string& far) {
        return "0 0 0 1 k\n0 0 m\n" + far + " 0 " + far + " " + far + " 0 " + far + " c\n100 100 l\nf\n";
    };
    // Two sizes, a thousand million and a million million, must fail with the same message
    // although they differ a thousandfold.
    const UT_String nine = Write("nine.ai", AiFile("Adobe Illustrator(R) 8.0", curveAt("1000000000")));
    const UT_String twelve = Write("twelve.ai", AiFile("Adobe Illustrator(R) 8.0", curveAt("1000000000000")));
    EXPECT_EQ(Import({nine, twelve}, true), 0);
    EXPECT_EQ(m_messages.Texts(), (std::vector<UT_String>{Formatted("IDS_IM_ILLUSTRATOR_OUT_OF_RANGE", u"nine.ai"),
                                                          Formatted("IDS_IM_ILLUSTRATOR_OUT_OF_RANGE", u"twelve.ai")}));
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(State(), before);
    // Far from the page but within the drawing's reach: imported.
    m_messages.messages.clear();
    // 100000 is accepted and 1000000000 is refused, so the limit lies somewhere between them.
    EXPECT_EQ(Import({Write("far.ai", AiFile("Adobe Illustrator(R) 8.0", curveAt("100000")))}), 1);
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_NE(DrawingAt(3), nullptr);
}

// The file is the same kind that imports elsewhere; only the target differs. A bitmap level cannot
// take the vector drawing, so the import must fail and leave no palette or cell behind.
TEST_F(IllustratorImportTest, ADrawingWithoutAPlaceFailsItsFile) {
    const std::int32_t bitmap = AddBitmapLevel(u"B", 4);
    const std::vector<std::uint8_t> before = State();
    const std::size_t palettes = Scene(1).GetPaletteList()->GetPaletteCount();
    EXPECT_EQ(Import({Write("a.ai", AiFile("Adobe Illustrator(R) 8.0"))}, false, bitmap), 0);
    EXPECT_EQ(m_messages.Texts(), std::vector<UT_String>{Formatted("IDS_IM_CANNOT_IMPORT_FILE", u"a.ai")});
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), palettes);
}

TEST_F(IllustratorImportTest, EachFileReportsItsOwnSkippedItems) {
    // A raster block and a text object, neither of which is imported. The square after them still
    // is, so the file counts as imported and only earns a warning.
    const std::string skipped = "%AI5_BeginRaster\n1 2 3\n%AI5_EndRaster\n0 To\n(Hello) Tx\nTO\n";
    const UT_String first = Write("first.ai", AiFile("Adobe Illustrator(R) 8.0", skipped + kSquare));
    const UT_String second = Write("second.ai", AiFile("Adobe Illustrator(R) 8.0"));
    EXPECT_EQ(Import({first, second}), 2);
    // Two files but one message: the second skipped nothing, so it gets no report and does not
    // repeat the first one's items.
    ASSERT_EQ(m_messages.messages.size(), 1U);
    const RecordingHandler::Message& report = m_messages.messages[0];
    EXPECT_EQ(report.kind, UT_MessageKind::Warning);
    EXPECT_EQ(report.title, Text("IDS_IM_ERROR"));
    // Each kind of skipped item is one list entry ended by a carriage return, in the order met in
    // the file.
    EXPECT_EQ(report.text, Text("IDS_IM_ILLUSTRATOR_ERROR_HEADER") + u"- Raster Objects\r- Text\r");
}

TEST_F(IllustratorImportTest, PdfFilesGoToTheirPlugIn) {
    AiPlugIn plugIn;
    const UT_String pdf = Write("drawing.ai", "%PDF-1.4\n%binary\n");
    const UT_String ai = Write("after.ai", AiFile("Adobe Illustrator(R) 8.0"));
    // The framework is given the address of a local object, so it is unregistered right after the
    // import, before the checks and before the object goes away.
    IM_FrameworkImpl::Instance().RegisterImporter(&plugIn);
    const std::int32_t imported = Import({pdf, ai});
    (void)IM_FrameworkImpl::Instance().UnregisterImporter(&plugIn);
    // Two files count as two although they give three drawings: the plug-in fills frames 3 and 4
    // and the plain file goes to frame 5.
    EXPECT_EQ(imported, 2);
    // The second file has the same extension but is not passed to the plug-in, so the choice rests
    // on the content and not on the name.
    EXPECT_EQ(plugIn.paths, std::vector<UT_String>{pdf});
    EXPECT_TRUE(m_messages.messages.empty());
    for (std::int32_t frame = 3; frame < 6; ++frame) EXPECT_NE(DrawingAt(frame), nullptr) << frame;

    // Without a plug-in the file is listed as one no importer reads.
    m_messages.messages.clear();
    EXPECT_EQ(Import({pdf}), 0);
    // This message ends with the full path, unlike those that carry only the file's name.
    EXPECT_EQ(m_messages.Texts(), std::vector<UT_String>{Text("IDS_IM_UNSUPPORTED_FILE_FORMAT") + pdf});
}

// --- a file of Ghostscript's PostScript-to-Illustrator conversion

// The data file as it is.
std::string ReadData(const std::string& name) {
    // Binary mode keeps the line ends as stored. A file that cannot be opened gives an empty
    // string, which the caller checks for before using it.
    std::ifstream stream(std::filesystem::path(PV_TEST_DATA_DIR) / "ghostscript" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The conversion made an Illustrator 5 file: its creator line changed and a layer started
// after its setup.
std::string AsIllustrator5(std::string file) {
    // The file must hold a creator line and an "%%EndSetup" line ended by a plain newline, since
    // both results of find are used as positions. The replaced range stops before the creator
    // line's newline, so the lines below it keep their places.
    const std::size_t creator = file.find("%%Creator:");
    file.replace(creator, file.find('\n', creator) - creator, "%%Creator: Adobe Illustrator(R) 5.0");
    const std::string endSetup = "%%EndSetup\n";
    // The layer start goes after the setup because one standing before it does not count, as the
    // header cases show.
    file.insert(file.find(endSetup) + endSetup.size(), "%AI5_BeginLayer\n0 1 0 1 0 0 0 79 128 255 Lb\n");
    return file;
}

// The drawing through a drawing view at Ghostscript's scale at 72 dots an inch, drawn by the
// software renderer without smoothing on white: a square of `side` pixels (a multiple of 5,
// so that the view's field is whole units) whose pixel (0, 0) is Ghostscript's pixel (left,
// top) of a page `pageHeight` points high.
QImage RenderAsGhostscript(const GR_DrawingObj& drawing, CDopeSheetObj& scene, int side, int left, int top,
                           double pageHeight) {
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, false, true, false};
    EXPECT_TRUE(canvas.SetSize(side, side, 32));
    canvas.SetViewport(0, 0, side, side);
    canvas.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    VL_DrawingView view;
    view.GetState().baseFactor = 1.0;  // the field fills the width exactly
    view.MarkDirty();
    view.SetFieldSize(static_cast<std::int32_t>(std::lround(side * IM_IllustratorAi::kScale)));
    // The square's centre, a page point, in drawing space.
    const double centreX = left + side / 2.0;
    // Image rows run down and page points run up, hence the subtraction. With side 600, left 6,
    // top 96 and a page 792 high, the centre is x = 306 and y = 792 - 396 = 396.
    const double centreY = pageHeight - (top + side / 2.0);
    // Takes the page point to drawing space by subtracting the page origin and then scaling, with
    // the importer's own constants, so the view follows if those change.
    view.SetDrawingOffset((centreX - IM_IllustratorAi::kPageOriginX) * IM_IllustratorAi::kScale,
                          (centreY - IM_IllustratorAi::kPageOriginY) * IM_IllustratorAi::kScale);
    view.SetAspectRatio(1.0);
    GR_GraphicOps context(&renderer);
    context.SetViewport(0, 0, side, side);
    (void)context.SetPaletteList(scene.GetPaletteList(), scene.GetNumber());
    view.SetupRenderContext(context, 0.0);
    VS_Matrix4 identity;
    identity.SetIdentity();
    context.SetCameraMatrix(identity);
    GR_CanvasBinding binding(context, &canvas);
    EXPECT_TRUE(canvas.BeginFrame(true, true, false));
    renderer.BeginRender();
    drawing.Render(context);
    renderer.EndRender();
    canvas.EndFrame(true);
    return canvas.GetImage().convertToFormat(QImage::Format_Grayscale8);
}

// Checks that the conversion is refused as it stands and imports once it is made an Illustrator 5
// file, then compares the result with Ghostscript's drawing pixel by pixel.
TEST_F(IllustratorImportTest, AGhostscriptConversionImportsAsOneDrawing) {
    const std::string converted = ReadData("star_curve_text.ai");
    ASSERT_FALSE(converted.empty());
    EXPECT_EQ(Import({Write("converted.ai", converted)}), 0) << "as converted it is not an Illustrator file";
    EXPECT_EQ(m_messages.Texts(), std::vector<UT_String>{
                                      u"converted.ai" + Formatted("IDS_IM_NOT_ILLUSTRATOR_OR_FREEHAND", u"converted.ai")});

    m_messages.messages.clear();
    const std::string file = AsIllustrator5(converted);
    const UT_String path = Write("art.ai", file);
    std::vector<IM_CMYK> colours;
    {
        // The palette is reached through the reader, so the colours are copied out before the
        // block ends and the reader is destroyed.
        IM_IllustratorAi reader(CellAt(m_level, 3), {PL_FileSpec(path)}, project.get());
        ASSERT_EQ(reader.Import(false, nullptr), 1);
        for (const IM_ColorContainer& entry : reader.GetImportPalette()->GetEntries())
            if (entry.cmyk) colours.push_back(*entry.cmyk);
    }
    ASSERT_NE(DrawingAt(3), nullptr);
    // Channels run from 0 to 255, so black is (0, 0, 0, 255). The list also fixes the order of the
    // entries and that no colour appears twice.
    EXPECT_EQ(colours, (std::vector<IM_CMYK>{IM_CMYK(0, 0, 0, 255), IM_CMYK(0, 255, 255, 0), IM_CMYK(255, 255, 0, 0)}));
    ASSERT_EQ(m_messages.messages.size(), 1U);
    EXPECT_EQ(m_messages.messages[0].text, Text("IDS_IM_ILLUSTRATOR_ERROR_HEADER") + u"- Text\r");

    // Beside Ghostscript's own drawing of the converted file, outside its line of text.
    const std::filesystem::path png = folder.Path() / "gs.png";
    const auto run = RunProgram(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"),
                                                        QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
                                                        QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r72"),
                                                        QStringLiteral("-sOutputFile=") + PathArgument(png),
                                                        PathArgument(folder.Path() / "converted.ai")});
    // The import checks above have already run by now, so a machine without Ghostscript skips only
    // the comparison of images.
    if (!run) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    ASSERT_TRUE(run->ok) << run->err.toStdString();
    const QImage reference = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(reference.isNull());
    const double pageHeight = reference.height();  // Ghostscript's default page, one pixel a point
    // Ours is a square over every shape; ink of Ghostscript's outside it counts as missed.
    constexpr int kSide = 600;
    constexpr int kLeft = 6;
    constexpr int kTop = 96;
    const QImage ours = RenderAsGhostscript(*DrawingAt(3), Scene(1), kSide, kLeft, kTop, pageHeight);
    // Tells whether our image has ink at a pixel of the page. Points outside the square count as
    // blank, and any grey darker than 250 counts as ink.
    const auto oursInk = [&](int x, int y) {
        const int u = x - kLeft;
        const int v = y - kTop;
        return u >= 0 && v >= 0 && u < kSide && v < kSide && qGray(ours.pixel(u, v)) < 250;
    };
    // Our drawing has no text, so these rows are left out. On a page 792 high they are rows 112 to
    // 152, around the baseline at row 142.
    const int textTop = static_cast<int>(pageHeight - 680.0);  // the text stands at 650 points
    const int textBottom = static_cast<int>(pageHeight - 640.0);
    int both = 0;
    int either = 0;
    for (int y = 0; y < reference.height(); ++y) {
        if (y >= textTop && y <= textBottom) continue;
        for (int x = 0; x < reference.width(); ++x) {
            const bool inkThere = qGray(reference.pixel(x, y)) < 250;
            const bool inkHere = oursInk(x, y);
            // Counts the pixels inked in both images and those inked in at least one. Their
            // quotient is 1 for identical ink and falls with ink that is missing as well as with
            // ink that is extra.
            both += inkThere && inkHere ? 1 : 0;
            either += inkThere || inkHere ? 1 : 0;
        }
    }
    // Makes sure there is real ink to compare and that the division below does not have a zero
    // divisor.
    ASSERT_GT(either, 1000);
    EXPECT_GE(static_cast<double>(both) / either, 0.95) << both << " of " << either;
}

// --- the line reader

class LineReaderTest : public ::testing::Test {
protected:
    // A reader over a temporary file holding the bytes.
    IM_LineReader& Over(const std::string& bytes) {
        // Closes the file of an earlier call, and the reader over it is replaced just below. A
        // reference returned before must therefore not be used after a new call.
        m_file.reset(std::tmpfile());
        (void)std::fwrite(bytes.data(), 1, bytes.size(), m_file.get());
        m_reader = std::make_unique<IM_LineReader>(m_file.get());
        return *m_reader;
    }
    struct Closer {
        void operator()(std::FILE* file) const noexcept { (void)std::fclose(file); }
    };
    // The file is declared before the reader, so the reader is destroyed first and does not
    // outlast the file it points to.
    std::unique_ptr<std::FILE, Closer> m_file;
    std::unique_ptr<IM_LineReader> m_reader;
};

TEST_F(LineReaderTest, ReadsLinesOfAtMost511Bytes) {
    using namespace std::string_literals;
    // The s suffix builds the string with its full length; a plain literal would be cut at the
    // embedded NUL.
    IM_LineReader& lines = Over(std::string(600, 'x') + "\r\nsecond\rthird\0hidden\nlast"s);
    // The text mixes all three line ends. A lone carriage return still ends a line here, as
    // "second" shows, although the mode is off.
    EXPECT_FALSE(lines.IsCarriageReturnMode());
    std::int64_t next = 0;
    EXPECT_EQ(lines.ReadLine(0, next), std::string(511, 'x'));
    EXPECT_EQ(next, 511);
    // The first read took 511 of the 600 bytes, leaving 89. Line ends stay in the text returned.
    EXPECT_EQ(lines.ReadLine(next, next), std::string(89, 'x') + "\r\n");
    EXPECT_EQ(lines.ReadLine(next, next), "second\r");
    EXPECT_EQ(lines.ReadLine(next, next), "third") << "a NUL ends the text";
    // The bytes after the NUL are dropped from the text but still passed over, so the next read
    // starts behind that line's newline.
    EXPECT_EQ(lines.ReadLine(next, next), "last");
    const std::int64_t end = next;
    // At the end of the file a read gives an empty text and leaves the position where it was,
    // which is how a caller can tell that it is done.
    EXPECT_EQ(lines.ReadLine(end, next), "");
    EXPECT_EQ(next, end);
    std::int64_t found = 0;
    EXPECT_TRUE(lines.FindLine("cond", 0, found));
    // The position found is that of the match, not of its line: "second" starts at 602, after 600
    // letters and two line end bytes.
    EXPECT_EQ(found, 602 + 2);
    EXPECT_FALSE(lines.FindLine("cond", 610, found));
    EXPECT_TRUE(Over("a\rb\r").IsCarriageReturnMode());
}

TEST_F(LineReaderTest, ReadsTheSameLinesAcrossItsWindowsAndBackwards) {
    // Lines over several windows, a long one cut across a window's edge.
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; text.size() < 3 * IM_LineReader::kWindowBytes; ++i) {
        if (i == 6000) {
            const std::string longLine(700, 'y');
            text += longLine + "\n";
            expected.push_back(longLine.substr(0, 511));
            expected.push_back(longLine.substr(511) + "\n");
            continue;
        }
        const std::string line = "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
        text += line;
        expected.push_back(line);
    }
    IM_LineReader& lines = Over(text);
    std::int64_t position = 0;
    for (const std::string& line : expected) {
        std::int64_t next = 0;
        ASSERT_EQ(lines.ReadLine(position, next), line) << position;
        position = next;
    }
    EXPECT_EQ(position, static_cast<std::int64_t>(text.size()));
    // Going back to offset 0 after reading to the end must give the first line again, not data
    // kept from the last window.
    std::int64_t next = 0;
    EXPECT_EQ(lines.ReadLine(0, next), "line 0\r\n") << "back to the start";
    std::int64_t found = 0;
    // 9001 is not a multiple of 3, so its line ends in a bare newline, and the search text
    // includes it. The text must run that far: about 92600 bytes have to fit in three windows.
    ASSERT_TRUE(lines.FindLine("line 9001\n", 0, found));
    EXPECT_EQ(text.substr(static_cast<std::size_t>(found), 10), "line 9001\n");
}

TEST_F(LineReaderTest, TextCutByTheLineLimitIsNotFound) {
    // "%%EndSetup" across the 511-byte limit is two reads, neither of which holds it whole.
    std::int64_t found = 0;
    EXPECT_FALSE(Over(std::string(505, 'x') + "%%EndSetup\n").FindLine("%%EndSetup", 0, found));
    // 501 letters and the 10 of the marker make exactly 511, so the first read still holds the
    // marker whole.
    EXPECT_TRUE(Over(std::string(501, 'x') + "%%EndSetup\n").FindLine("%%EndSetup", 0, found));
    EXPECT_EQ(found, 501);
}

TEST(FindNumbersTest, SkipsBracketsAndDropsATrailingSign) {
    float v[2] = {};
    // The 2 stands between the brackets and is passed over, so the two numbers found are 5.5 and
    // 7, without the signs that follow them.
    EXPECT_TRUE(IM_FindNumbers("Adobe Illustrator(R 2) 5.5+ 7-", 2, v, '(', ')'));
    EXPECT_EQ(v[0], 5.5F);
    EXPECT_EQ(v[1], 7.0F);
    // Fewer numbers than asked for gives false; here there is none at all.
    EXPECT_FALSE(IM_FindNumbers("Adobe Illustrator CS", 1, v, '(', ')'));
}

}  // namespace im_illustrator_import_test
