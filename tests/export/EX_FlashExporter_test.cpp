#include "export/EX_FlashExporter.h"
#include "tests/scene/ProjectTestSupport.h"

#include "scene/AS_RenderRange.h"

#include "platform/PR_Preferences.h"
#include "platform/UT_Progress.h"
#include "platform/UT_Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// A progress report that may say the user cancelled.
struct TestProgress : UT_Progress {
    explicit TestProgress(bool cancel) : cancel(cancel) {}
    void SetRange(int, int, int) override {}
    void Step() override {}
    bool WasCanceled() override { return cancel; }
    void SetValue(int) override {}
    void ProcessEvents() override {}
    void SetText(const UT_String&) override {}
    void SetTitle(const UT_String&) override {}
    void Start() override {}
    bool cancel;
};

class EX_FlashExporterTest : public ProjectTest {
protected:
    EX_FlashExporterTest() {
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, folder.Path() / "settings");
        project.CreateDefaultPalette();
        project.CreateDefaultPenStyles();
        CDopeSheetObj* scene = project.CreateBaseScene(u"One");
        AddTestLevel(*scene, u"A", 2, 6, 4);
    }
    ~EX_FlashExporterTest() override { UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {}); }

    [[nodiscard]] UT_String Output() const { return UT_WStringFromCString((folder.Path() / "movie.swf").string()); }

    CAnimationSetObj project;
};

std::uint32_t UInt(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
    return value;
}

TEST_F(EX_FlashExporterTest, SetupAlwaysRecordsTheFixedOptions) {
    for (const char16_t* name : {u"FlashJpegQuality", u"FlashProtectMovie", u"FlashClip", u"FlashPalette",
                                 u"FlashCompression"})
        ASSERT_TRUE(PR_Preferences::WriteInt(u"Export", name, 55));
    EX_FlashExporter exporter;
    AS_RenderRange range;
    range.Setup(&project, false, -1, -1);
    ASSERT_TRUE(exporter.Setup(7, Output(), range, nullptr));
    EXPECT_EQ(PR_Preferences::ReadInt(u"Export", u"FlashJpegQuality", -1), 80);
    for (const char16_t* name : {u"FlashProtectMovie", u"FlashClip", u"FlashPalette", u"FlashCompression"})
        EXPECT_EQ(PR_Preferences::ReadInt(u"Export", name, -1), 0);
    EXPECT_EQ(exporter.GetOutputPath(), Output());

    std::vector<EX_FormatInfo> formats;
    exporter.GetFormats(formats);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0].id, 0);
    EXPECT_EQ(formats[0].extension, u"swf");
    EXPECT_TRUE(formats[0].hasSettingsDialog && formats[0].writesMovie);
    EXPECT_EQ(exporter.GetShareCapabilities(), 0);
}

TEST_F(EX_FlashExporterTest, TheMovieHoldsTheRangesFramesAtTheProjectsRate) {
    EX_FlashExporter exporter;
    AS_RenderRange range;
    range.Setup(&project, true, 2, 4);
    ASSERT_TRUE(exporter.Setup(0, Output(), range, nullptr));
    TestProgress progress(false);
    ASSERT_TRUE(exporter.Export(&progress, nullptr, nullptr));

    const std::vector<std::uint8_t> bytes = ReadBytes(folder.Path() / "movie.swf");
    ASSERT_GE(bytes.size(), 21u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "FWS");
    EXPECT_EQ(UInt(bytes, 4, 4), bytes.size());
    // A 500 x 375 camera is 10000 x 7500 twips: 15-bit fields, 65 bits of rectangle.
    EXPECT_EQ(bytes[8] >> 3, 15);
    EXPECT_EQ(UInt(bytes, 17, 2), 12u << 8);
    EXPECT_EQ(UInt(bytes, 19, 2), 3u);
    EXPECT_EQ(bytes.size(), 21u + 3 * 2 + 2);
    EXPECT_EQ(UInt(bytes, bytes.size() - 2, 2), 0u);  // the end tag
}

TEST_F(EX_FlashExporterTest, ACancelledOrUnwritableExportReportsFailure) {
    EX_FlashExporter exporter;
    AS_RenderRange range;
    range.Setup(&project, false, -1, -1);
    ASSERT_TRUE(exporter.Setup(0, Output(), range, nullptr));
    TestProgress cancelled(true);
    EXPECT_FALSE(exporter.Export(&cancelled, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "movie.swf"));

    const UT_String unwritable = UT_WStringFromCString((folder.Path() / "missing" / "movie.swf").string());
    ASSERT_TRUE(exporter.Setup(0, unwritable, range, nullptr));
    EXPECT_FALSE(exporter.Export(nullptr, nullptr, nullptr));
}

}  // namespace
