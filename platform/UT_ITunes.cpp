/*
 * Answers false without probing anything and discards the path it receives.
 */
#include "platform/UT_ITunes.h"

bool UT_IsITunesInstalled() noexcept { return false; }

void UT_AddToITunes(const UT_String& /*filePath*/) noexcept {}
