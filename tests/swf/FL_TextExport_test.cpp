// Text layers of exported drawings: one text character per run placed wherever the drawing
// is, one font per family and style with one glyph per character code, the style substitute
// report, the extra advances of letter spacing and kerning, glyph advances, colours, bounds
// and the text placement in the movie.
#include "swf/export/FL_BitmapExporter.h"
#include "swf/export/FL_DrawingExporter.h"
#include "swf/export/FL_SizeReporter.h"

#include "swf/flaFont.h"
#include "swf/flaFrame.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaPlacedObject.h"
#include "swf/flaTextGeometry.h"

#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_RegisterColorTypes.h"

#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FM_Style.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"
#include "platform/UT_NodePath.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace FL_TextExportTest {

// The same number registers the scene with the palette list, selects its flavour and is handed to
// the drawing exporter, so all three have to agree.
constexpr std::int32_t kScene = 1;
// DejaVu Sans without its bold italic face.
const std::vector<std::string> kDejaVuSans = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"};
// kG1 multiplies the letter spacing and kG2 the kerning times the font size in the expected extra
// advances. With a spacing of 2 and no kerning, 2.0 * 2 * 5.787 = 23.148, cut to 23.
constexpr double kG1 = 5000.0 / 864.0;
constexpr double kG2 = kG1 / 4608.0;

// A copy of the font file whose header gives the units per EM; the outlines stay as they are.
std::string FontWithUnitsPerEm(const std::filesystem::path& folder, const std::string& file, std::uint16_t unitsPerEm) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, and the first read below then throws
    // std::out_of_range through at().
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Font files store numbers with the high byte first. The step through uint8_t keeps a char of
    // 0x80 or more from being sign-extended into the upper bits; the bytes 08 00 give 2048.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(at)) << 8 |
                                          static_cast<std::uint8_t>(bytes.at(at + 1)));
    };
    const auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2); };
    // The table count stands at byte 4, and the 16-byte table records follow the 12-byte header,
    // so record 1 starts at 28. A record holds its table's tag first and the table's file offset 8
    // bytes in.
    for (std::size_t table = 0; table < u16(4); ++table) {
        const std::size_t record = 12 + 16 * table;
        if (std::string(&bytes.at(record), 4) != "head") continue;
        const std::size_t at = u32(record + 8) + 18;  // the head table's unitsPerEm
        bytes.at(at) = static_cast<char>(unitsPerEm >> 8);
        bytes.at(at + 1) = static_cast<char>(unitsPerEm & 0xFF);
    }
    const std::filesystem::path path = folder / ("units" + std::to_string(unitsPerEm) + ".ttf");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

// Builds a 640 by 480 movie of 20 frames with the exporters and one level to show drawings from. A
// test fills a drawing with AddText, puts it in the level with Show and exports a frame with
// Place; Texts then finds the text characters that came out. The movie keeps its characters and
// fonts between calls, so later exports in one test see those of earlier ones.
struct TextFixture : ::testing::Test {
    TextFixture() {
        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(kDejaVuSans));
        CM_RegisterColorTypes();
        AS_RegisterDrawingTypes();
        movie.SetSize(640, 480);
        movie.AddFrames(20);
        palettes.OnSceneAdded(kScene);
        palette = palettes.CreatePalette(u"Text", u"A");
        palettes.SetSceneFlavour(kScene, palette->GetId(), palette->GetFlavours()[0].version);
        VS_Matrix4 transform = VS_Matrix4::MakeIdentity();
        transform.Scale(1.0f / 5000.0f, -1.0f / 5000.0f, 1.0f);
        transform.Translate3(0.5f, 0.5f * 480.0f / 640.0f, 0.0f);
        bitmaps = std::make_unique<FL_BitmapExporter>(movie, 80, transform);
        exporter = std::make_unique<FL_DrawingExporter>(movie, *bitmaps, &palettes, transform, reporter, kScene);
        level = AS_VectorGraphicLevelObj::Create(u"words", 1);
    }
    // Leaves behind a font manager that was given no font files, also after ExportAlone has put in
    // one of its own, so that DejaVu Sans does not carry over into other tests.
    ~TextFixture() override { FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>()); }

    // Appends a solid colour with one stop to the palette and returns its id. The stop is written
    // under the flavour version that the constructor selected for the scene.
    UT_UniqueId Solid(CM_ColorRGBA value) {
        const UT_UniqueId version = palette->GetFlavours()[0].version;
        const UT_UniqueId id = UT_UniqueId::New();
        auto colour = std::make_unique<CM_Color>(version, u"ink", CM_Color::kSolid, id, true);
        colour->AddGradientStop(version, {0.0, value});
        palette->AppendColor(std::move(colour));
        return id;
    }
    // A text layer of the drawing holding the text in one format, set by the function.
    template <typename Format>
    static GR_TextLayer& AddText(GR_VectorDrawingObj& drawing, const UT_String& text, Format format) {
        auto layer = std::make_unique<GR_TextLayer>();
        // Taken before the layer moves into its node; moving the unique_ptr does not move the
        // layer itself, so the reference stays good while the drawing lives.
        GR_TextLayer& added = *layer;
        EXPECT_TRUE(added.InsertText(text));
        added.SelectAll();
        format(added);
        std::unique_ptr<UT_Node> node = std::make_unique<GR_TextNode>(std::move(layer));
        // The count of texts already there is the next free index, 0 while there is no text root,
        // so texts keep the order of the AddText calls. Tests rely on it when they match Texts()
        // by index.
        const auto position =
            static_cast<std::uint32_t>(drawing.GetTextRoot() != nullptr ? drawing.GetTextRoot()->GetChildCount() : 0);
        EXPECT_TRUE(drawing.InsertTextNode(UT_NodePath{0, position}, node));
        return added;
    }
    static GR_TextLayer& AddText(GR_VectorDrawingObj& drawing, const UT_String& text) {
        return AddText(drawing, text, [](GR_TextLayer&) {});
    }
    // The drawing as drawing id, shown in frames first..first + frames - 1.
    void Show(std::unique_ptr<GR_VectorDrawingObj> drawing, std::int32_t id, std::int32_t first, std::int32_t frames) {
        level->ReplaceCellDrawing(first, id, u"words", std::move(drawing));
        level->SetCells(id, first, frames);
    }
    // Depth goes in as the first free depth and comes back moved on by one for each object placed;
    // two texts take it from 1 to 3.
    bool Place(std::int32_t frame, std::int32_t& depth) {
        return exporter->ExportDrawing(*movie.GetFrame(frame), depth, frame, flaMatrix(), *level, 0, flaColorTransform(),
                                       0, 1.0f, false);
    }
    [[nodiscard]] std::vector<const flaTextGeometry*> Texts() const {
        std::vector<const flaTextGeometry*> texts;
        for (const auto& character : movie.GetCharacters())
            if (const auto* text = dynamic_cast<const flaTextGeometry*>(character.get())) texts.push_back(text);
        return texts;
    }
    // The only text character, exported from a drawing of the one text layer.
    template <typename Format>
    const flaTextGeometry* ExportOne(const UT_String& text, Format format) {
        // Uses drawing 1 in frame 0 and gives null unless the movie then holds exactly one text
        // character, so it suits only the first export of a test.
        auto drawing = std::make_unique<GR_VectorDrawingObj>();
        AddText(*drawing, text, format);
        Show(std::move(drawing), 1, 0, 1);
        std::int32_t depth = 1;
        EXPECT_TRUE(Place(0, depth));
        const auto texts = Texts();
        return texts.size() == 1 ? texts.front() : nullptr;
    }

    // The movie, the reporter and the palettes are passed to the exporters below by reference or
    // address. Members are destroyed in reverse order, so the exporters go first.
    flaMovie movie;
    FL_SizeReporter reporter;
    CM_PaletteList palettes{false};
    CM_Palette* palette = nullptr;
    std::unique_ptr<FL_BitmapExporter> bitmaps;
    std::unique_ptr<FL_DrawingExporter> exporter;
    std::unique_ptr<AS_VectorGraphicLevelObj> level;
};

TEST_F(TextFixture, ATextShownInTenFramesIsOneCharacterPerRunPlacedTenTimesAndGlyphsAreShared) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    AddText(*drawing, u"Hello");
    AddText(*drawing, u"hole");  // the same letters in the same font: no new glyph
    Show(std::move(drawing), 1, 0, 10);
    for (std::int32_t frame = 0; frame < 10; ++frame) {
        std::int32_t depth = 1;
        ASSERT_TRUE(Place(frame, depth)) << frame;
        EXPECT_EQ(depth, 3);  // no shape: the two texts
    }
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    for (const flaTextGeometry* text : texts) {
        int placements = 0;
        for (std::int32_t frame = 0; frame < 10; ++frame)
            for (const auto& [depth, object] : movie.GetFrame(frame)->GetDisplayList())
                placements += object.character == text ? 1 : 0;
        EXPECT_EQ(placements, 10);
    }
    ASSERT_EQ(movie.GetExportFonts().size(), 1u);
    const flaFont& font = *movie.GetExportFonts().begin()->second;
    EXPECT_EQ(font.GetName(), u"dejavu sans");  // the font manager's family name
    // The double l counts once, capital and small H are different codes, and the second text adds
    // only its small h.
    EXPECT_EQ(font.GetGlyphCount(), 5);  // H e l o h
    EXPECT_EQ(texts[0]->GetFontId(), font.GetId());
    EXPECT_EQ(texts[0]->GetText(), u"Hello");
    EXPECT_EQ(texts[0]->GetSize(), 36u);
}

TEST_F(TextFixture, OneFontPerFamilyBoldAndItalicAndAMissingStyleIsReportedAndReplaced) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    AddText(*drawing, u"ab");
    AddText(*drawing, u"ab", [](GR_TextLayer& text) { (void)text.SetBold(true); });
    AddText(*drawing, u"ab", [](GR_TextLayer& text) {
        (void)text.SetBold(true);
        (void)text.SetItalic(true);
    });
    // Bold again with the letters in another order: it must not add a fourth font.
    AddText(*drawing, u"ba", [](GR_TextLayer& text) { (void)text.SetBold(true); });
    Show(std::move(drawing), 1, 0, 1);
    ::testing::internal::CaptureStderr();
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(0, depth));
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(movie.GetExportFonts().size(), 3u);
    // The message follows the font manager's own match for the bold italic style.
    std::int32_t nearest = FM_Style::kBoldItalic;
    // The call changes nearest in place to the style it found; it stays bold italic only if a face
    // for that exists.
    ASSERT_EQ(FontManagerWrap::instance().findAvailableStyle(0, nearest), FontManagerWrap::kOk);
    // Both sides are truth values: the message must be there exactly when another style had to
    // stand in, and be absent when the face was found.
    EXPECT_EQ(errors.find("Font dejavu sans, style 8 not available\n") != std::string::npos,
              nearest != FM_Style::kBoldItalic)
        << errors;
    EXPECT_EQ(errors.find("style 1 not"), std::string::npos) << errors;  // bold is there
    // The nearest style the fixtures have stands in: the outline is there.
    const flaFont& boldItalic = *movie.GetExportFonts().at(flaFontKey{u"dejavu sans", 1, 1});
    ASSERT_EQ(boldItalic.GetGlyphCount(), 2);
    EXPECT_FALSE(boldItalic.GetGlyph(0)->GetGroups().empty());
    EXPECT_GT(boldItalic.GetAdvances()[0], 0.0f);
}

TEST_F(TextFixture, ExtraAdvancesComeFromLetterSpacingAndKerning) {
    FontManagerWrap& fonts = FontManagerWrap::instance();
    std::int32_t kx = 0;
    std::int32_t ky = 0;
    ASSERT_EQ(fonts.getKerning(0, FM_Style::kPlain, u'A', u'V', 36.0f, kx, ky), FontManagerWrap::kOk);
    // A zero here would make the second entry of the kerned case the same as plain spacing, and
    // the case would prove nothing.
    ASSERT_NE(kx, 0) << "DejaVu Sans kerns A and V";

    struct Case {
        bool kerning;
        std::int32_t spacing;
        std::vector<std::int32_t> expected;
    };
    std::int32_t back = 0;
    ASSERT_EQ(fonts.getKerning(0, FM_Style::kPlain, u'V', u'A', 36.0f, back, ky), FontManagerWrap::kOk);
    // Spacing and kerning are added up before the doubling, and the result is cut toward zero
    // once. A kx of -100, say, gives 23.148 - 9.042 = 14.106, so 14.
    const std::int32_t kerned = static_cast<std::int32_t>(std::trunc(2.0 * (2 * kG1 + kx * 36 * kG2)));
    const std::int32_t kernedBack = static_cast<std::int32_t>(std::trunc(2.0 * (2 * kG1 + back * 36 * kG2)));
    // One entry for each letter of AVA. The kerning of a pair goes to its second letter, so the
    // first A has spacing alone, V adds the pair A V and the last A the pair V A.
    const Case cases[] = {
        {false, 0, {0, 0, 0}},
        {false, 2, {23, 23, 23}},
        {true, 2, {23, kerned, kernedBack}},
    };
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    for (const Case& c : cases)
        AddText(*drawing, u"AVA", [&](GR_TextLayer& layer) {
            (void)layer.SetKerning(c.kerning);
            (void)layer.SetSpacing(c.spacing);
        });
    Show(std::move(drawing), 1, 0, 1);
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(0, depth));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "kerning " << cases[i].kerning << " spacing " << cases[i].spacing);
        EXPECT_EQ(texts[i]->GetSpacing(), cases[i].expected);
    }
}

TEST_F(TextFixture, GlyphAdvancesAndColours) {
    const UT_UniqueId ink = Solid(CM_ColorRGBA(10, 20, 30, 200));
    // The layer takes a colour id as one 64-bit number with the high word of the unique id in the
    // upper 32 bits; the cast before the shift keeps those bits.
    const flaTextGeometry* text = ExportOne(u"Hm", [&](GR_TextLayer& layer) {
        (void)layer.SetColorId((static_cast<std::uint64_t>(ink.GetHighWord()) << 32) | ink.GetLowWord());
    });
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(text->GetColor(), text->GetColor() + 4),
              (std::vector<std::uint8_t>{10, 20, 30, 200}));
    const flaFont& font = *movie.GetExportFonts().begin()->second;
    std::int32_t advance = 0;
    ASSERT_EQ(FontManagerWrap::instance().getAdvance(0, FM_Style::kPlain, u'H', advance), FontManagerWrap::kOk);
    ASSERT_EQ(font.GetAdvances().size(), 2u);
    EXPECT_FLOAT_EQ(font.GetAdvances()[0], static_cast<float>(advance * 0.0025130208));

    // A colour id no palette holds: black.
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    AddText(*drawing, u"x", [](GR_TextLayer& layer) { (void)layer.SetColorId(0x123456789ull); });
    // Frame 1 and drawing id 2 keep clear of the text exported before, which stays in the movie
    // and makes this one texts[1].
    Show(std::move(drawing), 2, 1, 1);
    std::int32_t depth = 1;
    ASSERT_TRUE(Place(1, depth));
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(texts[1]->GetColor(), texts[1]->GetColor() + 4),
              (std::vector<std::uint8_t>{0, 0, 0, 255}));
}

// The text exported alone with the fonts of the files, in a movie of its own: the font's first
// glyph's box (x min, x max, y min, y max) and the text character's bounds.
struct ExportedText {
    // Starts as the empty box, so the first point seen sets all four sides; it stays empty when no
    // glyph outline was exported.
    std::array<double, 4> glyph{flaGeometry::kEmptyMin, flaGeometry::kEmptyMax, flaGeometry::kEmptyMin,
                                flaGeometry::kEmptyMax};
    std::array<double, 4> bounds{};
    std::int32_t texts = 0;
};

ExportedText ExportAlone(const std::vector<std::string>& files, const UT_String& text) {
    // Replaces the font manager of the whole process, so the fixture's own fonts are no longer in
    // use after this call.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(files));
    flaMovie movie;
    movie.SetSize(640, 480);
    movie.AddFrames(1);
    CM_PaletteList palettes{false};
    palettes.OnSceneAdded(kScene);
    VS_Matrix4 transform = VS_Matrix4::MakeIdentity();
    transform.Scale(1.0f / 5000.0f, -1.0f / 5000.0f, 1.0f);
    transform.Translate3(0.5f, 0.5f * 480.0f / 640.0f, 0.0f);
    FL_SizeReporter reporter;
    FL_BitmapExporter bitmaps(movie, 80, transform);
    FL_DrawingExporter exporter(movie, bitmaps, &palettes, transform, reporter, kScene);
    auto level = AS_VectorGraphicLevelObj::Create(u"words", 1);
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    TextFixture::AddText(*drawing, text);
    level->ReplaceCellDrawing(0, 1, u"words", std::move(drawing));
    level->SetCells(1, 0, 1);
    std::int32_t depth = 1;
    EXPECT_TRUE(exporter.ExportDrawing(*movie.GetFrame(0), depth, 0, flaMatrix(), *level, 0, flaColorTransform(), 0,
                                       1.0f, false));
    ExportedText exported;
    for (const auto& character : movie.GetCharacters())
        if (const auto* made = dynamic_cast<const flaTextGeometry*>(character.get())) {
            ++exported.texts;
            std::copy(made->GetBounds(), made->GetBounds() + 4, exported.bounds.begin());
        }
    // Without font files there may be no font or no glyph, and the box then keeps its empty start
    // value.
    if (!movie.GetExportFonts().empty() && movie.GetExportFonts().begin()->second->GetGlyphCount() > 0)
        for (const auto& group : movie.GetExportFonts().begin()->second->GetGlyph(0)->GetGroups())
            for (const flaPath& path : group->GetPaths())
                for (const auto& [x, y] : path.points) {
                    exported.glyph[0] = std::min(exported.glyph[0], static_cast<double>(x));
                    exported.glyph[1] = std::max(exported.glyph[1], static_cast<double>(x));
                    exported.glyph[2] = std::min(exported.glyph[2], static_cast<double>(y));
                    exported.glyph[3] = std::max(exported.glyph[3], static_cast<double>(y));
                }
    return exported;
}

// Glyphs are kept in units of an EM of 1024: the same outlines in a face of 2048 units per EM
// are exported at half the size.
TEST_F(TextFixture, AFaceOfTwoThousandAndFortyEightUnitsPerEmIsScaledByAHalf) {
    TestFolder folder;
    const std::string regular = kDejaVuSans.front();
    const ExportedText thousand = ExportAlone({FontWithUnitsPerEm(folder.Path(), regular, 1024)}, u"H");
    // The two copies differ only in the header value, so a point 1000 units up should come out at
    // 1000 for 1024 units per EM and at 500 for 2048.
    const ExportedText twoThousand = ExportAlone({FontWithUnitsPerEm(folder.Path(), regular, 2048)}, u"H");
    const ExportedText dejaVu = ExportAlone({regular}, u"H");  // DejaVu Sans has 2048 units per EM
    const double height = thousand.glyph[3] - thousand.glyph[2];
    ASSERT_GT(height, 0.0);
    EXPECT_NEAR((twoThousand.glyph[3] - twoThousand.glyph[2]) / height, 0.5, 0.01);
    EXPECT_NEAR((twoThousand.glyph[1] - twoThousand.glyph[0]) / (thousand.glyph[1] - thousand.glyph[0]), 0.5, 0.01);
    EXPECT_NEAR((dejaVu.glyph[3] - dejaVu.glyph[2]) / height, 0.5, 0.01);
}

// A text box that measures nothing (no face to lay it out with) keeps the bounds of an empty
// box: (0, 0) to (0, 100) in text units, 100 / 5000 of the movie's width high.
TEST_F(TextFixture, ATextBoxThatMeasuresNothingHasTheEmptyBoxBounds) {
    ::testing::internal::CaptureStderr();
    const ExportedText exported = ExportAlone({}, u"Hi");
    (void)::testing::internal::GetCapturedStderr();
    ASSERT_EQ(exported.texts, 1);
    EXPECT_DOUBLE_EQ(exported.bounds[0], 0.0);
    EXPECT_DOUBLE_EQ(exported.bounds[1], 0.0);
    EXPECT_DOUBLE_EQ(exported.bounds[2], 0.0);
    EXPECT_NEAR(exported.bounds[3], 100.0 / 5000.0, 1e-7);
}

TEST_F(TextFixture, TheTextMatrixInTheMovie) {
    const flaMatrix movieMatrix = FL_DrawingExporter::TextToMovie(flaMatrix(), 4.0 / 3.0);
    EXPECT_EQ(movieMatrix, flaMatrix(1, 0, 0, 1, 0.5f, 0.375f));
    // The quarter turn changes its sign because y is turned over on the way to the movie. The
    // shift gives tx = 0.5 + 2500 / 5000 = 1.0 and ty = 0.5 / 2 - 1000 / 5000 = 0.05.
    const flaMatrix turned = FL_DrawingExporter::TextToMovie(flaMatrix(0, 1, -1, 0, 2500, 1000), 2.0);
    EXPECT_FLOAT_EQ(turned.b, -1.0f);
    EXPECT_FLOAT_EQ(turned.c, 1.0f);
    EXPECT_FLOAT_EQ(turned.tx, 1.0f);
    EXPECT_FLOAT_EQ(turned.ty, 0.05f);
}

}  // namespace FL_TextExportTest
