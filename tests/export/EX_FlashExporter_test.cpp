/*
 * Exports a small one-level project to Flash through EX_FlashExporter and checks the preferences,
 * the builder settings, the bytes of the movie and the text of the size report. A test calls Setup
 * with an output path and a frame range, then Export, which may get a progress object and a string
 * for the report. CountingProgress steers where a cancel happens, and RecordingFlashExporter
 * captures the settings between the two calls and the builder. Messages shown to the user are read
 * from the base fixture.
 */
#include "export/EX_FlashExporter.h"
#include "tests/scene/SquareLevelSupport.h"

#include "swf/export/FL_SizeReporter.h"

#include "scene/AS_RenderRange.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"
#include "platform/UT_QtString.h"
#include "platform/UT_Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kFlashFrames = 6;

// A progress report that says cancel from the given question on (counted from 0; -1 never),
// and counts the questions.
struct CountingProgress : UT_Progress {
    explicit CountingProgress(int cancelFrom) : cancelFrom(cancelFrom) {}
    void SetRange(int, int, int) override {}
    void Step() override {}
    // The counter goes up after the comparison: with cancelFrom 2 the questions numbered 0 and 1
    // get no, and the third gets yes. A negative cancelFrom ends the expression early, so
    // questions stays 0 in that case.
    bool WasCanceled() override { return cancelFrom >= 0 && questions++ >= cancelFrom; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}
    int cancelFrom;
    int questions = 0;
};

// The exporter, keeping the settings its builder was made with.
class RecordingFlashExporter : public EX_FlashExporter {
public:
    // Empty until Export asks for a builder, so has_value also proves that MakeBuilder was
    // reached.
    std::optional<FL_MovieBuilder::Settings> settings;

protected:
    std::unique_ptr<FL_MovieBuilder> MakeBuilder(const FL_MovieBuilder::Settings& given) override {
        settings = given;
        // The real builder is still made, so the export runs in full and writes its movie.
        return EX_FlashExporter::MakeBuilder(given);
    }
};

class EX_FlashExporterTest : public ProjectTest {
protected:
    EX_FlashExporterTest() {
        // Comes first so that preferences are read and written in the test's own folder from the
        // start. The destructor returns the store to its default place.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        SetCurrentAnimationSet(&project);
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        scene = project.CreateBaseScene(u"One");
        project.SetFrameRateAndCameraSize(12, 320, 240);
        const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(230, 30, 20, 255));
        AddSquareLevel(*scene, red, 120.0, kFlashFrames);
    }
    ~EX_FlashExporterTest() override { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {}); }

    [[nodiscard]] std::filesystem::path Movie() const { return folder.Path() / "movie.swf"; }
    [[nodiscard]] UT_String Output() const { return UT_WStringFromCString(Movie().string()); }
    [[nodiscard]] AS_RenderRange WholeScene() {
        AS_RenderRange range;
        // Passing kWholeScene for both ends asks for the full scene, and the builder settings
        // later report it as wholeScene. Explicit frame numbers, as in the range of 2 to 4 below,
        // give a part.
        range.Setup(&project, true, AS_RenderRange::kWholeScene, AS_RenderRange::kWholeScene);
        return range;
    }

    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
};

// Reads a little-endian number, lowest byte first: the bytes 0x00 and 0x0C with width 2 give
// 0x0C00, which is 12 << 8. at() throws if the data is too short instead of reading past the end.
std::uint32_t UInt(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
    return value;
}

TEST_F(EX_FlashExporterTest, EveryExportRecordsAndBuildsWithTheFixedOptionsWhateverThePreferencesHeld) {
    for (const char16_t* name : {u"FlashJpegQuality", u"FlashProtectMovie", u"FlashClip", u"FlashPalette",
                                 u"FlashCompression"})
        ASSERT_TRUE(PR_Preferences::WriteInt(u"Export", name, 55));
    // The preferences now hold 55, which is neither 80 nor 0, so the values read after Setup must
    // have been written by it. They are checked before Export, which shows that Setup alone
    // records them.
    RecordingFlashExporter exporter;
    ASSERT_TRUE(exporter.Setup(7, Output(), WholeScene(), nullptr));
    EXPECT_EQ(PR_Preferences::ReadInt(u"Export", u"FlashJpegQuality", -1), 80);
    for (const char16_t* name : {u"FlashProtectMovie", u"FlashClip", u"FlashPalette", u"FlashCompression"})
        EXPECT_EQ(PR_Preferences::ReadInt(u"Export", name, -1), 0) << UT_QStringFromWString(name).toStdString();
    EXPECT_EQ(exporter.GetOutputPath(), Output());

    // Progress, report text and the last argument may all be null, and the export still succeeds.
    ASSERT_TRUE(exporter.Export(nullptr, nullptr, nullptr));
    ASSERT_TRUE(exporter.settings.has_value());
    const FL_MovieBuilder::Settings& built = *exporter.settings;
    EXPECT_EQ(built.jpegQuality, 80);
    EXPECT_FALSE(built.protect || built.sprites || built.palette || built.compress);
    EXPECT_TRUE(built.wholeScene);
    EXPECT_EQ(built.framesPerSecond, 12);
    EXPECT_EQ(built.width, 320u);
    EXPECT_EQ(built.height, 240u);
    EXPECT_EQ(built.paletteList, scene->GetPaletteList());
    EXPECT_EQ(built.paletteContext, scene->GetNumber());

    std::vector<EX_FormatInfo> formats;
    exporter.GetFormats(formats);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0], (EX_FormatInfo{0, u"Flash Movie", u"swf", true, true}));
    EXPECT_EQ(exporter.GetShareCapabilities(), 0);
}

TEST_F(EX_FlashExporterTest, TheMovieIsWrittenUncompressedWithTheRangesFramesAndTheSizeReportFollowsTheMessages) {
    EX_FlashExporter exporter;
    AS_RenderRange range;
    // Frames 2 to 4 include both ends, so the header must report 3 frames although the scene has
    // 6.
    range.Setup(&project, true, 2, 4);
    ASSERT_TRUE(exporter.Setup(0, Output(), range, nullptr));
    CountingProgress progress(-1);
    UT_String messages = u"Before.\n";
    ASSERT_TRUE(exporter.Export(&progress, &messages, nullptr));

    const std::vector<std::uint8_t> bytes = ReadBytes(Movie());
    // Eight bytes of fixed header, eight of rectangle, two of frame rate and two of frame count
    // make 20. At least one more byte must follow them.
    ASSERT_GE(bytes.size(), 21u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    // The length field gives the size of the uncompressed movie, so it equals the file size only
    // because nothing was compressed.
    EXPECT_EQ(UInt(bytes, 4, 4), bytes.size());
    // 320 x 240 pixels are 6400 x 4800 twips: 14-bit fields, 61 bits of rectangle, 8 bytes.
    EXPECT_EQ(bytes[8] >> 3, 14);
    // The rate is stored with its fraction in the low byte, so 12 frames per second reads as 12 <<
    // 8.
    EXPECT_EQ(UInt(bytes, 16, 2), 12u << 8);
    EXPECT_EQ(UInt(bytes, 18, 2), 3u);

    // The messages keep what they held; the report's header names the file, then the heading.
    ASSERT_EQ(messages.rfind(u"Before.\n", 0), 0u);
    const UT_String heading = UT_GetLocalizedString("IDS_JYX_FLASH_REPORT_HEADER", "Localizable");
    const std::size_t at = messages.find(heading);
    ASSERT_NE(at, UT_String::npos);
    EXPECT_NE(messages.substr(0, at).find(Output()), UT_String::npos);
    EXPECT_NE(messages.find(u'\t', at), UT_String::npos);
    EXPECT_EQ(messages.back(), u'\n');
}

TEST(EX_FlashSizeReport, NamesAreIndentedAndCutAndSizesEndInOneColumn) {
    FL_SizeReporter reporter;
    // The second argument is the parent, and 0 puts the category at the top. Each level below its
    // parent is indented by four more spaces in the report.
    const std::int32_t top = reporter.AddCategory(u"Scene", 0);
    const std::int32_t level = reporter.AddCategory(u"Level", top);
    const UT_String longName = u"A drawing whose name holds forty letters";
    ASSERT_EQ(longName.size(), 40u);
    const std::int32_t drawing = reporter.AddCategory(longName, level);
    reporter.AddBits(drawing, 1234 * 8 + 7);  // bytes round down
    reporter.AddBits(top, 8 * 8);

    // The drawing has 9879 bits, which is 1234 bytes. Its size also counts for the level and the
    // scene, and the scene's own 8 bytes bring it to 1242. The name is cut after 24 characters and
    // closed with three dots.
    const UT_String expected = UT_GetLocalizedString("IDS_FL_NO_HEADER", "FL_Strings") +
                               UT_GetLocalizedString("IDS_JYX_FLASH_REPORT_HEADER", "Localizable") +
                               UT_GetLocalizedString("IDS_FL_OTHER_FIELD", "FL_Strings") +
                               u"\t                0\n"
                               u"Scene\t          1242\n"
                               u"    Level\t          1234\n"
                               u"        A drawing whose name hol...\t          1234\n";
    EXPECT_EQ(EX_FlashExporter::FormatSizeReport(reporter), expected);

    // Header lines replace the "no header" text, each ending in a carriage return and a line feed.
    reporter.AddHeaderLine(u"movie.swf: 1260 bytes");
    const UT_String report = EX_FlashExporter::FormatSizeReport(reporter);
    EXPECT_EQ(report.rfind(u"movie.swf: 1260 bytes\r\n", 0), 0u);
    EXPECT_EQ(report.find(UT_GetLocalizedString("IDS_FL_NO_HEADER", "FL_Strings")), UT_String::npos);
}

TEST_F(EX_FlashExporterTest, ACancelInEitherPassWritesNothing) {
    // How many times an export that runs to its end asks whether to stop.
    CountingProgress counting(1 << 30);
    {
        EX_FlashExporter exporter;
        ASSERT_TRUE(exporter.Setup(0, Output(), WholeScene(), nullptr));
        ASSERT_TRUE(exporter.Export(&counting, nullptr, nullptr));
        // Removed so that a movie found later must come from one of the cancelled exports.
        std::filesystem::remove(Movie());
    }
    ASSERT_GE(counting.questions, 2);
    // Cancels at question 0, then at 1, and so on up to the last one counted, so every point where
    // the export can stop is tried once with a fresh exporter.
    for (int cancelFrom = 0; cancelFrom < counting.questions; ++cancelFrom) {
        EX_FlashExporter exporter;
        ASSERT_TRUE(exporter.Setup(0, Output(), WholeScene(), nullptr));
        CountingProgress progress(cancelFrom);
        UT_String messages;
        EXPECT_FALSE(exporter.Export(&progress, &messages, nullptr)) << cancelFrom;
        EXPECT_FALSE(std::filesystem::exists(Movie())) << cancelFrom;
        EXPECT_TRUE(messages.empty()) << cancelFrom;
    }
    // Outside the loop this name means the fixture's recorded messages, not the local report
    // string. Cancelling tells the user nothing.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(EX_FlashExporterTest, AMovieThatCannotBeWrittenIsAFailureAfterOneWarningAndNoReport) {
    EX_FlashExporter exporter;
    // The folder "missing" is not created, so the file cannot be opened for writing. Setup still
    // accepts the path, and the failure appears only in Export.
    const UT_String unwritable = UT_WStringFromCString((folder.Path() / "missing" / "movie.swf").string());
    ASSERT_TRUE(exporter.Setup(0, unwritable, WholeScene(), nullptr));
    UT_String report;
    EXPECT_FALSE(exporter.Export(nullptr, &report, nullptr));
    // The report stays empty after a failure, and the reason goes to the user as a warning that
    // contains the path.
    EXPECT_TRUE(report.empty());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.kinds[0], UT_MessageKind::Warning);
    EXPECT_NE(messages.texts[0].find(unwritable), UT_String::npos);
    EXPECT_EQ(messages.texts[0].back(), u'\n');
}

}  // namespace
