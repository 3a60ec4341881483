#pragma once
#include <stdexcept>

// Raised by a tool that needs its context's canvas when there is none. The tool manager
// catches it where it hands an event or command to a tool, abandoning that operation only.
class DT_InvalidCanvasError : public std::runtime_error {
public:
    DT_InvalidCanvasError() : std::runtime_error("Invalid canvas abort") {}
};
