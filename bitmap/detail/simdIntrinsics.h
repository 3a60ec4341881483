#pragma once
// The x86 intrinsics, for every source of the library that uses them. GCC 12 warns of its own
// AVX-512 intrinsics (their "undefined" pass-through operand) once they are inlined; the
// warning is about the compiler's header, not our code, and the header must be read inside
// the pragma wherever it is first included (sources compiled in one unit share one inclusion).
#if defined(__x86_64__) || defined(__i386__)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif
