#include <gtest/gtest.h>

#include <clocale>

// Plain unit tests run with leak checks on and stop at the first undefined behaviour.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    // Tests see the plain C locale unless they set another one themselves.
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
