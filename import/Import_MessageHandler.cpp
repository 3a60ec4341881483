#include "import/Import_MessageHandler.h"

#include <algorithm>

int Import_MessageHandler::ShowMessage(UT_MessageKind /*kind*/, const UT_String& /*title*/, const UT_String& text,
                                       const UT_String& firstButton, const UT_String& /*secondButton*/,
                                       const UT_String& /*thirdButton*/) {
    // Nobody is there to answer a question during an import.
    if (!firstButton.empty()) return 0;
    if (std::find(m_texts.begin(), m_texts.end(), text) == m_texts.end()) m_texts.push_back(text);
    return 1;
}

bool Import_MessageHandler::GetMessages(UT_String& text) const {
    for (const UT_String& kept : m_texts) {
        text += kept;
        text += u'\n';
    }
    return !text.empty();
}
