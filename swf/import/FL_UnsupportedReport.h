#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

// The text that tells the user what a Flash import left out, built from the movie's
// unsupported-feature kinds (in the order first met): "IDS_FL_IMPORT_UNSUPPORTED" and a line
// feed, then one line per kind that has one, each ending in a line feed. Kinds without a line
// (6, 7, 8, 28 and codes past 27) are silent. Empty when no kind has a line, so a movie whose
// only kinds are silent gives no warning.
[[nodiscard]] UT_String FL_BuildUnsupportedReport(const std::vector<std::int32_t>& kinds);
