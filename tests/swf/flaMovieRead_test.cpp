/*
 * Builds small movies byte by byte, imports them into a flaMovie and checks the result, the text
 * printed and the return value. Movie, PlaceAt and SquareShape make the bytes, Compressed packs
 * them, and Import hands them over without a progress object. Later tests feed back what the
 * movie's own Write produced, then read fixture files from the test data directory. Movies are
 * built at 320 pixels wide, and positions read back are fractions of the stage width for both x
 * and y.
 */
#include "SwfTestMovies_helpers.h"

#include "platform/PL_FileSpec.h"
#include "swf/flaDump.h"
#include "swf/flaFrame.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace flaMovieReadTest {
using Bytes = std::vector<std::uint8_t>;

// An uncompressed movie of 320 by 240 pixels with the given header fields and tags
// (code, body) ending with End; the stated length is the real one unless given.
struct Tag {
    int code;
    Bytes body;
};
Bytes Movie(std::uint16_t rate, std::uint16_t frames, const std::vector<Tag>& tags, std::int32_t stated = -1,
            std::int32_t twipsWide = 6400, std::int32_t twipsHigh = 4800) {
    flaDump dump(320, nullptr);
    dump.WriteU8('F');
    dump.WriteU8('W');
    dump.WriteU8('S');
    dump.WriteU8(8);
    dump.WriteU32(0);
    dump.WriteRect(0, twipsWide, 0, twipsHigh);
    dump.WriteU16(rate);
    dump.WriteU16(frames);
    for (const Tag& tag : tags) {
        dump.WriteLongTagHeader(tag.code, static_cast<std::int32_t>(tag.body.size()));
        dump.WriteBytes(tag.body.data(), static_cast<std::int32_t>(tag.body.size()));
    }
    dump.WriteU16(0);
    Bytes bytes = dump.GetBuffer();
    // The length is known only after everything is written, so the zero put down earlier is
    // overwritten at bytes 4 to 7, low byte first. Any negative stated value means the real size;
    // 0 would be written as it stands.
    const auto length = static_cast<std::uint32_t>(stated < 0 ? static_cast<std::int32_t>(bytes.size()) : stated);
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    return bytes;
}

// The same movie compressed, or with a zlib stream that is cut short.
Bytes Compressed(const Bytes& plain, bool cut) {
    // The first 8 bytes, signature, version and length, stay unpacked in a compressed movie, and
    // the length still counts the unpacked size. compressBound gives the worst case; compress then
    // lowers size to what it used, so the resize must come after it.
    uLongf size = compressBound(static_cast<uLong>(plain.size() - 8));
    Bytes packed(size);
    compress(packed.data(), &size, plain.data() + 8, static_cast<uLong>(plain.size() - 8));
    packed.resize(cut ? size / 2 : size);
    Bytes bytes(plain.begin(), plain.begin() + 8);
    bytes[0] = 'C';
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    return bytes;
}

bool Import(flaMovie& movie, const Bytes& bytes) {
    return movie.ImportMemory(bytes.data(), static_cast<std::int32_t>(bytes.size()), nullptr);
}

// Takes the dump width from the movie itself, so GetSize has to run first. Writing changes the
// movie: a second Write leaves out the definitions, so callers that need the bytes twice should
// keep the returned copy.
Bytes Written(flaMovie& movie) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie.GetSize(width, height);
    flaDump dump(width, nullptr);
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// A PlaceObject2 of the character at the depth with a translation in twips (x, y < 2^14).
Bytes PlaceAt(std::uint16_t id, std::uint16_t depth, std::int32_t x, std::int32_t y, std::uint8_t extraFlags = 0,
              std::uint16_t clipDepth = 0) {
    flaDump dump(320, nullptr);
    // 0x06 says that a character id and a matrix follow. The move flag 0x01 is absent, so this is
    // a fresh placement and not a change of the object at that depth. Among the extra flags, 0x40
    // is the one whose field is written here; another flag with a field of its own would make the
    // reader misread the rest.
    dump.WriteU8(static_cast<std::uint8_t>(0x06 | extraFlags));
    dump.WriteU16(depth);
    dump.WriteU16(id);
    // The two zero bits say that the matrix has neither scale nor rotation. The 5-bit number then
    // gives the width of both translation values, 16 bits each, and Align fills the last byte
    // because the next field starts on a byte.
    dump.WriteBit(0);
    dump.WriteBit(0);
    dump.WriteUnsignedBits(16, 5);
    dump.WriteSignedBits(x, 16);
    dump.WriteSignedBits(y, 16);
    dump.Align();
    if (extraFlags & 0x40) dump.WriteU16(clipDepth);
    return dump.GetBuffer();
}

// The square shape of the test helpers as a DefineShape tag body with the id.
Bytes SquareShape(std::int32_t id) {
    flaDump dump(320, nullptr);
    SwfTestSquare square(id);
    square.Write(dump);
    const Bytes tag = dump.GetBuffer();
    // The helper writes a complete tag, while Movie puts its own header before each body. Reading
    // the header leaves the position at the start of the body, whichever header length was used,
    // and the rest is returned.
    flaRead in(static_cast<std::int32_t>(tag.size()), tag.data());
    (void)in.ReadTagHeader();
    return Bytes(tag.begin() + in.GetPosition(), tag.end());
}

// One input that must be refused, with the exact text expected on standard output and on standard
// error. Some refusals print to one stream and some to the other, so both are compared, the unused
// one with an empty string.
struct HeaderCase {
    const char* name;
    Bytes bytes;
    const char* out;
    const char* err;
};

TEST(flaMovieRead, RefusedHeadersSayWhyAndReturnFalse) {
    const Bytes good = Movie(0x0C00, 1, {{1, {}}});
    Bytes notFlash = good;
    notFlash[0] = 'X';
    Bytes lyingCompressed = Compressed(good, false);
    // Makes the header promise ten bytes more than the stream unpacks to. This much is refused,
    // while a header that states a single byte too many is accepted in
    // NewerMoviesReportWhatTheyCarry.
    lyingCompressed[4] = static_cast<std::uint8_t>(lyingCompressed[4] + 10);
    const HeaderCase cases[] = {
        {"not FWS", notFlash, "ERROR: Illegal Header - not a Shockwave Flash File\n", ""},
        {"too short", Movie(0x0C00, 1, {}, 20), "ERROR: file size is too short\n", ""},
        {"cut zlib", Compressed(good, true), "", "Compressed SWF could not be decompressed\n"},
        {"length beyond zlib", lyingCompressed, "", "Compressed SWF could not be decompressed\n"},
        {"zero-width stage", Movie(0x0C00, 1, {}, -1, 0, 4800), "ERROR: empty stage\n", ""},
        {"zero-height stage", Movie(0x0C00, 1, {}, -1, 6400, 0), "ERROR: empty stage\n", ""},
        {"cut header", Bytes(good.begin(), good.begin() + 5), "", "Some error while importing SWF\n"},
        {"cut tag", Bytes(good.begin(), good.end() - 3), "", "Some error while importing SWF\n"},
    };
    for (const HeaderCase& test : cases) {
        SCOPED_TRACE(test.name);
        flaMovie movie;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // EXPECT and not ASSERT: leaving the test here would keep both captures running, and gtest
        // allows one capture per stream at a time.
        EXPECT_FALSE(Import(movie, test.bytes));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), test.err);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), test.out);
    }
    flaMovie movie;
    EXPECT_FALSE(movie.ImportFile(PL_FileSpec(UT_String(u"/nonexistent/movie.swf")), nullptr));
}

TEST(flaMovieRead, HeaderValuesSetTheMovie) {
    // The high byte holds the whole frames a second, so 0x0C80 is 12.5 and reads as 12. Rates
    // outside 1 to 100 leave the default of 24: 0x0000 is zero and 0x6500 is 101, while 0x6400 is
    // exactly 100 and is taken.
    const std::pair<std::uint16_t, std::int32_t> rates[] = {{0x0000, 24}, {0x6500, 24}, {0x0C80, 12}, {0x6400, 100}};
    for (const auto& [raw, expected] : rates) {
        flaMovie movie;
        ASSERT_TRUE(Import(movie, Movie(raw, 3, {})));
        EXPECT_EQ(movie.GetFrameRate(), expected) << raw;
        EXPECT_EQ(movie.GetFrameCount(), 3);
    }
    flaMovie movie;
    ASSERT_TRUE(Import(movie, Compressed(Movie(0x0C00, 2, {}, -1, 6400, 3200), false)));
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie.GetSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 160);
    EXPECT_DOUBLE_EQ(movie.GetAspect(), 2.0);
}

TEST(flaMovieRead, AProtectTagStopsReadingAndTheMovieReadsAsProtected) {
    flaMovie movie;
    // Tag 24 is the protection. The ShowFrame behind it is not reached, so the import index stays
    // 0, and the second background does not replace the first, whose blue value 3 is still there.
    ASSERT_TRUE(Import(movie, Movie(0x0C00, 2, {{9, {1, 2, 3}}, {24, {}}, {1, {}}, {9, {4, 5, 6}}})));
    EXPECT_TRUE(movie.IsProtected());
    EXPECT_EQ(movie.GetImportFrameIndex(), 0);
    EXPECT_EQ(movie.GetFrame(0)->GetBackground()[2], 3);
}

TEST(flaMovieRead, UnsupportedKindsAreRecordedOnceInTheOrderMet) {
    flaMovie movie;
    ASSERT_TRUE(Import(movie, Movie(0x0C00, 1,
                                    {{2, SquareShape(1)},
                                     {26, PlaceAt(1, 1, 0, 0, 0x40, 3)},
                                     {26, PlaceAt(1, 2, 0, 0, 0x40, 4)},
                                     {69, {0, 0, 0, 0}},
                                     {12, {0}},
                                     {43, {'a', 0}},
                                     {12, {0}},
                                     {99, {1, 2, 3}},
                                     {1, {}}})));
    // The kinds follow the tags: 4 for the first placement with a clip depth, 18 for tag 69, 2 for
    // tag 12 and 7 for tag 43. The second clip placement and the second tag 12 add nothing, and
    // the unknown tag 99 is passed over without a record.
    EXPECT_EQ(movie.GetFeatureSet(), (std::vector<std::int32_t>{4, 18, 2, 7}));
    // Being reported as unsupported does not drop the value: the placed object still carries its
    // clip depth.
    EXPECT_EQ(movie.GetFrame(0)->GetDisplayList().at(1).clipDepth, 3);
    for (int code : {3, 7, 17, 23, 33, 34, 37, 40, 43, 46, 56, 57, 58, 59, 60, 61, 64, 65, 66, 69, 70, 71, 73, 74,
                     75, 77, 78, 83, 84})
        EXPECT_GE(flaMovie::UnsupportedKindOfTag(code), 0) << code;
    for (int code : {0, 1, 2, 4, 9, 24, 39, 44, 67, 82, 85, 731}) EXPECT_EQ(flaMovie::UnsupportedKindOfTag(code), -1) << code;
}

TEST(flaMovieRead, EveryTagResumesAtItsStatedEnd) {
    flaMovie movie;
    // A background tag with two bytes too many, an empty frame, then the background of frame 1.
    ASSERT_TRUE(Import(movie, Movie(0x0C00, 2, {{9, {1, 2, 3, 0xFF, 0xFF}}, {1, {}}, {9, {4, 5, 6}}, {1, {}}})));
    // Had reading gone on right after the three colour bytes, the two 0xFF bytes would have been
    // taken for a tag header and both ShowFrame tags lost. An index of 2 shows that both were met.
    EXPECT_EQ(movie.GetImportFrameIndex(), 2);
    EXPECT_TRUE(movie.GetFrame(0)->GetDisplayList().empty());
    EXPECT_EQ(movie.GetFrame(0)->GetBackground()[0], 1);
    EXPECT_EQ(movie.GetFrame(1)->GetBackground()[0], 4);
    EXPECT_TRUE(movie.GetFeatureSet().empty());
}

TEST(flaMovieRead, AShapeWithOneMatrixEverywhereTakesItAndItsPlacementsBecomeTheIdentity) {
    flaMovie movie;
    // The square at (640, 480) twips in both frames: 0.1 and 0.075 of the 320-pixel width.
    ASSERT_TRUE(Import(movie, Movie(0x0C00, 2, {{2, SquareShape(1)}, {26, PlaceAt(1, 1, 640, 480)}, {1, {}}, {1, {}}})));
    ASSERT_EQ(movie.GetCharacters().size(), 1u);
    const auto* shape = dynamic_cast<const flaGeometry*>(movie.GetCharacters().front().get());
    ASSERT_NE(shape, nullptr);
    // 640 twips are 32 pixels, and 32 / 320 is 0.1; the origin moves to the stage centre, giving
    // -0.4. The y value is also divided by the width: 480 twips are 24 pixels or 0.075, less half
    // the height of 0.375, giving -0.3.
    EXPECT_NEAR(shape->GetMatrix().tx, 0.1 - 0.5, 1e-6);
    EXPECT_NEAR(shape->GetMatrix().ty, 0.075 - 0.5 * 240.0 / 320.0, 1e-6);
    // The second frame has no placement tag of its own; the object is carried over from the first,
    // so both frames must end up with the identity.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(movie.GetFrame(i)->GetDisplayList().at(1).matrix, flaMatrix()) << i;
}

TEST(flaMovieRead, PlacementsThatDifferAreEachMovedToTheStageCentre) {
    flaMovie movie;
    // Tag 28 removes the object at depth 1, stated as the bytes 1, 0. It has to go before the
    // second PlaceAt, which places anew at the same depth. With two different matrices the shape
    // keeps the identity and the offsets stay in the frames.
    ASSERT_TRUE(Import(movie, Movie(0x0C00, 2,
                                    {{2, SquareShape(1)},
                                     {26, PlaceAt(1, 1, 640, 480)},
                                     {1, {}},
                                     {28, {1, 0}},
                                     {26, PlaceAt(1, 1, 1280, 480)},
                                     {1, {}}})));
    const auto* shape = dynamic_cast<const flaGeometry*>(movie.GetCharacters().front().get());
    EXPECT_EQ(shape->GetMatrix(), flaMatrix());
    EXPECT_NEAR(movie.GetFrame(0)->GetDisplayList().at(1).matrix.tx, 0.1 - 0.5, 1e-6);
    EXPECT_NEAR(movie.GetFrame(1)->GetDisplayList().at(1).matrix.tx, 0.2 - 0.5, 1e-6);
    EXPECT_NEAR(movie.GetFrame(1)->GetDisplayList().at(1).matrix.ty, 0.075 - 0.375, 1e-6);
}

struct OwnExport {
    const char* name;
    std::unique_ptr<flaMovie> (*make)();
    std::vector<std::int32_t> features;  // what the import cannot convert, in the order met
};

TEST(flaMovieRead, OurOwnExportsReadBackToTheSameFramesAndShapes) {
    const OwnExport exports[] = {
        {"three frames", &SwfTestThreeFrameMovie, {}},
        {"four shapes", &SwfTestFourShapesMovie, {}},
        {"sprite and sound", &SwfTestSpriteAndSoundMovie, {2, 4}},
        {"text", &SwfTestTextHelloMovie, {}},
        {"stream sound", &SwfTestStreamSoundMovie, {}},
    };
    for (const OwnExport& own : exports) {
        SCOPED_TRACE(own.name);
        const std::unique_ptr<flaMovie> original = own.make();
        // Written once and then used in both forms, since a second Write would lack the
        // definitions the import needs.
        const Bytes bytes = Written(*original);
        for (const Bytes& data : {bytes, Compressed(bytes, false)}) {
            flaMovie movie;
            ASSERT_TRUE(Import(movie, data));
            // An ASSERT because the loop below uses the same index for the frames of both movies.
            ASSERT_EQ(movie.GetFrameCount(), original->GetFrameCount());
            EXPECT_EQ(movie.GetFrameRate(), original->GetFrameRate());
            for (int i = 0; i < movie.GetFrameCount(); ++i) {
                const flaFrame& read = *movie.GetFrame(i);
                const flaFrame& written = *original->GetFrame(i);
                EXPECT_EQ(read.GetDisplayList().size(), written.GetDisplayList().size()) << i;
                EXPECT_EQ(read.GetSoundStarts().size(), written.GetSoundStarts().size()) << i;
                EXPECT_EQ(read.GetStreamBlock() != nullptr, written.GetStreamBlock() != nullptr) << i;
            }
            EXPECT_EQ(movie.GetCharacters().size(), original->GetCharacters().size());
            EXPECT_EQ(movie.GetSounds().size(), original->GetSounds().size());
            // The sum is compared, so a bitmap may come back in either of the two lists.
            EXPECT_EQ(movie.GetLossless().size() + movie.GetLossless2().size(),
                      original->GetLossless().size() + original->GetLossless2().size());
            EXPECT_EQ(movie.GetFeatureSet(), own.features);
        }
    }
}

TEST(flaMovieRead, AProgressThatSaysStopEndsTheReadingButNotTheImport) {
    struct StopAtOnce : flaMovie::Progress {
        int calls = 0;
        bool progress(float fraction) override {
            EXPECT_GE(fraction, 0.0f);
            EXPECT_LE(fraction, 1.0f);
            // Returning true means go on: the first call continues and the second stops. One frame
            // has then been finished, as the index of 1 shows, and the import still reports
            // success.
            return ++calls < 2;
        }
    } stop;
    const Bytes bytes = Movie(0x0C00, 2, {{1, {}}, {1, {}}});
    flaMovie movie;
    EXPECT_TRUE(movie.ImportMemory(bytes.data(), static_cast<std::int32_t>(bytes.size()), &stop));
    EXPECT_EQ(movie.GetImportFrameIndex(), 1);
}

}  // namespace flaMovieReadTest

namespace flaMovieReadTest {

// A file that can't be opened gives an empty vector and no error, so callers must check for that
// before they index the bytes. Binary mode keeps line-end translation away from the data.
Bytes Fixture(const char* name) {
    std::ifstream file(std::string(PV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(flaMovieRead, FilesOfOtherWritersRead) {
    {
        // Video frames: ten frames, the video reported, nothing placed.
        flaMovie movie;
        const Bytes bytes = Fixture("ffmpeg-flv1.swf");
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(Import(movie, bytes));
        EXPECT_EQ(movie.GetFrameCount(), 10);
        EXPECT_EQ(movie.GetFrameRate(), 10);
        EXPECT_EQ(movie.GetFeatureSet(), (std::vector<std::int32_t>{13, 14}));
        const std::string path = std::string(PV_TEST_DATA_DIR) + "/ffmpeg-flv1.swf";
        flaMovie fromFile;
        // The path is widened one char at a time, which is right for ASCII directory names.
        ASSERT_TRUE(fromFile.ImportFile(PL_FileSpec(UT_String(std::u16string(path.begin(), path.end()))), nullptr));
        EXPECT_EQ(fromFile.GetFrameCount(), 10);
    }
    {
        // A JPEG per frame, all with character id 0, freed and defined again; the header
        // counts no frames, the frames shown are kept all the same.
        flaMovie movie;
        const Bytes bytes = Fixture("ffmpeg-mjpeg.swf");
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(Import(movie, bytes));
        EXPECT_EQ(movie.GetFrameCount(), 3);
        // Bitmaps that share an id are all kept in the list; a later definition does not replace
        // an earlier one.
        ASSERT_EQ(movie.GetJpegs().size(), 3u);
        for (const auto& jpeg : movie.GetJpegs()) EXPECT_EQ(jpeg->GetId(), 0);
        EXPECT_EQ(movie.GetFeatureSet(), (std::vector<std::int32_t>{flaMovie::kUnsupportedFreeCharacter}));
    }
}

TEST(flaMovieRead, NewerMoviesReportWhatTheyCarry) {
    {
        // A compressed version-10 movie with its file attributes and byte code: the byte code
        // is passed over, the attributes reported.
        flaMovie movie;
        const Bytes bytes = Fixture("haxe-as3.swf");
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(bytes[0], 'C');
        ASSERT_EQ(bytes[3], 10);
        ASSERT_TRUE(Import(movie, bytes));
        EXPECT_EQ(movie.GetFrameCount(), 1);
        EXPECT_EQ(movie.GetFrameRate(), 12);
        EXPECT_EQ(movie.GetImportFrameIndex(), 1);
        EXPECT_EQ(movie.GetFeatureSet(), (std::vector<std::int32_t>{18}));
        EXPECT_TRUE(movie.GetCharacters().empty());
        EXPECT_EQ(movie.GetFrame(0)->GetBackground()[0], 0xFF);
    }
    {
        // A compressed vector movie whose header states one byte more than it holds, its
        // shapes all DefineShape4: a filled square and a 3-pixel circle outline, both placed.
        flaMovie movie;
        const Bytes bytes = Fixture("freehep-vector.swf");
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(bytes[0], 'C');
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Import(movie, bytes));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(movie.GetFrameCount(), 1);
        EXPECT_EQ(movie.GetImportFrameIndex(), 1);
        EXPECT_EQ(movie.GetFeatureSet(), (std::vector<std::int32_t>{18}));
        ASSERT_EQ(movie.GetCharacters().size(), 2u);
        EXPECT_EQ(movie.GetFrame(0)->GetDisplayList().size(), 2u);
        auto* circle = dynamic_cast<flaGeometry*>(movie.GetCharacters()[1].get());
        ASSERT_NE(circle, nullptr);
        // Decode comes before the groups and styles are looked at, as they are the decoded form of
        // the shape's data.
        circle->Decode();
        EXPECT_TRUE(circle->IsDefineShape4());
        ASSERT_FALSE(circle->GetGroups().empty());
        ASSERT_EQ(circle->GetGroups()[0]->GetLineStyles().size(), 1u);
        const flaStyle& outline = *circle->GetGroups()[0]->GetLineStyles()[0];
        // Line widths are fractions of the stage width: 3 / 200 is 0.015, and multiplying by 200
        // gives pixels again.
        EXPECT_NEAR(outline.width * 200.0f, 3.0f, 1e-4);  // pixels of the 200-pixel-wide stage
        EXPECT_EQ(outline.color[0], 0xCC);
        EXPECT_EQ(outline.color[3], 0xFF);
    }
    // The same lie in an uncompressed header.
    Bytes longer = Movie(0x1800, 1, {{83, Bytes(20, 0)}, {1, {}}});
    // The size has to be known before it can be overstated, so the length field is rewritten here
    // and not passed to Movie.
    const auto stated = static_cast<std::uint32_t>(longer.size() + 1);
    for (int i = 0; i < 4; ++i) longer[4 + i] = static_cast<std::uint8_t>(stated >> (8 * i));
    flaMovie vector;
    ASSERT_TRUE(Import(vector, longer));
    // UnsupportedKindOfTag gives tag 83 a kind, yet the import records none for it. A kind for a
    // code is therefore no proof that the feature will be reported.
    EXPECT_TRUE(vector.GetFeatureSet().empty());
    EXPECT_EQ(vector.GetImportFrameIndex(), 1);
}

}  // namespace flaMovieReadTest
