#include "platform/UT_DebugOutput.h"

#include <QtCore/QDebug>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

namespace {

QStringList g_reached;

void recordMessage(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text) { g_reached << text; }

// Sets or clears the switch for one test and puts it back.
class SwitchScope {
public:
    explicit SwitchScope(const char* value) : m_had(qEnvironmentVariableIsSet("PV_DEBUG_OUTPUT")), m_old(qgetenv("PV_DEBUG_OUTPUT")) {
        if (value != nullptr) qputenv("PV_DEBUG_OUTPUT", value);
        else qunsetenv("PV_DEBUG_OUTPUT");
    }
    ~SwitchScope() {
        if (m_had) qputenv("PV_DEBUG_OUTPUT", m_old);
        else qunsetenv("PV_DEBUG_OUTPUT");
    }
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

}  // namespace

TEST(UT_DebugOutputScope, DebugLinesPassOnlyWhenTheEnvironmentAsks) {
    const struct {
        const char* value;
        bool wanted;
    } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const auto& c : cases) {
        const SwitchScope scope(c.value);
        EXPECT_EQ(UT_DebugOutputScope::IsDebugOutputWanted(), c.wanted) << (c.value != nullptr ? c.value : "(unset)");
    }
    for (const QtMsgType type : {QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        EXPECT_TRUE(UT_DebugOutputScope::Passes(type, false));
        EXPECT_TRUE(UT_DebugOutputScope::Passes(type, true));
    }
    EXPECT_FALSE(UT_DebugOutputScope::Passes(QtDebugMsg, false));
    EXPECT_TRUE(UT_DebugOutputScope::Passes(QtDebugMsg, true));
}

TEST(UT_DebugOutputScope, TheScopeHoldsBackDebugLinesAndPutsTheHandlerBack) {
    const QtMessageHandler outer = qInstallMessageHandler(recordMessage);
    g_reached.clear();
    {
        const SwitchScope off(nullptr);
        const UT_DebugOutputScope scope;
        qDebug() << "held back";
        qWarning() << "shown";
    }
    {
        const SwitchScope on("1");
        const UT_DebugOutputScope scope;
        qDebug() << "asked for";
    }
    qDebug() << "after";
    qInstallMessageHandler(outer);
    EXPECT_EQ(g_reached, QStringList({QStringLiteral("shown"), QStringLiteral("asked for"), QStringLiteral("after")}));
}
