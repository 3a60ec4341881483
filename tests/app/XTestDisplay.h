#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <string>

// A connection to the display for driving it through the X server's test extension; null,
// with the reason in `why`, when no display can be opened or its server lacks the extension.
// The caller closes it.
inline Display* OpenXTestDisplay(std::string& why) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        why = "no X display can be opened";
        return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        why = "the X server does not offer the XTEST extension";
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}
