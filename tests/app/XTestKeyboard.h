#pragma once
#include <memory>
#include <string>

// Modifier keys held down on the display's own keyboard through the X server's test
// extension, so that code reading the keyboard's state (not an event's) sees them. QTest's key
// events reach the widgets only and leave that state as it is.
class XTestKeyboard {
public:
    enum class Key { Shift, Alt, Control };

    XTestKeyboard();
    ~XTestKeyboard();  // releases every key still held
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // Whether keys can be pressed: a display with the extension, and the build has its library.
    [[nodiscard]] bool IsAvailable() const noexcept;
    // Why not, when it is not.
    [[nodiscard]] std::string WhyUnavailable() const;

    // Presses or releases the key and waits until the server has taken it.
    void Press(Key key);
    void Release(Key key);

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
