#include "export/EX_ExporterBase.h"

bool EX_ExporterBase::ExportWithSettings(UT_Progress* /*progress*/, UT_String* /*messages*/, std::int32_t* /*flags*/,
                                         const UT_String& /*author*/, const UT_String& /*title*/) {
    return false;
}

bool EX_ExporterBase::CheckOutputFile(std::int32_t /*formatId*/, const UT_String& /*outputPath*/) const { return true; }
