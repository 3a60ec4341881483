#pragma once
#include <cstdint>

// Kinds of file and of dragged library file that the library takes in, with the values its
// callers pass.
enum class TB_FileKind : std::int32_t { kOther = 0, kTemplate = 1, kImage = 2, kMovie = 3, kSound = 4 };
