#pragma once
#include "lipsync/frontend/LipsyncError.h"
#include <cstdarg>
#include <string>
#include <string_view>

// The recogniser's shell: its one reporter of warnings and errors, its argument list with the
// words of an optional script file, and file-name splitting. Process-wide state, GUI thread
// only, cleared by ResetShell at the end of every run.

// A code of 0 or less writes "<program>: WARNING " and the text on standard output and
// returns. A code above 0 writes "<program>: ERROR ", the text and "\nABORTED [<code>]\n" on
// standard error, then throws LipsyncError. Directives: %c %d %ld %e %f %s; any other
// character after "%" is dropped with it and takes no argument.
void ReportError(int code, const char* format, ...);
[[noreturn]] void ReportFatalError(int code, const char* format, ...);  // code above 0

// The kinds NextArg tells apart (their values are the recogniser's own).
enum class LipsyncArgKind { Switch = 0, String = 1, Int = 2, Float = 3, None = 4 };

void SetShellArgs(int count, const char* const* list);  // entry 0 is the program name
void ResetShell();

[[nodiscard]] char* NewString(int length);  // zeroed, length + 1 bytes of the run's memory
[[nodiscard]] int NumArgs();
[[nodiscard]] LipsyncArgKind NextArg();
std::string PeekArgText(bool consume);
std::string GetStrArg();
std::string GetSwtArg();  // the text after the "-"
int GetIntArg();
float GetFltArg();
int GetChkedInt(int minimum, int maximum, const char* option);
float GetChkedFlt(double minimum, double maximum, const char* option);
[[noreturn]] void ArgError(const char* kind);
void SetScriptFile();
[[nodiscard]] bool ScriptWord();  // false at the end of the script file

// File names with "/" as the separator.
[[nodiscard]] std::string NameOf(std::string_view path);      // last part, cut at its last "."
[[nodiscard]] std::string BaseNameOf(std::string_view path);  // last part
[[nodiscard]] std::string PathOf(std::string_view path);      // up to and with the last "/"
[[nodiscard]] std::string ExtnOf(std::string_view path);      // after the last "." of the last part
