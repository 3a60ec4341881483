/*
 * Sends synthetic modifier key events to the X server and keeps track of the keys it has put down.
 * With PV_HAVE_XTEST defined, Connection holds the display, the reason for a failed opening and
 * the held key codes; Press and Release keep that set current, and the destructor lets go of what
 * remains before it closes the display. Without it, the same members are stubs that report the
 * keyboard as unavailable and ignore key calls.
 */
#include "tests/app/XTestKeyboard.h"

#include <set>

#ifdef PV_HAVE_XTEST
#include "tests/app/XTestDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct XTestKeyboard::Connection {
    Display* display = nullptr;
    std::string why;
    // Key codes, not key symbols. Being a set, it holds a key pressed twice once, so one release
    // is sent for it at the end.
    std::set<unsigned int> held;
};

namespace {
KeySym xtestKeySym(XTestKeyboard::Key key) {
    switch (key) {
    case XTestKeyboard::Key::Shift: return XK_Shift_L;
    case XTestKeyboard::Key::Control: return XK_Control_L;
    // Alt leaves the switch for the final return, which also gives the function a result on every
    // path.
    case XTestKeyboard::Key::Alt: break;
    }
    return XK_Alt_L;
}
}  // namespace

XTestKeyboard::XTestKeyboard() : m_connection(std::make_unique<Connection>()) {
    m_connection->display = OpenXTestDisplay(m_connection->why);
}

XTestKeyboard::~XTestKeyboard() {
    if (m_connection->display == nullptr) return;
    for (const unsigned int code : m_connection->held) XTestFakeKeyEvent(m_connection->display, code, False, CurrentTime);
    XSync(m_connection->display, False);
    XCloseDisplay(m_connection->display);
}

bool XTestKeyboard::IsAvailable() const noexcept { return m_connection->display != nullptr; }

std::string XTestKeyboard::WhyUnavailable() const { return m_connection->why; }

void XTestKeyboard::Press(Key key) {
    if (!IsAvailable()) return;
    const unsigned int code = XKeysymToKeycode(m_connection->display, xtestKeySym(key));
    XTestFakeKeyEvent(m_connection->display, code, True, CurrentTime);
    // Xlib buffers requests; this sends them and waits until the server has processed them.
    XSync(m_connection->display, False);
    m_connection->held.insert(code);
}

void XTestKeyboard::Release(Key key) {
    if (!IsAvailable()) return;
    const unsigned int code = XKeysymToKeycode(m_connection->display, xtestKeySym(key));
    XTestFakeKeyEvent(m_connection->display, code, False, CurrentTime);
    XSync(m_connection->display, False);
    m_connection->held.erase(code);
}

#else

// Empty but complete, as make_unique and the deletion through unique_ptr require.
struct XTestKeyboard::Connection {};

XTestKeyboard::XTestKeyboard() : m_connection(std::make_unique<Connection>()) {}
XTestKeyboard::~XTestKeyboard() = default;
bool XTestKeyboard::IsAvailable() const noexcept { return false; }
std::string XTestKeyboard::WhyUnavailable() const { return "the tests were built without the XTest library (libxtst-dev)"; }
void XTestKeyboard::Press(Key /*key*/) {}
void XTestKeyboard::Release(Key /*key*/) {}

#endif
