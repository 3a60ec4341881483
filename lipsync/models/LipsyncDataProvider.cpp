#include "lipsync/models/LipsyncDataProvider.h"
#include <cstring>
#include <string>

namespace lipsync_data_provider {

// The grammar: any one of the eight mouth shapes, one or more times. The item ends in a NUL.
constexpr char kNetwork[] = "$vsm = A | B | C | D | E | F | G | X;\n(<$vsm>)\n";

}  // namespace lipsync_data_provider

void LipsyncDataProvider::Open(const char* name, std::istringstream& stream) const {
    if (std::strcmp(name, "network") == 0)
        stream.str(std::string(lipsync_data_provider::kNetwork, sizeof lipsync_data_provider::kNetwork));
}
