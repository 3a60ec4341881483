#include "app/WqMain.h"

#include <cstdlib>

#include <unistd.h>

namespace {

// Building a large drawing touches many fresh pages of the heap; with the C library's malloc
// asking for transparent huge pages there are far fewer page faults. The library reads the
// setting only as a program starts, so the program starts itself once more with it, unless the
// caller gave settings of their own. Should that fail, it goes on without.
void StartAgainWithHugePageMalloc(char** argv) {
    if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
    (void)execv("/proc/self/exe", argv);
    (void)unsetenv("GLIBC_TUNABLES");
}

}  // namespace

int main(int argc, char** argv) {
    StartAgainWithHugePageMalloc(argv);
    return WqMain(argc, argv);
}
