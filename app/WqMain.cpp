/*
 * Sets up what the run needs in a fixed order, builds the application object and runs its event
 * loop, all inside one guard that turns an escaping exception into a result. Stack objects carry
 * the set-up, so leaving the body by either way undoes it in reverse.
 */
#include "app/WqMain.h"

#include "gui/GUT_MessageHandler.h"
#include "app/WqApplication.h"
#include "app/WqConfig.h"
#include "app/WqStartup.h"
#include "app/WqTermination.h"

#include "platform/UT_DebugOutput.h"
#include "platform/UT_MessageHandlerScope.h"

#include <QtCore/QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

constexpr int kFailed = -1;

}  // namespace

int WqRunGuarded(const std::function<int()>& body) noexcept {
    try {
        return body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
    } catch (...) {  // NOLINT(bugprone-empty-catch): unknown exceptions end the program quietly
    }
    return kFailed;
}

int WqMain(int argc, char** argv) {
    return WqRunGuarded([&argc, argv] {
        const UT_DebugOutputScope debugOutput;
        WqStartup();
        WqPrepareOpenGL();
        // The brush reads every tablet sample, not one merged event per paint.
        QCoreApplication::setAttribute(Qt::AA_CompressTabletEvents, false);
        GUT_MessageHandler handler;
        const UT_MessageHandlerScope scope(&handler);
        UT_Config::SetInstance(new WqConfig());
        WqApplication application(argc, argv);
        const WqTermination termination(&application);
        // The result is taken before the locals go: termination first restores the signal handlers
        // while its application still exists, then the application is destroyed.
        return WqApplication::exec();
    });
}
