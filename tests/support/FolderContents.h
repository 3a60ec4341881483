#pragma once
#include "tests/support/FileBytes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// Every file below root by its path relative to root, with its size and a hash of its bytes
// (FNV-1a, 64 bits): two equal listings mean the folder was left as it was, byte for byte.
// Folders are listed too, so that one made behind the test's back shows.
inline std::map<std::string, std::string> FolderContents(const std::filesystem::path& root) {
    constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
    constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().lexically_relative(root).generic_string();
        if (!entry.is_regular_file()) {
            contents[name] = "folder";
            continue;
        }
        std::uint64_t hash = kFnvOffset;
        const auto bytes = ReadFileBytes(entry.path());
        for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
        contents[name] = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(hash);
    }
    return contents;
}
