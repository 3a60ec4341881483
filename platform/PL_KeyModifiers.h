#pragma once
#include <QtCore/Qt>

#include <cstdint>

// The modifier keys and mouse buttons of one input event, or of the keyboard right now, as
// one set of bits (kShift ...). The chord tests turn them into the drawing tools' temporary
// switches; they also read the space bar and flags of the configuration (a flag counts as
// unset while no configuration is installed).
class PL_KeyModifiers {
public:
    static constexpr std::uint32_t kShift = 0x1;
    static constexpr std::uint32_t kControl = 0x2;
    static constexpr std::uint32_t kAlt = 0x4;
    static constexpr std::uint32_t kRightButton = 0x10;
    static constexpr std::uint32_t kMiddleButton = 0x20;
    static constexpr std::uint32_t kLeftButton = 0x40;

    // The empty set; with readKeyboard, Shift, Control and Alt as the keyboard holds them now
    // (nothing without a GUI application).
    explicit PL_KeyModifiers(bool readKeyboard = false);
    // From an event's modifiers and buttons; the Meta modifier and other buttons are dropped.
    explicit PL_KeyModifiers(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton) noexcept;
    // One modifier alone (without this, the enum would pick the bool constructor).
    explicit PL_KeyModifiers(Qt::KeyboardModifier modifier) noexcept
        : PL_KeyModifiers(Qt::KeyboardModifiers(modifier)) {}
    [[nodiscard]] static PL_KeyModifiers FromBits(std::uint32_t bits) noexcept;

    [[nodiscard]] std::uint32_t GetBits() const noexcept { return m_bits; }

    [[nodiscard]] bool IsShiftDown() const noexcept { return (m_bits & kShift) != 0; }
    [[nodiscard]] bool IsControlDown() const noexcept { return (m_bits & kControl) != 0; }
    [[nodiscard]] bool HasControl() const noexcept { return IsControlDown(); }
    [[nodiscard]] bool IsAltDown() const noexcept { return (m_bits & kAlt) != 0; }
    [[nodiscard]] bool IsAlt() const noexcept { return IsAltDown(); }
    [[nodiscard]] bool IsRightButton() const noexcept { return (m_bits & kRightButton) != 0; }
    [[nodiscard]] bool IsMiddleButton() const noexcept { return (m_bits & kMiddleButton) != 0; }
    [[nodiscard]] bool IsLeftButton() const noexcept { return (m_bits & kLeftButton) != 0; }
    // There is no Command key here: always false, and callers test Control instead.
    [[nodiscard]] bool IsCommandDown() const noexcept { return false; }

    // The chords, with the space bar's state as PL_IsSpaceKeyDown tells it, or as given.
    // Shift alone (space up).
    [[nodiscard]] bool IsShiftChord() const;
    [[nodiscard]] bool IsShiftChord(bool spaceDown) const noexcept;
    // Alt alone (space up), when configuration flag 5 is set.
    [[nodiscard]] bool IsAltChord() const;
    [[nodiscard]] bool IsAltChord(bool spaceDown) const;
    // Control with the space bar, without Shift (Alt does not matter), unless flag 7 is set.
    [[nodiscard]] bool IsControlSpaceChord() const;
    [[nodiscard]] bool IsControlSpaceChord(bool spaceDown) const;
    // Control and Alt without Shift (space up), when flag 8 is set.
    [[nodiscard]] bool IsControlAltChord() const;
    [[nodiscard]] bool IsControlAltChord(bool spaceDown) const;
    // The space bar alone, unless flag 7 is set.
    [[nodiscard]] bool IsSpaceChord() const;
    [[nodiscard]] bool IsSpaceChord(bool spaceDown) const;
    // Control without Alt (space up); Shift does not matter.
    [[nodiscard]] bool IsControlChord() const;
    [[nodiscard]] bool IsControlChord(bool spaceDown) const noexcept;

    bool operator==(const PL_KeyModifiers&) const = default;

private:
    std::uint32_t m_bits = 0;
};

// Whether the space bar is held down, as the application's key events told it: a press sets
// it, a release or the application losing the keyboard clears it. False without a GUI
// application. The tracking starts with PL_TrackSpaceKey (the application calls it at
// start-up) or the first call of this function. GUI thread only.
[[nodiscard]] bool PL_IsSpaceKeyDown();
void PL_TrackSpaceKey();
