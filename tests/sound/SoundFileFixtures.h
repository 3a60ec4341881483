#pragma once
#include "scene/MMX_SoundData.h"
#include "sound/MMX_SoundDataIterator.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

// Sound files of every kind the program reads, made once per test process by sox and ffmpeg
// (packages of scripts/packages.txt) in a temporary folder removed at the process's end.
// Noise or rising tones, so that a misplaced frame shows (the AAC files hold tones: their
// encoder codes noise as noise, which a decoder makes up anew). 1.5 s each.
class SoundFileFixtures {
public:
    static const SoundFileFixtures& Get() {
        static const SoundFileFixtures fixtures;
        return fixtures;
    }
    ~SoundFileFixtures() {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    SoundFileFixtures(const SoundFileFixtures&) = delete;
    SoundFileFixtures& operator=(const SoundFileFixtures&) = delete;

    [[nodiscard]] std::filesystem::path Path(const std::string& name) const { return m_folder / name; }
    [[nodiscard]] const std::filesystem::path& Folder() const noexcept { return m_folder; }
    // The command that failed, or empty.
    [[nodiscard]] const std::string& Failure() const noexcept { return m_failure; }

    // The files with a sound track, by name.
    static const std::vector<std::string>& SoundNames() {
        static const std::vector<std::string> names = {"w8m.wav", "w8s.wav", "w16m.wav", "w16s.wav", "a.aiff",
                                                       "c.aifc",  "u.au",    "m.mp3",    "m.m4a",    "s.mov"};
        return names;
    }

private:
    SoundFileFixtures() {
        m_folder = std::filesystem::temp_directory_path() / ("pv-sound-files-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string sox = "sox -n -r ";
        const std::string noise = " synth 1.5 whitenoise vol 0.5";
        const std::string lavfi = "ffmpeg -v error -y -f lavfi -i anoisesrc=d=1.5:r=44100:a=0.3:s=7 ";
        const std::string chirp = "ffmpeg -v error -y -f lavfi -i "
                                  "'aevalsrc=0.4*sin(2*PI*(220+880*t)*t)|0.4*sin(2*PI*(330+660*t)*t):s=44100:d=1.5' ";
        const std::map<std::string, std::string> commands = {
            {"w8m.wav", sox + "44100 -b 8 -c 1 w8m.wav" + noise},
            {"w8s.wav", sox + "22050 -b 8 -c 2 w8s.wav" + noise},
            {"w16m.wav", sox + "44100 -b 16 -c 1 w16m.wav" + noise},
            {"w16s.wav", sox + "48000 -b 16 -c 2 w16s.wav" + noise},
            {"a.aiff", sox + "22050 -b 16 -c 2 a.aiff" + noise},
            {"c.aifc", sox + "32000 -b 16 -c 1 c.aifc" + noise},
            {"u.au", sox + "8000 -e u-law -c 1 u.au" + noise},
            {"m.mp3", lavfi + "-ac 2 -c:a libmp3lame -b:a 128k m.mp3"},
            {"m.m4a", chirp + "-c:a aac -b:a 128k m.m4a"},
            {"s.mov", "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1.5 -f lavfi -i "
                      "'aevalsrc=0.4*sin(2*PI*(220+880*t)*t):s=44100:d=1.5' -c:v mpeg4 -c:a aac s.mov"},
            {"v.mov", "ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1.5 -an -c:v mpeg4 v.mov"},
        };
        for (const auto& [name, command] : commands) {
            const std::string line = "cd '" + m_folder.string() + "' && " + command + " 2>&1";
            if (std::system(line.c_str()) != 0 || !std::filesystem::exists(Path(name))) {
                m_failure = command;
                return;
            }
        }
    }

    std::filesystem::path m_folder;
    std::string m_failure;
};

#define ASSERT_SOUND_FILES() \
    ASSERT_TRUE(SoundFileFixtures::Get().Failure().empty()) << "cannot make " << SoundFileFixtures::Get().Failure()

// A sound held in memory with the file's bytes under the file's name.
inline UT_SharePtr<MMX_SoundData> SoundOfFile(const std::filesystem::path& path) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(ReadFileBytes(path), UT_WStringFromCString(path.filename().string()));
    return sound;
}

// The bytes of an uncompressed wave file of frames frames; samples count up from fill.
inline std::vector<std::uint8_t> MakeWaveFile(std::uint32_t frames, std::uint32_t rate, std::uint16_t channels,
                                              std::uint16_t bits, std::uint8_t fill = 0) {
    const std::uint32_t frameBytes = channels * (bits / 8u);
    const std::uint32_t dataBytes = frames * frameBytes;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + static_cast<std::size_t>(dataBytes));
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto tag = [&](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * frameBytes, 4);
    put(frameBytes, 2);
    put(bits, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<std::uint8_t>(fill + i * 7));
    return bytes;
}

// Every frame the source gives at the format, 16-bit, read in blocks of 4096 frames.
inline std::vector<std::int16_t> ReadWholeSource(MMX_SoundDataIterator& source, std::uint32_t rate,
                                                 std::uint32_t channels) {
    (void)source.SetFormat(rate, 16, channels);
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> block(4096 * channels);
    std::uint32_t count = 4096;
    while (source.Read(block.data(), count)) {
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count * channels));
        count = 4096;
    }
    return samples;
}

// The first sound stream of the file decoded by the ffmpeg program to 16-bit samples at the
// rate and channel count.
inline std::vector<std::int16_t> DecodeWithFfmpegProgram(const std::filesystem::path& path, std::uint32_t rate,
                                                         std::uint32_t channels) {
    const std::filesystem::path raw = path.string() + "." + std::to_string(rate) + "." + std::to_string(channels) + ".raw";
    const std::string command = "ffmpeg -v error -y -i '" + path.string() + "' -map 0:a:0 -f s16le -ar " +
                                std::to_string(rate) + " -ac " + std::to_string(channels) + " '" + raw.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    const std::vector<std::uint8_t> bytes = ReadFileBytes(raw);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return samples;
}
