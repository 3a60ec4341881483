/*
 * Keeps one process-wide maker pointer and creates light tables through it, giving null as long as
 * no maker is installed.
 */
#include "render/views/DS_StaticLightTableInterface.h"

namespace {

DS_StaticLightTableInterface::Maker g_lightTableMaker = nullptr;

}  // namespace

void DS_StaticLightTableInterface::InstallMaker(Maker maker) noexcept { g_lightTableMaker = maker; }

std::unique_ptr<DS_StaticLightTableInterface> DS_StaticLightTableInterface::Make() {
    return g_lightTableMaker != nullptr ? g_lightTableMaker() : nullptr;
}
