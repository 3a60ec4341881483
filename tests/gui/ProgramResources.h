#pragma once
#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_ResourceFolders.h"

#include <filesystem>

// The program's own resources (the source tree's "resources" folder) for the length of a
// test, with the run-wide lookup caches emptied before and after.
class ProgramResources {
public:
    ProgramResources() {
        Reset();
        // The test data folder need not exist, so the path is folded before it is used.
        const std::filesystem::path folder =
            (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources").lexically_normal();
        UT_SetApplicationFolder(folder.u16string());
    }
    ~ProgramResources() {
        Reset();
        UT_SetApplicationFolder(UT_String());
    }
    ProgramResources(const ProgramResources&) = delete;
    ProgramResources& operator=(const ProgramResources&) = delete;

private:
    static void Reset() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    }
};
