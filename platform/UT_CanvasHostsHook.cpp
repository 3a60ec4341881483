#include "platform/UT_CanvasHostsHook.h"

namespace {

UT_CanvasHostsHook& installedHook() {
    static UT_CanvasHostsHook hook;
    return hook;
}

}  // namespace

void UT_SetCanvasHostsHook(UT_CanvasHostsHook hook) { installedHook() = std::move(hook); }

void UT_NotifyCanvasHosts(bool active) {
    // A copy: the hook may install another one.
    if (const UT_CanvasHostsHook hook = installedHook()) hook(active);
}
