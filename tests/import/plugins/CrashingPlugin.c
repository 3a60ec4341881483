/* Importer plug-ins whose start-up function never comes back as it should: how it fails is
   chosen at build time (PV_PLUGIN_FAILURE: 1 crashes, 2 aborts, 3 exits, 4 hangs). */
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((visibility("default"))) void SDKImporterInit(void* framework) {
    (void)framework;
#if PV_PLUGIN_FAILURE == 1
    raise(SIGSEGV);
#elif PV_PLUGIN_FAILURE == 2
    abort();
#elif PV_PLUGIN_FAILURE == 3
    exit(3);
#else
    for (;;) pause();
#endif
}
