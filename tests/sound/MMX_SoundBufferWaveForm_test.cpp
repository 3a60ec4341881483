/*
 * Checks how a sound buffer builds its sound's wave form, a list of 1500 entries per second with
 * one signed byte for each channel, and how buffers are found by sound name. The fixture installs
 * the sound decoding that a build needs, and the finished entries are stored in the sound, not in
 * the buffer. Expected entries come from constant samples or from the sox program's own decoding.
 * A progress object can watch or cancel a build, and a message recorder catches the error report.
 */
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundBufferRegistry.h"
#include "sound/MMX_SoundSupport.h"

#include "tests/sound/SoundFileFixtures.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestFolder.h"

#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundDecoding.h"
#include "scene/MMX_SoundFormatReader.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Records what a build shows; cancels after the given number of steps (never when negative).
class WaveFormProgressRecorder final : public UT_Progress {
public:
    explicit WaveFormProgressRecorder(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}

    void SetRange(int first, int last, int step) override {
        this->first = first;
        this->last = last;
        this->step = step;
    }
    void Step() override { ++steps; }
    // The answer depends on the steps counted so far, so a limit of 1 cancels once the first step
    // has been made.
    bool WasCanceled() override { return m_cancelAfter >= 0 && steps >= m_cancelAfter; }
    void SetValue(int value) override { this->value = value; }
    void ProcessEvents() override {}
    void SetText(const UT_String& text) override { this->text = text; }
    void SetTitle(const UT_String&) override {}
    void Start() override {}

    // The starting values differ from what a build sets, so a call that was left out shows in the
    // test.
    int first = -1;
    int last = -1;
    int step = 0;
    int steps = 0;
    int value = -1;
    UT_String text;

private:
    int m_cancelAfter;
};

// The sound decoding installed for one test, and taken away after it.
class MMX_SoundBufferWaveFormTest : public ::testing::Test {
protected:
    MMX_SoundBufferWaveFormTest() { MMX_InstallSoundDecoding(); }
    ~MMX_SoundBufferWaveFormTest() override { MMX_UninstallSoundDecoding(); }
};

// The file decoded by the sox program at 1500 Hz, 16-bit stereo.
std::vector<std::int16_t> DecodeWithSoxProgram(const std::filesystem::path& path) {
    const std::filesystem::path raw = path.string() + ".1500.raw";
    const std::string command = "sox '" + path.string() + "' -t raw -e signed-integer -b 16 -c 2 -r 1500 '" +
                                raw.string() + "' 2>&1";
    // An empty result stands for a failed command; the caller asserts that it is not empty.
    if (std::system(command.c_str()) != 0) return {};
    const std::vector<std::uint8_t> bytes = ReadFileBytes(raw);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

UT_SharePtr<MMX_SoundData> WaveSound(std::uint32_t frames, std::uint32_t rate, std::uint16_t channels,
                                     std::int16_t left, std::int16_t right, const char16_t* name = u"tone.wav") {
    std::vector<std::uint8_t> bytes = MakeWaveFile(frames, rate, channels, 16);
    const std::int16_t values[] = {left, right};
    // The samples start after the 44 bytes of header. In a mono file the right value is ignored.
    for (std::size_t i = 0; 44 + 2 * i + 1 < bytes.size(); ++i)
        std::memcpy(bytes.data() + 44 + 2 * i, &values[channels == 2 ? i % 2 : 0], 2);
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(bytes, name);
    return sound;
}

TEST_F(MMX_SoundBufferWaveFormTest, CompressedSoundsMakeBuffersWithTheDecodersFormat) {
    ASSERT_SOUND_FILES();
    for (const char* name : {"m.mp3", "m.m4a"}) {
        SCOPED_TRACE(name);
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(SoundFileFixtures::Get().Path(name));
        const std::unique_ptr<MMX_SoundBuffer> buffer = MMX_MakeSoundBuffer(sound.Get(), 12);
        ASSERT_NE(buffer, nullptr);
        MMX_SoundFormatInfo info;
        ASSERT_TRUE(buffer->GetFormatInfo(info));
        EXPECT_EQ(info.sampleRate, 44100);
        EXPECT_EQ(info.channels, 2);
        EXPECT_FLOAT_EQ(buffer->GetSettings().stopTime, 1.5f);
        // 1.5 s at 12 frames per second are 18 frames; the expected stop frame is one more.
        EXPECT_EQ(buffer->GetSettings().stopFrame, 19);
        ASSERT_TRUE(buffer->BuildWaveForm(nullptr));
        // 1.5 s * 1500 entries per second = 2250.
        EXPECT_EQ(sound->GetWaveForm()->size(), 2250u);
    }
}

TEST_F(MMX_SoundBufferWaveFormTest, EntriesAreTheHighBytesOfBothChannelsAt1500Hz) {
    // Two seconds give 3000 entries. The shift rounds down, so the right channel's -0x1234 becomes
    // -0x13, not -0x12: -4660 / 256 is about -18.2, which goes to -19.
    const UT_SharePtr<MMX_SoundData> stereo = WaveSound(16000, 8000, 2, 0x1234, -0x1234);
    MMX_SoundBuffer buffer(stereo.Get());
    ASSERT_TRUE(buffer.BuildWaveForm(nullptr));
    ASSERT_TRUE(buffer.HasWaveForm());
    const MMX_SoundData::WaveForm& entries = *stereo->GetWaveForm();
    ASSERT_EQ(entries.size(), 3000u);
    for (std::size_t i = 100; i < 2900; ++i)  // away from the resampler's edges
        ASSERT_EQ(entries[i], (MMX_WaveFormEntry{0x12, static_cast<std::int8_t>(-0x1234 >> 8)})) << i;

    const UT_SharePtr<MMX_SoundData> mono = WaveSound(8000, 8000, 1, -0x2000, 0);
    MMX_SoundBuffer monoBuffer(mono.Get());
    ASSERT_TRUE(monoBuffer.BuildWaveForm(nullptr));
    // A mono sound fills both sides of an entry with the same value: -0x2000 >> 8 = -0x20.
    EXPECT_EQ((*mono->GetWaveForm())[700], (MMX_WaveFormEntry{-0x20, -0x20}));
    std::size_t first = 0;
    std::size_t last = 0;
    float seconds = 0;
    // Starts as true so that the expected false must come from the call.
    bool isStereo = true;
    // 0.5 s is entry 0.5 * 1500 = 750. The end at 9 s lies past this one-second sound and is
    // pulled back to its 1500 entries.
    ASSERT_TRUE(monoBuffer.GetWaveFormRange(0.5f, 9.0f, first, last, seconds, isStereo));
    EXPECT_EQ(first, 750u);
    EXPECT_EQ(last, 1500u);
    EXPECT_FALSE(isStereo);
}

TEST_F(MMX_SoundBufferWaveFormTest, TheWaveFormAgreesWithAnotherDecoder) {
    // Repeatable sounds (sox -R): sweeps in the band the wave form keeps, white noise that
    // is mostly above it, and 8-bit samples. The two resamplers' filters differ, which moves
    // a few entries near the edges of a byte.
    const TestFolder folder;
    // 1500 Hz can carry tones up to 750 Hz, so both sweeps, which end at 700 and 500 Hz, lie
    // inside the band.
    const std::pair<const char*, const char*> fixtures[] = {
        {"sweep.wav", "-r 44100 -b 16 -c 2 sweep.wav synth 3 sine 100-700 sine 300-500 vol 0.8"},
        {"noise.wav", "-r 48000 -b 16 -c 2 noise.wav synth 1.5 whitenoise vol 0.5"},
        {"tone8.wav", "-r 22050 -b 8 -c 1 tone8.wav synth 2 sine 440 brownnoise vol 0.5"},
    };
    for (const auto& [name, command] : fixtures) {
        SCOPED_TRACE(name);
        const std::string line = "cd '" + folder.Path().string() + "' && sox -R -n " + command + " 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0);
        const std::filesystem::path path = folder.Path() / name;
        const std::vector<std::int16_t> reference = DecodeWithSoxProgram(path);
        // An empty reference would leave nothing to compare, and the share of close entries below
        // would then pass with 0 of 0.
        ASSERT_FALSE(reference.empty());
        const UT_SharePtr<MMX_SoundData> sound = SoundOfFile(path);
        MMX_SoundBuffer buffer(sound.Get());
        ASSERT_TRUE(buffer.BuildWaveForm(nullptr));
        const MMX_SoundData::WaveForm& entries = *sound->GetWaveForm();
        // The two lengths may differ by up to two entries from rounding, so only the part both
        // have is compared.
        const std::size_t compared = std::min(entries.size(), reference.size() / 2);
        EXPECT_NEAR(static_cast<double>(entries.size()), static_cast<double>(reference.size() / 2), 2.0);
        std::size_t close = 0;
        for (std::size_t i = 0; i < compared; ++i) {
            // The reference is interleaved 16-bit stereo; its high byte is what an entry holds.
            const int left = reference[2 * i] >> 8;
            const int right = reference[2 * i + 1] >> 8;
            // A difference of 1 is allowed because a sample such as 0x11FF and its neighbour
            // 0x1200 have different high bytes.
            if (std::abs(entries[i].left - left) <= 1 && std::abs(entries[i].right - right) <= 1) ++close;
        }
        EXPECT_GE(static_cast<double>(close), 0.95 * static_cast<double>(compared))
            << close << " of " << compared;
    }
}

TEST_F(MMX_SoundBufferWaveFormTest, TheProgressCountsBlocksAndACancelKeepsTheSoundAsItWas) {
    // 25 s at 1500 Hz: 37500 entries, two blocks of 32768.
    const UT_SharePtr<MMX_SoundData> sound = WaveSound(200000, 8000, 1, 1000, 0, u"long.wav");
    MMX_SoundBuffer buffer(sound.Get());
    // The cancel takes effect after the first of the two blocks. The build then returns false and
    // the sound gets no partial wave form, so a later build starts afresh.
    WaveFormProgressRecorder cancelling(1);
    EXPECT_FALSE(buffer.BuildWaveForm(&cancelling));
    EXPECT_EQ(sound->GetWaveForm(), nullptr);
    EXPECT_EQ(cancelling.steps, 1);

    WaveFormProgressRecorder progress;
    ASSERT_TRUE(buffer.BuildWaveForm(&progress));
    EXPECT_EQ(progress.text, UT_GetLocalizedString("IDS_MMX_WAVE_FORM_SAMPLING", "MMX_Strings"));
    EXPECT_EQ(progress.first, 0);
    // 37500 entries are one full block of 32768 and a second of 4732, so the range ends at 2.
    EXPECT_EQ(progress.last, 2);
    EXPECT_EQ(progress.step, 1);
    EXPECT_EQ(progress.value, 0);
    EXPECT_EQ(progress.steps, 2);
    EXPECT_EQ(sound->GetWaveForm()->size(), 37500u);

    const MMX_SoundData::WaveForm* built = sound->GetWaveForm();
    WaveFormProgressRecorder again;
    // A sound that already has its wave form keeps it: the build succeeds at once, makes no step
    // and leaves the same object in place.
    ASSERT_TRUE(buffer.BuildWaveForm(&again));  // nothing to do
    EXPECT_EQ(sound->GetWaveForm(), built);
    EXPECT_EQ(again.steps, 0);
}

TEST_F(MMX_SoundBufferWaveFormTest, ASoundThatCannotBeDecodedIsReportedAndGetsNoWaveForm) {
    // Clearing the reports here and again at the end keeps this test's report apart from those of
    // other tests.
    MMX_ResetSoundErrorReports();
    MessageRecorder recorder;
    const UT_MessageHandlerScope scope(&recorder);
    UT_SharePtr<MMX_SoundData> damaged(new MMX_SoundData());
    (void)damaged->SetBytes(std::vector<std::uint8_t>(400, 9), u"damaged.mp3");
    MMX_SoundBuffer buffer(damaged.Get());
    EXPECT_FALSE(buffer.BuildWaveForm(nullptr));
    EXPECT_EQ(damaged->GetWaveForm(), nullptr);
    // The failed build reports once, and the message names the sound so that the user can tell
    // which file is meant.
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_NE(recorder.texts[0].find(u"damaged.mp3"), UT_String::npos);

    // The fixture's destructor uninstalls again after this, so a second uninstall has to be
    // harmless.
    MMX_UninstallSoundDecoding();  // nothing decodes: a quiet false
    const UT_SharePtr<MMX_SoundData> sound = WaveSound(800, 8000, 1, 5, 5);
    MMX_SoundBuffer undecoded(sound.Get());
    EXPECT_FALSE(undecoded.BuildWaveForm(nullptr));
    EXPECT_EQ(recorder.texts.size(), 1u);
    MMX_SoundBuffer none(nullptr);
    EXPECT_FALSE(none.BuildWaveForm(nullptr));
    MMX_ResetSoundErrorReports();
}

TEST_F(MMX_SoundBufferWaveFormTest, TheRegistryFindsNamesAndRebuildsEveryWaveForm) {
    // B is created before A, so the sorted names below cannot come from the order of creation.
    const UT_SharePtr<MMX_SoundData> b = WaveSound(800, 8000, 1, 0x100, 0, u"B.wav");
    const UT_SharePtr<MMX_SoundData> a = WaveSound(800, 8000, 1, 0x200, 0, u"A.wav");
    const MMX_SoundBuffer first(b.Get());
    const MMX_SoundBuffer second(a.Get());
    const MMX_SoundBuffer third(b.Get());
    const MMX_SoundBuffer empty(nullptr);
    // The old entry must disappear: the call replaces the list. B is listed once though two
    // buffers use it, and the buffer without a sound adds no name.
    std::vector<UT_String> names = {u"stale"};
    MMX_CollectSoundNames(names);
    EXPECT_EQ(names, (std::vector<UT_String>{u"A.wav", u"B.wav"}));
    // Two buffers share B.wav; the one created first is found. Constructing a buffer is enough to
    // make it known here.
    EXPECT_EQ(MMX_FindSoundBufferBySoundName(u"B.wav"), &first);
    EXPECT_EQ(MMX_FindSoundBufferBySoundName(u"A.wav"), &second);
    EXPECT_EQ(MMX_FindSoundBufferBySoundName(u"C.wav"), nullptr);

    MMX_RebuildAllWaveForms(nullptr);
    ASSERT_NE(a->GetWaveForm(), nullptr);
    ASSERT_NE(b->GetWaveForm(), nullptr);
    EXPECT_EQ(a->GetWaveForm()->size(), 150u);
    // 800 frames at 8000 Hz last 0.1 s and give 150 entries; entry 75 is in the middle, away from
    // the resampler's edges. 0x100 >> 8 = 1.
    EXPECT_EQ((*b->GetWaveForm())[75].left, 1);
}

}  // namespace
