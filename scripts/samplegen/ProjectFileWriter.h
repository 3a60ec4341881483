#pragma once
#include "platform/UT_String.h"

#include <functional>

class CAnimationSetObj;

// Programs that write a project file made with the program's own objects through the normal
// project save: the sample project's generator and the export benchmarks' scene writer.
namespace ProjectFileWriter {

// Makes a new project, lets build fill it and saves it as the project file at path (any file
// there is replaced). Needs the program's persistent types, an edition configuration and a
// running QCoreApplication. False, with the reason in error, when build throws or the project
// could not be written; the save's messages are kept for that reason, not shown.
[[nodiscard]] bool Write(const UT_String& path, const std::function<void(CAnimationSetObj&)>& build,
                         UT_String& error);

// The main of such a program, "<program> <project file to write>": sets up the program's
// persistent types and configuration with its settings in a temporary folder (the user's own
// preferences take no part), and calls write with the file's absolute path. Exit status 0 when
// written, 1 when not (the reason on stderr), 2 for a wrong command line.
int Main(int argc, char** argv, const std::function<bool(const UT_String& path, UT_String& error)>& write);

}  // namespace ProjectFileWriter
