#pragma once
#include "platform/UT_String.h"
#include "platform/UT_StringUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A file-system path as the program's string (W) and back (P), and a whole file as text.
inline UT_String W(const std::filesystem::path& path) { return UT_WStringFromCString(path.string()); }
inline std::filesystem::path P(const UT_String& text) { return std::filesystem::path(UT_CStringFromWString(text)); }

// The file's bytes; empty when it cannot be read.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
