#include "app/JyxAppCommandImplement.h"

#include "app/WqApplication.h"
#include "bitmap/scanner/UT_ScanHostInterface.h"
#include "render/views/CScrollDrawView.h"
#include "render/views/JyxAppCommandInterface.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using AppCommandServices = AppProjectTest;

// The acquisition reaches the application through the scanner's own host pointer, not the
// views' command services: both must lead to the running application.
TEST_F(AppCommandServices, TheAcquisitionsHostIsTheRunningApplication) {
    ASSERT_EQ(g_ScanHostInterface, static_cast<UT_ScanHostInterface*>(g_AppCommandInterface));
    const std::vector<CScrollDrawView*> hosts = application->GetCanvasHosts();
    ASSERT_FALSE(hosts.empty());
    g_ScanHostInterface->NotifyCanvasHosts(false);
    for (const CScrollDrawView* host : hosts) EXPECT_FALSE(host->isEnabled());
    g_ScanHostInterface->NotifyCanvasHosts(true);
    for (const CScrollDrawView* host : hosts) EXPECT_TRUE(host->isEnabled());
}

}  // namespace
