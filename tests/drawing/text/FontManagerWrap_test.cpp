/*
 * Checks how the font manager finds faces, falls back when a family or a character is absent, and
 * turns glyphs into stroke records. A manager is built over a fixed list of files and scanned,
 * then asked by family name or by index in its family list. Outlines, metrics and kerning are
 * compared with values read directly from FreeType at 72 points, both sides being flattened to the
 * same list of integers. Name and index lookups fail differently, and some calls answer with a
 * default glyph where others return an error code.
 */
#include "drawing/text/FontManagerWrap.h"

#include "drawing/text/FM_Style.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

// The paths below are built from this one, and constants of one file are initialised in the order
// they are written, so it has to come first.
const std::string kFontFolder = "/usr/share/fonts/truetype/dejavu/";
const std::string kSansFile = kFontFolder + "DejaVuSans.ttf";
const std::string kSansBold = kFontFolder + "DejaVuSans-Bold.ttf";
const std::string kMono = kFontFolder + "DejaVuSansMono.ttf";

// The scan is a separate step from construction. Tests that need entries in the list before the
// scan build the manager themselves.
std::unique_ptr<FontManagerWrap> makeManager(std::vector<std::string> files) {
    auto manager = std::make_unique<FontManagerWrap>(std::make_unique<FM_FixedFontFileSource>(std::move(files)));
    manager->scanFonts();
    return manager;
}

std::vector<std::int32_t> readStrokes(FM_const_StrokeIterator it, FM_const_StrokeIterator end) {
    std::vector<std::int32_t> out;
    // Indexed by record type: move and line carry one point, the quadratic curve two and the cubic
    // three, with two coordinates to a point.
    constexpr int kCoords[4] = {2, 2, 4, 6};
    while (it != end) {
        // The iterator starts before the first record, so it is advanced before it is read. It
        // equals the end only once the last record has been read, and an empty glyph never enters
        // the loop.
        ++it;
        out.push_back(it.GetType());
        for (int i = 0; i < kCoords[it.GetType()]; ++i) out.push_back(it.GetCoord(i));
    }
    return out;
}

// A temporary folder for copies of the fixture fonts under other names.
class TempFolder {
public:
    TempFolder() {
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folders.
        m_path = std::filesystem::temp_directory_path() / ("fm_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::string Copy(const std::string& from, const std::string& name) const {
        const auto to = m_path / name;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(m_path / name, std::ios::binary) << bytes;
        return (m_path / name).string();
    }

private:
    std::filesystem::path m_path;
};

// FreeType read on its own, for comparison.
class ReferenceFace {
public:
    explicit ReferenceFace(const std::string& path) {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, path.c_str(), 0, &m_face), 0);
        // Sizes are in 1/64 point, so this is 72 points. A resolution of 0 means 72 dpi to
        // FreeType, which makes one point one pixel and gives coordinates in 1/64 pixel.
        EXPECT_EQ(FT_Set_Char_Size(m_face, 0, 72 * 64, 0, 0), 0);
    }
    // Closing the library also frees the faces opened from it, so the face needs no call of its
    // own.
    ~ReferenceFace() { FT_Done_FreeType(m_library); }
    FT_Face Get() const { return m_face; }

    // Empty when the glyph does not load as the manager loads it.
    std::optional<std::vector<std::int32_t>> Outline(FT_ULong code) const {
        std::vector<std::int32_t> out;
        if (FT_Load_Glyph(m_face, FT_Get_Char_Index(m_face, code), FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC) != 0)
            return std::nullopt;
        // Zeroing the structure leaves its shift and delta at 0, so the coordinates arrive
        // unchanged.
        FT_Outline_Funcs funcs{};
        // Lambdas without captures convert to the plain function pointers FreeType wants, so the
        // output list travels through the user pointer. Returning 0 lets the decomposition go on.
        funcs.move_to = [](const FT_Vector* p, void* u) { push(u, {0, p}); return 0; };
        funcs.line_to = [](const FT_Vector* p, void* u) { push(u, {1, p}); return 0; };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* p, void* u) { push(u, {2, c, p}); return 0; };
        funcs.cubic_to = [](const FT_Vector* c, const FT_Vector* d, const FT_Vector* p, void* u) {
            push(u, {3, c, d, p});
            return 0;
        };
        EXPECT_EQ(FT_Outline_Decompose(&m_face->glyph->outline, &funcs, &out), 0);
        return out;
    }

private:
    struct Step {
        int type;
        const FT_Vector* a = nullptr;
        const FT_Vector* b = nullptr;
        const FT_Vector* c = nullptr;
    };
    // Writes the type and then the points that are present, the same layout readStrokes produces.
    // A line to (3, 5) becomes 1, 3, 5.
    static void push(void* user, Step step) {
        auto& out = *static_cast<std::vector<std::int32_t>*>(user);
        out.push_back(step.type);
        for (const FT_Vector* v : {step.a, step.b, step.c})
            if (v != nullptr) {
                out.push_back(static_cast<std::int32_t>(v->x));
                out.push_back(static_cast<std::int32_t>(v->y));
            }
    }
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace

TEST(FontManagerWrap, WithoutFontsNamesFailWithTwelveIndicesWithFourteenAndGlyphsAreTheDefault) {
    auto manager = makeManager({});
    EXPECT_TRUE(manager->getFamilyList().empty());
    EXPECT_EQ(manager->openFace(u"Anything", FM_Style::kPlain), FontManagerWrap::kNoFamily);
    const FM_Glyph* glyph = nullptr;
    // Asking for the glyph itself reports the unknown family. Strokes, advance and box for the
    // same name succeed below with the default glyph, so their success does not prove that the
    // family exists.
    EXPECT_EQ(manager->getGlyph(u"Anything", FM_Style::kPlain, u'A', 72.0f, glyph), FontManagerWrap::kNoFamily);
    std::int32_t style = FM_Style::kPlain;
    EXPECT_EQ(manager->findAvailableStyle(u"Anything", style), FontManagerWrap::kNoFamily);

    FM_const_StrokeIterator begin, end;
    ASSERT_EQ(manager->getGlyphStrokes(u"Anything", FM_Style::kPlain, u'A', begin, end), FontManagerWrap::kOk);
    // The default glyph is a frame made of two closed rectangles, each a move and four lines back
    // to the start. The outer one runs anticlockwise from (64, 0) and the inner one clockwise from
    // (443, 387), which leaves the middle open.
    EXPECT_EQ(readStrokes(begin, end),
              (std::vector<std::int32_t>{0, 64, 0, 1, 1848, 0, 1, 1848, 4032, 1, 64, 4032, 1, 64, 0,
                                         0, 443, 387, 1, 443, 3645, 1, 1469, 3645, 1, 1469, 387, 1, 443, 387}));
    std::int32_t advance = 0;
    ASSERT_EQ(manager->getAdvance(u"Anything", FM_Style::kPlain, u'A', advance), FontManagerWrap::kOk);
    EXPECT_EQ(advance, 2112);
    GR_BoundingBox box;
    ASSERT_EQ(manager->getGlyphBox(u"Anything", FM_Style::kBold, u'A', box), FontManagerWrap::kOk);
    EXPECT_EQ(box.GetMin(), (GR_Point2d{64, 0}));
    EXPECT_EQ(box.GetMax(), (GR_Point2d{1848, 4032}));

    // The list is empty, so 0 is already past its end. A bad index is an error even in the calls
    // that answer an unknown name with the default glyph.
    EXPECT_EQ(manager->getGlyphStrokes(0, FM_Style::kPlain, u'A', begin, end), FontManagerWrap::kBadFamilyIndex);
    EXPECT_EQ(manager->getAdvance(-1, FM_Style::kPlain, u'A', advance), FontManagerWrap::kBadFamilyIndex);
    std::int32_t x = 0, y = 0, upem = 0;
    EXPECT_EQ(manager->getKerning(0, FM_Style::kPlain, u'A', u'V', 72.0f, x, y), FontManagerWrap::kBadFamilyIndex);
    FM_SizeMetrics metrics;
    EXPECT_EQ(manager->getFaceMetrics(0, FM_Style::kPlain, upem, metrics), FontManagerWrap::kBadFamilyIndex);
    EXPECT_EQ(manager->findAvailableStyle(0, style), FontManagerWrap::kBadFamilyIndex);
}

TEST(FontManagerWrap, TheScanTakesTrueTypeFilesInAnyCaseAndReportsFilesThatDoNotOpen) {
    TempFolder folder;
    // The copies differ only in their names: the upper-case ending is accepted, while the .otf
    // copy is passed over although its content is a usable font.
    const std::string upper = folder.Copy(kMono, "MONO.TTF");
    const std::string other = folder.Copy(kSansFile, "sans.otf");
    const std::string broken = folder.Write("broken.ttf", "not a font");
    const std::string later = folder.Copy(kSansFile, "later.ttf");
    testing::internal::CaptureStderr();
    // Capturing starts before this call because the scan inside it writes the message. Only the
    // broken .ttf is reported; the empty file without an ending is never tried, so it causes no
    // message.
    auto manager = makeManager({kSansBold, upper, other, broken, kSansFile, later, folder.Write("missing", "")});
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(messages, "FontManagerWrap::getFontPaths: could not open file " + broken + "\n");
    // Names are stored in lower case and sorted, and the faces of one family share an entry whose
    // mask joins their styles.
    EXPECT_EQ(manager->getFamilyList(),
              (std::vector<FM_FamilyEntry>{{u"dejavu sans", FM_Style::kBold | FM_Style::kPlain},
                                           {u"dejavu sans mono", FM_Style::kPlain}}));
    // A later face with the same family and style replaces the earlier one.
    EXPECT_EQ(manager->getFaceLocations().at({u"dejavu sans", FM_Style::kPlain}), (FM_FaceLocation{later, 0}));
    std::int32_t index = -1;
    EXPECT_EQ(manager->findFamily(u"dejavu sans mono", index), FontManagerWrap::kOk);
    EXPECT_EQ(index, 1);
    // This lookup compares the name exactly, so a caller has to pass it in lower case. The glyph
    // calls accept capitals.
    EXPECT_EQ(manager->findFamily(u"DejaVu Sans Mono", index), FontManagerWrap::kNoFamily);
}

TEST(FontManagerWrap, EntriesBeforeTheScanKeepTheirIndicesAndNewFamiliesFollowByName) {
    FontManagerWrap manager(std::make_unique<FM_FixedFontFileSource>(std::vector<std::string>{kMono, kSansFile}));
    EXPECT_TRUE(manager.addFamily(u"zeta", 15));
    EXPECT_TRUE(manager.addFamily(u"dejavu sans mono", 1));
    // An entry is refused only when both its name and its mask are already there.
    EXPECT_FALSE(manager.addFamily(u"zeta", 15));
    EXPECT_TRUE(manager.addFamily(u"zeta", 2));  // equal name, other mask
    manager.scanFonts();
    // The three earlier entries keep positions 0 to 2, so indices handed out before the scan stay
    // good, and the new family follows at 3. Masks may still change: the mono entry goes from 1 to
    // 5 as the scan adds the plain style's 4.
    EXPECT_EQ(manager.getFamilyList(), (std::vector<FM_FamilyEntry>{{u"zeta", 15},
                                                                    {u"dejavu sans mono", 5},
                                                                    {u"zeta", 15},
                                                                    {u"dejavu sans", 4}}));
}

TEST(FontManagerWrap, AFamilyThatIsNotInstalledIsServedByTheFirstFaceAndKeepsIt) {
    auto manager = makeManager({kMono, kSansFile, kSansBold});
    // The scan lists two families, so the added one gets index 2, used in the next call.
    EXPECT_TRUE(manager->addFamily(u"Unknown Font", 15));
    FM_const_StrokeIterator begin, end, refBegin, refEnd;
    ASSERT_EQ(manager->getGlyphStrokes(2, FM_Style::kPlain, u'g', begin, end), FontManagerWrap::kOk);
    // The alphabetically first key is ("dejavu sans", BOLD).
    ASSERT_EQ(manager->getGlyphStrokes(u"DejaVu Sans", FM_Style::kBold, u'g', refBegin, refEnd), FontManagerWrap::kOk);
    EXPECT_EQ(readStrokes(begin, end), readStrokes(refBegin, refEnd));
    // The substitute is recorded under the lower-case name and the style asked for, so later
    // requests find it directly.
    EXPECT_EQ(manager->getFaceLocations().at({u"unknown font", FM_Style::kPlain}), (FM_FaceLocation{kSansBold, 0}));
    FM_const_StrokeIterator again, againEnd;
    ASSERT_EQ(manager->getGlyphStrokes(u"unknown FONT", FM_Style::kPlain, u'g', again, againEnd), FontManagerWrap::kOk);
    // Equal positions mean the same storage and not merely equal strokes, so the index and the
    // name in other capitals lead to one cache entry.
    EXPECT_EQ(again.GetPosition(), begin.GetPosition());  // the same cached glyph
}

TEST(FontManagerWrap, StylesAreTriedCyclicallyFromTheWantedOne) {
    auto manager = makeManager({kSansFile});
    // Only the plain file is scanned, yet bold, italic and bold italic come back as asked. Success
    // therefore does not mean that the style has a file of its own. The values 0 and 3 end at
    // plain.
    for (const auto& [wanted, found] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {3, FM_Style::kPlain}, {0, FM_Style::kPlain}, {FM_Style::kBold, FM_Style::kBold},
             {FM_Style::kItalic, FM_Style::kItalic}, {FM_Style::kBoldItalic, FM_Style::kBoldItalic}}) {
        // The style is both input and output, so each case starts from a fresh copy.
        std::int32_t style = wanted;
        EXPECT_EQ(manager->findAvailableStyle(u"DejaVu Sans", style), FontManagerWrap::kOk);
        EXPECT_EQ(style, found) << wanted;
    }
    std::int32_t style = FM_Style::kPlain;
    EXPECT_EQ(manager->findAvailableStyle(u"Serif", style), FontManagerWrap::kNoFamily);
    EXPECT_STREQ(FM_Style::Name(FM_Style::FromFlags(true, true)), "BOLD_ITALIC");
    EXPECT_EQ(FM_Style::FromFlags(false, true), FM_Style::kItalic);
}

TEST(FontManagerWrap, ASpaceHasNoStrokesAndAMissingCharacterFailsWithFourButDrawsTheDefault) {
    auto manager = makeManager({kSansFile});
    const FM_Glyph* glyph = nullptr;
    ASSERT_EQ(manager->getGlyph(u"dejavu sans", FM_Style::kPlain, u' ', 72.0f, glyph), FontManagerWrap::kOk);
    // No strokes with a success code is a valid result: a space draws nothing but still moves the
    // pen by its advance.
    EXPECT_TRUE(glyph->strokes.empty());
    EXPECT_GT(glyph->advance, 0);
    FM_const_StrokeIterator begin, end;
    ASSERT_EQ(manager->getGlyphStrokes(0, FM_Style::kPlain, u' ', begin, end), FontManagerWrap::kOk);
    EXPECT_EQ(begin, end);

    constexpr char16_t kPrivateUse = 0xE000;
    EXPECT_EQ(manager->getGlyph(u"dejavu sans", FM_Style::kPlain, kPrivateUse, 72.0f, glyph), FontManagerWrap::kNoGlyph);
    std::int32_t advance = 0, x = 0, y = 0;
    // For a character the font lacks, the advance falls back to that of the default glyph, 2112,
    // so text keeps its place. Kerning has no such fallback and returns the missing-glyph code.
    ASSERT_EQ(manager->getAdvance(0, FM_Style::kPlain, kPrivateUse, advance), FontManagerWrap::kOk);
    EXPECT_EQ(advance, 2112);
    EXPECT_EQ(manager->getKerning(0, FM_Style::kPlain, u'A', kPrivateUse, 72.0f, x, y), FontManagerWrap::kNoGlyph);

    std::int32_t upem = 0;
    FM_SizeMetrics metrics;
    // The call takes no size. Its metrics are those at 72 points, the size the reference face is
    // set to.
    ASSERT_EQ(manager->getFaceMetrics(0, FM_Style::kPlain, upem, metrics), FontManagerWrap::kOk);
    ReferenceFace reference(kSansFile);
    EXPECT_EQ(upem, reference.Get()->units_per_EM);
    EXPECT_EQ(metrics.ascender, reference.Get()->size->metrics.ascender);
    EXPECT_EQ(metrics.descender, reference.Get()->size->metrics.descender);
    EXPECT_EQ(metrics.yScale, reference.Get()->size->metrics.y_scale);
}

TEST(FontManagerWrap, OutlinesOfEveryCharacterAgreeWithFreeTypesOwnDecomposition) {
    auto manager = makeManager({kSansFile});
    ReferenceFace reference(kSansFile);
    FT_UInt index = 0;
    int compared = 0;
    int refused = 0;
    // FreeType signals the end of the character map with glyph index 0. Codes from 0x10000 up are
    // left out because the manager takes one 16-bit unit.
    for (FT_ULong code = FT_Get_First_Char(reference.Get(), &index); index != 0 && code < 0x10000;
         code = FT_Get_Next_Char(reference.Get(), code, &index)) {
        FM_const_StrokeIterator begin, end;
        ASSERT_EQ(manager->getGlyphStrokes(0, FM_Style::kPlain, static_cast<char16_t>(code), begin, end), 0);
        const std::vector<std::int32_t> ours = readStrokes(begin, end);
        // A glyph FreeType refuses to load strictly is drawn as the default glyph.
        const auto expected = reference.Outline(code);
        const FM_Glyph& fallback = FontManagerWrap::defaultGlyph();
        ASSERT_EQ(ours, expected ? *expected : readStrokes(fallback.GetBegin(), fallback.GetEnd())) << code;
        refused += expected ? 0 : 1;
        GR_BoundingBox box;
        ASSERT_EQ(manager->getGlyphBox(0, FM_Style::kPlain, static_cast<char16_t>(code), box), 0);
        // Glyphs without outlines, such as the space, are exempt, since nothing is there to give
        // the box an extent.
        if (!ours.empty()) {
            EXPECT_FALSE(box.IsEmpty());
        }
        ++compared;
    }
    // These limits keep the comparison meaningful: enough characters must have been visited, and
    // fewer than one in ten may have been settled by the default glyph.
    EXPECT_GT(compared, 3000);
    EXPECT_LT(refused, compared / 10);
}

TEST(FontManagerWrap, KerningAgreesWithFreeTypeUnfittedAndAFaceWithoutATableGivesZero) {
    auto manager = makeManager({kSansFile, kMono});
    ReferenceFace reference(kSansFile);
    ASSERT_TRUE(FT_HAS_KERNING(reference.Get()));
    int nonZero = 0;
    // The range covers the printable ASCII characters after the space, 0x21 to 0x7E, which is 94
    // by 94 or 8836 pairs.
    for (char16_t left = u' ' + 1; left < 0x7F; ++left)
        for (char16_t right = u' ' + 1; right < 0x7F; ++right) {
            // Starting from 1 shows that the call writes both values even when the kerning is
            // zero.
            std::int32_t x = 1, y = 1;
            // The size passed is 12 while the reference face stands at 72 points, and the values
            // still agree. The result is thus in 72-point units, and a caller has to scale it to
            // the size in use.
            ASSERT_EQ(manager->getKerning(u"dejavu sans", FM_Style::kPlain, left, right, 12.0f, x, y), 0);
            FT_Vector expected{};
            ASSERT_EQ(FT_Get_Kerning(reference.Get(), FT_Get_Char_Index(reference.Get(), left),
                                     FT_Get_Char_Index(reference.Get(), right), FT_KERNING_UNFITTED, &expected), 0);
            ASSERT_EQ(x, expected.x) << static_cast<int>(left) << " " << static_cast<int>(right);
            ASSERT_EQ(y, expected.y);
            if (x != 0) ++nonZero;
        }
    EXPECT_GT(nonZero, 0);
    std::int32_t x = 1, y = 1;
    ASSERT_EQ(manager->getKerning(1, FM_Style::kPlain, u'A', u'V', 72.0f, x, y), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(FM_const_StrokeIterator, AnUnknownOpcodeOrACutRecordEndsTheWalkWithAMessage) {
    // The first stream starts with type 7, which does not exist. The second announces a cubic
    // curve, which needs six coordinates, but holds only two.
    for (const std::vector<std::int32_t>& stream : {std::vector<std::int32_t>{7, 1, 2}, std::vector<std::int32_t>{3, 1, 2}}) {
        FM_const_StrokeIterator it(stream.data(), stream.data() + stream.size());
        testing::internal::CaptureStderr();
        ++it;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "FM_const_StrokeIterator::operator ++: BAD StrokeType\n");
        // After a bad record the iterator equals a default-constructed one, which is how the stop
        // can be recognised.
        EXPECT_EQ(it, FM_const_StrokeIterator());
    }
}

TEST(FontManagerWrap, AFamilyNameWithAQuestionMarkIsTakenFromTheFullNameRecord) {
    // A generated font (fuzz/drawing/make_font_seed.py) named "Se?d", full name "Seed Full Name",
    // with a curved "A", a square "B" and a kerning pair A-B.
    const std::string path = std::string(PV_TEST_DATA_DIR) + "/SeedQuestionMark.ttf";
    auto manager = makeManager({path});
    ASSERT_EQ(manager->getFamilyList(), (std::vector<FM_FamilyEntry>{{u"seed full name", FM_Style::kPlain}}));
    FM_const_StrokeIterator begin, end;
    ASSERT_EQ(manager->getGlyphStrokes(0, FM_Style::kPlain, u'A', begin, end), FontManagerWrap::kOk);
    const std::vector<std::int32_t> strokes = readStrokes(begin, end);
    ASSERT_FALSE(strokes.empty());
    EXPECT_NE(std::find(strokes.begin(), strokes.end(), FM_const_StrokeIterator::kConicTo), strokes.end());
    ReferenceFace reference(path);
    // Wrapping the strokes in an optional makes the comparison fail if FreeType refuses the glyph,
    // instead of reading an empty result.
    EXPECT_EQ(std::optional(strokes), reference.Outline(u'A'));
    std::int32_t x = 0, y = 0;
    ASSERT_EQ(manager->getKerning(0, FM_Style::kPlain, u'A', u'B', 72.0f, x, y), FontManagerWrap::kOk);
    // A negative x draws the pair together.
    EXPECT_LT(x, 0);
    EXPECT_EQ(y, 0);
}
