// Building the wave form of a long sound, as an import does (the user waits for it): a
// 10-minute MP3, made by the ffmpeg program at the start, decoded at 1500 Hz into the table,
// beside the plain decoding of the same file at the players' format (22050 Hz, 16-bit stereo)
// through the same decoding source. The goal is a build within 1.2 times the plain decoding.
#include "sound/MMX_CreateSoundDataIterator.h"

#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kWaveFormBenchBlock = 32768;

// The long file's bytes, made once; its folder is removed at the process's end.
class WaveFormBenchSound {
public:
    static const WaveFormBenchSound& Get() {
        static const WaveFormBenchSound sound;
        return sound;
    }
    ~WaveFormBenchSound() {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    WaveFormBenchSound(const WaveFormBenchSound&) = delete;
    WaveFormBenchSound& operator=(const WaveFormBenchSound&) = delete;

    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }

private:
    WaveFormBenchSound() {
        m_folder = std::filesystem::temp_directory_path() / ("pv-waveform-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string command =
            "cd '" + m_folder.string() +
            "' && ffmpeg -v error -y -f lavfi -i \"sine=frequency=330:sample_rate=44100:duration=600\" "
            "-f lavfi -i \"anoisesrc=d=600:r=44100:a=0.05\" -filter_complex amix=inputs=2 -ac 2 "
            "-c:a libmp3lame -b:a 192k long.mp3";
        if (std::system(command.c_str()) != 0) std::abort();
        std::ifstream in(m_folder / "long.mp3", std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
    std::vector<std::uint8_t> m_bytes;
};

UT_SharePtr<MMX_SoundData> waveFormBenchSound() {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(WaveFormBenchSound::Get().Bytes(), u"long.mp3");
    return sound;
}

void BM_WaveFormOfLongMp3(benchmark::State& state) {
    MMX_InstallSoundDecoding();
    const UT_SharePtr<MMX_SoundData> sound = waveFormBenchSound();
    MMX_SoundBuffer buffer(sound.Get());
    for (auto _ : state) {
        state.PauseTiming();
        sound->SetWaveForm(nullptr);
        state.ResumeTiming();
        if (!buffer.BuildWaveForm(nullptr)) state.SkipWithError("the wave form was not built");
    }
    state.counters["entries"] = sound->GetWaveForm() ? static_cast<double>(sound->GetWaveForm()->size()) : 0.0;
    MMX_UninstallSoundDecoding();
}

void BM_PlainDecodeOfLongMp3_22050Stereo(benchmark::State& state) {
    const UT_SharePtr<MMX_SoundData> sound = waveFormBenchSound();
    std::vector<std::int16_t> block(static_cast<std::size_t>(kWaveFormBenchBlock) * 2);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(sound.Get());
        (void)source->SetFormat(22050, 16, 2);
        std::uint32_t count = kWaveFormBenchBlock;
        frames = 0;
        while (source->Read(block.data(), count)) {
            frames += count;
            count = kWaveFormBenchBlock;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

BENCHMARK(BM_WaveFormOfLongMp3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PlainDecodeOfLongMp3_22050Stereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
