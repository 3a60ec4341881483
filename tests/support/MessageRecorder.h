#pragma once
#include "platform/UT_MessageHandler.h"

#include <vector>

// Records the kind and text of every message shown and answers each with a fixed reply.
class MessageRecorder : public UT_MessageHandler {
public:
    explicit MessageRecorder(int reply = 0) : m_reply(reply) {}

    int ShowMessage(UT_MessageKind kind, const UT_String&, const UT_String& text, const UT_String&, const UT_String&,
                    const UT_String&) override {
        kinds.push_back(kind);
        texts.push_back(text);
        return m_reply;
    }

    // The reply to the messages from now on (1: the first button).
    void SetReply(int reply) noexcept { m_reply = reply; }

    std::vector<UT_MessageKind> kinds;
    std::vector<UT_String> texts;

private:
    int m_reply;
};
