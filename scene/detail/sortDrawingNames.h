#pragma once
#include "platform/UT_String.h"

#include <vector>

// Sorts drawing names for listing: two names that both start with numbers of 1 or more and
// whose numbers differ compare by number ("9" before "10"); all other pairs compare as
// strings. That rule is not transitive for every mix of names ("1" < "05" < "0x" < "1"), so
// the sort is a binary insertion that stays within bounds whatever the comparisons say.
void sortDrawingNames(std::vector<UT_String>& names);
