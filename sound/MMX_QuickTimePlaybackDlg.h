#pragma once
#include "platform/UT_String.h"

#include <cstddef>
#include <vector>

class QWidget;

// The movie player window, in its least form until it plays movies itself: it checks that
// the movie at the index can be opened, then shows a modal window named after it whose
// button hands the movie to the desktop's player. A movie that cannot be opened (an index
// past the list, a missing or unreadable file) throws QT_Exception with the null-result code
// before anything shows. The index is left as it is. GUI thread only.
void MMX_PlayMovieList(const std::vector<UT_String>& paths, std::size_t& index, bool autoplay,
                       const UT_String& report, QWidget* parent);
