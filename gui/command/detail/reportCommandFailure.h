#pragma once
#include <exception>

// A command started from the event loop failed with an exception: its text goes to the debug
// output and to the user through the current message handler, and the program goes on.
void reportCommandFailure(const std::exception& failure);
// The same during a validation pass: the debug output only, since passes run unasked.
void reportValidationFailure(const std::exception& failure);
