#pragma once
#include <functional>

// The program's life, as main runs it: the message handler, the edition's configuration,
// the application object and its event loop. Returns the loop's result, or -1 when an
// exception ends it.
int WqMain(int argc, char** argv);

// Runs body and returns its result. An exception that leaves body gives -1: the text of a
// standard exception is written to the diagnostics output (standard error) on a line of its
// own, any other exception is swallowed silently.
int WqRunGuarded(const std::function<int()>& body) noexcept;
