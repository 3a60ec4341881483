// Decoding a long sound as an import does (the user waits for it): a 10-minute MP3 and M4A,
// made by the ffmpeg program at the start, read whole through our decoding source at the
// players' format (22050 Hz, 16-bit stereo) and the lip-sync format (8000 Hz, 16-bit mono),
// beside the ffmpeg program decoding the same file to the same raw samples.
#include "sound/MMX_QTSoundDataIterator.h"

#include "scene/MMX_SoundData.h"

#include "platform/UT_SharePtr.h"
#include "platform/UT_StringUtils.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Compares two ways of turning the same long file into raw samples. Each benchmark function only
// fixes a file, a rate and a channel count, then hands them to decodeOurs or decodeWithProgram.
// Both helpers ask LongSounds for the path before their timed loop, so the first one to run pays
// for the encoding outside the measurement. Our side reads the compressed bytes into memory once
// and decodes them block by block; the program side starts a new process in each iteration.
constexpr std::uint32_t kBenchBlockFrames = 32768;

// The long files, made once; removed at the process's end.
class LongSounds {
public:
    static const LongSounds& Get() {
        // Built on the first call and destroyed at exit, so a run whose filter selects no
        // benchmark here encodes nothing.
        static const LongSounds sounds;
        return sounds;
    }
    ~LongSounds() {
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the process.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    // A copy's destructor would remove the folder while the other object still hands out paths
    // into it.
    LongSounds(const LongSounds&) = delete;
    LongSounds& operator=(const LongSounds&) = delete;

    [[nodiscard]] std::filesystem::path Path(const std::string& name) const { return m_folder / name; }

private:
    LongSounds() {
        // The process id keeps two runs at the same time out of each other's folder.
        m_folder = std::filesystem::temp_directory_path() / ("pv-sound-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string source = "ffmpeg -v error -y -f lavfi -i \"sine=frequency=330:sample_rate=44100:duration=600\" "
                                   "-f lavfi -i \"anoisesrc=d=600:r=44100:a=0.05\" -filter_complex amix=inputs=2 -ac 2 ";
        for (const auto& [name, codec] : {std::pair<const char*, const char*>{"long.mp3", "-c:a libmp3lame -b:a 192k"},
                                          {"long.m4a", "-c:a aac -b:a 192k"}}) {
            const std::string command = "cd '" + m_folder.string() + "' && " + source + codec + " " + name;
            // Without the files there is nothing to measure, so a failed encoding ends the whole
            // run.
            if (std::system(command.c_str()) != 0) std::abort();
        }
    }

    std::filesystem::path m_folder;
};

std::vector<std::uint8_t> readBenchFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes unformatted, so whitespace values survive; a file
    // that can't be opened gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void decodeOurs(benchmark::State& state, const char* name, std::uint32_t rate, std::uint32_t channels) {
    UT_SharePtr<MMX_SoundData> sound(new MMX_SoundData());
    (void)sound->SetBytes(readBenchFile(LongSounds::Get().Path(name)), UT_WStringFromCString(name));
    // Read counts frames, the vector counts samples: stereo needs 32768 * 2 = 65536 of them.
    std::vector<std::int16_t> block(static_cast<std::size_t>(kBenchBlockFrames) * channels);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        // A new source per iteration starts again at the beginning of the sound; its set-up is
        // part of the measured time.
        MMX_QTSoundDataIterator source(*sound);
        (void)source.SetFormat(rate, 16, channels);
        // Read takes the wanted frames in count and leaves the delivered frames there, so it is
        // refilled before each call; otherwise one short block would shrink all later requests.
        std::uint32_t count = kBenchBlockFrames;
        // Cleared per pass, so the counter reports one decoding and not the sum of three.
        frames = 0;
        while (source.Read(block.data(), count)) {
            frames += count;
            count = kBenchBlockFrames;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

void decodeWithProgram(benchmark::State& state, const char* name, std::uint32_t rate, std::uint32_t channels) {
    // Writing to the null device keeps disk output out of the program's time.
    const std::string command = "ffmpeg -v error -y -i '" + LongSounds::Get().Path(name).string() +
                                "' -f s16le -ar " + std::to_string(rate) + " -ac " + std::to_string(channels) +
                                " /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the ffmpeg program failed");
}

void BM_DecodeMp3Ours_22050Stereo(benchmark::State& state) { decodeOurs(state, "long.mp3", 22050, 2); }
void BM_DecodeMp3Program_22050Stereo(benchmark::State& state) { decodeWithProgram(state, "long.mp3", 22050, 2); }
void BM_DecodeMp3Ours_8000Mono(benchmark::State& state) { decodeOurs(state, "long.mp3", 8000, 1); }
void BM_DecodeMp3Program_8000Mono(benchmark::State& state) { decodeWithProgram(state, "long.mp3", 8000, 1); }
void BM_DecodeM4aOurs_22050Stereo(benchmark::State& state) { decodeOurs(state, "long.m4a", 22050, 2); }
void BM_DecodeM4aProgram_22050Stereo(benchmark::State& state) { decodeWithProgram(state, "long.m4a", 22050, 2); }
void BM_DecodeM4aOurs_8000Mono(benchmark::State& state) { decodeOurs(state, "long.m4a", 8000, 1); }
void BM_DecodeM4aProgram_8000Mono(benchmark::State& state) { decodeWithProgram(state, "long.m4a", 8000, 1); }

// Wall-clock time is needed for a fair pair, since the work of the ffmpeg child process doesn't
// count as processor time of this one.
BENCHMARK(BM_DecodeMp3Ours_22050Stereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeMp3Program_22050Stereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeMp3Ours_8000Mono)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeMp3Program_8000Mono)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeM4aOurs_22050Stereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeM4aProgram_22050Stereo)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeM4aOurs_8000Mono)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DecodeM4aProgram_8000Mono)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
