#pragma once
#include <memory>
#include <string>

// The display's own pointer moved and its left button pressed through the X server's test
// extension, so that a drag between programs runs as a person's would. QTest's mouse events
// reach this program's widgets only.
class XTestPointer {
public:
    XTestPointer();
    ~XTestPointer();  // releases the button when still held
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    // Whether the pointer can be driven: a display with the extension, and the build has its
    // library.
    [[nodiscard]] bool IsAvailable() const noexcept;
    [[nodiscard]] std::string WhyUnavailable() const;

    // Moves the pointer to the screen position, or presses or releases the left button; each
    // waits until the server has taken it.
    void MoveTo(int x, int y);
    void Press();
    void Release();

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};
