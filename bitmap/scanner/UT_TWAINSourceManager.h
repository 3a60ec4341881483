#pragma once
#include "bitmap/scanner/UT_TWAINTypes.h"

#include <cstdint>
#include <functional>

// A scanner source manager: opens itself and one source at a time, lets the user pick a
// source, enables it (with or without its own user interface) and hands over images strip
// by strip. Every operation returns a return code (kTwrc...). A source tells the
// application that an image is ready or that the user closed it by a message (kMsgXferReady,
// kMsgCloseDSReq) delivered to the message sink, always later on the GUI thread, never from
// inside one of these operations. The process keeps one manager (see UT_TWAIN).
class UT_TWAINSourceManager {
public:
    // Receives a source message; answers whether the application took it.
    using MessageSink = std::function<bool(std::uint16_t message)>;

    virtual ~UT_TWAINSourceManager() = default;

    // Opens the manager for the application; parent is the window dialogs belong to.
    [[nodiscard]] virtual std::uint16_t OpenManager(const UT_TWAINIdentity& application, QWidget* parent) = 0;
    [[nodiscard]] virtual std::uint16_t CloseManager() = 0;
    // Lets the user choose a source; on success source names it. kTwrcCancel when the user
    // declined.
    [[nodiscard]] virtual std::uint16_t UserSelect(UT_TWAINIdentity& source) = 0;
    // Opens the source the identity names (the default source when its product name is
    // empty) and fills in the rest of the identity.
    [[nodiscard]] virtual std::uint16_t OpenSource(UT_TWAINIdentity& source) = 0;
    [[nodiscard]] virtual std::uint16_t CloseSource() = 0;
    [[nodiscard]] virtual std::uint16_t EnableSource(const UT_TWAINUserInterface& ui) = 0;
    [[nodiscard]] virtual std::uint16_t DisableSource(const UT_TWAINUserInterface& ui) = 0;
    // About the image that is ready.
    [[nodiscard]] virtual std::uint16_t GetSetupMemXfer(UT_TWAINSetupMemXfer& setup) = 0;
    [[nodiscard]] virtual std::uint16_t GetImageInfo(UT_TWAINImageInfo& info) = 0;
    // Writes the next strip into strip.memory and describes it; kTwrcXferDone with the last.
    [[nodiscard]] virtual std::uint16_t GetImageMemXfer(UT_TWAINImageMemXfer& strip) = 0;
    // Ends the current transfer; pending tells how many images are still waiting.
    [[nodiscard]] virtual std::uint16_t EndXfer(UT_TWAINPendingXfers& pending) = 0;
    // Drops every waiting image.
    [[nodiscard]] virtual std::uint16_t ResetXfers(UT_TWAINPendingXfers& pending) = 0;

    void SetMessageSink(MessageSink sink) { m_sink = std::move(sink); }

protected:
    UT_TWAINSourceManager() = default;

    // Hands a source message to the sink; false without one.
    bool SendMessage(std::uint16_t message) const { return m_sink ? m_sink(message) : false; }

private:
    MessageSink m_sink;
};
