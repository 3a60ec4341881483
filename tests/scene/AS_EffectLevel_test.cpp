/*
 * Tests the effects that a level can carry (color transform, clip and drop shadow) together with
 * the level that places an effect in time. An effect counts frames from 0; the level adds a start
 * frame and an optional longer length and converts scene frames into effect frames. The effect
 * sits in an object that clones share, so the start and the extension belong to one level while
 * the effect and its frame count are common to them. Stored and dragged forms are written and then
 * read until nothing remains, which shows that both sides agree on the fields. Older layouts and
 * wrong object types are built by hand.
 */
#include "tests/scene/DrawingTestSupport.h"

#include "scene/AS_CommonEffect.h"
#include "scene/AS_EffectLevel.h"
#include "scene/DD_DragDataStore.h"
#include "scene/DD_DragOffset.h"
#include "scene/DS_PasteOptions.h"
#include "scene/FX_ClipEffect.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_DropShadow.h"
#include "scene/FX_Factory.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"

#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include "tests/support/ArchiveRoundTrip.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

using Channel = FX_ColorTransform::Channel;
using Floats = std::array<float, 4>;

// An effect with an empty stored form, and an object of another class with one, so that a
// stored effect can be turned into something else by its type id alone.
class BlankEffect : public FX_Base {
public:
    static constexpr std::uint16_t kTypeId = 61330;
    void Load(DB_Archive& /*archive*/) override {}
    void Store(DB_Archive& /*archive*/) override {}
    [[nodiscard]] UT_String GetDisplayName() const override { return u"Blank"; }
    [[nodiscard]] bool HasDuration() const override { return false; }
    [[nodiscard]] std::int32_t GetKind() const override { return kClipKind; }
    [[nodiscard]] bool IsKeyFrame(double /*frame*/) const override { return false; }
};
class NotAnEffect : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 61331;
    void Load(DB_Archive& /*archive*/) override {}
    void Store(DB_Archive& /*archive*/) override {}
};

class AS_EffectLevelTest : public DrawingTest {
protected:
    // The fixture is constructed anew for each test, so both types are registered again with the
    // same names and ids.
    AS_EffectLevelTest() {
        CPersistentType<BlankEffect>::Register("BlankEffect", BlankEffect::kTypeId);
        CPersistentType<NotAnEffect>::Register("NotAnEffect", NotAnEffect::kTypeId);
    }

    // The name "Tint" shows up in the expected display names, so changing it here breaks those
    // tests.
    static std::unique_ptr<AS_EffectLevel> MakeLevel(std::int32_t code, std::int32_t start = 0) {
        auto level = AS_EffectLevel::Create(u"Tint", 3001, FX_Factory::Instance().Create(code));
        level->SetStartFrame(start);
        return level;
    }
    // The cast isn't checked, so this may be called only for a level that carries a color
    // transform.
    static FX_ColorTransform& Transform(const AS_EffectLevel& level) {
        return *dynamic_cast<FX_ColorTransform*>(level.GetEffect());
    }
    // Returns both halves as a pair, so one comparison covers eight values. Within each half the
    // order is red, green, blue, alpha.
    static std::pair<Floats, Floats> At(const FX_ColorTransform& transform, double frame) {
        Floats multipliers{};
        Floats offsets{};
        transform.GetTransform(multipliers, offsets, frame);
        return {multipliers, offsets};
    }
    static std::vector<double> KeyFrames(const CFunctionBase& function) {
        std::vector<double> frames;
        for (const auto* key : function.GetKeys()) frames.push_back(key->GetFrame());
        return frames;
    }
    // Reads the header the caller of a drop reads, then the rest into the target.
    static void Drop(AS_EffectLevel& source, AS_EffectLevel& target) {
        auto store = source.CreateDragData();
        store->Rewind();
        // The id, name and common id have to be taken off in this order, because LoadFromDragData
        // continues from wherever the archive stands.
        DB_Archive& archive = store->GetArchive();
        (void)archive.ReadUInt32();
        (void)archive.ReadString();
        (void)archive.ReadInt32();
        target.LoadFromDragData(*store, true);
        // A byte left over would mean that the level wrote a field which its own load doesn't
        // read.
        EXPECT_EQ(store->GetMemFile().GetRemaining(), 0U);
    }
};

// Multipliers of 1 and offsets of 0 leave a color unchanged. The length of 20 goes with a last key
// on frame 19, and frames before, between and after the keys give the same neutral values.
TEST_F(AS_EffectLevelTest, ANewColorTransformIsNeutralAtEveryFrameAndLastsTwentyFrames) {
    const FX_ColorTransform transform;
    EXPECT_EQ(transform.GetKeyedLength(), 20);
    EXPECT_TRUE(transform.IsKeyFrame(19.0));
    EXPECT_FALSE(transform.GetFlatten());
    for (const double frame : {-5.0, 0.0, 7.5, 19.0, 20.0, 1000.0}) {
        EXPECT_EQ(At(transform, frame), std::make_pair(Floats{1, 1, 1, 1}, Floats{0, 0, 0, 0})) << frame;
    }
}

// The arguments after the default value are two pairs of frame and value, so the red multiplier
// goes from 0.2 at frame 0 to 0.8 at frame 19. Frame -5 reads like frame 0 and frame 5000 like
// frame 19; the curve neither repeats nor runs on.
TEST_F(AS_EffectLevelTest, FramesOutsideTheKeysReadTheNearestEnd) {
    FX_ColorTransform transform;
    ASSERT_TRUE(transform.SetChannelFunction(
        Channel::kMultRed, std::make_unique<CInterpolation>(1.0f, 0, 0.2, 19, 0.8)));
    ASSERT_TRUE(transform.SetChannelFunction(
        Channel::kAddAlpha, std::make_unique<CInterpolation>(0.0f, 0, 10.0, 19, 50.0)));
    EXPECT_EQ(At(transform, -5.0), At(transform, 0.0));
    EXPECT_FLOAT_EQ(At(transform, -5.0).first[0], 0.2f);
    EXPECT_EQ(At(transform, 5000.0), At(transform, 19.0));
    EXPECT_FLOAT_EQ(At(transform, 5000.0).second[3], 50.0f);
    // Only interpolation functions are taken.
    EXPECT_FALSE(transform.SetChannelFunction(Channel::kMultRed, std::make_unique<CSpline>(3.0f)));
    // A refused function leaves the channel as it was, so red still starts at 0.2.
    EXPECT_FLOAT_EQ(At(transform, 0.0).first[0], 0.2f);
}

TEST_F(AS_EffectLevelTest, SettingKeysKeysOnlyTheChannelsWithoutOneWithTheirCurrentValues) {
    FX_ColorTransform transform;
    auto red = std::make_unique<CInterpolation>(1.0f, 0, 1.0, 19, 1.0);
    red->AddKey(true, false, 7.0, 0.5, true);
    ASSERT_TRUE(transform.SetChannelFunction(Channel::kMultRed, std::move(red)));
    ASSERT_TRUE(transform.SetChannelFunction(
        Channel::kAddGreen, std::make_unique<CInterpolation>(0.0f, 0, 0.0, 10, 100.0)));
    // Red already has a key at frame 7 with 0.5, and it isn't overwritten. Green rises from 0 to
    // 100 over ten frames and gets a new key with its value there, 70, so the curve keeps its
    // shape. Blue, never set by the test, gets a key as well.
    transform.SetKeysAt(7.0);
    EXPECT_EQ(KeyFrames(*transform.GetChannelFunction(Channel::kMultRed)), (std::vector<double>{0, 7, 19}));
    EXPECT_DOUBLE_EQ(transform.GetChannelFunction(Channel::kMultRed)->Evaluate(7.0), 0.5);
    EXPECT_EQ(KeyFrames(*transform.GetChannelFunction(Channel::kAddGreen)), (std::vector<double>{0, 7, 10}));
    EXPECT_DOUBLE_EQ(transform.GetChannelFunction(Channel::kAddGreen)->Evaluate(7.0), 70.0);
    EXPECT_EQ(KeyFrames(*transform.GetChannelFunction(Channel::kMultBlue)), (std::vector<double>{0, 7, 19}));
    // Removal doesn't tell old keys from new ones: red's own key at frame 7 goes along with those
    // that SetKeysAt added.
    transform.RemoveKeysAt(7.0);
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c)
        EXPECT_FALSE(transform.GetChannelFunction(static_cast<Channel>(c))->IsKeyFrame(7.0)) << c;
}

// Growing from 20 to 30 frames puts the last key on frame 29. Without a key kept on frame 19, the
// climb from 0.2 to 0.8 would stretch over 30 frames and red would be below 0.8 at frame 25. With
// it, the old timing stays and the end value is held.
TEST_F(AS_EffectLevelTest, LengtheningAColorTransformKeepsAKeyAtTheOldLastFrameOnEveryChannel) {
    FX_ColorTransform transform;
    ASSERT_TRUE(transform.SetChannelFunction(
        Channel::kMultRed, std::make_unique<CInterpolation>(1.0f, 0, 0.2, 19, 0.8)));
    transform.SetLength(30);
    EXPECT_EQ(transform.GetKeyedLength(), 30);
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c) {
        const CFunctionBase& channel = *transform.GetChannelFunction(static_cast<Channel>(c));
        EXPECT_EQ(channel.GetLength(), 30) << c;
        EXPECT_TRUE(channel.IsKeyFrame(19.0)) << c;
    }
    EXPECT_EQ(At(transform, 25.0), std::make_pair(Floats{0.8f, 1, 1, 1}, Floats{0, 0, 0, 0}));
    // Channels that hold their values gain no key of their own: nothing else is keyed.
    FX_ColorTransform plain;
    plain.SetLength(30);
    EXPECT_EQ(KeyFrames(*plain.GetChannelFunction(Channel::kAddAlpha)), (std::vector<double>{0, 29}));
}

TEST_F(AS_EffectLevelTest, FlattenIsStoredAfterVersion53AndAChannelOfAnotherClassIsDropped) {
    FX_ColorTransform transform;
    transform.SetFlatten(true);
    ASSERT_TRUE(transform.SetChannelFunction(
        Channel::kAddBlue, std::make_unique<CInterpolation>(0.0f, 0, 4.0, 9, 8.0)));
    const auto current = RoundTrip(transform);
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(current->GetFlatten());
    EXPECT_EQ(At(*current, 9.0), At(transform, 9.0));
    // Version 53: eight functions without keys (and, before version 54, without their
    // default value); the byte after them is not the flag.
    for (const std::int32_t version : {52, 53}) {
        DB_MemFile old;
        DB_Archive out(&old, false);
        for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c)
            out.WriteUInt16(CInterpolation::kTypeId).WriteInt32(0);
        // The byte is true, so a load that took it for the flag would show it. It must stay
        // unread, which is why one byte is expected to remain.
        out.WriteBool(true);
        old.Rewind();
        DB_Archive in(&old, false);
        in.SetVersion(version);
        FX_ColorTransform loaded;
        // The flag is set beforehand, so the check fails if Load just leaves it alone; for these
        // versions Load has to reset it to false.
        loaded.SetFlatten(true);
        loaded.Load(in);
        EXPECT_FALSE(loaded.GetFlatten()) << version;
        EXPECT_EQ(old.GetRemaining(), 1U) << version;
    }

    // A spline where the red multiplier belongs: the channel keeps its default.
    DB_MemFile file;
    {
        DB_Archive out(&file, false);
        // Both ends of the spline are 5, so red would not read 1 at frame 3 if the channel had
        // taken it.
        CSpline spline(0.0f, 0, 5.0, 9, 5.0, true);
        ASSERT_TRUE(out.WriteObject(spline));
        CInterpolation rising(0.0f, 0, 4.0, 9, 8.0);
        for (std::size_t c = 1; c < FX_ColorTransform::kChannelCount; ++c) ASSERT_TRUE(out.WriteObject(rising));
        out.WriteBool(false);
    }
    file.Rewind();
    DB_Archive in(&file, false);
    FX_ColorTransform loaded;
    loaded.Load(in);
    // The spline is dropped but still read in full. Otherwise the seven functions behind it would
    // be read from the wrong position, and the blue offset would not reach its 8 at frame 9.
    EXPECT_EQ(file.GetRemaining(), 0U);
    EXPECT_EQ(At(loaded, 3.0).first[0], 1.0f);
    EXPECT_EQ(At(loaded, 9.0).second[2], 8.0f);
}

// Effect frames repeat after the effect's 20 frames. With start 100 and length 30 the last frame
// is 100 + 30 - 1 = 129. Frame 125 is 25 frames in and gives 25 - 20 = 5; frame 500 is held at
// 129, 29 frames in, and gives 9. Frames before the start aren't wrapped: 97 gives -3.
TEST_F(AS_EffectLevelTest, TheLevelLengthExtendsAndLoopsTheEffectButNeverShortensIt) {
    auto level = MakeLevel(FX_Factory::kColorTransformCode, 100);
    EXPECT_EQ(level->GetFrameCount(), 20);
    EXPECT_EQ(level->GetExposedLength(), 20);
    level->SetLength(30);
    EXPECT_EQ(level->GetLengthExtension(), 30);
    EXPECT_EQ(level->GetExposedLength(), 30);
    EXPECT_EQ(level->GetFirstExposedFrame(), 100);
    EXPECT_EQ(level->GetLastFrame(), 129);
    EXPECT_EQ(level->ToEffectFrame(125), 5);
    EXPECT_EQ(level->ToEffectFrame(119), 19);
    EXPECT_EQ(level->ToEffectFrame(500), 9);  // held at the level's last frame
    EXPECT_EQ(level->ToEffectFrame(97), -3);
    // A length of 10 is below the effect's own 20 and is ignored, so the extension stays 30. A
    // length of exactly 20 needs no extension and sets it back to 0.
    level->SetLength(10);
    EXPECT_EQ(level->GetLengthExtension(), 30);
    level->SetLength(20);
    EXPECT_EQ(level->GetLengthExtension(), 0);
    EXPECT_EQ(level->GetLastFrame(), 119);
    // IsKeyFrame takes scene frames: 119 is effect frame 19, which has a key, while 19 lies before
    // the level's start.
    EXPECT_TRUE(level->IsKeyFrame(119));
    EXPECT_FALSE(level->IsKeyFrame(19));
}

// SetLength has no effect here. The last frame equals the start, 40, although the exposed length
// is 0, so the usual start + length - 1 doesn't hold for these levels.
TEST_F(AS_EffectLevelTest, EffectsWithoutADurationGiveTheLevelNoLength) {
    for (const std::int32_t code : {FX_Factory::kClipCode, FX_Factory::kDropShadowCode}) {
        auto level = MakeLevel(code, 40);
        level->SetLength(30);
        EXPECT_EQ(level->GetFrameCount(), 0) << code;
        EXPECT_EQ(level->GetExposedLength(), 0) << code;
        EXPECT_EQ(level->GetFirstExposedFrame(), 40) << code;
        EXPECT_EQ(level->GetLastFrame(), 40) << code;
        EXPECT_FALSE(level->HasDuration()) << code;
    }
    const auto clip = MakeLevel(FX_Factory::kClipCode);
    EXPECT_TRUE(clip->IsMask());
    EXPECT_TRUE(clip->HasParameters());
    EXPECT_FALSE(clip->CanClone());
    const auto shadow = MakeLevel(FX_Factory::kDropShadowCode);
    EXPECT_FALSE(shadow->IsMask());
    EXPECT_FALSE(shadow->HasParameters());
    EXPECT_TRUE(shadow->CanClone());

    // Content without an effect answers the neutral values.
    AS_EffectLevel empty(new AS_CommonEffect(u"Empty", 5), 5);
    EXPECT_EQ(empty.GetExposedLength(), 0);
    EXPECT_FALSE(empty.IsKeyFrame(0));
    EXPECT_FALSE(empty.CanClone());
    // Without an effect there is nothing to duplicate and the result is null, so callers have to
    // check it.
    EXPECT_EQ(empty.Duplicate(u"Copy", 6, 0), nullptr);
}

TEST_F(AS_EffectLevelTest, TheDefaultDropShadowSlantsByFortyFiveDegreesInHalfOpaqueBlack) {
    FX_DropShadow shadow;
    // The slant adds y to x, as the tangent of 45 degrees is 1: the point (1, 1) goes to (2, 1)
    // and its height stays the same.
    const VS_Vec3 mapped = shadow.GetShadowMatrix().TransformPoint(VS_Vec3{1.0f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(mapped.x, 2.0f);
    EXPECT_FLOAT_EQ(mapped.y, 1.0f);
    Floats multipliers{};
    Floats offsets{};
    shadow.GetShadowColorTransform(multipliers, offsets);
    // Zero multipliers remove the element's own color, so the shadow's color comes from the
    // offsets alone. Half opacity gives an alpha offset of 0.5 * 255 = 127.5.
    EXPECT_EQ(multipliers, (Floats{0, 0, 0, 0}));
    EXPECT_EQ(offsets, (Floats{0, 0, 0, 127.5f}));

    // The color's fourth value, 99, is stored and read back but doesn't reach the transform. The
    // alpha offset comes from SetAlpha: 1.0 * 255 = 255.
    shadow.SetShadowColor({10, 20, 30, 99});
    shadow.SetAlpha(1.0f);
    shadow.SetOrigin({5.0, -3.0});
    shadow.SetEnabled(false);
    shadow.SetHideElements(true);
    const auto loaded = RoundTrip(shadow);
    ASSERT_NE(loaded, nullptr);
    loaded->GetShadowColorTransform(multipliers, offsets);
    EXPECT_EQ(offsets, (Floats{10, 20, 30, 255}));
    EXPECT_EQ(loaded->GetShadowColor()[3], 99);
    EXPECT_FALSE(loaded->GetEnabled());
    EXPECT_TRUE(loaded->GetHideElements());
    // At the zero point the slant adds nothing, so what is left is the origin set above.
    const VS_Vec3 moved = loaded->GetShadowMatrix().TransformPoint(VS_Vec3{0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(moved.x, 5.0f);
    EXPECT_FLOAT_EQ(moved.y, -3.0f);
}

// Codes 6, 7 and 8 make an effect, and the codes on either side give null. The -1 is this table's
// own mark for null.
TEST_F(AS_EffectLevelTest, TheFactoryMakesTheThreeKindsByCode) {
    struct Case {
        std::int32_t code;
        std::int32_t kind;  // -1: no effect
    };
    for (const Case& c : {Case{5, -1}, Case{6, FX_Base::kColorTransformKind}, Case{7, FX_Base::kClipKind},
                          Case{8, FX_Base::kDropShadowKind}, Case{9, -1}, Case{0, -1}}) {
        const auto effect = FX_Factory::Instance().Create(c.code);
        EXPECT_EQ(effect ? effect->GetKind() : -1, c.kind) << c.code;
    }
    const std::vector<UT_String> names = FX_Factory::Instance().GetEffectNames();
    ASSERT_EQ(names.size(), 3U);
    EXPECT_EQ(names[1], FX_ClipEffect().GetDisplayName());
}

// The expected text is put together from the same string table entry that the level uses, so the
// test doesn't depend on the wording or language of the format.
TEST_F(AS_EffectLevelTest, TheDisplayNameJoinsTheEffectsNameAndTheLevelsNumberedName) {
    auto level = MakeLevel(FX_Factory::kDropShadowCode);
    const UT_String format = UT_GetLocalizedString("IDS_AS_NAME_COMPOSITOR", "AS_Strings");
    const UT_String effectName = FX_DropShadow().GetDisplayName();
    EXPECT_EQ(level->GetDisplayName(), UT_FormatWString(format, effectName, UT_String(u"Tint")));
    EXPECT_EQ(level->GetBaseName(), u"Tint");
    // The clone shares the effect with `level`, which gives its name the number 1. The base name
    // has neither the number nor the effect's name.
    const auto clone = level->Clone(3002, 0);
    EXPECT_EQ(clone->GetDisplayName(), UT_FormatWString(format, effectName, UT_String(u"Tint(1)")));
}

TEST_F(AS_EffectLevelTest, TheLevelStoresItsTimingAfterTheClonableFormAndReadsItBack) {
    auto level = MakeLevel(FX_Factory::kColorTransformCode, 12);
    level->SetLength(33);
    // The frame count belongs to the shared effect, the start and the extension to the level.
    // Three different values (12, 33 and 25) make a mix-up between the fields visible.
    level->SetEffectFrameCount(25);
    const auto loaded = RoundTrip(*level);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetKind(), AS_DopeSheetLevelObj::kEffect);
    EXPECT_EQ(loaded->GetStartFrame(), 12);
    EXPECT_EQ(loaded->GetLengthExtension(), 33);
    EXPECT_EQ(loaded->GetFrameCount(), 25);
    EXPECT_EQ(loaded->GetName(), u"Tint");
    ASSERT_NE(dynamic_cast<FX_ColorTransform*>(loaded->GetEffect()), nullptr);

    // The copy form: the clonable level's copy form and the same two values.
    DB_MemFile file;
    DB_Archive out(&file, true);
    level->StoreWithoutContent(out);
    file.Rewind();
    DB_Archive in(&file, true);
    AS_EffectLevel copy;
    copy.LoadWithoutContent(in);
    EXPECT_EQ(file.GetRemaining(), 0U);
    EXPECT_EQ(copy.GetStartFrame(), 12);
    EXPECT_EQ(copy.GetLengthExtension(), 33);
}

// The effect, its frame count and the start frame replace the target's, while the name, common id
// and note stay its own.
TEST_F(AS_EffectLevelTest, DragDataCarriesTheEffectAndTimingButNotTheLevelValues) {
    auto source = MakeLevel(FX_Factory::kDropShadowCode, 8);
    dynamic_cast<FX_DropShadow*>(source->GetEffect())->SetAlpha(0.25f);
    source->SetNote(u"dragged note");
    source->SetEffectFrameCount(40);
    // The target begins with an effect of another kind, so finding a drop shadow afterwards proves
    // that the effect object itself was replaced.
    auto target =
        AS_EffectLevel::Create(u"Target", 4001, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
    target->SetNote(u"kept");
    Drop(*source, *target);
    EXPECT_EQ(target->GetName(), u"Target");
    EXPECT_EQ(target->GetCommonId(), 4001);
    EXPECT_EQ(target->GetNote(), u"kept");
    EXPECT_EQ(target->GetStartFrame(), 8);
    EXPECT_EQ(target->GetSharedEffect()->GetFrameCount(), 40);
    const auto* shadow = dynamic_cast<FX_DropShadow*>(target->GetEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->GetAlpha(), 0.25f);
}

TEST_F(AS_EffectLevelTest, ADropStartsTheLevelAtTheTargetPlusTheDraggedOffset) {
    auto level = MakeLevel(FX_Factory::kColorTransformCode, 10);
    const DS_PasteOptions options;
    // The offset is the level's start minus the frame it was picked up at, 10 - 7 = 3. A drop on
    // frame 20 then starts the level at 20 + 3 = 23, so it keeps its position relative to the
    // pointer.
    const auto offset = level->GetDragOffset(7, options);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->Get(), 3);
    EXPECT_TRUE(level->ReceiveDrop(20, offset.get()));
    EXPECT_EQ(level->GetStartFrame(), 23);
    // Without an offset the frame is added to the current start, 23 + 5 = 28, and isn't used as a
    // position.
    EXPECT_TRUE(level->ReceiveDrop(5, nullptr));
    EXPECT_EQ(level->GetStartFrame(), 28);
    DS_PasteOptions whole;
    // With this flag set GetDragOffset gives null, so its result can't be used without a check.
    whole.selectionFlags[0] = true;
    EXPECT_EQ(level->GetDragOffset(7, whole), nullptr);
}

// A clone takes the shared effect and the lock but begins at frame 0 without an extension. A
// duplicate keeps the start and the extension and gets an effect of its own.
TEST_F(AS_EffectLevelTest, ClonesShareTheEffectFromFrameZeroAndDuplicatesOwnACopy) {
    auto level = MakeLevel(FX_Factory::kColorTransformCode, 15);
    level->SetLength(30);
    level->SetLocked(true);
    const auto clone = level->Clone(3002, 0);
    auto* cloned = dynamic_cast<AS_EffectLevel*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetEffect(), level->GetEffect());
    EXPECT_EQ(cloned->GetStartFrame(), 0);
    EXPECT_EQ(cloned->GetLengthExtension(), 0);
    EXPECT_TRUE(cloned->IsLocked());
    // The constructor from another level keeps its extension.
    EXPECT_EQ(AS_EffectLevel(*level, 3003).GetLengthExtension(), 30);

    // The flag is changed before duplicating, so the copy must take over the effect's state and
    // not just its class.
    Transform(*level).SetFlatten(true);
    const auto duplicate = level->Duplicate(u"Copy", 3004, 0);
    auto* copied = dynamic_cast<AS_EffectLevel*>(duplicate.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->GetEffect(), level->GetEffect());
    EXPECT_TRUE(Transform(*copied).GetFlatten());
    EXPECT_EQ(copied->GetName(), u"Copy");
    EXPECT_EQ(copied->GetCommonId(), 3004);
    EXPECT_EQ(copied->GetStartFrame(), 15);
    EXPECT_EQ(copied->GetLengthExtension(), 30);
    // `clone` is still alive and shares the effect, so `level` isn't unique, while the duplicate
    // is the sole user of its copy.
    EXPECT_TRUE(level->IsUnique() == false);
    EXPECT_TRUE(copied->IsUnique());
}

TEST_F(AS_EffectLevelTest, ALevelOrDragDataWhoseEffectIsNoEffectIsRefusedAsDamaged) {
    // Stored: the blank effect's type id turned into the other class's.
    auto level = AS_EffectLevel::Create(u"Odd", 3001, std::make_unique<BlankEffect>());
    DB_MemFile file;
    {
        DB_Archive out(&file, false);
        ASSERT_TRUE(out.WriteObject(*level));
    }
    std::vector<std::uint8_t> bytes = BytesOf(file);
    // The id's low byte comes first in the stream, so the search pattern has that order too.
    const std::array<std::uint8_t, 2> blank{BlankEffect::kTypeId & 0xFF, BlankEffect::kTypeId >> 8};
    const auto at = std::search(bytes.begin(), bytes.end(), blank.begin(), blank.end());
    ASSERT_NE(at, bytes.end());
    // Both classes store no fields, so changing these two bytes alters the object's class and
    // leaves the rest of the stream aligned.
    at[0] = NotAnEffect::kTypeId & 0xFF;
    at[1] = NotAnEffect::kTypeId >> 8;
    DB_MemFile damaged;
    damaged.Write(bytes.data(), bytes.size());
    damaged.Rewind();
    DB_Archive in(&damaged, false);
    EXPECT_THROW((void)in.ReadNewObject(), DB_Exception);

    // Dragged: the receiving level keeps its effect and timing.
    auto target = MakeLevel(FX_Factory::kDropShadowCode, 6);
    // The pointer is kept for comparison: a refused load may not even swap the effect for an equal
    // one.
    FX_Base* before = target->GetEffect();
    DD_DragDataStore store;
    DB_Archive& archive = store.GetArchive();
    // The drag data is put together by hand in the order in which the level reads it: header,
    // common fields, frame count, effect and then the timing, with an object of the wrong class in
    // the effect's place.
    level->WriteDragHeader(store);
    level->GetSharedEffect()->StoreCommonFields(archive);
    NotAnEffect other;
    archive.WriteInt32(40);
    ASSERT_TRUE(archive.WriteObject(other));
    archive.WriteInt32(3).WriteInt32(0);
    store.Rewind();
    (void)archive.ReadUInt32();
    (void)archive.ReadString();
    (void)archive.ReadInt32();
    // The frame count of 40 stands before the wrong object and is read before the failure. It must
    // not reach the target, so the values have to be applied only after the effect has proved
    // usable.
    EXPECT_THROW(target->LoadFromDragData(store, true), DB_Exception);
    EXPECT_EQ(target->GetEffect(), before);
    EXPECT_EQ(target->GetStartFrame(), 6);
    EXPECT_EQ(target->GetSharedEffect()->GetFrameCount(), AS_CommonEffect::kDefaultFrameCount);
}

}  // namespace
