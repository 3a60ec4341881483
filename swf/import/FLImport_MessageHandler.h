#pragma once
#include "platform/UT_MessageHandler.h"
#include "platform/UT_String.h"

#include <vector>

// Collects the messages shown while a Flash movie is converted, each text once in the order of
// arrival; questions are answered 0 and not collected. When destroyed it shows what it
// collected as one warning, each text followed by a line feed, through the handler current
// then: the owner makes the previous handler current again before destroying it.
class FLImport_MessageHandler : public UT_MessageHandler {
public:
    FLImport_MessageHandler() = default;
    FLImport_MessageHandler(const FLImport_MessageHandler&) = delete;
    FLImport_MessageHandler& operator=(const FLImport_MessageHandler&) = delete;
    ~FLImport_MessageHandler() override;

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& firstButton,
                    const UT_String& secondButton, const UT_String& thirdButton) override;

    [[nodiscard]] const std::vector<UT_String>& GetMessages() const noexcept { return m_messages; }

private:
    std::vector<UT_String> m_messages;
};
