#pragma once
#include <functional>

// How code below the application tells every canvas host that a modal acquisition starts
// (false) or has ended (true). The application installs the hook that forwards the flag
// to its canvas hosts; until then the notification does nothing. GUI thread only.
using UT_CanvasHostsHook = std::function<void(bool active)>;

// Replaces the installed hook; an empty hook removes it.
void UT_SetCanvasHostsHook(UT_CanvasHostsHook hook);
void UT_NotifyCanvasHosts(bool active);
