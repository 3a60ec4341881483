#pragma once
#include "platform/SharedHandle.h"
#include "platform/UT_String.h"

#include <cstddef>
#include <vector>

class DB_Exception;

// Gathers the error texts of every step of one save or load, so that the user sees them
// together in one message when the outermost user lets go. Shared through SharedHandle
// (DB_GetCurrentErrorCollector); the last owning handle destroys it, and a claimed collector
// that holds errors shows them then. A collector nobody claimed shows nothing.
class DB_ErrorCollector {
public:
    // Errors listed in the message; the rest are summed up by one more-errors line.
    static constexpr std::size_t kMaxShownErrors = 10;

    DB_ErrorCollector() = default;
    DB_ErrorCollector(const DB_ErrorCollector&) = delete;
    DB_ErrorCollector& operator=(const DB_ErrorCollector&) = delete;
    virtual ~DB_ErrorCollector();

    // The current collector, made (and made current) when none is alive.
    [[nodiscard]] static SharedHandle<DB_ErrorCollector> Join();

    void AddError(const UT_String& text);
    void AddException(const DB_Exception& exception);
    [[nodiscard]] bool IsEmpty() const noexcept { return m_errors.empty(); }
    [[nodiscard]] const std::vector<UT_String>& GetErrors() const noexcept { return m_errors; }

    // Claims the collector for its first user: sets the header and makes the collector show
    // its errors when it is destroyed. Nothing changes when it is claimed already.
    void SetHeader(const UT_String& header);
    [[nodiscard]] bool IsClaimed() const noexcept { return m_show; }
    [[nodiscard]] const UT_String& GetHeader() const noexcept { return m_header; }

    // Shows the collected errors under the header; nothing when there are none.
    void Show(const UT_String& header) const;
    // The text Show shows: the header and a blank line (when the header is not empty), the
    // first kMaxShownErrors errors one to a line, then "IDS_DB_MORE_ERRORS" when more follow.
    [[nodiscard]] static UT_String BuildMessage(const UT_String& header, const std::vector<UT_String>& errors);

private:
    std::vector<UT_String> m_errors;
    UT_String m_header;
    bool m_show = false;
};

// An owning handle on the current collector; see DB_ErrorCollector::Join.
[[nodiscard]] SharedHandle<DB_ErrorCollector> DB_GetCurrentErrorCollector();
