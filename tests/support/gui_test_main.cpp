#include <QApplication>

#include <gtest/gtest.h>

// Tests with windows or GL run on the virtual display, whose dbus and Mesa driver
// leak on their own: leak checks are off here, on everywhere else.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
