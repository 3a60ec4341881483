// The runs of the whole program use the display's platform, whose session-bus library keeps
// a buffer until the process ends, and the scanner back-ends' USB library keeps its context;
// neither is a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:libusb-1.0.so\n"; }
