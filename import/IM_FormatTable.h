#pragma once
#include <map>
#include <set>
#include <string>

// The formats of one import category: format description (8-bit text, in byte order) to the
// extensions that name it (8-bit text without the dot, in byte order).
using IM_FormatTable = std::map<std::string, std::set<std::string>>;
