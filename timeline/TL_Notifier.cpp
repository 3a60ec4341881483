#include "timeline/TL_Notifier.h"

#include "timeline/TL_Listener.h"

#include <algorithm>
#include <cstddef>

void TL_Notifier::AddListener(TL_Listener* listener) {
    if (listener == nullptr) return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
}

void TL_Notifier::Notify(int code) {
    // The count is fixed before the first call and each listener fetched anew: the list may
    // grow (never shrink) while a listener runs.
    const std::size_t count = m_listeners.size();
    for (std::size_t i = 0; i < count; ++i) m_listeners[i]->OnNotify(*this, code);
}
