#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// Observer list over an observer interface and an update record: observers are called, in
// the order they were added, through the interface's update operation (Update unless another
// is named). The list holds plain pointers: it never owns or deletes an observer, and the same
// observer may be registered more than once.
//
// A notification walks the list as it stood when the notification began. Observers may add
// or remove observers (themselves included) from inside their update: one added meanwhile is
// not called by the running walk, one removed meanwhile is no longer called, and nested
// notifications walk independently. The walk keeps positions, not a copy, so a notification
// allocates nothing. An observable destroyed from inside an update ends the walk at once.
template <class Interface, class Data, void (Interface::*UpdateOperation)(const Data&) = &Interface::Update>
class OB_Observable {
public:
    OB_Observable() = default;
    // A copy takes the same observers in the same order (no running walk).
    OB_Observable(const OB_Observable& other) : m_observers(other.m_observers) {}
    OB_Observable& operator=(const OB_Observable& other) {
        if (this != &other) {
            StopWalks();  // the list they walk is replaced
            m_observers = other.m_observers;
        }
        return *this;
    }
    virtual ~OB_Observable() { StopWalks(); }

    // Calls every registered observer except the sender (null: every observer), in list order.
    virtual void NotifyObservers(Interface* sender, const Data& data) {
        Walk walk{0, m_observers.size(), false, m_walks};
        m_walks = &walk;
        WalkGuard guard{this, &walk};
        while (walk.next < walk.end) {
            Interface* observer = m_observers[walk.next++];
            if (observer != sender) (observer->*UpdateOperation)(data);
            if (walk.stopped) return;  // the observable may be gone: touch nothing
        }
    }

    void AddObserver(Interface* observer) { m_observers.push_back(observer); }
    // Removes the first occurrence; nothing when the observer is not registered.
    void RemoveObserver(Interface* observer) {
        const auto found = std::find(m_observers.begin(), m_observers.end(), observer);
        if (found == m_observers.end()) return;
        const std::size_t index = static_cast<std::size_t>(found - m_observers.begin());
        m_observers.erase(found);
        for (Walk* walk = m_walks; walk != nullptr; walk = walk->outer) {
            if (index < walk->next) --walk->next;
            if (index < walk->end) --walk->end;
        }
    }

    [[nodiscard]] const std::vector<Interface*>& GetObservers() const noexcept { return m_observers; }
    [[nodiscard]] std::size_t GetObserverCount() const noexcept { return m_observers.size(); }
    [[nodiscard]] bool HasObserver(const Interface* observer) const {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }

private:
    // One running notification: the next list position to call and the end of the part of the
    // list that existed when it began; kept on the notifying call's stack.
    struct Walk {
        std::size_t next;
        std::size_t end;
        bool stopped;
        Walk* outer;  // the notification this one runs inside, if any
    };
    // Unlinks the walk when the notification ends, also by an exception.
    struct WalkGuard {
        OB_Observable* observable;
        Walk* walk;
        ~WalkGuard() {
            if (!walk->stopped) observable->m_walks = walk->outer;
        }
    };

    void StopWalks() noexcept {
        for (Walk* walk = m_walks; walk != nullptr; walk = walk->outer) walk->stopped = true;
        m_walks = nullptr;
    }

    std::vector<Interface*> m_observers;
    Walk* m_walks = nullptr;  // innermost running notification
};
