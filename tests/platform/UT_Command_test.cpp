#include "platform/UT_Command.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::int32_t> g_activated;

void recordActivation(std::int32_t sceneNumber) { g_activated.push_back(sceneNumber); }

TEST(UT_Command, SceneActivationGoesToTheInstalledActivatorOnly) {
    g_activated.clear();
    UT_Command::InstallSceneActivator(nullptr);
    UT_Command::ActivateCommandScene(3);  // nothing installed: nothing happens
    UT_Command::InstallSceneActivator(&recordActivation);
    UT_Command::ActivateCommandScene(2);
    UT_Command::ActivateCommandScene(5);
    UT_Command::InstallSceneActivator(nullptr);
    UT_Command::ActivateCommandScene(7);
    EXPECT_EQ(g_activated, (std::vector<std::int32_t>{2, 5}));
}

}  // namespace
