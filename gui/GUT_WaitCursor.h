#pragma once

// What long operations hold while they run: the wait cursor can be taken away (before a
// message is shown) and put back.
class GUT_WaitCursorInterface {
public:
    GUT_WaitCursorInterface() = default;
    GUT_WaitCursorInterface(const GUT_WaitCursorInterface&) = delete;
    GUT_WaitCursorInterface& operator=(const GUT_WaitCursorInterface&) = delete;
    virtual ~GUT_WaitCursorInterface() = default;

    virtual void Restore() = 0;
    virtual void Resume() = 0;
};

// The application's wait cursor for the lifetime of the object, made on the stack around a
// long operation. It pushes one override cursor while active and pops exactly that one.
class GUT_WaitCursor : public GUT_WaitCursorInterface {
public:
    GUT_WaitCursor();
    ~GUT_WaitCursor() override;

    // Puts the previous cursor back; nothing when already restored.
    void Restore() override;
    // Shows the wait cursor again; nothing while it shows.
    void Resume() override;
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }

private:
    bool m_active = false;
    bool m_pushed = false;  // an override cursor was pushed (there is a GUI application)
};
