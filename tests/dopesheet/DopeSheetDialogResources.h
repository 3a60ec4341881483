/*
 * Carries the listed forms and strings tables from the source tree into the caller's resource
 * root, each under the same relative path, then adds English and calls ResetRun once they are all
 * in place.
 */
#pragma once
#include "tests/platform/ResourceTestRoot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

// Copies the dope sheet's dialog forms and texts into a test's program folder, with English
// as its one language.
inline void CopyDopeSheetDialogResources(ResourceTestRoot& root) {
    // Climbs three levels from the test data folder: a/b/c/d becomes a/resources/Resources. The
    // ".." parts are folded as text, without asking the disk.
    const std::filesystem::path resources =
        (std::filesystem::path(PV_TEST_DATA_DIR) / "../../../resources/Resources").lexically_normal();
    for (const char* file :
         {"forms/DS_CreateCellDlg.ui", "forms/DS_ExposureDlg.ui", "forms/DS_ExtendExposureDlg.ui",
          "forms/DS_CreateCycleDlg.ui", "forms/DS_AnnotationDlg.ui", "forms/DS_AddLevelDlg.ui", "forms/DS_RenameDlg.ui",
          "forms/DS_RenameCellDlg.ui", "forms/DS_AdvancedColumnateDlg.ui", "forms/DS_ImportVectorizeDlg.ui",
          "forms/DS_ImportImageDlg.ui", "forms/DS_ValidateDrawingDlg.ui", "English.lproj/DS_Strings.strings",
          "English.lproj/DC_Strings.strings", "English.lproj/UI_Strings.strings",
          "English.lproj/UI_HelpStringsPC.strings"}) {
        // Binary mode keeps line ends and encoded text byte for byte.
        std::ifstream in(resources / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        root.Write(file, text.str());
    }
    root.AddLanguage("English.lproj", "en", "English");
    ResourceTestRoot::ResetRun();
}
