/*
 * Tests the importer that sorts files into Flash, image, sound and vector categories and brings
 * them into a scene. One group checks extension lookup and the text of the file dialog's filter;
 * the other runs imports against a real project. Successful files add undo commands to a group or
 * steps to the history, and refused files gather in a list that is later shown as one warning.
 * Fake importers and marker commands replace the Flash and vector parts, so that order and failure
 * can be controlled. The last tests drop real files through the drag adapter.
 */
#include "tests/commands/ImportTestSupport.h"

#include "import/IM_FlashMovieImporter.h"
#include "import/IM_GeneralFileImporter.h"

#include "dopesheet/DS_ImportImageOps.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_FileDragAdapter.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

namespace im_general_file_importer_test {

// A command that does nothing, known by its tag.
class MarkerCommand : public UT_Command {
public:
    explicit MarkerCommand(std::string tag) : m_tag(std::move(tag)) {}
    // Executing a command returns the command that reverses it. The marker returns a new marker
    // with the same tag, so it can still be recognised after an undo or redo.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return std::make_unique<MarkerCommand>(m_tag); }
    [[nodiscard]] const std::string& Tag() const noexcept { return m_tag; }

private:
    std::string m_tag;
};

// Gives an empty string for null and for a command of another class. In the tests below an empty
// tag therefore stands for the command of a real import.
[[nodiscard]] std::string tagOf(const UT_Command* command) {
    const auto* marker = dynamic_cast<const MarkerCommand*>(command);
    return marker != nullptr ? marker->Tag() : std::string();
}

// The Flash import as the importer sees it: movies named "good*" give a marker command.
class FakeFlashImporter : public IM_FlashMovieImporter {
public:
    bool AddFlashExtensions(IM_FormatTable& table) override {
        table = {{"Flash", {"swf"}}};
        return true;
    }
    [[nodiscard]] std::unique_ptr<UT_Command> ImportFlashMovie(const PL_FileSpec& path, const UT_String& name,
                                                               CDopeSheetObj&, CAnimationSetObj&,
                                                               UT_Progress*) override {
        // The name is noted before the file is judged, so refused movies appear in names too. It
        // arrives without extension, while the test for "good" reads the full file name from the
        // path.
        names.push_back(name);
        if (!UT_CStringFromWString(path.GetFileName(true)).starts_with("good")) return nullptr;
        return std::make_unique<MarkerCommand>("movie");
    }
    std::vector<UT_String> names;
};

// Image options whose apply command is a marker.
class MarkerImageOps : public DS_ImportImageOps {
public:
    [[nodiscard]] std::unique_ptr<UT_Command> CreateScalingCommand(const AS_CellIterator&) override {
        return std::make_unique<MarkerCommand>("apply");
    }
};

// An importer with a vector format "tvec" whose dispatch succeeds or fails on demand, and
// image options that apply a marker.
class VectorImporter : public IM_GeneralFileImporter {
public:
    // The test sets the outcome of the dispatch in advance through the first two fields;
    // optionsMade counts how often the importer asks for image options.
    bool dispatchSucceeds = false;
    UT_String dispatchReport;
    int optionsMade = 0;

protected:
    [[nodiscard]] std::unique_ptr<DS_ImportImageOps> CreateImportImageOps() override {
        ++optionsMade;
        return std::make_unique<MarkerImageOps>();
    }
    bool AddVectorExtensions(IM_FormatTable& table) override {
        table = {{"Test vectors", {"tvec"}}};
        return true;
    }
    [[nodiscard]] bool DispatchVectorFiles(const std::vector<PL_FileSpec>&, const AS_CellIterator&, UT_String& report,
                                           UT_Progress*) override {
        // The report is appended whether the dispatch succeeds or not, and text that is already in
        // it is kept.
        report += dispatchReport;
        return dispatchSucceeds;
    }
};

// The "*.ext " patterns of one filter entry, in order.
[[nodiscard]] std::vector<std::string> patternsOf(const std::string& entry) {
    // The blank after the extension is part of each pattern. It keeps "*.aif " from being found
    // inside "*.aifc " when the patterns are counted.
    std::vector<std::string> patterns;
    const std::regex pattern(R"(\*\.[^ ]+ )");
    for (auto it = std::sregex_iterator(entry.begin(), entry.end(), pattern); it != std::sregex_iterator(); ++it)
        patterns.push_back(it->str());
    return patterns;
}

[[nodiscard]] std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after the last hit, so overlapping hits would be counted
    // separately.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The Flash importer is installed as a global pointer to a member of the fixture. The destructor
// has to clear it before the member is destroyed, or the next test would call into a dead object.
class IM_GeneralFileImporterCategories : public ::testing::Test {
protected:
    IM_GeneralFileImporterCategories() { IM_InstallFlashMovieImporter(&flash); }
    ~IM_GeneralFileImporterCategories() override { IM_InstallFlashMovieImporter(nullptr); }

    FakeFlashImporter flash;
};

TEST_F(IM_GeneralFileImporterCategories, ExtensionsAreTestedPerCategoryIgnoringCase) {
    VectorImporter importer;
    struct Case {
        const char16_t* extension;
        std::int32_t mask;
        bool importable;
    };
    // The mask is a sum of categories: 1 for Flash, 16 for images, 256 for sounds and 4096 for
    // vectors, together 4369. An extension must belong to a category in the mask, so "png" fails
    // under 256 and "swf" under 16 + 256. An empty extension matches nothing.
    const Case cases[] = {
        {u"png", 16, true},    {u"PNG", 16, true},    {u"Jpg", 16, true},    {u"png", 256, false},
        {u"wav", 256, true},   {u"WAVE", 256, true},  {u"aifc", 256, true},  {u"m4a", 256, true},
        {u"mp3", 16, false},   {u"swf", 1, true},     {u"SWF", 1, true},     {u"swf", 16 + 256, false},
        {u"wav", 4369, true},  {u"txt", 4369, false}, {u"", 4369, false},    {u"TVEC", 4096, true},
        {u"tvec", 1 + 16 + 256, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(importer.IsImportable(c.extension, c.mask), c.importable)
            << UT_CStringFromWString(c.extension) << " " << c.mask;
}

TEST_F(IM_GeneralFileImporterCategories, IllustratorFilesAreVectorFilesWithoutAnyPlugIn) {
    // Uses the plain importer, not the test class, so the vector extension must come from the
    // importer itself. It belongs to the vector category and fails under the masks of images and
    // sounds.
    IM_GeneralFileImporter importer;
    EXPECT_TRUE(importer.IsImportable(u"ai", DC_FileImporter::kVectorCategory));
    EXPECT_TRUE(importer.IsImportable(u"AI", DC_FileImporter::kVectorCategory));
    EXPECT_FALSE(importer.IsImportable(u"ai", DC_FileImporter::kImageCategory + DC_FileImporter::kSoundCategory));
    UT_String filter;
    importer.GetFileFilter(filter, DC_FileImporter::kVectorCategory);
    EXPECT_NE(filter.find(u"*.ai "), UT_String::npos) << UT_CStringFromWString(filter);
}

TEST_F(IM_GeneralFileImporterCategories, TheFilterOfAllCategoriesListsEachPatternOnceUnderItsFirstFormat) {
    VectorImporter importer;
    UT_String filter;
    importer.GetFileFilter(filter, 4369);
    const std::string text = UT_CStringFromWString(filter);
    const std::string all = UT_CStringFromWString(UT_GetLocalizedString("IDS_All_SUPPORTED_FILES", "IM_Strings"));
    const std::string sounds = UT_CStringFromWString(UT_GetLocalizedString("IDS_MMX_SUPPORTED_FORMATS", "MMX_Strings"));
    const std::string images =
        UT_CStringFromWString(UT_GetLocalizedString("IDS_BM_SUPPORTED_IMAGE_FORMATS", "BM_Strings"));

    // The all-supported entry first, with every pattern once.
    ASSERT_TRUE(text.starts_with(all + " (*.swf ")) << text;
    // The first entry ends at the first ");;", and these three characters are included. The later
    // checks for single patterns look at this part alone, because the groups and formats repeat
    // them.
    const std::string allEntry = text.substr(0, text.find(");;") + 3);
    const std::vector<std::string> everyPattern = patternsOf(allEntry);
    // A set drops duplicates, so equal sizes mean that no pattern occurs twice in the entry.
    EXPECT_EQ(std::set<std::string>(everyPattern.begin(), everyPattern.end()).size(), everyPattern.size());
    for (const char* pattern : {"*.png ", "*.wav ", "*.tvec "}) EXPECT_EQ(countOf(allEntry, pattern), 1u) << pattern;

    // One group per category of several formats: images and sounds, not Flash or the single
    // vector format.
    EXPECT_NE(text.find(");;" + images + " (*."), std::string::npos) << text;
    // The group lists its patterns in the order of the format entries below, so a new sound format
    // changes this string and the next one.
    EXPECT_NE(text.find(";;" + sounds + " (*.aif *.aifc *.aiff *.mp3 *.au *.wav *.wave *.m4a );;"), std::string::npos)
        << text;
    EXPECT_EQ(countOf(text, "Flash ("), 1u);
    EXPECT_NE(text.find(";;Flash (*.swf );;"), std::string::npos);

    // One entry per format, descriptions in byte order; the last entry has no ";;".
    EXPECT_NE(text.find(";;AIFF (*.aif *.aifc *.aiff );;MP3 - mpeg1 layer3 (*.mp3 );;SUN uLaw (*.au );;"
                        "Wave (*.wav *.wave );;m4a (*.m4a );;Test vectors (*.tvec )"),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("Test vectors (*.tvec )")) << text;
    // Every pattern appears in as many lists as it is shown in: all, its group, its format.
    for (const std::string& pattern : everyPattern) EXPECT_LE(countOf(text, pattern), 3u) << pattern;
}

TEST_F(IM_GeneralFileImporterCategories, AnEmptyMaskGivesTheEmptyAllSupportedEntry) {
    IM_GeneralFileImporter importer;
    // The old text shows that the filter is replaced and not extended. With no category the
    // all-supported entry remains, with empty brackets.
    UT_String filter = u"old";
    importer.GetFileFilter(filter, 0);
    EXPECT_EQ(filter, UT_GetLocalizedString("IDS_All_SUPPORTED_FILES", "IM_Strings") + u" ()");
    importer.GetFileFilter(filter, DC_FileImporter::kFlashCategory);
    EXPECT_EQ(filter, UT_GetLocalizedString("IDS_All_SUPPORTED_FILES", "IM_Strings") + u" (*.swf );;Flash (*.swf )");
}

TEST_F(IM_GeneralFileImporterCategories, TheTableIsBuiltOnceSoFormatsAddedLaterAreNotListed) {
    // The fixture has already installed the fake, so it is taken out before the importer is made.
    // The first IsImportable call builds the table; installing the fake afterwards changes neither
    // the lookup nor the filter text.
    IM_InstallFlashMovieImporter(nullptr);
    IM_GeneralFileImporter importer;
    EXPECT_FALSE(importer.IsImportable(u"swf", 4369));
    IM_InstallFlashMovieImporter(&flash);
    EXPECT_FALSE(importer.IsImportable(u"swf", 4369));
    UT_String filter;
    importer.GetFileFilter(filter, 4369);
    EXPECT_EQ(filter.find(u"swf"), UT_String::npos);
    // A new importer sees it.
    EXPECT_TRUE(IM_GeneralFileImporter().IsImportable(u"swf", 1));
}

class IM_GeneralFileImporterTest : public ImportTest {
protected:
    // Works like the fixture above but on top of a full project. The fake is again a member whose
    // address is installed globally, so the destructor takes it out first.
    IM_GeneralFileImporterTest() { IM_InstallFlashMovieImporter(&flash); }
    ~IM_GeneralFileImporterTest() override { IM_InstallFlashMovieImporter(nullptr); }

    // Builds the expected text from the same localized string that the importer uses, so the
    // comparisons hold in any language.
    [[nodiscard]] static UT_String CannotImport(const UT_String& name) {
        return UT_FormatWString(UT_GetLocalizedString("IDS_IM_CANNOT_IMPORT_FILE", "IM_Strings"), name);
    }

    VectorImporter plain;
    FakeFlashImporter flash;
};

TEST_F(IM_GeneralFileImporterTest, TheReportNumbersEveryFailureOnItsOwnLineOnceAndEmptiesTheList) {
    plain.ReportFailedFiles(u"Header");
    EXPECT_TRUE(messages.texts.empty());  // nothing to report
    UT_String expected = u"Header";
    // Ten entries take the numbering to two digits. The text grows as "Header", then "1- file 1"
    // and "2- file 2", each after a line break and with none at the end.
    for (int i = 1; i <= 10; ++i) {
        const UT_String text = u"file " + UT_WStringFromCString(std::to_string(i));
        plain.AddFailedFile(text);
        expected += u"\n" + UT_WStringFromCString(std::to_string(i)) + u"- " + text;
    }
    // Formatting leaves the list as it is; only ReportFailedFiles empties it. That is why the
    // report after this line still finds the ten entries, and a second report shows no further
    // message.
    EXPECT_EQ(plain.FormatFailedFiles(u"Header"), expected);
    plain.ReportFailedFiles(u"Header");
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], expected);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_TRUE(plain.GetFailedFiles().empty());
    plain.ReportFailedFiles(u"Header");
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(IM_GeneralFileImporterTest, ImagesGoOneAFrameAndOnlyTheFirstSuccessCarriesTheOptionsCommand) {
    const std::int32_t id = AddBitmapLevel(u"Scan", 1);
    const AS_CellIterator cell = CellAt(id, 1);
    UT_ComplexCommand group;
    // The unreadable file comes first on purpose: the options' command must wait for the first
    // file that succeeds, and the failure must not use up a frame.
    const std::vector<PL_FileSpec> files = {PL_FileSpec(WriteText("bad.png")), PL_FileSpec(WriteImage("a.png")),
                                            PL_FileSpec(WriteImage("b.png"))};
    CancellingProgress progress(100);
    EXPECT_TRUE(plain.ImportImages(files, cell, group, true, &progress));
    // One command for the options and one for each of the two imported images; the refused file
    // adds none.
    ASSERT_EQ(group.GetCount(), 3u);
    EXPECT_EQ(tagOf(group.GetCommand(0)), "apply");  // before the first import's undo
    EXPECT_EQ(tagOf(group.GetCommand(1)), "");
    EXPECT_EQ(tagOf(group.GetCommand(2)), "");
    EXPECT_EQ(ShownNames(Bitmap(id)), (std::vector<std::string>{"1", "2", "3"}));
    // The progress advances for refused files as well, so it reaches the end even when some fail.
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(plain.GetFailedFiles(), std::vector<UT_String>{CannotImport(u"bad.png")});

    // A later import keeps the options but applies none; nothing imported: false.
    UT_ComplexCommand more;
    EXPECT_TRUE(plain.ImportImages({PL_FileSpec(WriteImage("c.png"))}, CellAt(id, 3), more, true, nullptr));
    // The second group gets an options command of its own. The options object behind it is the one
    // from the first call, which is why optionsMade stays at 1.
    EXPECT_EQ(tagOf(more.GetCommand(0)), "apply");
    EXPECT_EQ(plain.optionsMade, 1);
    UT_ComplexCommand none;
    // When no file succeeds the result is false and the group stays empty, without even the
    // options' command. The failure joins the one from the first call, since the list is kept
    // between imports until it is reported.
    EXPECT_FALSE(plain.ImportImages({PL_FileSpec(WriteText("d.png"))}, cell, none, true, nullptr));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(plain.GetFailedFiles().size(), 2u);
}

TEST_F(IM_GeneralFileImporterTest, ACancelStopsAfterTheCurrentFileKeepingWhatWasImported) {
    const std::int32_t id = AddBitmapLevel(u"Scan", 0);
    UT_ComplexCommand group;
    // The cancel takes effect after one step. The file in work is finished and stays in the group,
    // and the result is still true because something was imported.
    CancellingProgress progress(1);
    EXPECT_TRUE(plain.ImportImages({PL_FileSpec(WriteImage("a.png")), PL_FileSpec(WriteImage("b.png"))}, CellAt(id, 0),
                                   group, false, &progress));
    EXPECT_EQ(group.GetCount(), 2u);  // the options' command and one import
    EXPECT_EQ(ShownNames(Bitmap(id)).front(), "1");
}

TEST_F(IM_GeneralFileImporterTest, SoundsGoIntoTheSoundElementAndUndoRemovesTheClip) {
    // The ids of the levels from before are kept to show that CreateElement made a new level and
    // did not select an existing one.
    std::vector<std::int32_t> before;
    for (std::int32_t i = 0; i < Scene(1).GetLevelCount(); ++i) before.push_back(Scene(1).GetEntry(i).level->GetId());
    // With no group passed in, the creation is recorded in the history as a step of its own and
    // the new element becomes the current level. The sound import below relies on that, as it
    // takes its cell from the global position.
    ASSERT_TRUE(plain.CreateElement(1, u"Voice", kDC_SoundLevelKind, 10, false, nullptr));
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings"));
    auto* sound = dynamic_cast<AS_SoundLevel*>(Global().GetCurrentLevel());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(std::ranges::find(before, sound->GetId()), before.end());  // the new element

    AS_CellIterator cell(Global());
    cell.SetCurrentFrame(3);
    UT_ComplexCommand group;
    EXPECT_TRUE(plain.ImportSounds({PL_FileSpec(WriteSound("a.wav")), PL_FileSpec(WriteText("b.wav"))}, cell, group,
                                   true, nullptr));
    ASSERT_EQ(sound->GetClips().size(), 1u);
    EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 3);
    EXPECT_EQ(plain.GetFailedFiles().size(), 1u);
    // Executing the group takes the clip away and returns the command for the redo. Executing that
    // one in turn must bring the clip back at the same frame 3.
    std::unique_ptr<UT_Command> redo = group.Execute();
    EXPECT_TRUE(sound->GetClips().empty());
    ASSERT_NE(redo, nullptr);
    (void)redo->Execute();
    ASSERT_EQ(sound->GetClips().size(), 1u);
    EXPECT_EQ(sound->GetClips()[0].GetStartFrame(), 3);
}

TEST_F(IM_GeneralFileImporterTest, EffectKindsCreateEffectElementsAndUnknownKindsNothing) {
    const std::vector<std::uint8_t> before = State();
    const std::vector<std::uint8_t> order = OrderBytes(Order(1));
    UT_ComplexCommand group;
    // Unknown kinds on both sides of the valid range return false and leave the project's state
    // byte for byte as it was.
    EXPECT_FALSE(plain.CreateElement(1, u"Odd", -1, 0, true, &group));
    EXPECT_FALSE(plain.CreateElement(1, u"Odd", 9, 0, true, &group));
    EXPECT_EQ(State(), before);
    for (const std::int32_t kind : {6, 7, 8}) {
        // Level ids are counted upwards, so the next element gets the counter's value plus one.
        // This finds the new level without relying on its name.
        const std::int32_t last = Scene(1).GetLevelIdCounter();
        ASSERT_TRUE(plain.CreateElement(1, u"Effect", kind, 0, true, nullptr)) << kind;
        EXPECT_NE(dynamic_cast<AS_EffectLevel*>(Scene(1).GetLevel(last + 1)), nullptr) << kind;
        EXPECT_EQ(History().GetUndoLabel(), UT_GetLocalizedString("IDS_TL_CREATE_EFFECT", "TL_Strings"));
    }
    // The loop runs until Undo reports that nothing is left. The order of the composition must
    // then equal the one from the start, so each creation is reversed in full.
    while (History().Undo()) {
    }
    EXPECT_EQ(OrderBytes(Order(1)), order);
}

TEST_F(IM_GeneralFileImporterTest, FlashMoviesGoThroughTheInstalledImportAndRefusedOnesAreListed) {
    UT_ComplexCommand group;
    EXPECT_TRUE(plain.ImportFlashMovies({PL_FileSpec(WriteText("good.swf")), PL_FileSpec(WriteText("bad.swf"))},
                                        Global(), group, 0, nullptr));
    ASSERT_EQ(group.GetCount(), 1u);
    EXPECT_EQ(tagOf(group.GetCommand(0)), "movie");
    // Both movies reached the installed importer, the refused one included, but only the accepted
    // one put a command into the group.
    EXPECT_EQ(flash.names, (std::vector<UT_String>{u"good", u"bad"}));
    EXPECT_EQ(plain.GetFailedFiles(),
              std::vector<UT_String>{UT_FormatWString(
                  UT_GetLocalizedString("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED", "IM_Strings"), u"bad.swf")});

    // Without a Flash import every movie is refused.
    IM_InstallFlashMovieImporter(nullptr);
    // With no importer installed a movie is refused even if its name would have passed. It is
    // listed like any other refusal, next to the earlier one.
    UT_ComplexCommand none;
    EXPECT_FALSE(plain.ImportFlashMovies({PL_FileSpec(WriteText("good.swf"))}, Global(), none, 0, nullptr));
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(plain.GetFailedFiles().size(), 2u);
}

TEST_F(IM_GeneralFileImporterTest, VectorFilesReportTheDispatchAsOneEntry) {
    plain.dispatchReport = u"\nNo importer:\n/a.tvec\n/b.tvec\n";
    EXPECT_FALSE(plain.ImportVectorFiles({PL_FileSpec(u"/a.tvec"), PL_FileSpec(u"/b.tvec")}, Global(), nullptr));
    // The dispatch writes one text for several files. It enters the list whole, line breaks
    // included, and is not split by file.
    EXPECT_EQ(plain.GetFailedFiles(), std::vector<UT_String>{plain.dispatchReport});
    plain.dispatchReport.clear();
    plain.dispatchSucceeds = true;
    EXPECT_TRUE(plain.ImportVectorFiles({PL_FileSpec(u"/a.tvec")}, Global(), nullptr));
    // A successful dispatch with an empty report adds no entry; the one counted here is left over
    // from the first call.
    EXPECT_EQ(plain.GetFailedFiles().size(), 1u);
}

TEST_F(IM_GeneralFileImporterTest, InsertedVectorFilesGetAnElementNamedAfterTheFileCutTo16Units) {
    const UT_String label = UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings");
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    plain.dispatchSucceeds = true;
    plain.AddFailedFile(u"earlier");
    // Fifteen letters and ".tvec" make 20 units. Cut to 16, the name keeps the dot and loses the
    // rest of the extension.
    const PL_FileSpec file(WriteText("abcdefghijklmno.tvec"));  // 20 units
    ASSERT_EQ(file.GetFileName(true).size(), 20u);
    // The same file twice gives two elements and two steps in the history. The entry "earlier"
    // from before the call is no longer in the list afterwards.
    EXPECT_TRUE(plain.InsertVectorFiles({file, file}, nullptr));
    EXPECT_TRUE(plain.GetFailedFiles().empty());
    EXPECT_NE(Scene(1).FindLevelByName(u"abcdefghijklmno."), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(History().GetUndoLabel(), label);
    // The second element of the same name was made unique.
    const std::int32_t last = Scene(1).GetLevelIdCounter();
    ASSERT_NE(Scene(1).GetLevel(last), nullptr);
    EXPECT_NE(Scene(1).GetLevel(last)->GetName(), u"abcdefghijklmno.");
    while (History().Undo()) {
    }
    EXPECT_EQ(OrderBytes(Order(1)), before);
}

TEST_F(IM_GeneralFileImporterTest, AnIllustratorFileDroppedFromOutsideBecomesANewElementAtTheFrameAsOneStep) {
    // Ghostscript's ps2ai output with an Illustrator 5 header, which the built-in reader reads.
    std::ifstream stream(std::filesystem::path(PV_TEST_DATA_DIR) / "ghostscript" / "star_curve_text.ai",
                         std::ios::binary);
    std::string art((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const std::size_t creator = art.find("%%Creator:");
    const std::string endSetup = "%%EndSetup\n";
    // Both markers must be present before the text is edited, because replace with a position of
    // npos throws. The first edit swaps the header line, the second adds a layer line right after
    // the set-up section.
    ASSERT_NE(creator, std::string::npos);
    ASSERT_NE(art.find(endSetup), std::string::npos);
    art.replace(creator, art.find('\n', creator) - creator, "%%Creator: Adobe Illustrator(R) 5.0");
    art.insert(art.find(endSetup) + endSetup.size(), "%AI5_BeginLayer\n0 1 0 1 0 0 0 79 128 255 Lb\n");
    const UT_String path = WriteText("star.ai", art);

    IM_GeneralFileImporter real;  // no plug-in loaded
    DC_InstallFileImporter(&real);
    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    const std::int32_t column = Order(1).GetViewPosition(1, ink).index;
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    const std::size_t steps = History().GetUndoCount();
    const std::vector<UT_String> lines{u"file://" + path};
    const DD_DragExternalFileDescriptor files(lines);
    DD_FileDragAdapter drag(&files, nullptr, nullptr);
    DS_PasteOptions copy(DS_PasteOptions::kInsert);
    copy.selectionFlags[0] = true;
    std::unique_ptr<UT_Command> undo =
        drag.CreateDropCommands(&Scene(1), &Order(1), copy, true, 1, column, 2, false, project.get(), true);
    // The fixture's importer is put back before the assertions that follow. A failed ASSERT leaves
    // the test at once, and real is destroyed with it.
    DC_InstallFileImporter(&importer);
    ASSERT_NE(undo, nullptr);
    const auto* star = dynamic_cast<const AS_VectorGraphicLevelObj*>(Scene(1).FindLevelByName(u"star.ai"));
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Order(1).GetViewPosition(1, star->GetId()).index, column + 1);  // after the drop column
    EXPECT_EQ(star->GetDrawingAtFrame(0), nullptr);
    EXPECT_NE(star->GetDrawingAtFrame(2), nullptr);
    // CreateDropCommands changes the scene and returns the undo, but records nothing. The caller
    // has to record it, as the next line does, for the drop to become one step.
    EXPECT_EQ(History().GetUndoCount(), steps);
    History().Record(std::move(undo), u"Drop");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene(1).FindLevelByName(u"star.ai"), nullptr);
    EXPECT_EQ(OrderBytes(Order(1)), before);
}

TEST_F(IM_GeneralFileImporterTest, AFailedInsertionLeavesTheAdditionAndTheRemovalInTheHistory) {
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    plain.dispatchReport = u"no importer";
    EXPECT_FALSE(plain.InsertVectorFiles({PL_FileSpec(WriteText("shape.tvec")), PL_FileSpec(WriteText("x.txt"))},
                                         nullptr));
    // The two files fail at different points: the first is known but its dispatch fails, the
    // second has an extension that is not importable and gets no element at all.
    EXPECT_EQ(plain.GetFailedFiles(), (std::vector<UT_String>{u"no importer", CannotImport(u"x.txt")}));
    // The element is added before the dispatch and removed after it fails, and both changes stay
    // in the history. The first undo therefore brings the empty element back, and the second
    // removes it again.
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_EQ(Scene(1).FindLevelByName(u"shape.tvec"), nullptr);  // removed again
    ASSERT_TRUE(History().Undo());                                // undoes the removal
    EXPECT_NE(Scene(1).FindLevelByName(u"shape.tvec"), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(OrderBytes(Order(1)), before);
}

TEST_F(IM_GeneralFileImporterTest, ACapturedImageIsOneStepAndAFailureIsListed) {
    const std::int32_t id = AddBitmapLevel(u"Camera", 0);
    const std::vector<std::uint8_t> before = State();
    // Ownership of the image passes to the importer with the move, so map must not be used after
    // the call.
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(4, 3);
    CancellingProgress progress(100);
    EXPECT_TRUE(plain.ImportCapturedImage(std::move(map), CellAt(id, 0), true, &progress));
    EXPECT_EQ(progress.steps, 1);
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoLabel(), u"Camera Capture Import");
    EXPECT_EQ(ShownNames(Bitmap(id)).size(), 1u);
    EXPECT_TRUE(plain.GetFailedFiles().empty());
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(State(), before);

    // A cell of a vector element takes no image.
    const std::int32_t vector = AddVectorLevel(1, u"Ink");
    // The result is true here although the image was not taken. The failure shows only in the
    // list, and no step is recorded: the count was brought to 0 by the undo above and remains
    // there.
    EXPECT_TRUE(plain.ImportCapturedImage(std::make_unique<BM_PixelMap<BM_PixelRgb24>>(4, 3), CellAt(vector, 0), true,
                                          nullptr));
    EXPECT_EQ(plain.GetFailedFiles(), std::vector<UT_String>{u"Camera Capture Import Failed"});
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

}  // namespace im_general_file_importer_test

namespace im_general_file_importer_movies {

using im_general_file_importer_test::IM_GeneralFileImporterTest;

// A second of ffmpeg's test pattern at 12 pictures a second, as an MPEG-4 movie; empty when
// ffmpeg is not installed.
[[nodiscard]] std::string MakeMovie(const std::filesystem::path& path) {
    // The command is only assembled here and runs after the shell has found ffmpeg. The result is
    // also empty when ffmpeg itself fails, so the caller skips the test in that case too.
    const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=12 -t 1 -c:v mpeg4 "
                                "-pix_fmt yuv420p '" + path.string() + "' 2>&1";
    if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0) return {};
    return std::system(command.c_str()) == 0 ? path.string() : std::string();
}

// The fixture is taken from the other namespace by a using-declaration, so this test joins the
// same suite; GoogleTest requires one fixture class for all tests of a suite.
TEST_F(IM_GeneralFileImporterTest, ChosenFilesOfEveryKindComeInAsNewElementsAndRefusalsNameTheirReason) {
    IM_GeneralFileImporter real;
    DC_InstallFileImporter(&real);
    // Writing a small file creates the subfolder, and the file's parent gives its path. The local
    // folder hides the fixture's member of that name from here on.
    const std::filesystem::path folder = std::filesystem::path(std::u16string(WriteText("movies/keep"))).parent_path();
    const std::string movie = MakeMovie(folder / "clip.mp4");
    if (movie.empty()) {
        // The fixture's importer goes back before GTEST_SKIP, which returns from the test and so
        // ends the life of real.
        DC_InstallFileImporter(&importer);
        GTEST_SKIP() << "ffmpeg is not installed";
    }
    // The movie's first kilobyte alone: a movie cut short, under the name of a movie.
    std::ifstream whole(movie, std::ios::binary);
    // The buffer is filled with zeros first, so a movie shorter than 1024 bytes would leave zeros
    // at the end.
    std::string head(1024, '\0');
    whole.read(head.data(), static_cast<std::streamsize>(head.size()));
    const UT_String cut = WriteText("movies/cut.mp4", head);
    const UT_String notes = WriteText("movies/notes.txt", "not a picture");

    const std::int32_t ink = AddVectorLevel(1, u"Ink");
    const std::int32_t column = Order(1).GetViewPosition(1, ink).index;
    const std::vector<std::uint8_t> before = OrderBytes(Order(1));
    const std::unique_ptr<DD_DragExternalFileDescriptor> files = DD_DragExternalFileDescriptor::FromChosenPaths(
        {UT_WStringFromCString(movie), cut, notes});
    ASSERT_EQ(files->GetCount(), 3);  // every chosen file reaches the import
    DD_FileDragAdapter drag(files.get(), nullptr, nullptr);
    DS_PasteOptions copy(DS_PasteOptions::kInsert);
    copy.selectionFlags[0] = true;
    constexpr std::int32_t kFrame = 2;
    // One call handles the three files and returns one command for whatever came in. The refused
    // files do not make it null, since the movie succeeds.
    std::unique_ptr<UT_Command> undo =
        drag.CreateDropCommands(&Scene(1), &Order(1), copy, true, 1, column, kFrame, false, project.get(), true);
    DC_InstallFileImporter(&importer);
    ASSERT_NE(undo, nullptr);

    // The movie: an image element of its pictures, one a frame at the project's rate from the
    // frame on; nothing before it.
    const auto* clip = dynamic_cast<const AS_BitmapLevelObj*>(Scene(1).FindLevelByName(u"clip.mp4"));
    ASSERT_NE(clip, nullptr);
    // The movie has 12 pictures a second, but the element has as many frames as the project shows
    // in one second. At a rate of 24, for example, frames 2 to 25 are filled and frame 26 is
    // empty.
    const std::int32_t frames = project->GetFrameRate();  // a movie of one second
    EXPECT_EQ(clip->GetDrawingAtFrame(kFrame - 1), nullptr);
    for (std::int32_t f = kFrame; f < kFrame + frames; ++f) EXPECT_NE(clip->GetDrawingAtFrame(f), nullptr) << f;
    EXPECT_EQ(clip->GetDrawingAtFrame(kFrame + frames), nullptr);
    // The pictures move: the first and the last differ.
    EXPECT_NE(clip->GetDrawingAtFrame(kFrame)->GetId(), clip->GetDrawingAtFrame(kFrame + frames - 1)->GetId());
    EXPECT_EQ(Scene(1).FindLevelByName(u"cut.mp4"), nullptr);
    EXPECT_EQ(Scene(1).FindLevelByName(u"notes.txt"), nullptr);

    // One report names each refused file with its reason.
    ASSERT_EQ(messages.texts.size(), 1u);
    const UT_String& report = messages.texts[0];
    // The two reasons differ: the cut movie has a known extension and fails when it is read, while
    // the text file is of a kind that is not read at all.
    EXPECT_NE(report.find(UT_FormatWString(UT_GetLocalizedString("IDS_IM_MOVIE_UNREADABLE", "IM_Strings"), u"cut.mp4")),
              UT_String::npos);
    EXPECT_NE(report.find(UT_FormatWString(UT_GetLocalizedString("IDS_DC_NOT_A_KIND_READ", "DC_Strings"), u"notes.txt")),
              UT_String::npos);

    // One step takes it all back.
    History().Record(std::move(undo), u"Insert");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Scene(1).FindLevelByName(u"clip.mp4"), nullptr);
    EXPECT_EQ(OrderBytes(Order(1)), before);
    // The redo has to work from what the command holds, without another import: the real importer
    // was taken out before the step was recorded.
    ASSERT_TRUE(History().Redo());
    EXPECT_NE(Scene(1).FindLevelByName(u"clip.mp4"), nullptr);
}

}  // namespace im_general_file_importer_movies
