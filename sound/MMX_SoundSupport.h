#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// Whether sound can work: the media libraries loaded are the ones the program was built for
// and can read. Otherwise shows "IDS_MMX_SOUND_WONT_WORK" as the media layer's start error
// and answers false. GUI thread.
[[nodiscard]] bool MMX_CheckSoundSupport();

// Reports a sound that could not be read. A missing file (code -43) is reported only the
// first time in the process ("IDS_MMX_FILE_NOT_FOUND_NO_MORE_ERROR"); any other code shows
// "IDS_MMX_INVALID_FORMAT"; both with the file name. GUI thread.
void MMX_ReportSoundError(const UT_String& fileName, std::int32_t code);
// The next missing file is reported again (for tests).
void MMX_ResetSoundErrorReports();
