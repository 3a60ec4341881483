#pragma once
#include "tests/support/FileBytes.h"

#include "platform/UT_StringUtils.h"
#include "platform/UT_ZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The files of a saved project, unpacked into the folder, by their names inside the archive;
// only those whose names end in `extension` when one is given. A failure, and no files, when
// the project cannot be unpacked.
inline std::map<std::string, std::vector<std::uint8_t>> UnpackedProject(const std::filesystem::path& project,
                                                                        const std::filesystem::path& folder,
                                                                        const std::filesystem::path& extension = {}) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::filesystem::create_directories(folder);
    UT_String error;
    if (!UT_ZipArchive::UnpackInto(project.u16string(), folder.u16string(), error)) {
        ADD_FAILURE() << "cannot unpack " << project << ": " << UT_CStringFromWString(error);
        return files;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files[std::filesystem::relative(entry.path(), folder).generic_string()] = ReadFileBytes(entry.path());
    return files;
}

// The template copy of the current scene that a saved project carries among its added files.
inline constexpr char kSceneTemplateCopy[] = "AddedFiles/templateFile.kwy";

// A project saved again after a reopen stores every file of the first save with the same
// bytes. The record of added files differs from one save to the next now and then: printed,
// not held to, as are the files named in `printedOnly`.
inline void ExpectTheFirstSavesFiles(const std::map<std::string, std::vector<std::uint8_t>>& firstFiles,
                                     const std::map<std::string, std::vector<std::uint8_t>>& secondFiles,
                                     const std::vector<std::string>& printedOnly = {}) {
    for (const auto& [name, bytes] : firstFiles) {
        if (!secondFiles.contains(name)) {
            ADD_FAILURE() << name << " is missing from the second save";
            continue;
        }
        if (name == "AddedFiles/addedFilesInfo.afi" ||
            std::find(printedOnly.begin(), printedOnly.end(), name) != printedOnly.end()) {
            if (secondFiles.at(name) != bytes) std::printf("[ reopened ] %s differs after a reopen and save\n", name.c_str());
            continue;
        }
        EXPECT_TRUE(secondFiles.at(name) == bytes) << name << " differs after a reopen and save";
    }
}
