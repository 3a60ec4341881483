#include "export/EX_ExportCommands.h"

void EX_RunExportDialog(CAnimationSetObj* /*project*/, VL_View* /*view*/, UT_String& /*outputPath*/, bool& flag,
                        UT_String& /*text*/, QWidget* /*mainWindow*/) {
    flag = false;
}

void EX_PrintCurrentFrame(CAnimationSetObj* /*project*/, VL_View* /*view*/, const UT_String& /*text*/,
                          QWidget* /*mainWindow*/) {}

void EX_ExportDrawingToPdf(CAnimationSetObj* /*project*/, VL_View* /*view*/, QWidget* /*mainWindow*/) {}
