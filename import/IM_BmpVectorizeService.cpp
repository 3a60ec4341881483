/*
 * Checks each request and passes it to a fresh IM_BmpVectorize, kept on the stack for files and
 * given to the caller for scans.
 */
#include "import/IM_BmpVectorizeService.h"

#include "import/IM_BmpVectorize.h"

// The mode crosses over as a plain integer, so the build must stop if the two classes' values
// drift apart.
static_assert(IM_BmpVectorize::kModeSolid == DS_ImageVectorizer::kModeSolid);
static_assert(IM_BmpVectorize::kModeTexture == DS_ImageVectorizer::kModeTexture);

IM_BmpVectorizeService& IM_BmpVectorizeService::Instance() {
    static IM_BmpVectorizeService service;
    return service;
}

void IM_BmpVectorizeService::ImportFiles(CAnimationSetObj* project, const AS_CellIterator& cell,
                                         const std::vector<PL_FileSpec>& files, std::uint8_t threshold,
                                         std::int32_t filter, std::int32_t mode, UT_Progress* progress) {
    if (project == nullptr || files.empty()) return;
    // The importer keeps just a pointer to files, which suffices because it ends with this call.
    IM_BmpVectorize importer(cell, project, &files, threshold, filter, mode);
    (void)importer.ImportFiles(progress);
}

std::unique_ptr<UT_TWAINListener> IM_BmpVectorizeService::CreateScanListener(CAnimationSetObj* project,
                                                                           const AS_CellIterator& cell,
                                                                           std::uint8_t threshold,
                                                                           std::int32_t filter) {
    if (project == nullptr) return nullptr;
    // OnImage colours scans with solid black, hence the fixed mode.
    return std::make_unique<IM_BmpVectorize>(cell, project, threshold, filter, IM_BmpVectorize::kModeSolid);
}
