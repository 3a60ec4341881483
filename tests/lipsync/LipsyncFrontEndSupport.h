#pragma once
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncError.h"
#include "lipsync/frontend/SpeechData.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Helpers of the speech front end's tests: fatal reports, parameter blocks, a scratch folder,
// and the external tools (sox, espeak-ng, python3) some tests make their inputs with.

// Runs `action`, which must end in a fatal report of `code` whose text contains `text`.
inline void ExpectLipsyncFatal(const std::function<void()>& action, int code, const std::string& text) {
    testing::internal::CaptureStderr();
    try {
        action();
        testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "no fatal report, expected " << code << " " << text;
    } catch (const LipsyncError& error) {
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(error.GetCode(), code) << error.what();
        EXPECT_NE(std::string(error.what()).find(text), std::string::npos) << error.what();
    }
}

// A parameter block of `frames` vectors of `elements` floats, the block from the current
// memory manager with room for `roomFactor` times the data; element j of frame t is value(t, j).
inline SpeechData MakeParameterBlock(std::int16_t kind, int frames, int elements,
                                     const std::function<float(int, int)>& value, int roomFactor = 3) {
    SpeechData data;
    data.nSamples = frames;
    data.sampPeriod = 100000;
    data.sampSize = 4 * elements;
    data.sampKind = kind;
    data.format = 2;
    data.hdrSize = 12;
    data.dataSize = roomFactor * frames * elements * 4;
    data.data = LipsyncAlloc(static_cast<std::size_t>(data.dataSize) + 1);
    auto* x = static_cast<float*>(data.data);
    for (int t = 0; t < frames; ++t)
        for (int j = 0; j < elements; ++j) x[t * elements + j] = value(t, j);
    return data;
}

inline float ElementOf(const SpeechData& data, int t, int j) {
    return static_cast<const float*>(data.data)[t * (data.sampSize / 4) + j];
}

// A fresh folder below the system's temporary folder, removed with the object.
class LipsyncScratchFolder {
public:
    LipsyncScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lipsync-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_path = pattern;
    }
    ~LipsyncScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    LipsyncScratchFolder(const LipsyncScratchFolder&) = delete;
    LipsyncScratchFolder& operator=(const LipsyncScratchFolder&) = delete;

    [[nodiscard]] std::string File(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

inline void WriteLipsyncFile(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<char> ReadLipsyncFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a program can be run from the path; with `probe` its exit status must be 0.
inline bool LipsyncToolAvailable(const std::string& probe) {
    return std::system((probe + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool RunLipsyncTool(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}
