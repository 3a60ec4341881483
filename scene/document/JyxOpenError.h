#pragma once
#include <stdexcept>

// Why a project could not be opened or reloaded. The document tells the user itself when it
// knows the reason (a missing or damaged file); otherwise the caller must.
class JyxOpenError : public std::runtime_error {
public:
    JyxOpenError(const char* text, bool reported) : std::runtime_error(text), m_reported(reported) {}

    [[nodiscard]] bool IsReported() const noexcept { return m_reported; }

private:
    bool m_reported = false;
};
