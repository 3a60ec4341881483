#pragma once
#include "platform/UT_String.h"

class QWidget;

// Opens the movie file and shows it in a modal playback dialog over the parent; a non-empty
// report is offered through the dialog's report button. The two flags ask for the dialog's
// controls and for its looping. Throws QT_Exception when the movie cannot be opened, before
// any dialog shows.
void MMX_PlayMovieInDialog(const UT_String& path, bool withControls, bool looping, const UT_String& report,
                           QWidget* parent);
