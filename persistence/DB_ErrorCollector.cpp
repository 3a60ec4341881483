/*
 * Collects error texts in one shared object and shows them in a single message when it is
 * destroyed. Join hands each caller an owning handle on the same collector while one is alive, so
 * nested steps add to one list. SetHeader arms the display; the destructor then passes the list
 * through Show and BuildMessage.
 */
#include "persistence/DB_ErrorCollector.h"

#include "persistence/DB_Exception.h"

#include "platform/UT_MessageHandler.h"

namespace {

// Does not keep the collector alive: it only finds the one that the holders share.
SharedHandle<DB_ErrorCollector>& currentCollector() {
    static SharedHandle<DB_ErrorCollector> current;
    return current;
}

}  // namespace

DB_ErrorCollector::~DB_ErrorCollector() {
    if (!m_show || m_errors.empty()) return;
    try {
        Show(m_header);
    } catch (...) {
        // A destructor must not throw: an error while showing is dropped.
    }
}

SharedHandle<DB_ErrorCollector> DB_ErrorCollector::Join() {
    SharedHandle<DB_ErrorCollector>& current = currentCollector();
    if (current.Get() != nullptr) return current.MakeOwning();
    SharedHandle<DB_ErrorCollector> created(new DB_ErrorCollector());
    // An owning handle here would keep the collector alive, and its destructor would not show the
    // errors when the last user lets go.
    current = created.MakeNonOwning();
    return created;
}

SharedHandle<DB_ErrorCollector> DB_GetCurrentErrorCollector() { return DB_ErrorCollector::Join(); }

void DB_ErrorCollector::AddError(const UT_String& text) { m_errors.push_back(text); }

void DB_ErrorCollector::AddException(const DB_Exception& exception) { m_errors.push_back(exception.GetMessage()); }

void DB_ErrorCollector::SetHeader(const UT_String& header) {
    if (m_show) return;
    m_header = header;
    m_show = true;
}

UT_String DB_ErrorCollector::BuildMessage(const UT_String& header, const std::vector<UT_String>& errors) {
    UT_String text;
    if (!header.empty()) text += header + u"\n\n";
    for (std::size_t i = 0; i < errors.size(); ++i) {
        // With 12 errors, indexes 0 to 9 are listed and index 10 adds the closing line instead.
        if (i == kMaxShownErrors) {
            text += DB_GetString("IDS_DB_MORE_ERRORS") + u"\n";
            break;
        }
        text += errors[i] + u"\n";
    }
    return text;
}

void DB_ErrorCollector::Show(const UT_String& header) const {
    if (m_errors.empty()) return;
    UT_ShowMessage(UT_MessageKind::Critical, UT_String(), BuildMessage(header, m_errors));
}
