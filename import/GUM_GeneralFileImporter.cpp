#include "import/GUM_GeneralFileImporter.h"

#include "dopesheet/DS_ImportDialogs.h"

#include "scene/CAnimationSetObj.h"

#include <new>

GUM_GeneralFileImporter& GUM_GeneralFileImporter::Instance() {
    // Never destroyed: it may hold the image import dialog, a widget that must not outlive
    // the application object, and the process's exit runs after that object is gone.
    static GUM_GeneralFileImporter* const importer = new GUM_GeneralFileImporter;
    return *importer;
}

std::unique_ptr<DS_ImportImageOps> GUM_GeneralFileImporter::CreateImportImageOps() {
    return std::unique_ptr<DS_ImportImageOps>(new (std::nothrow) DS_ImportImageDlg(GetCurrentAnimationSet(), nullptr));
}
