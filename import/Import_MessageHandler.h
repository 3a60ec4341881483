#pragma once
#include "platform/UT_MessageHandler.h"
#include "platform/UT_String.h"

#include <vector>

// Collects the messages of an import instead of showing them, while it is the current
// handler: each distinct text once, in the order first shown. A question (a message with a
// first button) is answered 0 and not kept. Made and owned by the import that installs it.
class Import_MessageHandler : public UT_MessageHandler {
public:
    Import_MessageHandler() = default;

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                    const UT_String& secondButton, const UT_String& thirdButton) override;

    // Appends each kept text and a line feed; true when the text is then not empty.
    bool GetMessages(UT_String& text) const;
    [[nodiscard]] const std::vector<UT_String>& GetTexts() const noexcept { return m_texts; }

private:
    std::vector<UT_String> m_texts;
};
