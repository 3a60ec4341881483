/*
 * Writes a movie's palette map and reads it back, then feeds hand-made tag bodies to the reader.
 * WriteMapMovie covers the layout the movie writes itself. PaltTag assembles the older PALT layout
 * byte by byte, so tests can damage a known offset before ReadTags passes the bodies to a movie.
 * Results are seen through the movie's palette map, which stays null when no tag was accepted.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaPaletteMap.h"
#include "swf/flaRead.h"

#include <gtest/gtest.h>

#include <cstring>

namespace flaPaletteMapTest {
using Bytes = std::vector<std::uint8_t>;
constexpr int kOwnTag = 731;

void Put32(Bytes& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Twelve bytes with the closing 0. In a body from PaltTag this puts the chunk name at 12, its
// length at 16 and its data at 20, the offsets patched below.
Bytes Maker() { return Bytes{'P', 'L', 'U', 'M', 'V', 'A', 'L', 'E', 'I', 'N', 'C', 0}; }

// A movie with the own-tag flag and three entries, two of one colour; its written bytes.
Bytes WriteMapMovie(bool ownTag) {
    flaMovie movie;
    movie.SetOwnTag(ownTag);
    movie.AddFrames(1);
    // Null when the own-tag flag is off; the movie is then written without entries.
    if (flaPaletteMap* map = movie.GetOrCreatePaletteMap()) {
        const std::uint32_t red[2] = {0x11223344u, 0x55667788u};
        const std::uint32_t blue[2] = {7u, 0u};
        map->AddEntry(3u << 17 | 5u, red, u"Red", u"Basic");
        map->AddEntry(65536u | 5u, blue, u"Blue", u"Basic");
        // Same two ids as the first entry under another key, so both keys share one record, which
        // keeps the name Red.
        map->AddEntry(1u << 17 | 6u, red, u"Red again", u"Other");
        // The key is taken already, so nothing changes: it still leads to red and three entries
        // remain.
        map->AddEntry(1u << 17 | 6u, blue, u"ignored", u"ignored");
        EXPECT_EQ(map->GetColors().size(), 2u);
    }
    flaDump dump(320, nullptr);
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// Reads the tag 731 bodies into a new movie, in order.
std::unique_ptr<flaMovie> ReadTags(const std::vector<Bytes>& bodies) {
    auto movie = std::make_unique<flaMovie>();
    for (const Bytes& body : bodies) movie->ReadOwnTag(*SwfTestRawTag(kOwnTag, body));
    return movie;
}

TEST(flaPaletteMap, AWrittenMapReadsBackWithItsKeysIdsAndNames) {
    const Bytes bytes = WriteMapMovie(true);
    const SwfTestParsed parsed = SwfTestParse(bytes);
    const std::vector<int> codes = SwfTestCodes(parsed);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], kOwnTag);  // after the last frame, before End
    const SwfTestTag& tag = parsed.tags[parsed.tags.size() - 2];
    // The long header is six bytes, code then length, low byte first; the code word is 731 << 6 |
    // 63.
    EXPECT_EQ(bytes[static_cast<std::size_t>(tag.body) - 6], 0xFF);  // 0xB6FF
    EXPECT_EQ(bytes[static_cast<std::size_t>(tag.body) - 5], 0xB6);
    flaMovie movie;
    movie.ReadOwnTag(*SwfTestOpenTag(bytes, static_cast<int>(parsed.tags.size()) - 2, 320));
    EXPECT_EQ(movie.GetOrCreatePaletteMap(), nullptr);  // reading sets no flag
    const flaPaletteMap* map = movie.GetPaletteMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsOldFormat());
    EXPECT_EQ(map->GetEntries().size(), 3u);
    EXPECT_EQ(map->GetColors().size(), 2u);
    const flaPaletteColor* red = map->FindByKey(3u << 17 | 5u);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->colorId[0], 0x11223344u);
    EXPECT_EQ(red->colorId[1], 0x55667788u);
    EXPECT_EQ(red->colorName, u"Red");
    EXPECT_EQ(*red->paletteName, u"Basic");
    EXPECT_EQ(map->FindByKey(1u << 17 | 6u), red);  // one record for the colour
    const flaPaletteColor* blue = map->FindByKey(65536u | 5u);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->colorName, u"Blue");
    // Compares pointers, not text: both records must refer to one stored Basic.
    EXPECT_EQ(blue->paletteName, red->paletteName);
    EXPECT_EQ(map->FindByKey(99u), nullptr);
}

TEST(flaPaletteMap, WithoutTheOwnTagFlagThereIsNoMapAndNoTag) {
    const std::vector<int> codes = SwfTestCodes(SwfTestParse(WriteMapMovie(false)));
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kOwnTag), 0);
}

// A PALT chunk: one entry of the key to record 0, then the record (palette, colour, id text).
Bytes PaltTag(std::uint32_t key, std::uint32_t index) {
    Bytes records;
    // The NUL is copied too, as it ends the string in the chunk: 5 + 6 + 10 = 21 bytes, 41 with
    // the five numbers.
    for (const char* text : {"Pal\xe9", "Rouge", "ABCDEFGHI"}) records.insert(records.end(), text, text + std::strlen(text) + 1);
    Bytes chunk;
    Put32(chunk, 1);
    Put32(chunk, 1);
    Put32(chunk, key);
    Put32(chunk, index);
    Put32(chunk, 0);
    chunk.insert(chunk.end(), records.begin(), records.end());
    Bytes body = Maker();
    body.insert(body.end(), {'P', 'A', 'L', 'T'});
    Put32(body, static_cast<std::uint32_t>(chunk.size()));
    body.insert(body.end(), chunk.begin(), chunk.end());
    return body;
}

TEST(flaPaletteMap, AnOldChunkConvertsItsKeysNamesAndIdText) {
    auto movie = ReadTags({PaltTag(3u << 16 | 5u, 0)});
    const flaPaletteMap* map = movie->GetPaletteMap();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->IsOldFormat());
    // The upper number drops by one and moves from bit 16 to bit 17: old key 3 << 16 | 5 is found
    // as 2 << 17 | 5.
    const flaPaletteColor* color = map->FindByKey(2u << 17 | 5u);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->colorName, u"Rouge");
    EXPECT_EQ(*color->paletteName, u"Pal\u00e9");
    // "ABCDEFGHI": byte 0 is 'A' ^ 'I'.
    EXPECT_EQ(color->colorId[0], static_cast<std::uint32_t>(('A' ^ 'I') | 'B' << 8 | 'C' << 16 | 'D' << 24));
    // Eight bytes hold the id, so the ninth character wraps round onto byte 0. The two words come
    // to 0x44434208 and 0x48474645.
    EXPECT_EQ(color->colorId[1], static_cast<std::uint32_t>('E' | 'F' << 8 | 'G' << 16 | 'H' << 24));
}

TEST(flaPaletteMap, BadTagsLeaveNoMapAndASecondTagIsIgnored) {
    Bytes badMaker = PaltTag(3u << 16 | 5u, 0);
    badMaker[0] = 'X';
    Bytes badChunk = PaltTag(3u << 16 | 5u, 0);
    badChunk[12 + 3] = 'X';  // "PALX"
    Bytes shortTag = Maker();
    shortTag.resize(11);
    Bytes longChunk = PaltTag(3u << 16 | 5u, 0);
    // Turns the length 41 into 255. Maker and chunk name still match, so unlike the three bodies
    // above this one yields a map, but an empty one.
    longChunk[16] = 0xFF;  // a chunk length past the tag
    for (const Bytes& body : {badMaker, badChunk, shortTag}) EXPECT_EQ(ReadTags({body})->GetPaletteMap(), nullptr);
    auto ignored = ReadTags({longChunk});
    ASSERT_NE(ignored->GetPaletteMap(), nullptr);
    EXPECT_TRUE(ignored->GetPaletteMap()->GetEntries().empty());
    // An entry whose record index is not below the record count is dropped.
    EXPECT_TRUE(ReadTags({PaltTag(3u << 16 | 5u, 1)})->GetPaletteMap()->GetEntries().empty());
    // The second key would convert to 3 << 17 | 5. One entry under the first key shows the first
    // map was neither replaced nor extended.
    auto twice = ReadTags({PaltTag(3u << 16 | 5u, 0), PaltTag(4u << 16 | 5u, 0)});
    EXPECT_EQ(twice->GetPaletteMap()->GetEntries().size(), 1u);
    EXPECT_NE(twice->GetPaletteMap()->FindByKey(2u << 17 | 5u), nullptr);
}

TEST(flaPaletteMap, ARecordRunningPastTheChunkIsDiscarded) {
    Bytes body = PaltTag(3u << 16 | 5u, 0);
    body.pop_back();  // the id text loses its NUL
    // Now 60 - 20 = 40. Rewriting the length keeps the chunk inside the tag, so it is the record
    // that runs out and not the chunk, and its entry goes with it.
    const std::uint32_t length = static_cast<std::uint32_t>(body.size() - 20);
    for (int i = 0; i < 4; ++i) body[16 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    auto movie = ReadTags({body});
    ASSERT_NE(movie->GetPaletteMap(), nullptr);
    EXPECT_TRUE(movie->GetPaletteMap()->GetColors().empty());
    EXPECT_TRUE(movie->GetPaletteMap()->GetEntries().empty());
}

}  // namespace flaPaletteMapTest
