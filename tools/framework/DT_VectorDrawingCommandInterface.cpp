/*
 * Keeps one process-wide function pointer through which drawing commands are made without naming
 * their concrete class. Installing another maker replaces the previous one, and commands already
 * made are unaffected.
 */
#include "tools/framework/DT_VectorDrawingCommandInterface.h"

#include "persistence/DB_MemFile.h"

namespace {
DT_VectorDrawingCommandInterface::Maker g_maker = nullptr;
}  // namespace

void DT_VectorDrawingCommandInterface::InstallMaker(Maker maker) noexcept { g_maker = maker; }

bool DT_VectorDrawingCommandInterface::HasMaker() noexcept { return g_maker != nullptr; }

std::unique_ptr<DT_VectorDrawingCommandInterface> DT_VectorDrawingCommandInterface::Make(
    std::unique_ptr<DB_MemFile> toolState, std::int32_t sceneNumber, bool withToolState) {
    // The tool state passed in is destroyed on this path.
    if (g_maker == nullptr) return nullptr;
    return g_maker(std::move(toolState), sceneNumber, withToolState);
}
