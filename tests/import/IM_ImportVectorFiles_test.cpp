/*
 * Checks how vector files are imported into the cells of a drawing element, using a fake plug-in
 * that answers for "fvec" files. The fixture registers the fake with the process-wide framework
 * and removes it again, so a test first sets the fake's public fields and then calls Import, which
 * leaves drawings in the project and text in m_report. Undo is judged by comparing the bytes of
 * State() from before the import with those after Undo(). The last two tests need no project and
 * exercise two message collectors alone.
 */
#include "tests/commands/ImportTestSupport.h"

#include "import/IM_ImportVectorFiles.h"
#include "import/Import_MessageHandler.h"
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_MessageHandlerImpl.h"

#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "drawing/GR_VectorDrawingObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"

#include <gtest/gtest.h>

namespace im_import_vector_files_test {

[[nodiscard]] UT_String text(const char* key) { return UT_GetLocalizedString(key, "IM_Strings"); }

// An importer of "fvec" files inside the test: each file reports the features listed, makes
// the given number of one-stroke drawings and answers the given result.
class FakeVectorImporter final : public SDK_Importer {
public:
    // The path is noted before anything else, so a test can tell that the plug-in was reached even
    // when it answers a failure. The drawings are complete by the time result is returned, which
    // lets a negative answer be combined with finished drawings.
    std::int32_t Import(const char16_t* path, SDK_DrawingFactory* factory) override {
        paths.emplace_back(path);
        SDK_MessageHandler* messages = factory->GetFramework()->GetMessageHandler();
        for (const std::int32_t kind : features) messages->ReportUnsupportedFeature(kind);
        messages->AddMessage(3, u"kept, never shown");
        // Thin lines: a stroke that draws nothing is cleaned away when its change ends.
        factory->SetStrokeStyle(kThinLine);
        for (int i = 0; i < drawings; ++i) {
            factory->BeginDrawing();
            (void)factory->BeginChange();
            GR_Layer* layer = factory->AddLayer(0);
            // Knots 0 and 1 make one straight segment; its end moves with i, so three drawings end
            // at (10, 10), (20, 10) and (30, 10).
            const std::int32_t knots[2] = {0, 1};
            const float points[4] = {0.0F, 0.0F, 10.0F * static_cast<float>(i + 1), 10.0F};
            (void)factory->AddStroke(layer, 2, knots, points);
            factory->EndChange();
            factory->EndDrawing();
        }
        return result;
    }
    const char* GetDescription() override { return "Fake vectors"; }
    std::int32_t GetExtensionCount() override { return 1; }
    const char* GetExtension(std::int32_t index) override { return index == 0 ? "fvec" : nullptr; }

    static constexpr std::uint32_t kThinLine = 3;
    std::vector<UT_String> paths;
    std::vector<std::int32_t> features;
    int drawings = 1;
    std::int32_t result = 0;
};

// The fake importer registered with the process's framework, and a vector element "V" whose
// cell at frame 3 (after its three frames) is the current one.
class ImportVectorFilesTest : public ImportTest {
protected:
    ImportVectorFilesTest() {
        IM_FrameworkImpl::Instance().RegisterImporter(&m_plugin);
        m_level = AddVectorLevel(1, u"V");
    }
    // The framework was given the bare address of m_plugin, so it must be taken out here, before
    // the member is destroyed.
    ~ImportVectorFilesTest() override { (void)IM_FrameworkImpl::Instance().UnregisterImporter(&m_plugin); }

    // Appends to m_report without clearing it, so a test that imports twice clears it in between.
    // The default frame 3 is the first cell after the existing exposures.
    bool Import(const std::vector<UT_String>& paths, std::int32_t frame = 3) {
        std::vector<PL_FileSpec> files;
        for (const UT_String& path : paths) files.emplace_back(path);
        return IM_ImportVectorFiles(CellAt(m_level, frame), files, project.get(), m_report, nullptr);
    }
    [[nodiscard]] UT_String Path(const std::string& name) const { return UT_String((folder.Path() / name).u16string()); }
    [[nodiscard]] AS_VectorGraphicLevelObj& Level() const {
        return dynamic_cast<AS_VectorGraphicLevelObj&>(*Scene(1).GetLevel(m_level));
    }

    FakeVectorImporter m_plugin;
    std::int32_t m_level = 0;
    UT_String m_report;
};

TEST_F(ImportVectorFilesTest, FilesGoToTheReaderThePlugInOrTheListOfUnreadFiles) {
    const UT_String unknown = Path("d.xyz");
    // One imported file is enough for true: c.fvec succeeds while the other three end in the
    // report.
    EXPECT_TRUE(Import({Path("A.AI"), Path("b.pdf"), Path("c.fvec"), unknown}));
    EXPECT_EQ(m_plugin.paths, std::vector<UT_String>{Path("c.fvec")});
    const UT_String notRead = text("IDS_IM_CANNOT_IMPORT_FILE");  // the reader's files do not exist
    // Files of a known format that failed come first, by bare file name; a blank line follows,
    // then the file of unknown format under its heading with its full path.
    const UT_String expected = UT_FormatWString(notRead, UT_String(u"A.AI")) + u'\n' +
                               UT_FormatWString(notRead, UT_String(u"b.pdf")) + u'\n' + u'\n' +
                               text("IDS_IM_UNSUPPORTED_FILE_FORMAT") + unknown + u'\n';
    EXPECT_EQ(m_report, expected);
    EXPECT_EQ(m_report.find(u"kept, never shown"), UT_String::npos);
}

TEST_F(ImportVectorFilesTest, EachPlugInFileReportsItsOwnFeaturesOnce) {
    // Kinds 2 and 5 appear in the report, 5 once despite its three entries, while 9 and -1 add
    // nothing.
    m_plugin.features = {2, 5, 5, 5, 9, -1};
    m_report = u"before\n";
    EXPECT_TRUE(Import({Path("one.fvec"), Path("two.FVEC")}));
    const UT_String features =
        text("IDS_IM_UNSUPPORTED_FEATURE") + text("IDS_IM_UNSUPPORTED_FEATURE_EO_FILL") +
        text("IDS_IM_UNSUPPORTED_FEATURE_LINE_DASH") + u'\n';
    // The earlier text stays in front, and the second file repeats the whole block, so the kinds
    // are gathered afresh for each file.
    EXPECT_EQ(m_report, u"before\n" + Path("one.fvec") + u":\n" + features + Path("two.FVEC") + u":\n" + features);
}

TEST_F(ImportVectorFilesTest, DrawingsFillConsecutiveFramesUndoableAsOneGroup) {
    m_plugin.drawings = 3;
    m_plugin.result = -1;  // drawings it finished are placed all the same
    const std::vector<std::uint8_t> before = State();
    History().BeginGroup();
    EXPECT_FALSE(Import({Path("three.fvec")})) << "a refused file counts for nothing";
    History().EndGroup(u"Import");
    // Even a negative answer adds no line to the report when the drawings could be placed.
    EXPECT_TRUE(m_report.empty()) << UT_CStringFromWString(m_report);
    for (std::int32_t frame = 3; frame < 6; ++frame) {
        AS_DopeSheetDrawingObj* drawing = Level().GetDrawingAtFrame(frame);
        ASSERT_NE(drawing, nullptr) << frame;
        auto* content = dynamic_cast<GR_VectorDrawingObj*>(drawing->GetDrawing());
        ASSERT_NE(content, nullptr) << frame;
        EXPECT_EQ(content->GetLayerCount(), 1);
    }
    EXPECT_NE(Level().GetDrawingAtFrame(3), Level().GetDrawingAtFrame(4));
    EXPECT_EQ(Level().GetDrawingAtFrame(6), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST_F(ImportVectorFilesTest, OneDrawingIsOneUndoableStepUnderImportDrawing) {
    // Frame 1 lies within the three existing exposures, so inserting there gives 3 + 1 = 4. No
    // group is opened, so the import must name its own undo step.
    ASSERT_TRUE(Import({Path("one.fvec")}, 1));
    EXPECT_EQ(History().GetUndoLabel(), u"Import Drawing");
    ASSERT_NE(Level().GetDrawingAtFrame(1), nullptr);
    EXPECT_EQ(Level().GetExposureCount(), 4) << "the new cell is inserted";
}

TEST_F(ImportVectorFilesTest, FilesThatCannotBeReadOrPlacedAreListedAsFailed) {
    const std::int32_t bitmap = AddBitmapLevel(u"B", 1);
    std::vector<PL_FileSpec> files{PL_FileSpec(Path("p.fvec"))};
    const std::vector<std::uint8_t> before = State();
    EXPECT_FALSE(IM_ImportVectorFiles(CellAt(bitmap, 1), files, project.get(), m_report, nullptr));
    EXPECT_EQ(State(), before) << "nothing is placed in a bitmap element";
    const UT_String cannot = text("IDS_IM_CANNOT_IMPORT_FILE");
    EXPECT_EQ(m_report, UT_FormatWString(cannot, UT_String(u"p.fvec")) + u'\n');

    m_report.clear();
    files = {PL_FileSpec(Path("x.ai"))};
    EXPECT_FALSE(IM_ImportVectorFiles(CellAt(m_level, 3), files, nullptr, m_report, nullptr));
    EXPECT_EQ(m_report, UT_FormatWString(cannot, UT_String(u"x.ai")) + u'\n') << "the reader cannot run";
}

TEST_F(ImportVectorFilesTest, APathOf1023UnitsReachesThePlugInAndALongerOneFails) {
    const UT_String base = Path("");
    // Builds a path of exactly the given length: with a base of 20 units, 1023 gives 998 times "n"
    // plus the 5 units of ".fvec". The base may be at most units - 5 long, since the subtraction
    // is unsigned.
    const auto pathOf = [&base](std::size_t units) {
        return base + UT_String(units - base.size() - 5, u'n') + u".fvec";
    };
    ASSERT_TRUE(Import({pathOf(1023)}));
    ASSERT_EQ(m_plugin.paths.size(), 1U);
    EXPECT_EQ(m_plugin.paths[0], pathOf(1023));
    m_report.clear();
    // The count of paths stays 1, so the longer path is refused before the plug-in is called. The
    // file need not exist in either case, as the fake opens nothing.
    EXPECT_FALSE(Import({pathOf(1024)}));
    EXPECT_EQ(m_plugin.paths.size(), 1U);
    EXPECT_FALSE(m_report.empty());
}

TEST_F(ImportVectorFilesTest, TheImporterTakesTwoPlugInFilesAndAnUnknownOneAsOneUndoStepWithOneWarning) {
    const std::vector<std::uint8_t> before = State();
    const std::size_t steps = History().GetUndoCount();
    const std::vector<PL_FileSpec> files{PL_FileSpec(Path("a.fvec")), PL_FileSpec(Path("b.fvec")),
                                         PL_FileSpec(Path("c.unknown"))};
    History().BeginGroup();
    EXPECT_TRUE(importer.ImportVectorFiles(files, CellAt(m_level, 3), nullptr));
    History().EndGroup(u"Import");
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_NE(Level().GetDrawingAtFrame(3), nullptr);
    EXPECT_NE(Level().GetDrawingAtFrame(4), nullptr);
    // Failures are held back until this call, which turns them into one message.
    importer.ReportFailedFiles(u"Header");
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_NE(messages.texts[0].find(Path("c.unknown")), UT_String::npos);
    EXPECT_EQ(messages.texts[0].find(u"a.fvec"), UT_String::npos);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);
}

TEST(ImportMessageHandlerTest, KeepsEachShownTextOnceAndAnswersNoQuestion) {
    Import_MessageHandler collector;
    {
        const UT_MessageHandlerScope scope(&collector);
        // Answered with 0 and left out of the collected text, unlike the plain warnings, which
        // answer 1.
        EXPECT_EQ(UT_ShowMessage(UT_MessageKind::Warning, u"", u"Save?", u"Yes", u"No"), 0);
        EXPECT_EQ(UT_ShowWarning(u"first"), 1);
        EXPECT_EQ(UT_ShowWarning(u"second"), 1);
        EXPECT_EQ(UT_ShowWarning(u"first"), 1);
    }
    UT_String messages = u"> ";
    EXPECT_TRUE(collector.GetMessages(messages));
    // Appended to the text passed in, in order of first showing, so the second "first" leaves no
    // trace.
    EXPECT_EQ(messages, u"> first\nsecond\n");
    UT_String none;
    EXPECT_FALSE(Import_MessageHandler().GetMessages(none));
}

TEST(PlugInMessageHandlerTest, ReportsFeaturesInKindOrderAndNeverTheMessages) {
    IM_MessageHandlerImpl handler;
    handler.AddMessage(1, u"hidden");
    EXPECT_TRUE(handler.GetReport().empty());
    // Kinds 8 and 0 arrive out of order and 8 twice; the report lists 0, then 8 once, and drops 9
    // and -1.
    for (const std::int32_t kind : {8, 0, 8, 9, -1}) handler.ReportUnsupportedFeature(kind);
    EXPECT_EQ(handler.GetReport(), text("IDS_IM_UNSUPPORTED_FEATURE") + text("IDS_IM_UNSUPPORTED_FEATURE_TEXT") +
                                       text("IDS_IM_UNSUPPORTED_FEATURE_OTHER") + u'\n');
    EXPECT_EQ(handler.GetMessages().size(), 1U);
    handler.Reset();
    EXPECT_TRUE(handler.GetReport().empty());
    EXPECT_TRUE(handler.GetMessages().empty());
}

}  // namespace im_import_vector_files_test
