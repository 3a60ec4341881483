#pragma once
#include "tests/platform/ResourceTestRoot.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

// Copies the program's own resource files (paths below "Resources") into a test's program
// folder, with English as its one language.
inline void CopyTimelineResources(ResourceTestRoot& root, std::initializer_list<const char*> files) {
    const std::filesystem::path resources =
        (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources").lexically_normal();
    for (const char* file : files) {
        std::ifstream in(resources / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        root.Write(file, text.str());
    }
    root.AddLanguage("English.lproj", "en", "English");
    ResourceTestRoot::ResetRun();
}
