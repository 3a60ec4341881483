/*
 * Moves the X server's pointer and works its left button with synthetic events. With PV_HAVE_XTEST
 * defined, each action is followed by XSync, so the server has processed it before the caller goes
 * on, and Connection remembers whether the button is down so that the destructor can lift it.
 * Without it, the members are stubs: the pointer reports itself unavailable and the actions do
 * nothing.
 */
#include "tests/app/XTestPointer.h"

#ifdef PV_HAVE_XTEST
#include "tests/app/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

struct XTestPointer::Connection {
    Display* display = nullptr;
    std::string why;
    bool held = false;
};

namespace {
// X numbers the pointer's buttons from 1, the left one by default.
constexpr unsigned int kLeftButton = 1;
}  // namespace

XTestPointer::XTestPointer() : m_connection(std::make_unique<Connection>()) {
    m_connection->display = OpenXTestDisplay(m_connection->why);
}

XTestPointer::~XTestPointer() {
    if (m_connection->display == nullptr) return;
    // Sent only when a press is outstanding, so a pointer that was merely moved ends without a
    // stray release event.
    if (m_connection->held) XTestFakeButtonEvent(m_connection->display, kLeftButton, False, CurrentTime);
    XSync(m_connection->display, False);
    XCloseDisplay(m_connection->display);
}

bool XTestPointer::IsAvailable() const noexcept { return m_connection->display != nullptr; }

std::string XTestPointer::WhyUnavailable() const { return m_connection->why; }

void XTestPointer::MoveTo(int x, int y) {
    if (m_connection->display == nullptr) return;
    // A screen number of -1 means the screen the pointer is on; x and y are absolute positions
    // there, not offsets.
    XTestFakeMotionEvent(m_connection->display, -1, x, y, CurrentTime);
    XSync(m_connection->display, False);
}

void XTestPointer::Press() {
    if (m_connection->display == nullptr) return;
    XTestFakeButtonEvent(m_connection->display, kLeftButton, True, CurrentTime);
    XSync(m_connection->display, False);
    m_connection->held = true;
}

void XTestPointer::Release() {
    if (m_connection->display == nullptr) return;
    XTestFakeButtonEvent(m_connection->display, kLeftButton, False, CurrentTime);
    XSync(m_connection->display, False);
    m_connection->held = false;
}

#else

struct XTestPointer::Connection {};

XTestPointer::XTestPointer() : m_connection(std::make_unique<Connection>()) {}
XTestPointer::~XTestPointer() = default;
bool XTestPointer::IsAvailable() const noexcept { return false; }
std::string XTestPointer::WhyUnavailable() const { return "built without the X test extension's library"; }
void XTestPointer::MoveTo(int, int) {}
void XTestPointer::Press() {}
void XTestPointer::Release() {}

#endif
