/*
 * Supplies fallbacks for a document without an application: an unset path that DoSaveAs takes as a
 * cancelled dialog, no project settings, and a close question that still reaches the user.
 */
#include "scene/document/JyxDocumentHost.h"

#include "scene/document/JyxProjectSettings.h"

#include "platform/UT_MessageHandler.h"

PL_FileSpec JyxDocumentHost::GetSaveFileName(const UT_String&, const UT_String&, const UT_String&, const UT_String&,
                                             const UT_String&, const UT_String&) {
    return {};
}

std::unique_ptr<JyxProjectSettings> JyxDocumentHost::CreateProjectSettings(CAnimationSetObj&) { return nullptr; }

int JyxDocumentHost::AskSaveChanges(const UT_String& documentName) {
    return UT_AskSaveChanges(nullptr, documentName, UT_String());
}
