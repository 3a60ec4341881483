#pragma once
#include <vector>

class TL_Listener;

// The event codes of timeline notifications; the numbers are the values compared.
enum class TL_NotifyCode : int {
    Changed = 0,        // the sender's state changed
    BeforePaint = 1,    // the sender is about to paint
    Tracking = 2,       // the sender's value changed during a gesture
    DragBegin = 9898,   // a drag selector was pressed
    DragEnd = 9899,     // a drag selector was released after a drag
};

// The synchronous event source of the timeline's windows and controls: an ordered list of
// listeners, each registered once, called in registration order. The listeners are not owned
// and stay registered for the notifier's lifetime; destroying a notifier tells none of them.
class TL_Notifier {
public:
    TL_Notifier() = default;
    // A copy starts with no listeners: they registered with the original.
    TL_Notifier(const TL_Notifier&) {}
    TL_Notifier& operator=(const TL_Notifier&) { return *this; }
    virtual ~TL_Notifier() = default;

    // Appends the listener unless this very listener is registered already.
    void AddListener(TL_Listener* listener);
    // Calls OnNotify of every listener registered before the call. A listener registered
    // during the dispatch is first called by the next Notify; a nested Notify runs whole.
    void Notify(int code);
    void Notify(TL_NotifyCode code) { Notify(static_cast<int>(code)); }

    [[nodiscard]] int GetListenerCount() const noexcept { return static_cast<int>(m_listeners.size()); }

protected:
    // For objects whose copies hear as the original does (the visual controls).
    void CopyListenersFrom(const TL_Notifier& other) { m_listeners = other.m_listeners; }

private:
    std::vector<TL_Listener*> m_listeners;  // not owned, registration order, no duplicates
};
