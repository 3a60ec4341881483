#pragma once
#include <QtCore/QString>
#include <QtCore/QtMessageHandler>

// The program's own filter on Qt's message handler: debug lines reach the console only when
// the environment variable PV_DEBUG_OUTPUT is set to something other than "0"; information,
// warnings and errors always pass. Installed by main for the life of the run; the scope puts
// the handler it found back when it ends. GUI and worker threads alike.
class UT_DebugOutputScope {
public:
    UT_DebugOutputScope();
    ~UT_DebugOutputScope();
    UT_DebugOutputScope(const UT_DebugOutputScope&) = delete;
    UT_DebugOutputScope& operator=(const UT_DebugOutputScope&) = delete;

    // Whether the environment asks for debug output, read once per call.
    [[nodiscard]] static bool IsDebugOutputWanted();
    // Whether a message of the type reaches the previous handler.
    [[nodiscard]] static bool Passes(QtMsgType type, bool debugWanted) noexcept;

private:
    QtMessageHandler m_previous = nullptr;
};
