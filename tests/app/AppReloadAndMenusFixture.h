#pragma once
#include "tests/app/AppTestSupport.h"

#include "platform/UT_LanguageManager.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_ResourceFolders.h"

// A run of the program with its new project, whose resource and string lookups a test can
// start afresh.
class ReloadAndMenus : public AppProjectTest {
protected:
    static void ResetLookups() {
        UT_ResetResourceFolderCaches();
        UT_LanguageManager::ResetInstance();
        UT_ResetStringTableCaches();
    }
};
