#include "import/IM_ImportVectorFiles.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

bool IM_ImportVectorFiles(const AS_CellIterator& /*cell*/, const std::vector<PL_FileSpec>& files,
                          CAnimationSetObj* /*project*/, UT_String& report, UT_Progress* progress) {
    std::vector<const PL_FileSpec*> withoutImporter;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr && progress->WasCanceled()) break;
        withoutImporter.push_back(&file);
    }
    if (withoutImporter.empty()) return false;
    report += u'\n';
    report += UT_GetLocalizedString("IDS_IM_UNSUPPORTED_FILE_FORMAT", "IM_Strings");
    for (const PL_FileSpec* file : withoutImporter) report += file->GetString() + u'\n';
    return false;
}
