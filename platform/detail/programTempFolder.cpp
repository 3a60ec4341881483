#include "platform/detail/programTempFolder.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"

#include <QtCore/QUuid>

namespace {
constexpr int kTempFolderString = 1;  // configuration string: the program's temporary folder
}

UT_String programTempFolder() {
    UT_String folder;
    if (const UT_Config* config = UT_Config::Instance()) folder = config->GetString(kTempFolderString);
    if (folder.empty()) {
        PL_FileSpec file;
        if (file.GetTemporaryFile() != 0 || file.RemoveLastComponent() != 0) return {};
        folder = file.GetString();
    }
    if (folder.back() != u'/') folder += u'/';
    return folder;
}

UT_String newBracedUuid() { return UT_WStringFromQString(QUuid::createUuid().toString(QUuid::WithBraces)); }
