#include "import/illustrator/IM_IllustratorAi.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"

IM_IllustratorAi::IM_IllustratorAi(const AS_CellIterator& /*cell*/, std::vector<PL_FileSpec> files,
                                   CAnimationSetObj* project)
    : m_files(std::move(files)), m_usable(project != nullptr && project->GetCurrentScene() != nullptr) {}

std::int32_t IM_IllustratorAi::Import(UT_Progress* progress) {
    if (!m_usable) return 0;
    for (const PL_FileSpec& file : m_files) {
        if (progress != nullptr && progress->WasCanceled()) break;
        (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_IM_ILLUSTRATOR_NOT_READ", "IM_Strings"),
                                              file.GetFileName(true)));
        if (progress != nullptr) progress->Step();
    }
    return 0;
}
