#include <gtest/gtest.h>

#include <clocale>

// Plain unit tests run with leak checks on and stop at the first undefined behaviour.
// The runtime's dynamic-TLS interceptor (GCC 12) takes a block that happens to start 16 bytes
// into a page for an old glibc header and reads the words before it as a block's bounds; the
// leak check at exit then dies in its tracer ("Tracer caught signal 11"), now and then, with no
// leak to report. Without the interceptor, dynamic TLS is not scanned as a root, which none of
// our own allocations rely on.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    // Tests see the plain C locale unless they set another one themselves.
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
