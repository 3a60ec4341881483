#pragma once

// What an acquisition asks of the program around it: every canvas host stays inert while the
// modal acquisition runs. The application implements it (as part of its command services);
// one object serves the run, reached through g_ScanHostInterface.
class UT_ScanHostInterface {
public:
    UT_ScanHostInterface() = default;
    UT_ScanHostInterface(const UT_ScanHostInterface&) = delete;
    UT_ScanHostInterface& operator=(const UT_ScanHostInterface&) = delete;
    virtual ~UT_ScanHostInterface() = default;

    // False before a modal acquisition shows its dialog, true after it closed: every canvas
    // host stays inert in between.
    virtual void NotifyCanvasHosts(bool active) = 0;
};

// Never null. Until the application installs its own object it points at a host without
// canvases, which ignores the notifications.
extern UT_ScanHostInterface* g_ScanHostInterface;
