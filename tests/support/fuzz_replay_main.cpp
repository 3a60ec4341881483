// Replays a fuzz target's committed inputs as a regression test: every regular file of the
// folders named on the command line (the seed corpus, and the reproducers of past findings)
// goes once through LLVMFuzzerTestOneInput, in name order. A crash, a sanitizer report or a
// trap in the target fails the test; so does a replay that found no input at all.

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

// Leak checks on; the dynamic-TLS interceptor off, as in the unit tests' main (see there).
extern "C" const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// A target that keeps an application of its own for the whole run ends it here, while the
// toolkit's own statics still live: ended by the static's destructor at exit, the application
// may come after the toolkit's per-thread caches are gone, and what they held leaks.
extern "C" __attribute__((weak)) void PvFuzzReplayFinished();

namespace {

namespace fs = std::filesystem;

// The regular files of folder, sorted; nothing when it does not exist.
std::vector<fs::path> inputsIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool readAll(const fs::path& file, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    std::size_t replayed = 0;
    std::vector<std::uint8_t> bytes;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsIn(argv[i])) {
            if (!readAll(file, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            // A copy of exactly the file's size, so a read past the end is caught.
            const std::vector<std::uint8_t> input(bytes);
            LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
            ++replayed;
        }
    }
    if (PvFuzzReplayFinished != nullptr) PvFuzzReplayFinished();
    std::printf("%zu inputs replayed\n", replayed);
    if (replayed == 0) {
        std::fprintf(stderr, "no input to replay: commit a seed corpus\n");
        return 1;
    }
    return 0;
}
