#include "tests/scene/SoundTestSupport.h"

#include "scene/MMX_SoundBuffer.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

UT_SharePtr<MMX_SoundData> MakeSound(double seconds) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(MakeWave(seconds), u"tone.wav");
    return sound;
}

}  // namespace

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
    const Case cases[] = {{negative, 0.0f, 0, 1}, {backwards, 0.0f, 11, 1}, {noLoop, 0.0f, 0, 1}, {empty, 0.0f, 7, 1}};
    MMX_SoundBuffer buffer(nullptr);
    for (const Case& c : cases) {
        buffer.Assign(c.in);
        EXPECT_EQ(buffer.GetSettings().startTime, c.startTime);
        EXPECT_EQ(buffer.GetSettings().stopFrame, c.stopFrame);
        EXPECT_EQ(buffer.GetSettings().loopCount, c.loops);
    }
}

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
    EXPECT_FLOAT_EQ(read.volume, 0.75f);

    struct OldCase {
        std::int8_t kindA;
        std::int8_t kindB;
        std::int16_t selector;
        MMX_SoundLinkValues expected;
    };
    const OldCase cases[] = {
        {1, 0, 0, {30, -1}}, {1, 0, 1, {-1, 10}}, {0, 2, 0, {30, 30}}, {3, 1, 0, {30, 50}}, {2, 5, 0, {-1, -1}},
    };
    for (const OldCase& c : cases) {
        std::array<std::uint8_t, 112> block{};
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

TEST(MMX_SoundBuffer, AWaveFormRangeIsCutToTheDuration) {
    UT_SharePtr<MMX_SoundData> sound = MakeSound(2.0);
    ASSERT_TRUE(sound->EnsureFormatInfo());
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
    ASSERT_TRUE(buffer.GetWaveFormRange(1.5f, 1.0f, first, last, seconds, stereo));
    EXPECT_EQ(first, last);
    EXPECT_LT(seconds, 0.0f);
}
