#pragma once
#include "platform/UT_String.h"

class CAnimationSetObj;
class QWidget;
class VL_View;

// The export operations the application's commands call. Each asks its own questions, shows
// its own progress and reports its own failures; the view is the caller's projection copy.
// The export dialog joins later: until then it returns at once and leaves the project as it is.

// The export and share dialog and the export it chooses; the flag is always false.
void EX_RunExportDialog(CAnimationSetObj* project, VL_View* view, UT_String& outputPath, bool& flag, UT_String& text,
                        QWidget* mainWindow);
// Asks whether to print the current frame of the current scene and prints it on one page,
// under a progress window titled "Printing"; an empty frame is refused with
// "IDS_MMX_NOTHING_TO_EXPORT". The printer exporter reports its own failures.
void EX_PrintCurrentFrame(CAnimationSetObj* project, VL_View* view, const UT_String& text, QWidget* mainWindow);
// Asks for a PDF file name and writes the vector drawing of the current cell into it as one
// page: a beep and a message when the current cell holds no vector drawing, a question before
// an existing file is replaced, and a message naming the file once it was written, or that
// it could not be.
void EX_ExportDrawingToPdf(CAnimationSetObj* project, VL_View* view, QWidget* mainWindow);
