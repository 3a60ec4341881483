/*
 * Checks that actions, action lists and sprites are written as the expected SWF bytes, and that a
 * sprite can be built again from such bytes. AddSoundSprite makes the two-frame sprite that the
 * writing and the reading test share; it needs a movie that already holds a character. Small
 * records are compared byte for byte, larger output is walked tag by tag. The last test works from
 * hand-made sprite bodies, one with an action and one with a frame count its length cannot bear.
 */
#include "SwfTestMovies_helpers.h"

#include "swf/flaActionList.h"
#include "swf/flaDump.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSprite.h"

#include <gtest/gtest.h>

namespace flaSpriteTest {
using Bytes = std::vector<std::uint8_t>;

// SWF tag codes. A tag header is a 16-bit word, low byte first, with the code in its upper ten
// bits and the body length in its lower six.
constexpr int kShowFrame = 1;
constexpr int kSetBackground = 9;
constexpr int kDoAction = 12;
constexpr int kDefineSound = 14;
constexpr int kStartSound = 15;
constexpr int kDefineSprite = 39;

Bytes Written(const flaActionRecord& action) {
    flaDump dump(320, nullptr);
    action.Write(dump);
    return dump.GetBuffer();
}

// The codes of the tags inside a DefineSprite body (after id and frame count).
std::vector<int> InnerCodes(const Bytes& bytes, const SwfTestTag& sprite) {
    flaRead in(static_cast<std::int32_t>(bytes.size()), bytes.data());
    in.SetPosition(sprite.body + 4);
    const std::int32_t end = sprite.body + sprite.length;
    std::vector<int> codes;
    while (in.GetPosition() < end) {
        codes.push_back(in.ReadTagHeader());
        // Jumping to the tag's end skips a body without reading it. The closing End tag lies
        // within the sprite's length too, so its 0 is the last code collected.
        in.SetPosition(in.GetTagEnd());
    }
    return codes;
}

// A sprite of two frames showing the square, its second frame starting a sound.
flaSprite& AddSoundSprite(flaMovie& movie) {
    flaCharacter* square = movie.GetCharacters().front().get();
    auto owned = std::make_unique<flaSprite>(movie.NextCharacterId(), movie);
    // Taken before the move, which leaves owned null.
    flaSprite& sprite = *owned;
    movie.AddCharacter(std::move(owned));
    sprite.AddFrames(2);
    for (int i = 0; i < 2; ++i) {
        flaPlacedObject inner;
        inner.character = square;
        inner.depth = 1;
        inner.matrix = flaMatrix(1, 0, 0, 1, 0.1f * static_cast<float>(i), 0);
        sprite.GetFrame(i)->AddObject(inner);
        sprite.GetFrame(i)->SetBackground(0, 0, 255, 255);
    }
    auto* sound = new flaSound;
    sound->SetFormat(flaSound::kUncompressed);
    sound->SetData(Bytes{0, 0, 0, 0});
    sound->SetSampleCount(2);
    flaSoundStart start;
    // The start refers to the sound by the id that AddSound gives back, so the sound goes into the
    // movie first.
    start.soundId = movie.AddSound(sound);
    sprite.GetFrame(1)->AddSoundStart(start);
    return sprite;
}

TEST(flaAction, ActionsAreWrittenWithTheirCodesAndBodyLengths) {
    EXPECT_EQ(Written(flaActionPlay()), (Bytes{0x06}));
    flaActionGotoFrame gotoFrame;
    gotoFrame.SetFrame(12);
    EXPECT_EQ(gotoFrame.GetFrame(), 12);
    // SWF action codes from 0x80 up carry a 16-bit length: 0x81, length 2, frame 12. Play, 0x06,
    // is a bare byte.
    EXPECT_EQ(Written(gotoFrame), (Bytes{0x81, 0x02, 0x00, 0x0C, 0x00}));
    EXPECT_EQ(Written(flaActionSetTarget()), (Bytes{0x8B, 0x01, 0x00, 0x00}));
    flaActionList list;
    flaDump empty(320, nullptr);
    list.Write(empty);
    EXPECT_TRUE(empty.GetBuffer().empty());
    list.Add(std::make_unique<flaActionPlay>());
    flaDump one(320, nullptr);
    list.Write(one);
    // 0x033F is 12 << 6 | 63: DoAction with a long header, whose length 2 covers Play and the
    // closing 0.
    EXPECT_EQ(one.GetBuffer(), (Bytes{0x3F, 0x03, 0x02, 0x00, 0x00, 0x00, 0x06, 0x00}));
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
}

TEST(flaSprite, SoundsAreDefinedBeforeTheSpriteAndItsFramesHaveNoBackground) {
    auto movie = SwfTestThreeFrameMovie();
    flaSprite& sprite = AddSoundSprite(*movie);
    flaPlacedObject placed;
    placed.character = &sprite;
    placed.depth = 3;
    placed.spriteFrame = 0;
    movie->GetFrame(0)->AddObject(placed);
    flaDump dump(320, nullptr);
    ASSERT_TRUE(movie->Write(dump));
    const Bytes& bytes = dump.GetBuffer();
    const SwfTestParsed parsed = SwfTestParse(bytes);
    const std::vector<int> codes = SwfTestCodes(parsed);
    const auto sound = std::find(codes.begin(), codes.end(), kDefineSound);
    const auto spriteTag = std::find(codes.begin(), codes.end(), kDefineSprite);
    ASSERT_NE(sound, codes.end());
    ASSERT_NE(spriteTag, codes.end());
    EXPECT_LT(sound, spriteTag);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kDefineSound), 1);
    // Position i in codes belongs to tag i in parsed.tags, so the distance to the found code picks
    // the sprite's tag.
    const std::vector<int> inner = InnerCodes(bytes, parsed.tags[static_cast<std::size_t>(spriteTag - codes.begin())]);
    EXPECT_EQ(std::count(inner.begin(), inner.end(), kSetBackground), 0);
    EXPECT_EQ(std::count(inner.begin(), inner.end(), kStartSound), 1);
    EXPECT_EQ(std::count(inner.begin(), inner.end(), kShowFrame), 2);
    EXPECT_EQ(inner.back(), 0);
}

TEST(flaSprite, AWrittenSpriteReadsBackItsFramesAndSoundStarts) {
    auto movie = SwfTestThreeFrameMovie();
    flaSprite& sprite = AddSoundSprite(*movie);
    flaDump dump(320, nullptr);
    sprite.Write(dump);
    const Bytes& bytes = dump.GetBuffer();
    // The written bytes hold the square, the sound and the sprite; read the sprite's body.
    flaRead in(static_cast<std::int32_t>(bytes.size()), bytes.data());
    // A written 0.1 of 320 pixels is 640 twips, at 20 to the pixel; 640 / 6400 gives 0.1 again.
    in.SetCoordinateScale(1.0f / 6400.0f);
    flaMovie parent;
    std::int32_t spriteId = -1;
    while (in.GetPosition() < in.GetDataLength()) {
        const int code = in.ReadTagHeader();
        // Kept before the body is read, as a sprite's body holds further tag headers read through
        // the same reader.
        const std::int32_t end = in.GetTagEnd();
        if (code == kDefineSound) parent.ReadDefineSound(in);
        if (code == 2) {  // the square: any character of its id will do for the placements
            const std::int32_t id = in.ReadU16();
            parent.AddCharacter(std::make_unique<SwfTestSquare>(id));
        }
        if (code == kDefineSprite) {
            // The id is consumed here because the constructor starts reading at the frame count.
            spriteId = in.ReadU16();
            parent.AddCharacter(std::make_unique<flaSprite>(spriteId, parent, in));
        }
        in.SetPosition(end);
    }
    auto* read = static_cast<flaSprite*>(parent.FindCharacter(spriteId));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsSprite());
    EXPECT_EQ(read->GetSpriteFrameCount(), 2);
    ASSERT_EQ(read->GetFrameCount(), 2);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(read->GetFrame(i)->GetObjectCount(), 1) << i;
        EXPECT_NEAR(read->GetFrame(i)->GetMatrix(1)->tx, 0.1f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_TRUE(read->GetFrame(0)->GetSoundStarts().empty());
    EXPECT_EQ(read->GetFrame(1)->GetSoundStarts().size(), 1u);
}

TEST(flaSprite, ADoActionInASpriteMarksTheParent) {
    // Frame count 1, DoAction (Play, end), ShowFrame, End.
    const Bytes body{1, 0, 0x02, 0x03, 0x06, 0x00, 0x40, 0x00, 0x00, 0x00};
    auto in = SwfTestRawTag(kDefineSprite, body);
    flaMovie parent;
    flaSprite sprite(1, parent, *in);
    // 0x0302 is 12 << 6 | 2, a DoAction with a two-byte body. The mark lands in the movie handed
    // to the sprite's constructor.
    EXPECT_EQ(parent.GetFeatureSet(), (std::vector<std::int32_t>{flaMovie::kUnsupportedAction}));
    EXPECT_EQ(sprite.GetFrameCount(), 1);
    EXPECT_EQ(in->GetPosition(), in->GetTagEnd());
    // A count of 65535 frames in a tag of a few bytes makes no more frames than it could fill.
    auto lying = SwfTestRawTag(kDefineSprite, Bytes{0xFF, 0xFF, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00});
    flaSprite small(2, parent, *lying);
    EXPECT_EQ(small.GetSpriteFrameCount(), 65535);
    // Six bytes follow the count and a tag takes at least two, so 3 frames are made, while the
    // declared 65535 stays readable.
    EXPECT_EQ(small.GetFrameCount(), 3);
}

}  // namespace flaSpriteTest
