#pragma once
#include <atomic>
#include <cstdio>
#include <cstdlib>

// The project's one assertion. A failed check in a debug or sanitizer build prints the
// condition with its place and aborts. In a release build it is written to the diagnostic
// output once per place, and the expression yields false so that the code beside it takes
// its safe branch:
//     if (!UT_ASSERT(index < count)) return {};
// The condition is evaluated exactly once in every build.
#define UT_ASSERT(cond) UT_ASSERT_MSG(cond, #cond)
#define UT_ASSERT_MSG(cond, message)                                                          \
    (static_cast<bool>(cond) ? true                                                           \
                             : ::UT_AssertFailed(message, __FILE__, __LINE__,                  \
                                                 []() -> std::atomic_flag& {                   \
                                                     static std::atomic_flag reported;         \
                                                     return reported;                          \
                                                 }()))

// Reports a failed UT_ASSERT; aborts unless NDEBUG is defined. `reported` is the place's own
// flag, so a release build logs each place once. Always returns false. Header-only, so that
// the libraries that link no Qt (geometry) can use it without linking the platform library.
inline bool UT_AssertFailed(const char* message, const char* file, int line, std::atomic_flag& reported) {
#ifdef NDEBUG
    if (!reported.test_and_set())
        std::fprintf(stderr, "%s:%d: assertion failed: %s (continuing)\n", file, line, message);
    return false;
#else
    (void)reported;
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, message);
    std::fflush(stderr);
    std::abort();
#endif
}
