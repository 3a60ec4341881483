/*
 * Writes movies to memory and checks the tags that come out, along with the rules for ids, ranges,
 * sounds, colours and walking the display list. Most writing tests fill the frames of a
 * SquareMovie or a helper movie, pass it to WriteMovie and parse the bytes into a list of tags
 * with SwfTestParse. A movie remembers which definitions it has written, so tests that look for
 * them start from a fresh movie. Frames hold plain pointers to placed characters, which must
 * therefore outlive the writing or walking.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaDisplayListWalk.h"
#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSprite.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

namespace {
using Bytes = std::vector<std::uint8_t>;
using Codes = std::vector<int>;

constexpr int kEnd = 0;
constexpr int kShowFrame = 1;
constexpr int kDefineShape = 2;
constexpr int kSetBackground = 9;
constexpr int kDoAction = 12;
constexpr int kStartSound = 15;
constexpr int kPlaceObject2 = 26;
constexpr int kRemoveObject2 = 28;
constexpr int kDefineSprite = 39;
// Bits of the first byte of a PlaceObject2 body. Move alone changes the object already at the
// depth; a character without move places a new one.
constexpr std::uint8_t kPlaceMove = 0x01;
constexpr std::uint8_t kPlaceHasCharacter = 0x02;

// Adds up the reported bits in total and by category, so a test can compare them with the file
// size times 8 and with the size of single tags.
struct CountingCallback : flaDump::SizeCallback {
    void Report(std::int32_t category, std::int32_t bits) override {
        total += bits;
        byCategory[category] += bits;
    }
    std::int64_t total = 0;
    std::map<std::int32_t, std::int64_t> byCategory;
};

class TestSound : public flaSound {
public:
    void Write(flaDump& dump) override {
        dump.WriteTagHeader(14, 2);  // a DefineSound cut to its id, enough to be counted
        dump.WriteU16(static_cast<std::uint16_t>(GetId()));
        ++writes;
    }
    // Counts the definitions written, which shows whether two starts of the same sound share one.
    int writes = 0;
};

// Used for its id alone, so it writes nothing.
class TestJpeg : public flaBitsJpegBase {
public:
    void Write(flaDump&) override {}
};

// A failed Write marks the test as failed but the buffer is still returned. Tests that expect a
// refusal therefore call Write themselves.
Bytes WriteMovie(flaMovie& movie, flaDump::SizeCallback* callback = nullptr) {
    flaDump dump(320, callback);
    EXPECT_TRUE(movie.Write(dump));
    return dump.GetBuffer();
}

// The tags after the header and the definitions: from the first tag that is no definition on.
Codes FrameCodes(const SwfTestParsed& parsed) {
    // Drops shape and sprite definitions wherever they stand in the file. Other definitions, such
    // as a sound's tag 14, stay in the list.
    Codes codes;
    for (const SwfTestTag& tag : parsed.tags)
        if (tag.code != kDefineShape && tag.code != kDefineSprite) codes.push_back(tag.code);
    return codes;
}

flaPlacedObject Placed(flaCharacter* character, std::int32_t depth, float tx = 0.0f) {
    flaPlacedObject object;
    object.character = character;
    object.depth = depth;
    object.matrix.tx = tx;
    return object;
}

// A movie with one square character and the given number of frames.
struct SquareMovie {
    explicit SquareMovie(int frames) {
        // The pointer is taken before the move, because the movie owns the square afterwards. It
        // is valid as long as this struct lives.
        auto owned = std::make_unique<SwfTestSquare>(movie.NextCharacterId());
        square = owned.get();
        movie.AddCharacter(std::move(owned));
        movie.AddFrames(frames);
    }
    flaMovie movie;
    flaCharacter* square = nullptr;
};
}  // namespace

TEST(flaMovie, AnEmptyMovieHasNoFramesAndItsLengthFieldEqualsTheBufferSize) {
    flaMovie movie;
    CountingCallback callback;
    const Bytes bytes = WriteMovie(movie, &callback);
    const SwfTestParsed parsed = SwfTestParse(bytes);
    EXPECT_EQ(parsed.version, flaMovie::kVersion);
    EXPECT_EQ(parsed.frameCount, 0);
    EXPECT_EQ(parsed.fileLength, bytes.size());
    EXPECT_EQ(parsed.width, 640 * 20);
    EXPECT_EQ(parsed.height, 480 * 20);
    // The rate is written as 8.8 fixed point, 24 * 256 = 0x1800, and the sizes in twips, so the
    // default stage of 640 by 480 pixels gives 12800 by 9600.
    EXPECT_EQ(parsed.rate, 24 * 256);
    EXPECT_EQ(SwfTestCodes(parsed), Codes{kEnd});
    // Even with no frames, the header and the End tag are reported to the callback, so no byte of
    // the file goes uncounted.
    EXPECT_EQ(callback.total, static_cast<std::int64_t>(bytes.size()) * 8);
}

TEST(flaMovie, FramesAreWrittenAsTheChangesOfTheirDisplayLists) {
    struct Case {
        const char* what;
        // Fills the second frame completely. Frames don't inherit objects here: what is not added
        // again counts as vanished and gives a RemoveObject2.
        void (*second)(flaFrame&, flaCharacter*);  // frame 2, given frame 1 = square at depths 1 and 2
        Codes expected;                            // the tags of frame 2
    };
    // The writer compares the two lists depth by depth. In the vanishing case depth 2 has moved
    // and depth 3 is new, giving two placements, and depth 1 is gone, giving the removal after
    // them. A colour or clip depth change can't be sent as a move here, so the object is removed
    // first and then placed at the same depth.
    const Case cases[] = {
        {"identical frames give only ShowFrame",
         [](flaFrame& f, flaCharacter* c) { f.AddObject(Placed(c, 1)); f.AddObject(Placed(c, 2)); },
         {kShowFrame}},
        {"a colour change removes and places again",
         [](flaFrame& f, flaCharacter* c) {
             flaPlacedObject o = Placed(c, 1);
             o.colorTransform.Set(256, 256, 256, 128, 0, 0, 0, 0);
             f.AddObject(o);
             f.AddObject(Placed(c, 2));
         },
         {kRemoveObject2, kPlaceObject2, kShowFrame}},
        {"a matrix change alone is a move",
         [](flaFrame& f, flaCharacter* c) { f.AddObject(Placed(c, 1, 0.5f)); f.AddObject(Placed(c, 2)); },
         {kPlaceObject2, kShowFrame}},
        {"vanished objects go after the placements",
         [](flaFrame& f, flaCharacter* c) { f.AddObject(Placed(c, 2, 0.5f)); f.AddObject(Placed(c, 3)); },
         {kPlaceObject2, kPlaceObject2, kRemoveObject2, kShowFrame}},
        {"a changed clip depth places again",
         [](flaFrame& f, flaCharacter* c) {
             flaPlacedObject o = Placed(c, 1);
             o.clipDepth = 2;
             f.AddObject(o);
             f.AddObject(Placed(c, 2));
         },
         {kRemoveObject2, kPlaceObject2, kShowFrame}},
        {"a new background colour",
         [](flaFrame& f, flaCharacter* c) {
             f.AddObject(Placed(c, 1));
             f.AddObject(Placed(c, 2));
             f.SetBackground(1, 2, 3, 255);
         },
         {kSetBackground, kShowFrame}},
    };
    for (const Case& c : cases) {
        // A new movie for each case, because the definition expected at the front is written the
        // first time only.
        SquareMovie m(2);
        m.movie.GetFrame(0)->AddObject(Placed(m.square, 1));
        m.movie.GetFrame(0)->AddObject(Placed(m.square, 2));
        c.second(*m.movie.GetFrame(1), m.square);
        const Bytes bytes = WriteMovie(m.movie);
        const SwfTestParsed parsed = SwfTestParse(bytes);
        EXPECT_EQ(parsed.frameCount, 2) << c.what;
        // The first frame states its background even though none was set; later frames do so when
        // the colour differs from the frame before.
        const Codes first{kPlaceObject2, kPlaceObject2, kSetBackground, kShowFrame};
        Codes expected = first;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.push_back(kEnd);
        EXPECT_EQ(FrameCodes(parsed), expected) << c.what;
        EXPECT_EQ(SwfTestCodes(parsed).front(), kDefineShape) << c.what;
    }
}

TEST(flaMovie, AMoveNamesNoCharacterAndANewPlacementDoes) {
    SquareMovie m(3);
    m.movie.GetFrame(0)->AddObject(Placed(m.square, 1));
    m.movie.GetFrame(1)->AddObject(Placed(m.square, 1, 0.25f));
    flaPlacedObject recoloured = Placed(m.square, 1, 0.25f);
    // The matrix stays that of frame 1, so the added red of 10 is the sole reason for the new
    // placement.
    recoloured.colorTransform.Set(256, 256, 256, 256, 10, 0, 0, 0);
    m.movie.GetFrame(2)->AddObject(recoloured);
    const Bytes bytes = WriteMovie(m.movie);
    std::vector<std::uint8_t> flags;
    for (const SwfTestTag& tag : SwfTestParse(bytes).tags)
        if (tag.code == kPlaceObject2) flags.push_back(bytes[static_cast<std::size_t>(tag.body)]);
    // The flags are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_EQ(flags[0] & (kPlaceMove | kPlaceHasCharacter), kPlaceHasCharacter);
    EXPECT_EQ(flags[1] & (kPlaceMove | kPlaceHasCharacter), kPlaceMove);
    EXPECT_EQ(flags[2] & (kPlaceMove | kPlaceHasCharacter), kPlaceHasCharacter);
    // The depth and the character id follow the flags.
    const SwfTestTag first = SwfTestParse(bytes).tags[1];
    // The body starts with one byte of flags, then two bytes of depth and two of character id.
    // Offsets 1 and 3 are their low bytes, enough for these small values.
    EXPECT_EQ(bytes[static_cast<std::size_t>(first.body) + 1], 1);
    EXPECT_EQ(bytes[static_cast<std::size_t>(first.body) + 3], m.square->GetId());
}

TEST(flaMovie, TheSizeReportAddsUpToTheFileByObject) {
    auto movie = SwfTestThreeFrameMovie();
    movie->GetCharacters().front()->SetSizeCategory(3);
    // Category 3 marks the shape and 4 the frames, so each tag between the first and the End tag
    // must be counted under 4.
    for (int i = 0; i < movie->GetFrameCount(); ++i) movie->GetFrame(i)->SetSizeCategory(4);
    CountingCallback callback;
    const Bytes bytes = WriteMovie(*movie, &callback);
    const SwfTestParsed parsed = SwfTestParse(bytes);
    EXPECT_EQ(callback.total, static_cast<std::int64_t>(bytes.size()) * 8);
    // A tag takes two header bytes plus its body when the short header is used, which holds for
    // bodies under 63 bytes. A larger shape or frame tag would need 6 in place of 2.
    EXPECT_EQ(callback.byCategory[3], (2 + parsed.tags[0].length) * 8);  // the DefineShape tag
    std::int64_t frameBits = 0;
    // Starts behind the DefineShape and stops before the End tag, which belongs to no frame.
    for (std::size_t i = 1; i + 1 < parsed.tags.size(); ++i) frameBits += (2 + parsed.tags[i].length) * 8;
    EXPECT_EQ(callback.byCategory[4], frameBits);
}

TEST(flaMovie, WritingAMovieTwiceLeavesOutTheDefinitionsTheSecondTime) {
    auto movie = SwfTestThreeFrameMovie();
    const Codes first = SwfTestCodes(SwfTestParse(WriteMovie(*movie)));
    const Codes second = SwfTestCodes(SwfTestParse(WriteMovie(*movie)));
    EXPECT_EQ(std::count(first.begin(), first.end(), kDefineShape), 1);
    EXPECT_EQ(std::count(second.begin(), second.end(), kDefineShape), 0);
    EXPECT_EQ(second.size(), first.size() - 1);
}

TEST(flaMovie, SettingsOutsideTheirRangesAreIgnored) {
    flaMovie movie;
    movie.SetFrameRate(30);
    // A refused rate keeps the last good one, not the default: 30 survives all three calls. 100 is
    // the highest rate taken.
    for (int rate : {0, -1, 101}) movie.SetFrameRate(rate);
    EXPECT_EQ(movie.GetFrameRate(), 30);
    movie.SetFrameRate(100);
    EXPECT_EQ(movie.GetFrameRate(), 100);
    movie.SetSize(320, 200);
    // One side that is zero or negative refuses the whole pair, so the good side is not stored
    // either.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 10}}) movie.SetSize(w, h);
    std::int32_t width = 0;
    std::int32_t height = 0;
    movie.GetSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_DOUBLE_EQ(movie.GetAspect(), 1.6);
}

TEST(flaMovie, BitmapsAndSoundsKeepTheIdsTheyHave) {
    flaMovie movie;
    auto named = std::make_unique<TestJpeg>();
    named->SetId(40);
    EXPECT_EQ(movie.AddJpeg(std::move(named)), 40);
    // An id set beforehand does not move the counter: after 40 the next free id is still 1.
    // NextCharacterId uses up the 2 it returns, and adding null uses none, so the sound below gets
    // 3.
    EXPECT_EQ(movie.AddJpeg(std::make_unique<TestJpeg>()), 1);
    EXPECT_EQ(movie.NextCharacterId(), 2);
    EXPECT_EQ(movie.AddLossless(nullptr), -1);

    auto* sound = new TestSound;  // the movie takes it
    const std::int32_t id = movie.AddSound(sound);
    EXPECT_EQ(id, 3);
    // Adding a sound the movie already has returns its id and does not take it a second time, so
    // it has one owner entry and one definition.
    EXPECT_EQ(movie.AddSound(sound), id);
    EXPECT_EQ(movie.FindSound(id), sound);
    EXPECT_EQ(movie.FindSound(-1), nullptr);
    EXPECT_EQ(movie.FindCharacter(-1), nullptr);
}

TEST(flaMovie, AStartSoundWritesItsSoundOnceAndItsOwnLength) {
    flaSoundStart start;
    start.SetInPoint(4410);
    start.AddEnvelopePoint({0, 100, 100});
    start.AddEnvelopePoint({44100, 0, 32768});
    // Two bytes of id, one of flags, four for the in point, one for the number of envelope points
    // and 8 for each of the two points make 24.
    EXPECT_EQ(start.GetTagLength(), 24);
    flaDump alone(1, nullptr);
    start.Write(alone);
    ASSERT_EQ(alone.GetBuffer().size(), 26u);
    // The short header holds the code times 64 plus the length: 15 * 64 is 0x03C0. With its two
    // bytes the tag takes 26.
    EXPECT_EQ(alone.GetBuffer()[0] | alone.GetBuffer()[1] << 8, 0x03C0 + 24);

    SquareMovie m(2);
    auto* sound = new TestSound;
    start.soundId = m.movie.AddSound(sound);
    m.movie.GetFrame(0)->AddSoundStart(start);
    m.movie.GetFrame(1)->AddSoundStart(start);
    flaSoundStart unknown;
    unknown.soundId = 99;
    m.movie.GetFrame(1)->AddSoundStart(unknown);
    const Codes codes = SwfTestCodes(SwfTestParse(WriteMovie(m.movie)));
    // The sound's definition comes right before its first start and not again in frame 1. The
    // start with the unknown id 99 writes nothing, and the square has no definition since no frame
    // places it.
    EXPECT_EQ(codes, (Codes{14, kStartSound, kSetBackground, kShowFrame, kStartSound, kShowFrame, kEnd}));
    EXPECT_EQ(sound->writes, 1);
}

TEST(flaMovie, MoreFramesThanTheHeaderCanCountAreRefused) {
    flaMovie movie;
    // The header's frame count has 16 bits, so 65535 is the limit and 65536 is one too many. The
    // refusal comes before the first byte is written, which leaves the dump empty.
    movie.AddFrames(flaMovie::kMaxFrameCount + 1);
    flaDump dump(640, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(movie.Write(dump));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Too many frames for SWF: 65536\n");
    EXPECT_TRUE(dump.GetBuffer().empty());
}

TEST(flaMovie, ASpriteIsDefinedBeforeItsPlacementAndJumpsWhenItsFrameIsNotTheNext) {
    SquareMovie m(3);
    auto owned = std::make_unique<flaSprite>(m.movie.NextCharacterId(), m.movie);
    flaSprite* sprite = owned.get();
    m.movie.AddCharacter(std::move(owned));
    sprite->AddFrames(4);
    for (int i = 0; i < 4; ++i) sprite->GetFrame(i)->AddObject(Placed(m.square, 1, 0.1f * static_cast<float>(i)));
    for (int frame : {0, 1, 2}) {
        flaPlacedObject object = Placed(sprite, 5);
        // Frame 1 asks for the frame that playing on from 3 leads to, so no action is needed.
        // Frame 2 asks for 0, which is not the next, and gets a jump. The sprite's own placement
        // doesn't change, so it is written once.
        object.spriteFrame = frame == 2 ? 0 : 3 + frame;  // 3, 4 (the next one), then back to 0
        m.movie.GetFrame(frame)->AddObject(object);
    }
    const Bytes bytes = WriteMovie(m.movie);
    const SwfTestParsed parsed = SwfTestParse(bytes);
    EXPECT_EQ(SwfTestCodes(parsed),
              (Codes{kDefineShape, kDefineSprite, kPlaceObject2, kSetBackground, kDoAction, kShowFrame, kShowFrame,
                     kDoAction, kShowFrame, kEnd}));
    // The first DoAction: SetTarget "5", GotoFrame 3, Play, end.
    const SwfTestTag action = parsed.tags[4];
    // Each action from 0x80 on is followed by a 16-bit length, low byte first: 2 for the name with
    // its zero, and 2 for the frame number. Play is below 0x80 and has none.
    const Bytes expected{0x8B, 0x02, 0x00, '5', 0, 0x81, 0x02, 0x00, 0x03, 0x00, 0x06, 0x00};
    EXPECT_EQ(Bytes(bytes.begin() + action.body, bytes.begin() + action.body + action.length), expected);
    // The placement names the sprite by its depth.
    const SwfTestTag place = parsed.tags[2];
    // The name is the last field when there is no clip depth, so '5' stands just before the
    // closing zero.
    EXPECT_EQ(bytes[static_cast<std::size_t>(place.body + place.length - 2)], '5');

    // Inside DefineSprite: the sprite id, its frame count, then its own frames' tags.
    const SwfTestTag define = parsed.tags[1];
    std::vector<std::uint8_t> body(bytes.begin() + define.body, bytes.begin() + define.body + define.length);
    EXPECT_EQ(body[2], 4);
    flaRead inner(static_cast<std::int32_t>(body.size()), body.data());
    // Skips the two bytes of sprite id and two of frame count that come before the nested tags.
    inner.SetPosition(4);
    Codes innerCodes;
    // The code is stored before the loop tests it, so the End tag is in the list too. Going to the
    // stated end of each tag skips its body unread.
    for (int code = -1; code != kEnd; inner.SetPosition(inner.GetTagEnd())) innerCodes.push_back(code = inner.ReadTagHeader());
    EXPECT_EQ(innerCodes, (Codes{kPlaceObject2, kShowFrame, kPlaceObject2, kShowFrame, kPlaceObject2, kShowFrame,
                                 kPlaceObject2, kShowFrame, kEnd}));
}

TEST(flaMovie, APlacedSpriteWritesItsNameBeforeItsClipDepth) {
    flaMovie movie;
    flaSprite sprite(3, movie);
    flaPlacedObject object = Placed(&sprite, 12);
    // Different high and low bytes, so a swapped byte order would show.
    object.clipDepth = 0x1234;
    flaDump dump(320, nullptr);
    flaPlacedObject::WritePlaceObject2(dump, object, false, false);
    // Header, flags (clip depth, name, matrix, character), depth, id, identity matrix, "12", clip depth.
    const Bytes expected{0x8C, 0x06, 0x66, 12, 0, 3, 0, 0x04, 0x00, '1', '2', 0, 0x34, 0x12};
    EXPECT_EQ(dump.GetBuffer(), expected);
}

TEST(flaMovie, SoundStartsAreCollectedThroughTheSpriteFrameShown) {
    flaMovie movie;
    movie.AddFrames(1);
    // A sprite without frames has nothing to show and must be passed over; taking a frame number
    // modulo its count would divide by zero.
    flaSprite empty(1, movie);
    flaSprite twoFrames(2, movie);
    twoFrames.AddFrames(2);
    flaSoundStart inner;
    inner.soundId = 7;
    twoFrames.GetFrame(1)->AddSoundStart(inner);
    flaSoundStart own;
    own.soundId = 8;
    flaFrame& frame = *movie.GetFrame(0);
    frame.AddSoundStart(own);
    frame.AddObject(Placed(&empty, 1));
    flaPlacedObject showing = Placed(&twoFrames, 2);
    showing.framesShown = 3;  // 3 modulo 2 shows frame 1
    frame.AddObject(showing);
    std::vector<const flaSoundStart*> starts;
    // The frame's own starts come first, then those found through its objects. Frame 0 of the
    // sprite has none, so getting 7 proves that frame 1 was chosen.
    frame.CollectSoundStarts(starts);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]->soundId, 8);
    EXPECT_EQ(starts[1]->soundId, 7);
}

TEST(flaMovie, ColourTransformsConcatenateAndKeepUnitMultipliers) {
    flaColorTransform outer;
    outer.Set(256, 256, 256, 256, 0, 0, 0, 0);
    outer.hasMultiply = true;
    flaColorTransform inner;
    inner.Set(256, 256, 256, 256, 0, 0, 0, 0);
    inner.hasMultiply = true;
    outer.Concatenate(inner);
    // 256 stands for one, so the product has to be divided by 256 again: 256 * 256 / 256 is 256.
    EXPECT_EQ(outer.mul[0], 256);

    flaColorTransform half;
    half.Set(128, 128, 128, 256, 20, 0, 0, 0);
    flaColorTransform add;
    add.Set(256, 256, 256, 256, 100, 0, 0, 0);
    half.Concatenate(add);
    // The argument is applied first and the receiver after it, so the added 100 is halved to 50
    // before the receiver's own 20 is added, giving 70.
    EXPECT_EQ(half.add[0], 20 + 100 * 128 / 256);
    EXPECT_EQ(half.mul[0], 128);
}

TEST(flaMovie, TheCurrentMovieIsTheLatestTopLevelOneStillAlive) {
    {
        flaMovie top;
        EXPECT_EQ(flaMovie::GetCurrentMovie(), &top);
        flaSprite sprite(1, top);
        // A sprite has frames like a movie but must not take over as the current one.
        EXPECT_EQ(flaMovie::GetCurrentMovie(), &top);
    }
    // Holds as long as no other test leaves a top-level movie alive in the same process.
    EXPECT_EQ(flaMovie::GetCurrentMovie(), nullptr);
}

TEST(flaMovie, TheDisplayListWalkDescendsIntoTheSpriteFrameShown) {
    flaMovie movie;
    movie.AddFrames(1);
    SwfTestSquare square(1);
    flaSprite sprite(2, movie);
    sprite.AddFrames(2);
    flaPlacedObject inner = Placed(&square, 1, 0.25f);
    inner.colorTransform.Set(256, 256, 256, 256, 100, 0, 0, 0);
    sprite.GetFrame(1)->AddObject(inner);
    flaPlacedObject outside = Placed(&sprite, 2);
    // Scale, shift and colour all differ from the identity, so combining inner and outer in the
    // wrong order would change the results checked below.
    outside.matrix = flaMatrix(2, 0, 0, 2, 0.5f, 0.0f);
    outside.colorTransform.Set(128, 256, 256, 256, 0, 0, 0, 0);
    outside.framesShown = 5;  // frame 1 of 2
    movie.GetFrame(0)->AddObject(Placed(&square, 1));
    movie.GetFrame(0)->AddObject(outside);
    movie.GetFrame(0)->AddObject(Placed(&square, 3));

    flaDisplayListWalk walk(*movie.GetFrame(0));
    std::vector<std::pair<std::int32_t, int>> seen;  // depth and nesting
    flaMatrix innerWorld;
    flaColorTransform innerColour;
    while (const flaPlacedObject* object = walk.Next()) {
        seen.emplace_back(object->depth, walk.GetNesting());
        if (walk.GetNesting() == 1) {
            // Copied while the walk stands on the inner object, as the following Next moves on to
            // depth 3 outside the sprite.
            innerWorld = walk.GetWorldMatrix();
            innerColour = walk.GetWorldColorTransform();
        }
    }
    // The sprite itself is returned before its contents, and the walk then comes back to nesting 0
    // for the object after it. Frame 0 of the sprite is empty, so the entry at nesting 1 comes
    // from frame 5 modulo 2.
    const std::vector<std::pair<std::int32_t, int>> expected{{1, 0}, {2, 0}, {1, 1}, {3, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(innerWorld, flaMatrix(2, 0, 0, 2, 1.0f, 0.0f));  // 0.25 scaled by 2, then moved by 0.5
    EXPECT_TRUE(innerColour.hasMultiply);
    EXPECT_EQ(innerColour.mul[0], 128);
    EXPECT_EQ(innerColour.add[0], 50);  // the inner add term through the outer multiplier
}
