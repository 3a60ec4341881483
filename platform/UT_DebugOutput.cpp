/*
 * Puts filterMessage in front of Qt's current message handler while a scope lives. The constructor
 * reads the environment once and shares the choice and the previous handler with the filter
 * through two atomics.
 */
#include "platform/UT_DebugOutput.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <atomic>

namespace {

constexpr char kVariable[] = "PV_DEBUG_OUTPUT";

// Read by the handler on any thread; written only while a scope is made or ends.
std::atomic<QtMessageHandler> g_previous{nullptr};
std::atomic<bool> g_debugWanted{false};

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!UT_DebugOutputScope::Passes(type, g_debugWanted.load())) return;
    if (QtMessageHandler previous = g_previous.load()) previous(type, context, text);
}

}  // namespace

UT_DebugOutputScope::UT_DebugOutputScope() {
    // Stored before the handler is installed, so the first filtered message already sees the
    // choice.
    g_debugWanted.store(IsDebugOutputWanted());
    m_previous = qInstallMessageHandler(filterMessage);
    g_previous.store(m_previous);
}

UT_DebugOutputScope::~UT_DebugOutputScope() {
    qInstallMessageHandler(m_previous);
    g_previous.store(nullptr);
}

bool UT_DebugOutputScope::IsDebugOutputWanted() {
    const QByteArray value = qgetenv(kVariable);
    // An unset or empty variable counts as off, as does exactly "0"; "00" counts as on.
    return !value.isEmpty() && value != "0";
}

bool UT_DebugOutputScope::Passes(QtMsgType type, bool debugWanted) noexcept { return type != QtDebugMsg || debugWanted; }
