#pragma once
#include <sstream>

// Serves the recogniser's built-in items by name in place of files: the reader makes an empty
// string stream and asks for the item; an unknown name leaves the stream as it was. This one
// holds the texts and the bigram ("reclist", "network", "bigram"); the program's provider adds
// the model definitions, and tools and tests that feed the readers items of their own derive
// from it too.
class LipsyncDataProvider {
public:
    virtual ~LipsyncDataProvider() = default;

    virtual void Open(const char* name, std::istringstream& stream) const;
};
