// The runs of the whole program use the display's platform, whose session-bus library keeps
// a buffer until the process ends; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
