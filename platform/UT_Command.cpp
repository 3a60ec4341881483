/*
 * Routes scene activation through one file-local function pointer shared by all commands, testing
 * it before each call.
 */
#include "platform/UT_Command.h"

namespace {

UT_Command::SceneActivator g_sceneActivator = nullptr;

}  // namespace

void UT_Command::InstallSceneActivator(SceneActivator activator) noexcept { g_sceneActivator = activator; }

void UT_Command::ActivateCommandScene(std::int32_t sceneNumber) {
    if (g_sceneActivator != nullptr) g_sceneActivator(sceneNumber);
}
