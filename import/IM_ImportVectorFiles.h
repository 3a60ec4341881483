#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <memory>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class GR_DrawingObj;
class IM_DrawingFactoryImpl;
class SDK_Importer;
class UT_Progress;

// Imports vector files into the scene at the cell, each drawing into a new cell, one frame on
// from the one before: files with the extension "ai" or "pdf" (any case) go to the built-in
// Illustrator reader, the others to the importer plug-in registered for their extension. The
// report is appended to, never cleared, in this order: the reader's part (the features that
// plug-ins reported for its PDF files under "IDS_IM_PDF_REPORT_HEADER", then its messages);
// for each plug-in file that reported unsupported features, its path, ":\n" and the
// features; the files that could not be imported ("IDS_IM_CANNOT_IMPORT_FILE", one a line:
// the reader could not run, the path is longer than 1023 units, or a drawing could not be
// placed); then a line feed, "IDS_IM_UNSUPPORTED_FILE_FORMAT" and the full path of each file
// no importer takes, one a line. Stops before the next plug-in file when the progress (may
// be null) is cancelled. True when at least one file was imported.
[[nodiscard]] bool IM_ImportVectorFiles(const AS_CellIterator& cell, const std::vector<PL_FileSpec>& files,
                                        CAnimationSetObj* project, UT_String& report, UT_Progress* progress);

// Puts the drawing into a new cell at the cell's current position through the project's
// command history, under the label ("Import Drawing" when empty): one undo step when no group is
// open. False, with nothing changed and the drawing dropped, when the project has no current
// scene or the current element is not a vector element.
[[nodiscard]] bool IM_ImportDrawingIntoCell(CAnimationSetObj* project, const AS_CellIterator& cell,
                                            std::unique_ptr<GR_DrawingObj> drawing, const UT_String& label = {});

// Runs the importer plug-in on the file at path, its drawings going to the factory. The plug-in
// takes the path in a buffer of 1024 UTF-16 units with the terminating NUL: a longer path would
// reach it cut, naming another file, so it is refused (false, and the plug-in is not called). An
// exception the plug-in throws stops here. True when the plug-in read the file.
[[nodiscard]] bool IM_PathFitsImporterPlugin(const UT_String& path);
[[nodiscard]] bool IM_RunImporterPlugin(SDK_Importer& importer, const UT_String& path, IM_DrawingFactoryImpl& factory);
