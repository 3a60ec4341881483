#pragma once
#include "platform/UT_String.h"

#include <functional>
#include <memory>
#include <vector>

class CAnimationSetObj;
class EX_ExportDialogInterface;
class EX_ExporterBase;
class PL_FileSpec;
class QWidget;
class SPO_SettingsMgr;
class VL_View;

// The export operations the application's commands call. Each asks its own questions, shows
// its own progress and reports its own failures; the view is the caller's projection copy.

// The export command: the export and share dialog chooses the target and the file, an
// existing file is replaced only after the user agreed and only by a finished export (a
// file that cannot be replaced is refused before any export), and the export runs under a
// progress window. Then a Flash movie is announced and a movie for the video site opens the
// site's upload page. The path receives the chosen file; the flag is always false and the
// text stays empty. settings (may be null) gives the playback range the export starts at.
void EX_RunExportCommand(CAnimationSetObj* project, VL_View* view, PL_FileSpec& path, bool& playAfterwards,
                         UT_String& text, QWidget* parent, const SPO_SettingsMgr* settings);

// Makes the dialog of the export command for its exporters; replaceable for tests (an empty
// function puts the export and share dialog back). Returns the one replaced.
using EX_ExportDialogFactory = std::function<std::unique_ptr<EX_ExportDialogInterface>(
    const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* project, const SPO_SettingsMgr* settings)>;
EX_ExportDialogFactory EX_SetExportDialogFactory(EX_ExportDialogFactory factory);

// Asks whether to print the current frame of the current scene and prints it on one page,
// under a progress window titled "Printing"; an empty frame is refused with
// "IDS_MMX_NOTHING_TO_EXPORT". The printer exporter reports its own failures.
void EX_PrintCurrentFrame(CAnimationSetObj* project, VL_View* view, const UT_String& text, QWidget* mainWindow);
// Asks for a PDF file name and writes the vector drawing of the current cell into it as one
// page: a beep and a message when the current cell holds no vector drawing, a question before
// an existing file is replaced, and a message naming the file once it was written, or that
// it could not be.
void EX_ExportDrawingToPdf(CAnimationSetObj* project, VL_View* view, QWidget* mainWindow);
