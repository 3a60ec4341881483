/*
 * Keeps the one unowned pointer through which the general importer reaches the installed Flash
 * import.
 */
#include "import/IM_FlashMovieImporter.h"

namespace {
IM_FlashMovieImporter* g_flashImporter = nullptr;  // not owned
}  // namespace

IM_FlashMovieImporter* IM_GetFlashMovieImporter() noexcept { return g_flashImporter; }

void IM_InstallFlashMovieImporter(IM_FlashMovieImporter* importer) noexcept { g_flashImporter = importer; }
