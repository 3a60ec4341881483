/*
 * Holds one process-wide bridge pointer, null until Install sets it.
 */
#include "drawing/GR_DrawingRenderBridge.h"

#include <atomic>

namespace {
std::atomic<const GR_DrawingRenderBridge*> g_bridge{nullptr};
}  // namespace

void GR_DrawingRenderBridge::Install(const GR_DrawingRenderBridge* bridge) noexcept {
    // Pairs with Get's acquire, so readers see the bridge's earlier writes.
    g_bridge.store(bridge, std::memory_order_release);
}

const GR_DrawingRenderBridge* GR_DrawingRenderBridge::Get() noexcept { return g_bridge.load(std::memory_order_acquire); }
