#pragma once
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// libFuzzer's own mutation; absent from the replay programs, which never mutate.
extern "C" __attribute__((weak)) std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size,
                                                              std::size_t maxSize);

// A structure-aware mutation for the fuzz targets that read XML. Byte mutations seldom build
// deep nesting, which is where XML readers spend time and stack: one mutation in four copies a
// start tag of the input (self-closing or not) up to kFuzzMaxNesting times in a row, followed by
// as many matching end tags, in front of the tag it copied. The rest are libFuzzer's own.
constexpr int kFuzzMaxNesting = 1'000;  // past every depth bound of the readers

inline std::size_t FuzzMutateXml(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    const auto fallBack = [&] { return LLVMFuzzerMutate != nullptr ? LLVMFuzzerMutate(data, size, maxSize) : size; };
    if (random() % 4 != 0) return fallBack();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::size_t> starts;  // "<" followed by a letter: a start tag
    for (std::size_t at = text.find('<'); at != std::string::npos && at + 1 < size; at = text.find('<', at + 1))
        if (std::isalpha(static_cast<unsigned char>(text[at + 1])) != 0) starts.push_back(at);
    if (starts.empty()) return fallBack();
    const std::size_t start = starts[random() % starts.size()];
    const std::size_t end = text.find('>', start);
    if (end == std::string::npos) return fallBack();
    std::string opening = text.substr(start, end - start + 1);
    if (opening.size() >= 2 && opening[opening.size() - 2] == '/') opening.erase(opening.size() - 2, 1);
    const std::size_t nameEnd = opening.find_first_of(" \t\r\n/>", 1);
    const std::string closing = "</" + opening.substr(1, nameEnd - 1) + ">";
    const std::size_t room = maxSize > size ? (maxSize - size) / (opening.size() + closing.size()) : 0;
    const std::size_t levels = std::min<std::size_t>(room, 1 + random() % kFuzzMaxNesting);
    if (levels == 0) return fallBack();
    std::string nested;
    nested.reserve(levels * (opening.size() + closing.size()));
    for (std::size_t i = 0; i < levels; ++i) nested += opening;
    for (std::size_t i = 0; i < levels; ++i) nested += closing;
    const std::string mutated = text.substr(0, start) + nested + text.substr(start);
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}
