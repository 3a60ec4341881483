#include "import/GUM_GeneralFileImporter.h"

#include "dopesheet/DS_ImportDialogs.h"

#include "scene/CAnimationSetObj.h"

#include <new>

GUM_GeneralFileImporter& GUM_GeneralFileImporter::Instance() {
    static GUM_GeneralFileImporter importer;
    return importer;
}

std::unique_ptr<DS_ImportImageOps> GUM_GeneralFileImporter::CreateImportImageOps() {
    return std::unique_ptr<DS_ImportImageOps>(new (std::nothrow) DS_ImportImageDlg(GetCurrentAnimationSet(), nullptr));
}
