/*
 * Exercises sound buffers and their settings: building a buffer for a whole sound, clamping on
 * assignment, reading two stream layouts, editing the gain envelope and listing the living
 * buffers. Tests that need no duration pass a null sound, since settings and envelope work without
 * one; the others get a wave of known length from MakeSound. Assign repairs the settings it is
 * given, whereas ReadSettings and ReadEnvelope throw on damaged data and leave their target as it
 * was.
 */
#include "tests/scene/SoundTestSupport.h"

#include "scene/MMX_SoundBuffer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

UT_SharePtr<MMX_SoundData> MakeSound(double seconds) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(MakeWave(seconds), u"tone.wav");
    return sound;
}

}  // namespace

// The stop frame is the duration times the frame rate plus one: 2.5 s at 12 frames a second gives
// 30 + 1 = 31, and 2 s gives 25. The stop time stays the plain duration.
TEST(MMX_SoundBuffer, AWholeSoundCoversItsDurationRoundedUpByOneFrame) {
    EXPECT_EQ(MMX_MakeSoundBuffer(MakeSound(2.5).Get(), 12)->GetSettings().stopFrame, 31);
    const auto two = MMX_MakeSoundBuffer(MakeSound(2.0).Get(), 12);
    EXPECT_EQ(two->GetSettings().stopFrame, 25);
    EXPECT_FLOAT_EQ(two->GetSettings().stopTime, 2.0f);
    EXPECT_EQ(MMX_MakeSoundBuffer(nullptr, 12), nullptr);
}

TEST(MMX_SoundBuffer, BytesThatAreNoSoundCannotMakeAWholeBuffer) {
    UT_SharePtr<MMX_SoundData> noise(new MMX_SoundData());
    (void)noise->SetBytes(std::vector<std::uint8_t>(100, 7), u"noise.wav");
    EXPECT_THROW((void)MMX_MakeSoundBuffer(noise.Get(), 12), std::runtime_error);
    std::vector<std::uint8_t> cut = MakeWave(1.0);
    cut.resize(30);  // the format chunk is cut short
    (void)noise->SetBytes(cut, u"cut.wav");
    EXPECT_FALSE(noise->EnsureFormatInfo());
}

TEST(MMX_SoundBuffer, AssigningClampsTheSettings) {
    struct Case {
        MMX_SoundBufferSettings in;
        float startTime;
        std::int32_t stopFrame;
        std::int32_t loops;
    };
    MMX_SoundBufferSettings negative;
    negative.startTime = -1.0f;
    MMX_SoundBufferSettings backwards;
    backwards.startFrame = 10;
    backwards.stopFrame = 5;
    MMX_SoundBufferSettings noLoop;
    noLoop.loopCount = 0;
    MMX_SoundBufferSettings empty;
    empty.startFrame = 7;
    empty.stopFrame = 7;
    // A negative start time becomes 0 and a loop count of 0 becomes 1. A stop frame below the
    // start moves to start + 1, here 10 + 1 = 11, but one equal to the start is left alone, so 7
    // to 7 remains 7.
    const Case cases[] = {{negative, 0.0f, 0, 1}, {backwards, 0.0f, 11, 1}, {noLoop, 0.0f, 0, 1}, {empty, 0.0f, 7, 1}};
    MMX_SoundBuffer buffer(nullptr);
    for (const Case& c : cases) {
        buffer.Assign(c.in);
        EXPECT_EQ(buffer.GetSettings().startTime, c.startTime);
        EXPECT_EQ(buffer.GetSettings().stopFrame, c.stopFrame);
        EXPECT_EQ(buffer.GetSettings().loopCount, c.loops);
    }
}

// Equality ignores the volume but includes the envelope, so a caller cannot use it to notice a
// change of volume.
TEST(MMX_SoundBuffer, SettingsThatDifferOnlyInVolumeCompareEqual) {
    MMX_SoundBufferSettings a;
    MMX_SoundBufferSettings b;
    b.volume = 0.25f;
    EXPECT_EQ(a, b);
    b.envelope.push_back({0.0f, 1.0f, 1.0f});
    EXPECT_NE(a, b);
}

TEST(MMX_SoundBuffer, SettingsRoundTripAndOldBlocksGiveTheirLinkValues) {
    MMX_SoundBufferSettings settings;
    settings.startTime = 0.5f;
    settings.stopTime = 1.5f;
    settings.startFrame = 3;
    settings.stopFrame = 15;
    settings.loopCount = 2;
    settings.volume = 0.75f;
    settings.envelope = {{0.0f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.0f}};
    DB_MemFile file;
    DB_Archive out(&file, false);
    MMX_SoundBuffer::WriteSettings(out, settings);
    file.Rewind();
    DB_Archive in(&file, false);
    MMX_SoundBufferSettings read;
    EXPECT_EQ(MMX_SoundBuffer::ReadSettings(in, read), MMX_SoundLinkValues{});
    EXPECT_EQ(read, settings);
    // Checked apart, because == would pass with any volume.
    EXPECT_FLOAT_EQ(read.volume, 0.75f);

    struct OldCase {
        std::int8_t kindA;
        std::int8_t kindB;
        std::int16_t selector;
        MMX_SoundLinkValues expected;
    };
    // The block holds 10, 30 and 50 at offsets 32, 40 and 48, all different, so an expected pair
    // shows which slots it came from. With a first kind of 1, selector 0 gives 30 as the first
    // value and selector 1 gives 10 as the second; -1 stands where no value was taken.
    const OldCase cases[] = {
        {1, 0, 0, {30, -1}}, {1, 0, 1, {-1, 10}}, {0, 2, 0, {30, 30}}, {3, 1, 0, {30, 50}}, {2, 5, 0, {-1, -1}},
    };
    for (const OldCase& c : cases) {
        std::array<std::uint8_t, 112> block{};
        // Copies exactly as many bytes as the argument's type has, so the types in the calls are
        // part of the layout: 0.25 fills 8 bytes as a double, while the selector fills 2.
        const auto put = [&](std::size_t at, auto value) { std::memcpy(block.data() + at, &value, sizeof value); };
        put(0, 0.25);
        put(8, 1.25);
        put(16, std::int32_t{4});
        put(20, std::int32_t{9});
        put(24, std::int32_t{1});
        block[29] = static_cast<std::uint8_t>(c.kindA);
        block[31] = static_cast<std::uint8_t>(c.kindB);
        put(32, std::int32_t{10});
        put(36, c.selector);
        put(40, std::int32_t{30});
        put(48, std::int32_t{50});
        DB_MemFile old;
        old.Append(block.data(), block.size());
        DB_Archive archive(&old, false);
        archive.SetVersion(31);
        MMX_SoundBufferSettings oldSettings;
        EXPECT_EQ(MMX_SoundBuffer::ReadSettings(archive, oldSettings), c.expected);
        EXPECT_FLOAT_EQ(oldSettings.stopTime, 1.25f);
        EXPECT_EQ(oldSettings.stopFrame, 9);
    }
}

TEST(MMX_SoundBuffer, SettingsWithAFrameOutsideTheSoundAreRefusedAndLeaveTheTargetAsItWas) {
    struct Case {
        std::int32_t start;
        std::int32_t stop;
        bool refused;
    };
    constexpr std::int32_t kLast = MMX_SoundBuffer::kMaxFrame;
    const Case cases[] = {
        {std::numeric_limits<std::int32_t>::max(), 7679, true},  // start + 1 would overflow
        {0, std::numeric_limits<std::int32_t>::max(), true},
        {-1, 10, true},
        {3, std::numeric_limits<std::int32_t>::min(), true},
        {kLast + 1, kLast, true},
        {kLast, kLast, false},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        for (const bool old : {false, true}) {
            DB_MemFile file;
            if (old) {
                std::array<std::uint8_t, 112> block{};
                std::memcpy(block.data() + 16, &c.start, 4);
                std::memcpy(block.data() + 20, &c.stop, 4);
                file.Append(block.data(), block.size());
            } else {
                // Written straight from the struct, because Assign would correct a stop that lies
                // before its start and the bad value would not reach the stream.
                MMX_SoundBufferSettings written;
                written.startFrame = c.start;
                written.stopFrame = c.stop;
                DB_Archive out(&file, false);
                MMX_SoundBuffer::WriteSettings(out, written);
                file.Rewind();
            }
            DB_Archive in(&file, false);
            in.SetVersion(old ? 31 : MMX_SoundBuffer::kSettingsVersion);
            MMX_SoundBufferSettings target;
            target.startFrame = 5;
            target.stopFrame = 6;
            const MMX_SoundBufferSettings before = target;
            const std::string where = std::to_string(c.start) + ".." + std::to_string(c.stop) + (old ? " old" : "");
            try {
                (void)MMX_SoundBuffer::ReadSettings(in, target);
                EXPECT_FALSE(c.refused) << where;
                EXPECT_EQ(target.startFrame, c.start) << where;
            } catch (const DB_Exception& e) {
                EXPECT_TRUE(c.refused) << where;
                EXPECT_EQ(e.GetKey(), "IDS_DB_SOUND_FRAME_OUT_OF_RANGE") << where;
                EXPECT_EQ(target, before) << where;
            }
        }
    }
    // Settings built in the program at the last frame keep their start.
    MMX_SoundBufferSettings last;
    // The default stop of 0 lies before this start, but start + 1 would overflow, so the stop
    // becomes the start itself. Assign accepts a start that ReadSettings refuses: kMaxFrame limits
    // what is read, not what the program builds.
    last.startFrame = std::numeric_limits<std::int32_t>::max();
    MMX_SoundBuffer buffer(nullptr);
    ASSERT_TRUE(buffer.Assign(last));
    EXPECT_EQ(buffer.GetSettings().stopFrame, last.startFrame);
}

TEST(MMX_SoundBuffer, AWaveFormRangeIsCutToTheDuration) {
    UT_SharePtr<MMX_SoundData> sound = MakeSound(2.0);
    ASSERT_TRUE(sound->EnsureFormatInfo());
    // 3000 values over 2 s make 1500 a second. A range from 1 s to 5 s therefore begins at 1500,
    // is cut to 2 s at 3000 and lasts 1 s.
    sound->SetWaveForm(std::make_unique<MMX_SoundData::WaveForm>(3000));
    MMX_SoundBuffer buffer(sound.Get());
    std::size_t first = 0;
    std::size_t last = 0;
    float seconds = 0;
    bool stereo = true;
    ASSERT_TRUE(buffer.GetWaveFormRange(1.0f, 5.0f, first, last, seconds, stereo));
    EXPECT_EQ(first, 1500u);
    EXPECT_EQ(last, 3000u);
    EXPECT_FLOAT_EQ(seconds, 1.0f);
    EXPECT_FALSE(stereo);
    // A range that runs backwards still returns true; the equal indices and the negative length
    // are what tell the caller that it is empty.
    ASSERT_TRUE(buffer.GetWaveFormRange(1.5f, 1.0f, first, last, seconds, stereo));
    EXPECT_EQ(first, last);
    EXPECT_LT(seconds, 0.0f);
}

namespace {

MMX_SoundBufferSettings EnvelopeOf(std::vector<MMX_EnvelopePoint> points) {
    MMX_SoundBufferSettings settings;
    settings.envelope = std::move(points);
    return settings;
}

// The count and the number of points that follow are separate arguments, so that a test can write
// a count that does not match.
void WriteEnvelopeBytes(DB_MemFile& file, std::int32_t count, std::size_t points) {
    DB_Archive out(&file, false);
    out.WriteInt32(count);
    for (std::size_t i = 0; i < points; ++i)
        out.WriteFloat(0.1f * static_cast<float>(i)).WriteFloat(1.0f).WriteFloat(0.5f);
    file.Rewind();
}

}  // namespace

TEST(MMX_SoundBuffer, EnvelopeEditsGiveTheirPoints) {
    const std::vector<MMX_EnvelopePoint> ramp = {{0, 1, 1}, {1, 0, 0}};
    // Eight points is the limit for inserting and appending. ReadEnvelope does not apply it and
    // takes 10 in a later test.
    const std::vector<MMX_EnvelopePoint> full(8, MMX_EnvelopePoint{0.5f, 1, 1});
    struct Case {
        const char* what;
        std::vector<MMX_EnvelopePoint> before;
        float insertAt;
        bool inserted;
        std::vector<MMX_EnvelopePoint> after;
    };
    // A new point takes its gains from the line between its neighbours, so halfway from 1 to 0
    // gives 0.5. After the last point it repeats that point's gains, and in an empty envelope it
    // gets 1. NaN has a case of its own, since a check for a time below 0 is false for it.
    const Case cases[] = {
        {"between two points", ramp, 0.5f, true, {{0, 1, 1}, {0.5f, 0.5f, 0.5f}, {1, 0, 0}}},
        {"after the last point", ramp, 2.0f, true, {{0, 1, 1}, {1, 0, 0}, {2, 0, 0}}},
        {"into nothing", {}, 0.75f, true, {{0.75f, 1, 1}}},
        {"before the start", ramp, -0.1f, false, ramp},
        {"at a time that is no number", ramp, std::numeric_limits<float>::quiet_NaN(), false, ramp},
        {"into a full envelope", full, 0.25f, false, full},
        // Both neighbours at 0 s: the new point takes the previous point's gains.
        {"at the time of both neighbours", {{0, 0.25f, 0.75f}, {1, 0, 0}}, 0.0f, true,
         {{0, 0.25f, 0.75f}, {0, 0.25f, 0.75f}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        MMX_SoundBufferSettings settings = EnvelopeOf(c.before);
        EXPECT_EQ(settings.InsertEnvelopePoint(c.insertAt), c.inserted) << c.what;
        EXPECT_EQ(settings.envelope, c.after) << c.what;
    }
    MMX_SoundBufferSettings fullSettings = EnvelopeOf(full);
    EXPECT_FALSE(fullSettings.AppendEnvelopePoint({1, 1, 1}));
    EXPECT_EQ(fullSettings.envelope.size(), 8u);
    MMX_SoundBufferSettings roomy = EnvelopeOf(ramp);
    EXPECT_TRUE(roomy.AppendEnvelopePoint({3, 0.5f, 0.5f}));
    EXPECT_EQ(roomy.envelope.back(), (MMX_EnvelopePoint{3, 0.5f, 0.5f}));

    MMX_SoundBufferSettings fades;
    fades.startTime = 0.25f;
    fades.stopTime = 1.25f;
    fades.loopCount = 2;
    // Frames become seconds counted from startTime: 12 / 24 - 0.25 = 0.25 ends the fade in, and 30
    // / 24 - 0.25 = 1.0 begins the fade out. The fade out ends with the last loop, at 2 * (1.25 -
    // 0.25) = 2.0. A frame of -1 asks for no fade on that side.
    fades.SetFadesFromFrames(12, -1, 24);
    EXPECT_EQ(fades.envelope, (std::vector<MMX_EnvelopePoint>{{0, 0, 0}, {0.25f, 1, 1}}));
    fades.SetFadesFromFrames(-1, 30, 24);
    EXPECT_EQ(fades.envelope, (std::vector<MMX_EnvelopePoint>{{1.0f, 1, 1}, {2.0f, 0, 0}}));
    fades.SetFadesFromFrames(12, 30, 24);
    EXPECT_EQ(fades.envelope, (std::vector<MMX_EnvelopePoint>{{0, 0, 0}, {0.25f, 1, 1}, {1.0f, 1, 1}, {2.0f, 0, 0}}));
    // With neither fade asked for, the envelope is left as it was, not emptied.
    fades.SetFadesFromFrames(-1, -1, 24);
    EXPECT_EQ(fades.envelope.size(), 4u);

    MMX_SoundBufferSettings resized = EnvelopeOf(ramp);
    // Growing adds points at 0 s with full gain behind the existing ones, so the times are out of
    // order until the caller sets them.
    resized.ResizeEnvelope(3);
    EXPECT_EQ(resized.envelope, (std::vector<MMX_EnvelopePoint>{{0, 1, 1}, {1, 0, 0}, {0, 1, 1}}));
    resized.ResizeEnvelope(1);
    EXPECT_EQ(resized.envelope, (std::vector<MMX_EnvelopePoint>{{0, 1, 1}}));
}

TEST(MMX_SoundBuffer, SettingAPointKeepsItBetweenItsNeighboursAndItsGainInRange) {
    MMX_SoundBuffer buffer(nullptr);
    buffer.Assign(EnvelopeOf({{0.5f, 1, 1}, {1.0f, 1, 1}, {2.0f, 1, 1}}));
    // The time is held between the neighbours, so 0.1 becomes 0.5, and the gain is cut to 1. The
    // last argument picks the first gain with true and the second with false; the other gain is
    // kept.
    buffer.SetEnvelopePoint(1, 0.1f, 1.5f, true);
    EXPECT_EQ(buffer.GetSettings().envelope[1], (MMX_EnvelopePoint{0.5f, 1.0f, 1.0f}));
    buffer.SetEnvelopePoint(1, 3.0f, -0.2f, false);
    EXPECT_EQ(buffer.GetSettings().envelope[1], (MMX_EnvelopePoint{2.0f, 1.0f, 0.0f}));
    buffer.SetEnvelopePoint(0, -1.0f, 0.5f, true);
    EXPECT_EQ(buffer.GetSettings().envelope[0], (MMX_EnvelopePoint{0.0f, 0.5f, 1.0f}));
    buffer.SetEnvelopePoint(3, 1.0f, 0.5f, true);  // past the end: nothing
    buffer.RemoveEnvelopePoint(7);
    EXPECT_EQ(buffer.GetSettings().envelope.size(), 3u);
    buffer.RemoveEnvelopePoint(0);
    EXPECT_EQ(buffer.GetSettings().envelope.front(), (MMX_EnvelopePoint{2.0f, 1.0f, 0.0f}));
}

TEST(MMX_SoundBuffer, AnEnvelopeReadsAsManyPointsAsItsFileHoldsAndRefusesADamagedCount) {
    MMX_SoundBufferSettings settings;
    DB_MemFile ten;
    WriteEnvelopeBytes(ten, 10, 10);
    DB_Archive tenIn(&ten, false);
    settings.ReadEnvelope(tenIn);
    ASSERT_EQ(settings.envelope.size(), 10u);
    // The same float product as in the writer, because the comparison is exact and 0.9f could
    // differ in the last bit.
    EXPECT_EQ(settings.envelope[9], (MMX_EnvelopePoint{0.1f * 9.0f, 1.0f, 0.5f}));

    // A point takes 12 bytes. A count of 1 << 30 asks for 12 * 2^30 bytes, which wraps to 0 in
    // 32-bit arithmetic, so a size check done that way would let it pass. The count of 3 lacks
    // just one point.
    for (const auto& [count, points] : {std::pair<std::int32_t, std::size_t>{-1, 0}, {1 << 30, 2}, {3, 2}}) {
        DB_MemFile bad;
        WriteEnvelopeBytes(bad, count, points);
        DB_Archive in(&bad, false);
        EXPECT_THROW(settings.ReadEnvelope(in), DB_Exception) << count;
        EXPECT_EQ(settings.envelope.size(), 10u) << count;
    }
}

TEST(MMX_SoundBuffer, TheRegistryListsTheLivingBuffersInOrderOfConstruction) {
    const std::vector<MMX_SoundBuffer*> before = MMX_SoundBuffer::GetRegistry();
    auto first = std::make_unique<MMX_SoundBuffer>(nullptr);
    auto second = std::make_unique<MMX_SoundBuffer>(nullptr);
    auto third = std::make_unique<MMX_SoundBuffer>(nullptr);
    // Destroying the middle one shows that removal keeps the order of the rest.
    second.reset();
    std::vector<MMX_SoundBuffer*> expected = before;
    expected.push_back(first.get());
    expected.push_back(third.get());
    EXPECT_EQ(MMX_SoundBuffer::GetRegistry(), expected);
    first.reset();
    third.reset();
    EXPECT_EQ(MMX_SoundBuffer::GetRegistry(), before);
}
