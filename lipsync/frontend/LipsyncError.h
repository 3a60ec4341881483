#pragma once
#include <stdexcept>
#include <string>

// A fatal report of the recogniser: its code (above 0) and its text as formatted. Thrown by
// ReportError after the report is written; the lip-sync driver catches it and ends the run,
// so the program and the user's work carry on.
class LipsyncError : public std::runtime_error {
public:
    LipsyncError(int code, const std::string& text) : std::runtime_error(text), m_code(code) {}

    [[nodiscard]] int GetCode() const noexcept { return m_code; }

private:
    int m_code = 0;
};
