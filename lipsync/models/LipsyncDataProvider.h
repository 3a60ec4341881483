#pragma once
#include <sstream>

// Serves the recogniser's built-in items by name in place of files: the reader makes an empty
// string stream and asks for the item; an unknown name leaves the stream as it was.
class LipsyncDataProvider {
public:
    void Open(const char* name, std::istringstream& stream) const;
};
