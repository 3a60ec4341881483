/*
 * Checks how effect and sound level content is numbered, stored and read back through archives
 * over in-memory files. A small effect class with one key frame plays the part of a real effect;
 * the fixture registers it under its type id before each test, so that a reading archive can
 * create it again. Where data is loaded over existing content, the target starts with other values
 * than the stored ones, so the checks can tell a field that was read from one that was kept.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonEffect.h"
#include "scene/AS_CommonSoundLevel.h"
#include "scene/AS_SoundLevel.h"
#include "scene/FX_Base.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_SharePtr.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <memory>

namespace {

// An effect with a duration and one key frame, as the effect kinds answer.
class KeyedEffect : public FX_Base {
public:
    static constexpr std::uint16_t kTypeId = 61310;
    void Load(DB_Archive& archive) override { key = archive.ReadInt32(); }
    void Store(DB_Archive& archive) override { archive.WriteInt32(key); }
    [[nodiscard]] UT_String GetDisplayName() const override { return u"Keyed"; }
    [[nodiscard]] bool HasDuration() const override { return true; }
    [[nodiscard]] std::int32_t GetKind() const override { return kColorTransformKind; }
    // The frame is compared as an exact double: a key of 3 answers to 3.0 but not to 3.5.
    [[nodiscard]] bool IsKeyFrame(double frame) const override { return frame == key; }
    std::int32_t key = 0;
};

class AS_CommonEffectTest : public DrawingTest {
protected:
    AS_CommonEffectTest() {
        CPersistentType<KeyedEffect>::Register("KeyedEffect", KeyedEffect::kTypeId);
    }

    static std::unique_ptr<KeyedEffect> EffectKeyedAt(std::int32_t key) {
        auto effect = std::make_unique<KeyedEffect>();
        effect->key = key;
        return effect;
    }
};

TEST_F(AS_CommonEffectTest, LevelsOnOneContentAreNumberedAndNumbersAreNotReused) {
    const auto first = AS_SoundLevel::CreateWithNewContent(u"Voice", 2001);
    auto second = first->Clone(2002, 0);
    EXPECT_EQ(first->GetCloneNumber(), 0);
    EXPECT_EQ(second->GetCloneNumber(), 1);
    second.reset();
    // Number 1 was given out and its level is gone, yet the next clone gets 2: the content counts
    // clones made, not clones alive.
    EXPECT_EQ(first->Clone(2003, 0)->GetCloneNumber(), 2);
}

TEST_F(AS_CommonEffectTest, Version31ContentKeepsItsIdUnset) {
    DB_MemFile file;
    DB_Archive out(&file, false);
    out.WriteInt32(0);   // empty name
    out.WriteInt32(4);   // clone counter
    // The value differs from -1, so reading this word as the id would show in the last check.
    out.WriteInt32(77);  // an unused word in place of the id
    file.Rewind();
    DB_Archive in(&file, false);
    in.SetVersion(31);
    AS_CommonSoundLevel content;
    content.Load(in);
    EXPECT_EQ(content.GetCloneCounter(), 4);
    EXPECT_EQ(content.GetContentId(), -1);
}

TEST_F(AS_CommonEffectTest, EffectContentRoundTripsAndAnswersThroughItsEffect) {
    AS_CommonEffect content(u"Glow", 5, EffectKeyedAt(3));
    content.SetFrameCount(12);
    const auto loaded = RoundTrip(content);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetName(), u"Glow");
    EXPECT_EQ(loaded->GetContentId(), 5);
    EXPECT_EQ(loaded->GetFrameCount(), 12);
    EXPECT_TRUE(loaded->HasDuration());
    EXPECT_TRUE(loaded->IsKeyFrame(3.0));
    EXPECT_FALSE(loaded->IsKeyFrame(4.0));

    const AS_CommonEffect empty;
    // Content without an effect answers the effect questions itself, with false, rather than
    // calling through a null effect.
    EXPECT_EQ(empty.GetFrameCount(), AS_CommonEffect::kDefaultFrameCount);
    EXPECT_FALSE(empty.HasDuration());
    EXPECT_FALSE(empty.IsKeyFrame(0.0));
}

TEST_F(AS_CommonEffectTest, DragDataReadIntoExistingContentKeepsItsNameAndId) {
    AS_CommonEffect source(u"Glow", 5, EffectKeyedAt(8));
    source.SetFrameCount(30);
    DB_MemFile file;
    {
        DB_Archive out(&file, true);
        source.StoreDragData(out);
    }
    file.Rewind();
    AS_CommonEffect target(u"Blur", 9, EffectKeyedAt(1));
    (void)target.NextCloneNumber();
    DB_Archive in(&file, true);
    target.LoadDragData(in);
    EXPECT_EQ(target.GetName(), u"Blur");
    EXPECT_EQ(target.GetContentId(), 9);
    // One clone number was taken from the target before the read, so its own count does not
    // survive the drag data, unlike its name and id.
    EXPECT_EQ(target.GetCloneCounter(), 0);
    EXPECT_EQ(target.GetFrameCount(), 30);
    EXPECT_TRUE(target.IsKeyFrame(8.0));
}

TEST_F(AS_CommonEffectTest, ContentWithoutEffectFailsTheSaveWithAClearErrorAndWritesNothing) {
    // The collector is fetched before the failing save, so that the error count below can be read
    // from it.
    const SharedHandle<DB_ErrorCollector> errors = DB_GetCurrentErrorCollector();
    AS_CommonEffect content(u"Glow", 5);
    DB_MemFile file;
    DB_Archive archive(&file, false);
    EXPECT_THROW(content.Store(archive), DB_Exception);
    // A size of 0 shows that the effect is checked before the first field goes out; a later check
    // would leave half a record behind.
    EXPECT_EQ(file.GetSize(), 0);
    ASSERT_EQ(errors->GetErrors().size(), 1U);
    EXPECT_NE(errors->GetErrors()[0].find(u"Glow"), UT_String::npos);
}

// A stored effect of a class that is no effect leaves the content without one.
TEST_F(AS_CommonEffectTest, AnObjectThatIsNoEffectIsDropped) {
    DB_MemFile file;
    {
        DB_Archive out(&file, false);
        AS_CommonSoundLevel other(u"x", 1);
        // Hand-made record in the order Load reads it: name, clone counter 0, id 5, one more
        // number, then an object where the effect belongs.
        out.WriteString(u"Glow");
        out.WriteInt32(0);
        out.WriteInt32(5);
        out.WriteInt32(20);
        ASSERT_TRUE(out.WriteObject(other));
    }
    file.Rewind();
    DB_Archive in(&file, false);
    AS_CommonEffect content(u"Old", 1, EffectKeyedAt(2));
    content.Load(in);
    EXPECT_EQ(content.GetEffect(), nullptr);
    // The refused object is still read to its end, so data stored behind it would be found at the
    // right place.
    EXPECT_EQ(file.GetRemaining(), 0U);
}

}  // namespace
