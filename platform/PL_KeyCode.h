#pragma once
#include <cstdint>

// One key of a key event, in Qt's key numbering (Qt::Key).
class PL_KeyCode {
public:
    PL_KeyCode() = default;
    explicit PL_KeyCode(std::int32_t code) noexcept : m_code(code) {}

    void SetCode(std::int32_t code) noexcept { m_code = code; }
    [[nodiscard]] std::int32_t GetCode() const noexcept { return m_code; }

    // Shift, Control, Meta or Alt.
    [[nodiscard]] bool IsModifierKey() const noexcept;
    [[nodiscard]] bool IsLeftArrow() const noexcept;
    [[nodiscard]] bool IsUpArrow() const noexcept;
    [[nodiscard]] bool IsRightArrow() const noexcept;
    [[nodiscard]] bool IsDownArrow() const noexcept;
    [[nodiscard]] bool IsEscape() const noexcept;
    // Backspace or Delete.
    [[nodiscard]] bool IsDeleteKey() const noexcept;

    bool operator==(const PL_KeyCode&) const = default;

private:
    std::int32_t m_code = 0;
};
