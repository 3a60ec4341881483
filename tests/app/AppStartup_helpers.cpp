#include "app/WqStartup.h"

#include <gtest/gtest.h>

namespace {

// The program's start-up runs before the first test, as it runs before main's first window.
class AppStartupEnvironment : public ::testing::Environment {
public:
    void SetUp() override { WqStartup(); }
};

[[maybe_unused]] ::testing::Environment* const g_startup =
    ::testing::AddGlobalTestEnvironment(new AppStartupEnvironment());

}  // namespace
