#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class UT_Progress;

// Imports vector files into the scene at the cell, each drawing into a new cell. Files no
// importer takes are appended to the report after a line feed and
// "IDS_IM_UNSUPPORTED_FILE_FORMAT", one full path and line feed each; the report is never
// cleared. True when at least one file was imported. No importer is built in yet, so every
// file is listed.
[[nodiscard]] bool IM_ImportVectorFiles(const AS_CellIterator& cell, const std::vector<PL_FileSpec>& files,
                                        CAnimationSetObj* project, UT_String& report, UT_Progress* progress);
