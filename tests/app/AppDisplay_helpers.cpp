#include <dlfcn.h>

#include <array>

// The runs of the whole program use the display's platform, whose session-bus library keeps
// a buffer until the process ends; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// The OpenGL library unloads the software driver with the last display connection, while the
// driver still holds blocks of what the canvases drew, which the leak check then finds
// orphaned. Kept loaded, they stay the driver's.
[[maybe_unused]] const bool g_driverPinned = [] {
    constexpr std::array kDrivers{"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                                  "/usr/lib/dri/swrast_dri.so"};
    for (const char* path : kDrivers)
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) return true;
    return false;
}();

}  // namespace
