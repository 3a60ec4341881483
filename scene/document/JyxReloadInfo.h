#pragma once
#include "scene/document/RUX_PreviewPrjFile.h"

#include "platform/UT_String.h"

// What the application keeps while it closes a document and reopens its project in place:
// whether the project counted as modified, its project file (path and added files) and the
// scene file written into the working folder for the reopening.
struct JyxReloadInfo {
    bool modified = false;
    RUX_PreviewPrjFile projectFile{UT_String(), false};
    UT_String sceneFile;
};
