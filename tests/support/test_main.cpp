#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    // Tests see the plain C locale unless they set another one themselves.
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
