#include "scene/document/JyxDocumentHost.h"

#include "scene/document/JyxProjectSettings.h"

PL_FileSpec JyxDocumentHost::GetSaveFileName(const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                                             const UT_String&, const UT_String&) {
    return {};
}

std::unique_ptr<JyxProjectSettings> JyxDocumentHost::CreateProjectSettings(CAnimationSetObj&) { return nullptr; }
