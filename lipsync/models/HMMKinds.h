#pragma once
#include <cstdint>

// The kinds a model definition names; their values are those of the recogniser's model data.
enum class CovKind : std::int16_t { DIAGC = 0, FULLC = 1, XFORMC = 2 };
enum class DurKind : std::int16_t { NULLD = 0, POISSOND = 1, GAMMAD = 2, GEND = 3 };
// How the models of a loaded set share their parts.
enum class HSetKind { Plain = 0, Shared = 1, Tied = 2 };
