/*
 * Checks how fonts and texts become SWF tags and how such tags are read back. Tag bodies come
 * either from byte lists joined by hand or from flaFont, flaTextGeometry and flaMovie written
 * through a flaDump. On the reading side the order of calls matters: the movie first takes the
 * font tag bodies, ResolveFonts runs next, and only then are fonts looked up. A text is decoded
 * after that too, because its Decode takes its glyphs from the movie's fonts. Fonts meant for
 * writing go through GetExportFont and FindExportFont instead.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaFont.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaTextGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace flaFontTest {
using Bytes = std::vector<std::uint8_t>;

constexpr int kDefineFont = 10;
constexpr int kDefineText = 11;
constexpr int kDefineFontInfo = 13;
constexpr int kDefineFont2 = 48;
constexpr int kDefineFontInfo2 = 62;
// The scale handed to flaDump: one drawing unit becomes 320 × 20 = 6400 twips. That is why the
// sides below are small fractions; a side of 0.1 is 640 twips.
constexpr std::int32_t kWidth = 320;
constexpr std::uint8_t kBlack[4] = {0, 0, 0, 255};
constexpr std::uint32_t kNoId[2] = {0, 0};

// A filled square glyph of the side in drawing units, its corner at the origin, going up.
std::unique_ptr<flaGlyphGeometry> SquareGlyph(float side) {
    auto glyph = std::make_unique<flaGlyphGeometry>();
    flaShapeGroup* group = glyph->AddGroup();
    auto styles = std::make_unique<flaPathStyles>();
    // The group owns the fill and the path styles only point at it, so a path must use fills of
    // its own group.
    styles->fill1 = group->FindOrAddSolidFill(kBlack, kNoId);
    // Five points make four edges, the last point repeating the first to close the outline. In SWF
    // y grows downwards, so the upper corners have a negative y.
    group->AddPath(std::make_unique<flaPointList>(flaPointList{{0, 0}, {side, 0}, {side, -side}, {0, -side}, {0, 0}}),
                   std::move(styles));
    return glyph;
}

// The glyph's SHAPE bytes as a font holds them.
Bytes GlyphBytes(float side) {
    flaDump dump(kWidth, nullptr);
    SquareGlyph(side)->Write(dump);
    return dump.GetBuffer();
}

// Low byte first, as SWF stores its integers: 0x0190 gives {0x90, 0x01}.
Bytes U16(std::uint16_t value) { return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)}; }

// The parts are copied into a new vector, so a body can be an argument and take the result in the
// same statement, as DefineFontBody does.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A DefineFont body of the id with the glyphs, its first offset given.
Bytes DefineFontBody(std::uint16_t id, std::uint16_t firstOffset, int glyphs) {
    // A DefineFont body has no glyph count. It follows from the first offset, which is also the
    // size of the table of 2-byte offsets: 2 means one glyph, 4 means two. The caller must
    // therefore pass twice the number of glyphs to get a matching body.
    Bytes body = Join({U16(id), U16(firstOffset)});
    // The first offset is already written, so the loop starts at 1. The further offsets stay zero,
    // and the tests built on this body expect its glyphs even so.
    for (int i = 1; i < glyphs; ++i) body = Join({body, U16(0)});
    for (int i = 0; i < glyphs; ++i) body = Join({body, GlyphBytes(0.1f)});
    return body;
}

// The written DefineFont2 of an export font with the codes as glyphs.
Bytes WrittenFont2(std::uint16_t id, const std::u16string& codes) {
    flaFont font;
    font.SetId(id);
    font.SetName(u"Sans");
    // Glyph indices follow the order of the calls, so the first code of the string becomes glyph
    // 0.
    for (const char16_t code : codes) font.AddGlyph(code, SquareGlyph(0.1f), 20.0f);
    flaDump dump(kWidth, nullptr);
    font.Write(dump);
    // The header skipped is the long form: 2 bytes of code and length marker, then 4 bytes of
    // length. The two iterators must belong to one vector, so this relies on GetBuffer giving
    // access to the same buffer at each call.
    return Bytes(dump.GetBuffer().begin() + 6, dump.GetBuffer().end());  // the body after the header
}

std::vector<std::int32_t> FontIds(const flaMovie& movie) {
    std::vector<std::int32_t> ids;
    for (const auto& font : movie.GetFonts()) ids.push_back(font->GetId());
    return ids;
}

// Needs a group with at least one path that has at least one point; front() of an empty vector is
// undefined.
float FirstX(const flaShapeGroup& group) { return group.GetPaths().front().points.front().first; }

TEST(flaFont, DefineFontFontsComeBeforeDefineFont2FontsWhateverTheTagOrder) {
    flaMovie movie;
    // The DefineFont2 tag is handed over first on purpose. If the list simply followed the reading
    // order, the ids would come out as 7, 3.
    movie.ReadDefineFont2(*SwfTestRawTag(kDefineFont2, WrittenFont2(7, u"ab")));
    movie.ReadDefineFont(*SwfTestRawTag(kDefineFont, DefineFontBody(3, 2, 1)));
    movie.ResolveFonts();
    EXPECT_EQ(FontIds(movie), (std::vector<std::int32_t>{3, 7}));
    ASSERT_NE(movie.FindFont(7), nullptr);
    EXPECT_EQ(movie.FindFont(7)->GetGlyphCount(), 2);
    EXPECT_EQ(movie.FindFont(7)->GetCodes(), (std::vector<std::uint16_t>{'a', 'b'}));
    EXPECT_EQ(movie.FindFont(7)->GetName(), u"Sans");
    // The written glyphs had an advance of 20, yet a font read back holds no advances. Code that
    // needs them must not expect them from an imported font.
    EXPECT_TRUE(movie.FindFont(7)->GetAdvances().empty());
    EXPECT_EQ(movie.FindFont(3)->GetGlyphCount(), 1);
    EXPECT_EQ(movie.FindFont(4), nullptr);
}

TEST(flaFont, AFirstOffsetOfZeroOrOneGivesNoGlyphs) {
    // The glyph count is the offset divided by 2, and both 0 and 1 give 0 in whole numbers. The
    // glyph bytes that follow are then ignored, but the font itself is still listed.
    for (const std::uint16_t offset : {0, 1}) {
        flaMovie movie;
        Bytes body = Join({U16(3), U16(offset), GlyphBytes(0.1f)});
        movie.ReadDefineFont(*SwfTestRawTag(kDefineFont, body));
        movie.ResolveFonts();
        ASSERT_EQ(movie.GetFonts().size(), 1u);
        EXPECT_EQ(movie.GetFonts().front()->GetGlyphCount(), 0) << offset;
    }
}

TEST(flaFont, AFontInfoWithoutItsFontIsReportedAndChangesNothing) {
    flaMovie movie;
    movie.ReadDefineFont(*SwfTestRawTag(kDefineFont, DefineFontBody(3, 2, 1)));
    movie.ReadDefineFontInfo(*SwfTestRawTag(kDefineFontInfo, Join({U16(5), {1, 'X', 0x01}, U16('q')})));
    // Capturing starts after the tags have been read, so the compared text is exactly what
    // ResolveFonts prints. A message from the reading calls would not be caught here.
    testing::internal::CaptureStderr();
    movie.ResolveFonts();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot match DefineFontInfo (font id 5) to any previously defined font\n");
    EXPECT_TRUE(movie.FindFont(3)->GetCodes().empty());
    EXPECT_TRUE(movie.FindFont(3)->GetName().empty());
}

TEST(flaFont, AFontInfo2IsAFontInfoWithALanguageByte) {
    // Flags: bold (0x02) and wide codes (0x01); the second form has the language code 1.
    const Bytes info = Join({U16(3), {2, 'A', 'b', 0x03}, U16('x'), U16('y')});
    // After the id come the name's length, its letters, the flags and, in this form only, the
    // language byte. If that byte were not skipped, the 2-byte codes would start one byte early
    // and 'x' and 'y' would not come out.
    const Bytes info2 = Join({U16(3), {2, 'A', 'b', 0x03, 1}, U16('x'), U16('y')});
    for (const bool second : {false, true}) {
        flaMovie movie;
        movie.ReadDefineFont(*SwfTestRawTag(kDefineFont, DefineFontBody(3, 4, 2)));
        if (second) movie.ReadDefineFontInfo2(*SwfTestRawTag(kDefineFontInfo2, info2));
        else movie.ReadDefineFontInfo(*SwfTestRawTag(kDefineFontInfo, info));
        movie.ResolveFonts();
        const flaFont* font = movie.FindFont(3);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetGlyphCount(), 2);
        EXPECT_EQ(font->GetCodes(), (std::vector<std::uint16_t>{'x', 'y'})) << second;
        EXPECT_EQ(font->GetName(), u"Ab");
        EXPECT_EQ(font->IsBold(), 1);
        EXPECT_EQ(font->IsItalic(), 0);
    }
}

TEST(flaFont, ExportFontsAreOnePerKeyAndWrittenInKeyOrder) {
    flaMovie movie;
    // The keys are asked for in an order that is not the sorted one, so the order of creation and
    // the order of the keys can be told apart. The references are kept while more fonts are added,
    // so adding one must not move those already made.
    flaFont& zed = movie.GetExportFont({u"Zed", 0, 0});
    flaFont& boldArial = movie.GetExportFont({u"Arial", 1, 0});
    flaFont& arial = movie.GetExportFont({u"Arial", 0, 0});
    EXPECT_EQ(&movie.GetExportFont({u"Zed", 0, 0}), &zed);
    EXPECT_EQ(movie.FindExportFont(boldArial.GetId()), &boldArial);
    movie.AddFrames(1);
    flaDump dump(kWidth, nullptr);
    ASSERT_TRUE(movie.Write(dump));
    const Bytes& bytes = dump.GetBuffer();
    const SwfTestParsed parsed = SwfTestParse(bytes);
    std::vector<std::int32_t> ids;
    for (const SwfTestTag& tag : parsed.tags) {
        // The header starts 6 bytes before the body. Its first two bytes are 48 × 64 + 63 = 3135 =
        // 0x0C3F, low byte first, and the low six bits, all set, say that a 4-byte length follows.
        if (tag.code != kDefineFont2) continue;
        EXPECT_EQ(bytes[static_cast<std::size_t>(tag.body) - 6], 0x3F);  // 0x0C3F: the long form
        EXPECT_EQ(bytes[static_cast<std::size_t>(tag.body) - 5], 0x0C);
        ids.push_back(bytes[static_cast<std::size_t>(tag.body)] | bytes[static_cast<std::size_t>(tag.body) + 1] << 8);
    }
    // The name is compared first and then the bold flag: plain Arial, bold Arial, Zed.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{arial.GetId(), boldArial.GetId(), zed.GetId()}));
}

TEST(flaFont, AWrittenFontReadsBackWithItsGlyphsCodesAndFlags) {
    flaFont font;
    font.SetId(9);
    // The name's length is stored in one byte, so 300 letters cannot be stated and 255 remain.
    font.SetName(std::u16string(300, u'n'));  // cut at 255 bytes
    font.SetBold(1);
    font.SetItalic(1);
    // U+00E9 is added before 'k' although its value is higher. The codes read back as 0xE9, 'k',
    // which shows that glyphs keep the order of adding and are not sorted by code.
    font.AddGlyph(u'\u00e9', SquareGlyph(0.1f), 20.0f);
    font.AddGlyph(u'k', SquareGlyph(0.05f), 10.0f);
    EXPECT_EQ(font.IndexOfCode(u'k'), 1);
    EXPECT_EQ(font.GlyphForCode(u'z'), nullptr);
    float advance = 0.0f;
    // Advances are multiplied by the size passed in: 10 × 2 = 20 for 'k', and the widest glyph
    // gives 20 × 2 = 40.
    EXPECT_TRUE(font.AdvanceForCode(u'k', 2.0f, advance));
    EXPECT_FLOAT_EQ(advance, 20.0f);
    EXPECT_FLOAT_EQ(font.MaxAdvance(2.0f), 40.0f);
    flaDump dump(kWidth, nullptr);
    font.Write(dump);
    Bytes body(dump.GetBuffer().begin() + 6, dump.GetBuffer().end());
    flaMovie movie;
    movie.ReadDefineFont2(*SwfTestRawTag(kDefineFont2, body));
    movie.ResolveFonts();
    const flaFont* read = movie.FindFont(9);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), std::u16string(255, u'n'));
    EXPECT_EQ(read->IsBold(), 1);
    EXPECT_EQ(read->IsItalic(), 1);
    EXPECT_EQ(read->GetCodes(), (std::vector<std::uint16_t>{0xE9, 'k'}));
    ASSERT_EQ(read->GetGlyphCount(), 2);
    const auto& paths = read->GetGlyph(1)->GetGroups().front()->GetPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front().points.size(), 5u);
}

TEST(flaFont, AFontBodyCutShortKeepsTheGlyphsBeforeTheCut) {
    Bytes body = WrittenFont2(4, u"abc");
    body.resize(body.size() - 10);  // into the last glyph or the codes
    flaMovie movie;
    movie.ReadDefineFont2(*SwfTestRawTag(kDefineFont2, body));
    movie.ResolveFonts();
    const flaFont* font = movie.FindFont(4);
    ASSERT_NE(font, nullptr);
    // Two glyphs lie wholly before the cut. The third may or may not, depending on how many bytes
    // follow the glyphs, so both counts are accepted.
    EXPECT_GE(font->GetGlyphCount(), 2);
    EXPECT_LE(font->GetGlyphCount(), 3);
}

// A movie with the export font "Sans" holding the glyphs of the text and a text of it placed
// in its single frame; its written bytes.
Bytes WriteTextMovie(const std::u16string& text, float xOffset) {
    flaMovie movie;
    movie.SetSize(kWidth, 240);
    flaFont& font = movie.GetExportFont({u"Sans", 0, 0});
    for (const char16_t code : text)
        if (!font.GlyphForCode(code)) font.AddGlyph(code, SquareGlyph(0.01f), 0.5f);
    // AddCharacter takes the ownership, so the plain pointer is taken beforehand. It stays valid
    // after the move and is what the placed object refers to.
    auto owned = std::make_unique<flaTextGeometry>(movie.NextCharacterId());
    flaTextGeometry* geometry = owned.get();
    geometry->SetText(text);
    geometry->SetFontId(font.GetId());
    geometry->SetSize(32);
    // The alpha of 128 is there to be lost: a DefineText record holds red, green and blue only,
    // and the reading test expects 255.
    const std::uint8_t red[4] = {255, 0, 0, 128};
    geometry->SetColor(red);
    geometry->ExtendBounds(0.0, 0.0);
    geometry->ExtendBounds(0.5, 0.1);
    geometry->SetOffsets(xOffset, 0.0f, 0.0f, 0.0f);
    movie.AddCharacter(std::move(owned));
    // The frame must exist before GetFrame(0) can take the object.
    movie.AddFrames(1);
    flaPlacedObject object;
    object.character = geometry;
    object.depth = 1;
    movie.GetFrame(0)->AddObject(object);
    flaDump dump(kWidth, nullptr);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns one.
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// Gives the first tag with the code, or -1 if there is none; a later tag of the same code is not
// seen.
int TagIndex(const SwfTestParsed& parsed, int code) {
    for (std::size_t i = 0; i < parsed.tags.size(); ++i)
        if (parsed.tags[i].code == code) return static_cast<int>(i);
    return -1;
}

TEST(flaText, ARecordStatesFontColourWithoutAlphaAndTheHeightOfTheSize) {
    const Bytes bytes = WriteTextMovie(u"Hello", 0.0f);
    const SwfTestParsed parsed = SwfTestParse(bytes);
    const int index = TagIndex(parsed, kDefineText);
    ASSERT_GE(index, 0);
    EXPECT_LT(TagIndex(parsed, kDefineFont2), index);
    // The reads below follow the order of the fields in the tag, so leaving one out shifts the
    // ones after it: id, bounds, matrix, the two bit widths, then the record.
    auto in = SwfTestOpenTag(bytes, index, kWidth);
    (void)in->ReadU16();
    (void)in->ReadRect();
    flaMatrix matrix;
    matrix.Read(*in);
    // "Hello" has four different letters, as the second l reuses the glyph of the first. The width
    // fits the count 4 (binary 100), not just the highest index 3.
    EXPECT_EQ(in->ReadU8(), 3);  // GlyphBits of 4 glyphs
    (void)in->ReadU8();
    // Type 1, font and colour; a y offset (the bounds' top, 0.1 × 6400 twips) but no x offset.
    EXPECT_EQ(in->ReadU8(), 0x80 | 0x08 | 0x04 | 0x02);
    (void)in->ReadU16();
    EXPECT_EQ(in->ReadU8(), 255);
    EXPECT_EQ(in->ReadU8(), 0);
    EXPECT_EQ(in->ReadU8(), 0);
    EXPECT_EQ(in->ReadU16(), 640);  // straight after blue: no alpha
    // 32 × 0.5785 × 20 = 370.24, cut to 370. The factor goes from float to double first, since
    // rounding in another precision could change the result near a whole number.
    EXPECT_EQ(in->ReadU16(), static_cast<std::uint16_t>(std::trunc(32.0 * static_cast<double>(0.5785f) * 20.0)));
    // The count is of letters placed, not of different glyphs, so it is 5 here.
    EXPECT_EQ(in->ReadU8(), 5);
}

TEST(flaText, AWrittenTextReadsBackAsOneFilledGlyphPerCharacterLeftToRight) {
    // The glyph count of a record is one byte, so 300 letters need two records, of 255 and 45
    // glyphs, while 5 fit in one.
    for (const std::size_t length : {std::size_t{5}, std::size_t{300}}) {
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(u'a' + i % 7));
        const Bytes bytes = WriteTextMovie(text, 0.0f);
        const SwfTestParsed parsed = SwfTestParse(bytes);
        flaMovie movie;
        movie.ReadDefineFont2(*SwfTestOpenTag(bytes, TagIndex(parsed, kDefineFont2), kWidth));
        auto in = SwfTestOpenTag(bytes, TagIndex(parsed, kDefineText), kWidth);
        // The id is taken off the stream first, because the constructor goes on from the bounds.
        const std::int32_t id = in->ReadU16();
        flaTextGeometry read(id, *in);
        movie.ResolveFonts();
        read.Decode(movie);
        const auto& groups = read.GetGeometry().GetGroups();
        ASSERT_EQ(groups.size(), length);
        for (std::size_t i = 1; i < groups.size(); ++i) {
            // A record without an x offset goes on at the pen, so the 256th glyph follows the 255th.
            ASSERT_GT(FirstX(*groups[i]), FirstX(*groups[i - 1])) << length << " at " << i;
        }
        const flaStyle& fill = *groups.front()->GetFillStyles().front();
        EXPECT_EQ(fill.color[0], 255);
        EXPECT_EQ(fill.color[3], 255);
    }
}

TEST(flaText, AGlyphIndexBeyondTheFontAddsNothingAndTheRestIsPlaced) {
    flaMovie movie;
    movie.ReadDefineFont(*SwfTestRawTag(kDefineFont, DefineFontBody(3, 2, 1)));
    movie.ResolveFonts();
    // Empty bounds, identity matrix, 4 glyph bits, 8 advance bits; one record in font 3 of
    // height 1024 with glyph 5 (none) and glyph 0, each advancing 10; the end.
    const Bytes body = Join({U16(2), {0x00, 0x00, 4, 8, 0x88}, U16(3), U16(1024), {2, 0x50, 0xA0, 0x0A, 0x00}});
    // With 4 index bits and 8 advance bits, the bytes 0x50 0xA0 0x0A split into 5, 0x0A, 0, 0x0A:
    // glyph 5 advancing 10, then glyph 0 advancing 10. The font has one glyph, so only the second
    // entry yields a group.
    auto in = SwfTestRawTag(kDefineText, body);
    const std::int32_t id = in->ReadU16();
    flaTextGeometry text(id, *in);
    text.Decode(movie);
    EXPECT_EQ(text.GetGeometry().GetGroups().size(), 1u);
    // A record in a font the movie lacks adds nothing.
    const Bytes missing = Join({U16(2), {0x00, 0x00, 4, 8, 0x88}, U16(8), U16(1024), {1, 0x00, 0xA0, 0x00}});
    // One entry fills 12 bits, glyph 0 and the advance 0x0A; the last 4 bits of 0xA0 are padding
    // and the next byte ends the records.
    auto other = SwfTestRawTag(kDefineText, missing);
    flaTextGeometry none(other->ReadU16(), *other);
    none.Decode(movie);
    EXPECT_TRUE(none.GetGeometry().GetGroups().empty());
}

TEST(flaText, AnXOffsetOfZeroSetsNoFlagAndAnyOtherDoes) {
    for (const float offset : {0.0f, 0.25f}) {
        const Bytes bytes = WriteTextMovie(u"ab", offset);
        const SwfTestParsed parsed = SwfTestParse(bytes);
        auto in = SwfTestOpenTag(bytes, TagIndex(parsed, kDefineText), kWidth);
        (void)in->ReadU16();
        (void)in->ReadRect();
        flaMatrix matrix;
        matrix.Read(*in);
        (void)in->ReadU8();
        (void)in->ReadU8();
        // The flags are the third byte after the matrix, behind the two bit widths. Bit 0x01
        // announces an x offset.
        EXPECT_EQ((in->ReadU8() & 0x01) != 0, offset != 0.0f) << offset;
    }
}

}  // namespace flaFontTest
