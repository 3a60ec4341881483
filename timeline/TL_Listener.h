#pragma once

class TL_Notifier;

// Hears the notifications of the timeline objects it registered with. A listener that only
// needs to know which part changed overrides OnChanged; one that cares about the event code
// overrides OnNotify. Listeners are not owned by the notifiers they hear.
class TL_Listener {
public:
    TL_Listener() = default;
    TL_Listener(const TL_Listener&) = default;
    TL_Listener& operator=(const TL_Listener&) = default;
    virtual ~TL_Listener() = default;

    virtual void OnChanged(TL_Notifier& /*sender*/) {}
    // Every code reaches OnChanged unless this is overridden.
    virtual void OnNotify(TL_Notifier& sender, int /*code*/) { OnChanged(sender); }
};
