#pragma once
#include "tests/support/TestFolder.h"

#include <cstdlib>

// Points SANE at a private configuration that loads only its "test" backend, whose two
// devices "test:0" and "test:1" give known pictures without hardware. SANE reads the
// configuration folder once per process, so the folder lives as long as the test program;
// call this before the first sane_init.
inline void UseSaneTestBackend() {
    static const TestFolder folder;
    static const bool written = [] {
        folder.WriteFile("dll.conf", "test\n");
        folder.WriteFile("test.conf",
                         "number_of_devices 2\n"
                         "mode Gray\n"
                         "depth 8\n"
                         "resolution 50.0\n"
                         "test-picture \"Solid black\"\n");
        ::setenv("SANE_CONFIG_DIR", folder.Path().c_str(), 1);
        return true;
    }();
    (void)written;
}
