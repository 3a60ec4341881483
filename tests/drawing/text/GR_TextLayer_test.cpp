/*
 * Checks editing, normalising, storing and font conversion of a text layer, whose text and
 * formatting live together in one stream of bytes. Characters sit in runs, and records between the
 * runs change the format for what follows. A helper turns the stream into short words, so tests
 * can compare the exact records an edit leaves behind. A cursor and a selection count characters,
 * while the cursor also remembers a place in the stream that has to stay in step with each edit.
 */
#include "drawing/text/GR_TextLayer.h"

#include "drawing/text/FontManagerWrap.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The records of a stream as words: a run as its text in quotes, a value record as tag:value,
// a toggle as its tag.
std::vector<std::string> records(const GR_TextStream& stream) {
    std::vector<std::string> out;
    for (std::size_t pos = 0; pos < stream.GetSize();) {
        // The size comes from the record itself, so a malformed one gives no place for the next.
        // The walk then stops after noting it.
        const std::optional<std::size_t> size = stream.RecordSize(pos);
        if (!size) {
            out.push_back("bad");
            break;
        }
        const std::uint8_t tag = stream.GetBytes()[pos];
        // The tag has to be tested before the size: a run takes 5 bytes plus 2 for each character,
        // so an empty run would pass for a 5-byte value record and a run of two for a 9-byte one.
        if (tag == GR_TextStream::kRun) {
            std::string text = "'";
            for (std::uint32_t i = 0; i < stream.RunLength(pos); ++i) text.push_back(static_cast<char>(stream.RunChar(pos, i)));
            out.push_back(text + "'");
        } else if (*size == 5) {
            out.push_back(std::to_string(tag) + ":" + std::to_string(static_cast<std::int32_t>(stream.ReadUInt32(pos + 1))));
        } else if (*size == 9) {
            out.push_back(std::to_string(tag) + ":" + std::to_string(stream.ReadUInt64(pos + 1)));
        } else {
            out.push_back(std::to_string(tag));
        }
        pos += *size;
    }
    return out;
}

using Words = std::vector<std::string>;

// Text layers measure lines through the font manager: none of the machine's fonts.
const bool kNoMachineFonts = (FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>()), true);

// Inserting leaves the cursor behind the last character, and the tests count their moves from
// there.
GR_TextLayer layerWith(const std::u16string& text) {
    GR_TextLayer layer;
    EXPECT_TRUE(layer.InsertText(text));
    return layer;
}

std::vector<std::uint8_t> storeBytes(const GR_TextLayer& layer) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    layer.Store(writer);
    return {file.GetData(), file.GetData() + file.GetSize()};
}

void loadBytes(GR_TextLayer& layer, const std::vector<std::uint8_t>& bytes) {
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end of the file, so without the rewind the reader would
    // find nothing left.
    file.Rewind();
    DB_Archive reader(&file, false);
    layer.Load(reader);
}

}  // namespace

TEST(GR_TextLayer, TypingATabGivesFourSpacesInOneRunAndNewLinesAreIgnored) {
    GR_TextLayer layer;
    // The line feed is accepted with true but adds nothing; line breaks in this text are carriage
    // returns.
    for (const char16_t c : {u'a', u'\t', char16_t{10}, u'b'}) EXPECT_TRUE(layer.InsertChar(c));
    EXPECT_EQ(records(layer.GetStream()), (Words{"'a    b'"}));
    // One run has a 5-byte head, the tag and a 4-byte count, followed by six characters of two
    // bytes. More than one run would need more heads.
    EXPECT_EQ(layer.GetStream().GetSize(), 5u + 12u);
    EXPECT_EQ(layer.GetCursorPosition(), 6);
    EXPECT_EQ(layer.GetText(), u"a    b");
}

TEST(GR_TextLayer, FormatAtTheCursorAppliesToTheTextTypedNextOnly) {
    GR_TextLayer layer;
    // With no selection, setting a format inserts a pair, on and back, and leaves the cursor
    // between the two. Typed text lands inside, and what follows keeps its old format.
    EXPECT_TRUE(layer.SetBold(true));
    EXPECT_TRUE(layer.InsertChar(u'x'));
    EXPECT_TRUE(layer.SetBold(false));
    EXPECT_TRUE(layer.InsertChar(u'y'));
    // Bold off is again a pair, put in between 'x' and the closing 2: 2 and 1 with 'y' between
    // them. The final 1 and 2 have no text after them, which is why normalising drops them.
    EXPECT_EQ(records(layer.GetStream()), (Words{"1", "'x'", "2", "'y'", "1", "2"}));
    layer.Normalize();
    EXPECT_EQ(records(layer.GetStream()), (Words{"1", "'x'", "2", "'y'"}));
    // The position counts characters only, so removing records does not move it.
    EXPECT_EQ(layer.GetCursorPosition(), 2);

    // In the middle of a run the run is split around the pair.
    GR_TextLayer sized = layerWith(u"abcd");
    ASSERT_TRUE(sized.MoveLeft() && sized.MoveLeft());
    EXPECT_TRUE(sized.SetSize(12));
    EXPECT_TRUE(sized.SetSize(12));  // in force already: nothing more
    EXPECT_TRUE(sized.InsertChar(u'X'));
    // The closing record holds the size that was in force before, 36, so "cd" looks as it did.
    EXPECT_EQ(records(sized.GetStream()), (Words{"'ab'", "5:12", "'X'", "5:36", "'cd'"}));
    EXPECT_EQ(sized.GetCursorFormat().size, 12);
}

TEST(GR_TextLayer, VariantsGoInAsTheirPairsAndClearEachOther) {
    GR_TextLayer layer;
    EXPECT_TRUE(layer.SetVariantA(true));
    EXPECT_EQ(records(layer.GetStream()), (Words{"6", "7"}));
    EXPECT_TRUE(layer.SetVariantB(true));
    // The cursor stood between 6 and 7. Turning B on first closes A there with the pair 7, 6 and
    // then puts 8, 9 inside it, which gives 6 7 8 | 9 6 7 with the cursor at the bar.
    EXPECT_EQ(records(layer.GetStream()), (Words{"6", "7", "8", "9", "6", "7"}));
    EXPECT_TRUE(layer.GetCursorFormat().variantB);
    EXPECT_FALSE(layer.GetCursorFormat().variantA);
    EXPECT_TRUE(layer.SetVariantB(false));
    EXPECT_EQ(records(layer.GetStream()), (Words{"6", "7", "8", "9", "8", "9", "6", "7"}));
    EXPECT_FALSE(layer.GetCursorFormat().variantB);
}

TEST(GR_TextLayer, BoldingAPartlyBoldSelectionLeavesOneRecordAtEachEnd) {
    GR_TextLayer layer = layerWith(u"aa");
    ASSERT_TRUE(layer.SetBold(true));
    ASSERT_TRUE(layer.InsertText(u"BB"));
    ASSERT_TRUE(layer.SetBold(false));
    ASSERT_TRUE(layer.InsertText(u"cc"));
    layer.Normalize();
    ASSERT_EQ(records(layer.GetStream()), (Words{"'aa'", "1", "'BB'", "2", "'cc'"}));
    // Four characters from position 1: the second 'a', both 'B's and the first 'c'.
    layer.SetSelection(1, 4);
    EXPECT_TRUE(layer.SetBold(true));
    // The old bold records inside the selection are gone and one remains at each end. The runs
    // stay split where the records were, since setting a format does not join them.
    EXPECT_EQ(records(layer.GetStream()), (Words{"'a'", "1", "'a'", "'BB'", "'c'", "2", "'c'"}));
    EXPECT_EQ(layer.GetSelectionExtent(), 4);
    EXPECT_TRUE(layer.GetCursorFormat().bold);
    // A backward selection covers the same characters.
    GR_TextLayer backward = layerWith(u"abc");
    // The extent is signed: from 3 back by 2 covers positions 1 and 2.
    backward.SetSelection(3, -2);
    EXPECT_TRUE(backward.SetFont(3));
    EXPECT_EQ(records(backward.GetStream()), (Words{"'a'", "14:3", "'bc'", "14:0"}));
    EXPECT_EQ(backward.GetSelectedText(), u"bc");
}

TEST(GR_TextLayer, DeletingTheLastCharacterOfARunRemovesTheRun) {
    GR_TextLayer layer = layerWith(u"a");
    ASSERT_TRUE(layer.SetBold(true));
    ASSERT_TRUE(layer.InsertChar(u'x'));
    ASSERT_EQ(records(layer.GetStream()), (Words{"'a'", "1", "'x'", "2"}));
    EXPECT_TRUE(layer.DeleteBackward());
    // Only the emptied run goes. The bold pair stays with the cursor between its halves, so the
    // next character typed would still be bold.
    EXPECT_EQ(records(layer.GetStream()), (Words{"'a'", "1", "2"}));
    EXPECT_EQ(layer.GetCursorPosition(), 1);
    EXPECT_TRUE(layer.DeleteBackward());
    EXPECT_EQ(records(layer.GetStream()), (Words{"1", "2"}));
    // Only format records are left, and with no character on either side both deletions report
    // that nothing was done.
    EXPECT_FALSE(layer.DeleteBackward());
    EXPECT_FALSE(layer.DeleteForward());

    GR_TextLayer text = layerWith(u"hello");
    text.SetSelection(1, 3);
    // Typing over a selection replaces it: "ell" gives way to "i".
    EXPECT_TRUE(text.InsertChar(u'i'));
    EXPECT_EQ(text.GetText(), u"hio");
    EXPECT_TRUE(text.MoveToStart());
    EXPECT_TRUE(text.DeleteForward());
    EXPECT_EQ(text.GetText(), u"io");
    text.SetSelection(-1, 1);
    EXPECT_FALSE(text.DeleteForward());  // a selection before the text
}

TEST(GR_TextLayer, SelectionMovesAndExtensionsFollowTheCursor) {
    GR_TextLayer layer = layerWith(u"abcd");
    ASSERT_TRUE(layer.MoveLeft());
    layer.ExtendSelectionRight();
    layer.ExtendSelectionRight();  // at the end: no more
    EXPECT_EQ(layer.GetSelectionAnchor(), 3);
    EXPECT_EQ(layer.GetSelectionExtent(), 1);
    layer.SelectToStart();
    // The anchor stays at 3 while the other end moves to 0, so the character gained on the right
    // is no longer selected.
    EXPECT_EQ(layer.GetSelectedText(), u"abc");
    // The cursor is at the start already. The move still succeeds, because it has a selection to
    // drop.
    EXPECT_TRUE(layer.MoveLeft());
    EXPECT_EQ(layer.GetCursorPosition(), 0);
    layer.SelectAll();
    EXPECT_TRUE(layer.MoveRight());
    EXPECT_EQ(layer.GetCursorPosition(), 4);
    EXPECT_EQ(layer.GetSelectionExtent(), 0);
}

TEST(GR_TextLayer, NormalisingKeepsOnlyTheRecordsThatDecideEachGroup) {
    const std::vector<std::pair<std::vector<std::uint8_t>, Words>> cases = {
        // bold on, off, on before a run: one bold on stays.
        {{1, 2, 1, 0, 1, 0, 0, 0, 'a', 0}, {"1", "'a'"}},
        // a change back to what was in force removes every record of it.
        {{1, 0, 1, 0, 0, 0, 'a', 0, 2, 1, 0, 1, 0, 0, 0, 'b', 0}, {"1", "'a'", "'b'"}},
        // empty runs go, and the groups either side of one become one.
        {{3, 0, 0, 0, 0, 0, 4, 0, 1, 0, 0, 0, 'a', 0}, {"'a'"}},
        // variants: A on then B on leaves only B on.
        {{6, 8, 0, 1, 0, 0, 0, 'a', 0}, {"8", "'a'"}},
        // records after the last run go.
        {{0, 1, 0, 0, 0, 'a', 0, 1, 5, 9, 0, 0, 0}, {"'a'"}},
        // format records alone stay as they are.
        {{1, 5, 9, 0, 0, 0, 2}, {"1", "5:9", "2"}},
        // a malformed stream is cleared.
        {{0, 1, 0, 0, 0, 'a', 0, 15}, {}},
    };
    for (const auto& [bytes, expected] : cases) {
        GR_TextLayer layer;
        // The stream is preceded by its length in four bytes, lowest first. The cases are short
        // enough to fit in the first byte.
        std::vector<std::uint8_t> stored = {static_cast<std::uint8_t>(bytes.size()), 0, 0, 0};
        stored.insert(stored.end(), bytes.begin(), bytes.end());
        // Fills the fields after the stream, 127 bytes in all, with zeros, which stand for the
        // cursor, the selection and the settings. The terms follow the stored order, so a new
        // stored field has to be added here as well.
        stored.resize(stored.size() + 4 + 12 + 1 + 5 + 4 + 8 + 4 + 4 + 8 + 1 + 8 + 20 + 48, 0);
        loadBytes(layer, stored);
        layer.Normalize();
        EXPECT_EQ(records(layer.GetStream()), expected);
        // The loaded cursor was all zeros, whatever the stream held, so normalising has to place
        // it anew.
        EXPECT_TRUE(layer.GetCursor().IsConsistent());
    }
}

TEST(GR_TextLayer, TheStoredFormHasItsFieldsInOrderAndReadsBack) {
    GR_TextLayer layer = layerWith(u"hi");
    ASSERT_TRUE(layer.SetItalic(true));
    layer.SetSelection(1, -1);
    layer.SetWidth(250.0);
    layer.SetAlignment(GR_TextLayer::kRight);
    layer.SetReservedA(7);
    layer.SetIndent(3);
    layer.SetPlacement(GR_Matrix2d(2, 0, 0, 2, 10, 20));
    const std::vector<std::uint8_t> bytes = storeBytes(layer);

    DB_MemFile expectedFile;
    DB_Archive out(&expectedFile, true);
    out.WriteUInt32(11);
    // The run takes bytes 0 to 8 and the italic pair bytes 9 and 10, which makes the 11 written as
    // the length.
    const std::uint8_t stream[] = {0, 2, 0, 0, 0, 'h', 0, 'i', 0, 3, 4};
    out.WriteBytes(stream, sizeof stream);
    // The cursor comes first, with the byte offset of its record: 10 is the closing italic record,
    // since the cursor stands between the two.
    out.WriteInt32(10).WriteUInt32(2).WriteUInt32(2).WriteUInt32(0).WriteBool(true);
    out.WriteBool(false).WriteBool(true).WriteBool(true).WriteBool(false).WriteBool(false);
    out.WriteInt32(0).WriteInt64(2).WriteInt32(0).WriteInt32(36);
    // The selection is stored as anchor and extent, and the backward extent of -1 goes out as its
    // 32-bit pattern.
    out.WriteUInt32(1).WriteUInt32(static_cast<std::uint32_t>(-1));
    out.WriteBool(false).WriteDouble(250.0);
    out.WriteUInt32(2).WriteUInt32(7).WriteUInt32(0).WriteUInt32(3).WriteUInt32(0);
    for (const double v : {2.0, 0.0, 0.0, 2.0, 10.0, 20.0}) out.WriteDouble(v);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(expectedFile.GetData(), expectedFile.GetData() + expectedFile.GetSize()));

    GR_TextLayer read;
    loadBytes(read, bytes);
    // Storing the loaded layer again compares every stored field at once, including those without
    // a getter in this test.
    EXPECT_EQ(storeBytes(read), bytes);
    EXPECT_TRUE(read.GetCursor().IsConsistent());
    EXPECT_TRUE(read.InsertChar(u'!'));  // replaces the selected "h"
    EXPECT_EQ(read.GetText(), u"!i");
}

TEST(GR_TextLayer, ABadStoredFormIsRefusedAndTheLayerKeepsItsText) {
    const GR_TextLayer source = layerWith(u"text");
    const std::vector<std::uint8_t> good = storeBytes(source);
    std::vector<std::vector<std::uint8_t>> bad;
    // The cuts fall inside the length, inside the stream and one byte before the end, so a failure
    // at the very last field must still leave the layer as it was.
    for (std::size_t cut : {std::size_t{2}, std::size_t{10}, good.size() - 1})
        bad.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    std::vector<std::uint8_t> huge = good;
    // This is the highest byte of the length, so 13 becomes 0x7F00000D. It has to be checked
    // against the bytes left before it is used.
    huge[3] = 0x7F;  // a stream length far beyond the bytes left
    bad.push_back(huge);
    for (const auto& bytes : bad) {
        GR_TextLayer layer = layerWith(u"kept");
        EXPECT_THROW(loadBytes(layer, bytes), DB_Exception);
        EXPECT_EQ(layer.GetText(), u"kept");
    }
    // A cursor that names no place of the stream is placed again before the next edit.
    std::vector<std::uint8_t> wrongCursor = good;
    // The cursor follows the 4-byte length and the 13-byte stream. The only record begins at 0 and
    // ends at byte 12, so no record starts at offset 3.
    wrongCursor[4 + 13] = 3;  // the record offset points into the run's characters
    GR_TextLayer layer;
    loadBytes(layer, wrongCursor);
    // A misplaced cursor does not make loading fail; it is only marked as invalid, and the
    // insertion below goes to the end of the text.
    EXPECT_FALSE(layer.GetCursor().m_valid);
    EXPECT_TRUE(layer.InsertChar(u's'));
    EXPECT_EQ(layer.GetText(), u"texts");
}

TEST(GR_TextLayer, FontsAbsentFromTheConversionMapBecomeFontZeroAndAreReportedOnce) {
    GR_TextLayer layer = layerWith(u"a");
    ASSERT_TRUE(layer.SetFont(5));
    ASSERT_TRUE(layer.InsertChar(u'b'));
    ASSERT_TRUE(layer.SetFont(7));
    ASSERT_TRUE(layer.InsertChar(u'c'));
    std::set<std::int32_t> used;
    layer.CollectFonts(used);
    // Font 0 counts as used although no record names it, because "a" was typed before the first
    // font record.
    EXPECT_EQ(used, (std::set<std::int32_t>{0, 5, 7}));
    std::set<std::int32_t> reported;
    testing::internal::CaptureStderr();
    layer.ConvertFonts({{5, 2}}, &reported);
    // The copy is taken after the conversion, so it holds fonts 0 and 2. Font 0 is missing from
    // the second map too, but the shared set already contains it, so no third message appears.
    GR_TextLayer second = layer;
    second.ConvertFonts({{2, 2}}, &reported);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Font 0 in textLayer not found in font conversion map\n"
              "Font 7 in textLayer not found in font conversion map\n");
    // The leading 14:0 is new: it states the font of "a", which was only implied before. The
    // record for 5 and the one restoring it both become 2, and the one for 7 becomes 0.
    EXPECT_EQ(records(layer.GetStream()), (Words{"14:0", "'a'", "14:2", "'b'", "14:0", "'c'", "14:2", "14:0"}));
    EXPECT_EQ(layer.GetText(), u"abc");
    EXPECT_TRUE(layer.GetCursor().IsConsistent());
}

TEST(GR_TextLayer, FixedWidthOnAndOffWithCentreAlignmentReturnsThePlacement) {
    // Moving the placement depends on line widths, so this test needs a real font in place of the
    // empty source.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(
        std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
    GR_TextLayer layer = layerWith(u"wide line\rx");
    // This placement turns the layer by a quarter, so its x axis points along y. A move made in
    // the wrong axis would therefore show.
    layer.SetPlacement(GR_Matrix2d(0, 1, -1, 0, 5, 5));
    layer.SetAlignment(GR_TextLayer::kCentre);
    const GR_Matrix2d centred = layer.GetPlacement();
    EXPECT_NE(centred, GR_Matrix2d(0, 1, -1, 0, 5, 5));
    EXPECT_GT(layer.GetWidestLineWidth(), 0.0);
    layer.SetFixedWidth(true);
    const GR_Matrix2d fixed = layer.GetPlacement();
    // Half the widest line along the placement's x axis, which is the layer's y axis here.
    EXPECT_NEAR(fixed.GetTy(), centred.GetTy() - layer.GetWidestLineWidth() / 2, 1e-9);
    layer.SetAlignment(GR_TextLayer::kLeft);  // fixed width: no move
    EXPECT_EQ(layer.GetPlacement(), fixed);
    // Centre has to be set again before fixed width goes off, because the move back by half the
    // widest line depends on the alignment in force at that moment.
    layer.SetAlignment(GR_TextLayer::kCentre);
    layer.SetFixedWidth(false);
    EXPECT_NEAR(layer.GetPlacement().GetTx(), centred.GetTx(), 1e-9);
    EXPECT_NEAR(layer.GetPlacement().GetTy(), centred.GetTy(), 1e-9);
    // The manager is shared by the whole process, so the source without fonts is put back for the
    // tests that follow.
    FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>());
}

TEST(GR_TextLayer, ACopyHasItsOwnStreamAndCursor) {
    GR_TextLayer layer = layerWith(u"ab");
    GR_TextLayer copy;
    copy = layer;
    EXPECT_TRUE(copy.InsertChar(u'c'));
    EXPECT_EQ(layer.GetText(), u"ab");
    EXPECT_EQ(copy.GetText(), u"abc");
    // The cursor holds a pointer to its stream. Copying that pointer as it is would leave the
    // copy's cursor on the original's stream, so assignment has to point it at its own.
    EXPECT_EQ(copy.GetCursor().GetStream(), &copy.GetStream());
}
