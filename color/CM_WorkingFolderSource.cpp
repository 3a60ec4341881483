/*
 * Holds one unowned source pointer for the whole program; an installed source must outlive its use
 * here.
 */
#include "color/CM_WorkingFolderSource.h"

namespace {

const CM_WorkingFolderSource* s_source = nullptr;

}  // namespace

void CM_WorkingFolderSource::Install(const CM_WorkingFolderSource* source) noexcept { s_source = source; }

UT_String CM_WorkingFolderSource::GetCurrentFolder() { return s_source != nullptr ? s_source->GetWorkingFolder() : UT_String(); }
