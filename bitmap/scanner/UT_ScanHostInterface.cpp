#include "bitmap/scanner/UT_ScanHostInterface.h"

namespace {

class NoCanvasHosts final : public UT_ScanHostInterface {
public:
    void NotifyCanvasHosts(bool /*active*/) override {}
};

NoCanvasHosts g_noCanvasHosts;

}  // namespace

// Constant-initialised: valid before any dynamic initialisation runs.
UT_ScanHostInterface* g_ScanHostInterface = &g_noCanvasHosts;
