/*
 * Packs Qt's modifier and button state into one set of bits and tests that set for key chords.
 * Qt's modifiers do not include the space bar, so an event filter on the application object
 * follows it, and one tracker holds the result for the process. A chord test without an argument
 * fetches that state through PL_IsSpaceKeyDown, which installs the filter when needed, and passes
 * it to the overload that decides.
 */
#include "platform/PL_KeyModifiers.h"

#include "platform/UT_Config.h"

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

namespace {

// The configuration flags the chords depend on.
constexpr std::int32_t kFlagAltChord = 5;
constexpr std::int32_t kFlagNoSpaceChords = 7;
constexpr std::int32_t kFlagControlAltChord = 8;

// With no configuration this is false, which turns off the chords that need a flag and leaves on
// those that a flag disables.
bool configFlag(std::int32_t id) {
    const UT_Config* config = UT_Config::Instance();
    return config != nullptr && config->GetFlag(id);
}

// Application-wide filter that follows the space bar's presses and releases.
class SpaceKeyTracker : public QObject {
public:
    using QObject::QObject;

    bool IsDown() const noexcept { return m_down; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A held key repeats as further press and release events; skipping these keeps m_down
            // from dropping to false while the bar is still down.
            if (key->key() == Qt::Key_Space && !key->isAutoRepeat()) m_down = event->type() == QEvent::KeyPress;
            break;
        }
        case QEvent::ApplicationDeactivate:
            // The release may go to another application, so without this reset the bar could count
            // as held after the user returns.
            m_down = false;
            break;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) m_down = false;
            break;
        default:
            break;
        }
        // The base returns false, so the filter only observes and the event still reaches its
        // receiver.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_down = false;
};

// The QPointer turns null when the tracker is deleted, so the test in PL_TrackSpaceKey never meets
// a dangling pointer.
QPointer<SpaceKeyTracker>& trackerSlot() {
    static QPointer<SpaceKeyTracker> tracker;
    return tracker;
}

}  // namespace

PL_KeyModifiers::PL_KeyModifiers(bool readKeyboard) {
    if (!readKeyboard || qGuiApp == nullptr) return;
    *this = PL_KeyModifiers(QGuiApplication::queryKeyboardModifiers());
}

PL_KeyModifiers::PL_KeyModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) noexcept {
    if (modifiers & Qt::ShiftModifier) m_bits |= kShift;
    if (modifiers & Qt::ControlModifier) m_bits |= kControl;
    if (modifiers & Qt::AltModifier) m_bits |= kAlt;
    if (buttons & Qt::RightButton) m_bits |= kRightButton;
    if (buttons & Qt::MiddleButton) m_bits |= kMiddleButton;
    if (buttons & Qt::LeftButton) m_bits |= kLeftButton;
}

PL_KeyModifiers PL_KeyModifiers::FromBits(std::uint32_t bits) noexcept {
    PL_KeyModifiers modifiers;
    // Stored unmasked: bits outside the named constants survive in GetBits and count in
    // comparisons.
    modifiers.m_bits = bits;
    return modifiers;
}

bool PL_KeyModifiers::IsShiftChord() const { return IsShiftChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsShiftChord(bool spaceDown) const noexcept {
    return IsShiftDown() && !IsControlDown() && !IsAltDown() && !spaceDown;
}

bool PL_KeyModifiers::IsAltChord() const { return IsAltChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsAltChord(bool spaceDown) const {
    return IsAltDown() && !IsControlDown() && !IsShiftDown() && !spaceDown && configFlag(kFlagAltChord);
}

bool PL_KeyModifiers::IsControlSpaceChord() const { return IsControlSpaceChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsControlSpaceChord(bool spaceDown) const {
    // Alt is not tested: bits 0x6 (Control and Alt) pass here with the space bar down, and can
    // pass IsControlAltChord only with it up.
    return IsControlDown() && spaceDown && !IsShiftDown() && !configFlag(kFlagNoSpaceChords);
}

bool PL_KeyModifiers::IsControlAltChord() const { return IsControlAltChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsControlAltChord(bool spaceDown) const {
    return IsControlDown() && IsAltDown() && !IsShiftDown() && !spaceDown && configFlag(kFlagControlAltChord);
}

bool PL_KeyModifiers::IsSpaceChord() const { return IsSpaceChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsSpaceChord(bool spaceDown) const {
    return spaceDown && !IsControlDown() && !IsAltDown() && !IsShiftDown() && !configFlag(kFlagNoSpaceChords);
}

bool PL_KeyModifiers::IsControlChord() const { return IsControlChord(PL_IsSpaceKeyDown()); }
bool PL_KeyModifiers::IsControlChord(bool spaceDown) const noexcept {
    return IsControlDown() && !IsAltDown() && !spaceDown;
}

void PL_TrackSpaceKey() {
    QPointer<SpaceKeyTracker>& tracker = trackerSlot();
    if (tracker || qGuiApp == nullptr) return;
    // Owned by the application object, so it goes with it and a later application gets its own.
    tracker = new SpaceKeyTracker(qGuiApp);
    qGuiApp->installEventFilter(tracker);
}

bool PL_IsSpaceKeyDown() {
    // A tracker made here starts with the bar up, so a bar already held counts as up until its
    // next press.
    PL_TrackSpaceKey();
    const QPointer<SpaceKeyTracker>& tracker = trackerSlot();
    return tracker && tracker->IsDown();
}
