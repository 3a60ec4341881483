/*
 * Writes palette files, reads them back and compares both directions with stored fixture files of
 * several format versions. The fixture class fills a list with two known palettes and sets the
 * author preferences, because those texts go into the file after the version. The damage tests
 * patch the bytes of a stored file at computed offsets, relying on this layout: 37 header bytes, a
 * 4-byte version, two counted texts, a palette count, then the palettes. A write or read that
 * fails has to leave the earlier file or the passed vector as it was.
 */
#include "tests/panels/PaletteTestSupport.h"

#include "panels/palette/CUI_PaletteFileFormat.h"
#include "panels/palette/CUI_PaletteFileReader.h"
#include "panels/palette/CUI_PaletteFileWriter.h"

#include "color/CM_Color.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"
#include "color/CM_WorkingFolderSource.h"

#include "bitmap/BM_PixelMap.h"

#include "persistence/DB_MemFile.h"

#include "platform/PR_Preferences.h"

#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Fixed ids, not generated ones: style ids are stored in the file, so the byte comparison with the
// stored fixture holds only while these values stay as they are.
const UT_UniqueId kSkinId(0x01020304u, 0x05060708u);
const UT_UniqueId kLineId(0x01020304u, 0x0A0B0C0Du);
const UT_UniqueId kDay(0x11u, 0x22u);
const UT_UniqueId kNight(0x11u, 0x33u);
const UT_UniqueId kDefault(0x11u, 0x44u);

std::filesystem::path dataFile(const char* name) { return std::filesystem::path(PV_TEST_DATA_DIR) / name; }

// The palettes of the fixture script, with the same ids and values.
std::unique_ptr<CM_Palette> makeSkin() {
    // The third argument makes Night, index 1, the current style. A change of a value here breaks
    // the byte comparison with the fixture.
    auto skin = MakePalette(u"Skin", kSkinId, 1, {{u"Day", kDay}, {u"Night", kNight}});
    AddColor(*skin, u"Face", UT_UniqueId(0x21u, 0x01u), CM_Color::kSolid,
             {{kDay, SolidStops({200, 150, 120, 255})}, {kNight, SolidStops({100, 75, 60, 255})}});
    CM_Color::Stops shade{{0.0, {0, 0, 0, 255}}, {0.5, {10, 20, 30, 128}}, {1.0, {255, 255, 255, 0}}};
    for (std::int32_t i = 0; i < 3; ++i) shade[static_cast<std::size_t>(i)].key = i;
    AddColor(*skin, u"Shade", UT_UniqueId(0x21u, 0x02u), CM_Color::kLinear, {{kDay, shade}, {kNight, shade}});
    return skin;
}

std::unique_ptr<CM_Palette> makeLine() {
    auto line = MakePalette(u"Line", kLineId, 0, {{u"Default", kDefault}});
    AddColor(*line, u"Black", UT_UniqueId(0x21u, 0x04u), CM_Color::kSolid, {{kDefault, SolidStops({0, 0, 0, 255})}});
    return line;
}

std::unique_ptr<BM_UncompressedBitmap> checkerImage(int size) {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t pixel[4] = {static_cast<std::uint8_t>((x + y) % 2 * 255), 40, 80, 255};
            map->SetPixelBytes(x, y, pixel);
        }
    return map;
}

}  // namespace

// A palette list holding the fixture's palettes; preferences with the fixture's author.
class CUI_PaletteFileTest : public BitmapCacheFixture {
protected:
    // The preferences belong to a process-wide singleton, so the old texts are saved before the
    // fixture's are set. The colour types are registered before the palettes are built.
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        CM_RegisterColorTypes();
        m_savedCopyright = PR_Preferences::Instance().GetTemplateCopyright();
        m_savedName = PR_Preferences::Instance().GetTemplateName();
        PR_Preferences::Instance().SetTemplateCopyright(u"\u00a9 Ann 2026");
        PR_Preferences::Instance().SetTemplateName(u"Ann");
        auto skin = makeSkin();
        auto line = makeLine();
        ASSERT_TRUE(m_list.InsertPalette(skin, 0));
        ASSERT_TRUE(m_list.InsertPalette(line, 1));
    }
    void TearDown() override {
        // A source installed by a test may be a local of that test, already destroyed by now if an
        // assertion ended the test early, so the pointer is cleared before anything else runs.
        CM_WorkingFolderSource::Install(nullptr);
        PR_Preferences::Instance().SetTemplateCopyright(m_savedCopyright);
        PR_Preferences::Instance().SetTemplateName(m_savedName);
        BitmapCacheFixture::TearDown();
    }

    [[nodiscard]] std::filesystem::path Out(const char* name) const { return m_out.Path() / name; }

    CM_PaletteList m_list{true};
    TestFolder m_out;
    UT_String m_savedCopyright;
    UT_String m_savedName;
};

namespace {

// Uses EXPECT, so a failed read is reported but the vector is still returned; callers assert its
// size before they index into it.
std::vector<std::unique_ptr<CM_Palette>> readFile(const std::filesystem::path& path, bool expected = true) {
    std::vector<std::unique_ptr<CM_Palette>> palettes;
    CUI_PaletteFileReader reader{PL_FileSpec(W(path))};
    EXPECT_EQ(reader.Read(palettes), expected) << path;
    return palettes;
}

}  // namespace

TEST_F(CUI_PaletteFileTest, WritesTheLayoutOfTheFixtureScriptByteForByteUnderThePaletteExtension) {
    // The writer swaps the .txt extension for its own, so the output is palettes.qxpl.
    CUI_PaletteFileWriter writer(&m_list, {kSkinId, kLineId}, PL_FileSpec(W(Out("palettes.txt"))));
    ASSERT_TRUE(writer.Write()) << P(writer.GetErrorText());
    EXPECT_FALSE(std::filesystem::exists(Out("palettes.txt")));
    const std::string written = ReadText(Out("palettes.qxpl"));
    const std::string expected = ReadText(dataFile("palettes_v58.qxpl"));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(written.substr(0, 37), std::string(CUI_PaletteFileFormat::kHeaderText, 37));
    // The version follows the header text as a 32-bit number, low byte first: 3A 00 00 00 is 58.
    EXPECT_EQ(written.substr(37, 4), std::string("\x3A\x00\x00\x00", 4));
    // The two texts ("copyright" first), the count 2 and the first palette's type id 7A 00.
    const std::string texts = std::string("\x0A\0\0\0", 4) + std::string("\xA9\0 \0A\0n\0n\0 \0" "2\0" "0\0" "2\0" "6\0", 20) +
                              std::string("\x03\0\0\0A\0n\0n\0", 10);
    EXPECT_EQ(written.substr(41, texts.size()), texts);
    EXPECT_EQ(written.substr(41 + texts.size(), 6), std::string("\x02\0\0\0\x7A\0", 6));
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(static_cast<int>(static_cast<unsigned char>(written[i])), static_cast<int>(static_cast<unsigned char>(expected[i])))
            << "byte " << i;
    // Only the palette file is left in the folder: no temporary, no texture folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_out.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(CUI_PaletteFileTest, NoIdWritesNothingAndAnIdTheListLacksIsPassedOver) {
    // An empty id list counts as success, yet it must not create a file.
    CUI_PaletteFileWriter empty(&m_list, {}, PL_FileSpec(W(Out("none.qxpl"))));
    EXPECT_TRUE(empty.Write());
    EXPECT_FALSE(std::filesystem::exists(Out("none.qxpl")));

    CUI_PaletteFileWriter writer(&m_list, {UT_UniqueId::New(), kLineId}, PL_FileSpec(W(Out("line.qxpl"))));
    ASSERT_TRUE(writer.Write());
    const auto palettes = readFile(Out("line.qxpl"));
    ASSERT_EQ(palettes.size(), 1u);
    EXPECT_EQ(palettes[0]->GetName(), u"Line");
}

TEST_F(CUI_PaletteFileTest, AFailedWriteLeavesTheEarlierFileAsItWas) {
    m_out.WriteFile("kept.qxpl", "earlier palette file");
    // A texture big enough that the bytes pass the file-size limit set below.
    CM_Palette* skin = m_list.FindPalette(kSkinId);
    // 256 * 256 pixels of 4 bytes are 262144 bytes of pixel data, four times the limit of 65536.
    skin->AppendColor(std::make_unique<CM_Texture>(kDay, u"Big", checkerImage(256), false));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, which the writer can then report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the soft one can be raised again
    // without privileges.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CUI_PaletteFileWriter writer(&m_list, {kSkinId}, PL_FileSpec(W(Out("kept.qxpl"))));
    const bool written = writer.Write();
    // The limit holds for every file this process writes, so it is lifted before the outcome is
    // checked; the result waits in a local until then.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_FALSE(writer.GetErrorText().empty());
    EXPECT_EQ(ReadText(Out("kept.qxpl")), "earlier palette file");
    // One entry means that kept.qxpl is all there is: a partly written temporary left behind would
    // make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_out.Path()), std::filesystem::directory_iterator()), 1);

    // Without the limit the same writer replaces the file.
    ASSERT_TRUE(writer.Write());
    EXPECT_EQ(readFile(Out("kept.qxpl")).size(), 1u);
}

namespace {

class PaletteFileProjectFolder final : public CM_WorkingFolderSource {
public:
    UT_String folder;
    [[nodiscard]] UT_String GetWorkingFolder() const override { return folder; }
};

}  // namespace

TEST_F(CUI_PaletteFileTest, TexturesTravelInsideTheFileAndComeBackInEveryStyle) {
    // A project is open: still no texture file is written or read beside the palette file.
    PaletteFileProjectFolder project;
    project.folder = W(m_out.Path() / "project");
    std::filesystem::create_directories(m_out.Path() / "project");
    // Install takes the address of a local, so it is undone below before the project goes out of
    // scope; TearDown covers an early exit.
    CM_WorkingFolderSource::Install(&project);
    CM_Palette* skin = m_list.FindPalette(kSkinId);
    auto texture = std::make_unique<CM_Texture>(kDay, u"Cloth", checkerImage(4), true);
    // The constructor was given a bitmap for kDay alone. The same version is set for kNight, so
    // that both styles have one to find after reading.
    texture->SetVersion(kNight, texture->GetVersions().begin()->second);
    skin->AppendColor(std::move(texture));
    CUI_PaletteFileWriter writer(&m_list, {kSkinId}, PL_FileSpec(W(Out("cloth.qxpl"))));
    ASSERT_TRUE(writer.Write());

    const auto palettes = readFile(Out("cloth.qxpl"));
    ASSERT_EQ(palettes.size(), 1u);
    const auto* read = dynamic_cast<const CM_Texture*>(palettes[0]->GetColor(2));
    ASSERT_NE(read, nullptr);
    for (const CM_Flavour& style : palettes[0]->GetFlavours()) {
        const BM_UncompressedBitmap* map = read->GetBitmap(style.version);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetWidth(), 4);
        EXPECT_TRUE(read->IsTiled(style.version));
    }
    CM_WorkingFolderSource::Install(nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_out.Path() / "project" / "Textures"));
    EXPECT_TRUE(std::filesystem::exists(m_out.Path() / "cloth.qxpl"));
}

// ---- Reading

TEST_F(CUI_PaletteFileTest, ReadsTheFixtureFilesOfEachVersionByTheirOwnRules) {
    struct Case {
        const char* file;
        std::size_t palettes;
        std::size_t skinEntries;
        bool keepsStyleVersions;  // version 55 on: the styles carry their version ids
    };
    const Case cases[] = {
        {"palettes_v58.qxpl", 2, 2, true},  {"palettes_v57.qxpl", 2, 2, true}, {"palettes_v54.qxpl", 2, 2, false},
        {"textured_v58.qxpl", 1, 3, true},  {"textured_v57.qxpl", 1, 3, true}, {"textured_v54.qxpl", 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto palettes = readFile(dataFile(c.file));
        ASSERT_EQ(palettes.size(), c.palettes);
        const CM_Palette& skin = *palettes[0];
        EXPECT_EQ(skin.GetName(), u"Skin");
        EXPECT_NE(skin.GetId(), kSkinId);  // a fresh id
        ASSERT_EQ(skin.GetFlavours().size(), 2u);
        EXPECT_EQ(skin.GetCurrentFlavourIndex(), 1);
        EXPECT_EQ(skin.GetFlavours()[1].name, u"Night");
        // One comparison serves both kinds of file: the version 54 files must give an id other
        // than kNight, the newer ones exactly kNight.
        EXPECT_EQ(skin.GetFlavours()[1].version == kNight, c.keepsStyleVersions);
        ASSERT_EQ(skin.GetColorCount(), c.skinEntries);
        const auto* face = dynamic_cast<const CM_Color*>(skin.GetColor(0));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetName(), u"Face");
        EXPECT_NE(face->GetId(), UT_UniqueId(0x21u, 0x01u));
        EXPECT_EQ(face->GetColorValue(skin.GetFlavours()[0].version), (CM_ColorRGBA{200, 150, 120, 255}));
        EXPECT_EQ(face->GetColorValue(skin.GetFlavours()[1].version), (CM_ColorRGBA{100, 75, 60, 255}));
        EXPECT_EQ(skin.GetFlag(), 0);
        if (c.skinEntries == 3) {
            const auto* cloth = dynamic_cast<const CM_Texture*>(skin.GetColor(2));
            ASSERT_NE(cloth, nullptr);
            for (const CM_Flavour& style : skin.GetFlavours()) EXPECT_NE(cloth->GetBitmap(style.version), nullptr);
        }
    }
}

TEST_F(CUI_PaletteFileTest, RefusedAndDamagedFilesGiveNothingAndLeaveTheListAsPassed) {
    const std::string good = ReadText(dataFile("palettes_v58.qxpl"));
    const auto withVersion = [&](std::int32_t version) {
        std::string bytes = good;
        std::memcpy(bytes.data() + 37, &version, 4);
        return bytes;
    };
    std::string hugeKey = good;  // a stop key with no room left to count new keys on
    // Finds the Face colour 200, 150, 120, 255 after the version, skips its four bytes and sets
    // the key that follows to 7FFFFFFF, or 2147483647, the largest signed 32-bit value. Counting
    // one up from there would overflow.
    std::memcpy(hugeKey.data() + hugeKey.find("\xC8\x96\x78\xFF", 41, 4) + 4, "\xFF\xFF\xFF\x7F", 4);
    std::string wrongType = good;
    // The search starts at 41, past header and version, and hits the type id of the first palette,
    // which turns from 7A 00 into 7B 00.
    wrongType[good.find("\x7A\x00", 41, 2)] = 0x7B;
    struct Case {
        const char* name;
        std::string bytes;
        // True where header and version are accepted but the content is broken: then an error text
        // is due. A file refused earlier, such as one of version 59, gives no text.
        bool reportsDamage;
    };
    const Case cases[] = {
        {"no NUL in the first 38 bytes", std::string(60, 'P'), false},
        {"another header text", std::string("Palette - Another Program (c)2006!") + std::string(1, '\0') + good.substr(37), false},
        {"ends inside the version", good.substr(0, 39), false},
        {"version 40", withVersion(40), false},
        {"version 59", withVersion(59), false},
        {"truncated body", good.substr(0, good.size() - 7), true},
        {"wrong type id", wrongType, true},
        {"stop key at the top of its range", hugeKey, true},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. Opening truncates, so no bytes of the previous case
        // remain.
        std::ofstream(Out("bad.qxpl"), std::ios::binary) << c.bytes;
        std::vector<std::unique_ptr<CM_Palette>> palettes;
        palettes.push_back(std::make_unique<CM_Palette>(u"Mine", u"Style"));
        CUI_PaletteFileReader reader{PL_FileSpec(W(Out("bad.qxpl")))};
        EXPECT_FALSE(reader.Read(palettes));
        ASSERT_EQ(palettes.size(), 1u);
        EXPECT_EQ(palettes[0]->GetName(), u"Mine");
        EXPECT_EQ(reader.GetErrorText().empty(), !c.reportsDamage);
    }
    std::vector<std::unique_ptr<CM_Palette>> none;
    EXPECT_FALSE(CUI_PaletteFileReader(PL_FileSpec(W(Out("missing.qxpl")))).Read(none));
}

TEST_F(CUI_PaletteFileTest, ACountOfZeroOrBelowReadsNoPaletteButIsAccepted) {
    for (const std::int32_t count : {0, -5}) {
        std::string bytes = ReadText(dataFile("palettes_v58.qxpl"));
        const std::size_t at = bytes.find("\x7A\x00", 41, 2) - 4;
        std::memcpy(bytes.data() + at, &count, 4);
        DB_MemFile file;
        // Only the bytes up to and including the count go into the stream, so an attempt to read
        // even one palette would run out of data.
        file.Write(bytes.data(), at + 4);
        file.Rewind();
        std::vector<std::unique_ptr<CM_Palette>> palettes;
        // The spec can stay empty because ReadStream takes its bytes from the stream passed in.
        CUI_PaletteFileReader reader{PL_FileSpec()};
        EXPECT_TRUE(reader.ReadStream(file, palettes));
        EXPECT_TRUE(palettes.empty());
        EXPECT_EQ(reader.GetCopyright(), u"\u00a9 Ann 2026");
        EXPECT_EQ(reader.GetAuthorName(), u"Ann");
    }
}
