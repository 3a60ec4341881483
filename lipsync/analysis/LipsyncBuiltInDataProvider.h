#pragma once
#include "lipsync/models/LipsyncDataProvider.h"

// The program's provider of every built-in item of the recogniser: the texts and the bigram of
// its base, and the eight mouth-shape models "A" to "G" and "X", each 15292 bytes of the
// compiled-in model file. A name matches only exactly; any other leaves the stream unchanged.
class LipsyncBuiltInDataProvider : public LipsyncDataProvider {
public:
    static constexpr int kModelBytes = 15292;

    void Open(const char* name, std::istringstream& stream) const override;
};
