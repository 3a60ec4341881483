/*
 * ShowMessage gathers distinct texts, and the destructor joins them into one string for a single
 * UT_ShowWarning call, or makes no call if there are none.
 */
#include "swf/import/FLImport_MessageHandler.h"

#include <algorithm>

FLImport_MessageHandler::~FLImport_MessageHandler() {
    if (m_messages.empty()) return;
    UT_String text;
    for (const UT_String& message : m_messages) text += message + u'\n';
    (void)UT_ShowWarning(text);
}

int FLImport_MessageHandler::ShowMessage(UT_MessageKind /*kind*/, const UT_String& /*title*/, const UT_String& text,
                                         const UT_String& firstButton, const UT_String& /*secondButton*/,
                                         const UT_String& /*thirdButton*/) {
    // A first button marks a question. Other messages return 1, repeated ones included.
    if (!firstButton.empty()) return 0;
    if (std::find(m_messages.begin(), m_messages.end(), text) == m_messages.end()) m_messages.push_back(text);
    return 1;
}
