/*
 * Keeps one program-wide importer pointer, unowned; the latest install replaces the previous one.
 */
#include "commands/DC_FileImporter.h"

namespace {
DC_FileImporter* g_importer = nullptr;
}  // namespace

DC_FileImporter* DC_GetFileImporter() noexcept { return g_importer; }

void DC_InstallFileImporter(DC_FileImporter* importer) noexcept { g_importer = importer; }
