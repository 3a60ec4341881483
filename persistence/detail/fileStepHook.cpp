#include "persistence/detail/fileStepHook.h"

namespace {

FileStepHook g_hook = nullptr;

}  // namespace

void setFileStepHook(FileStepHook hook) noexcept {
    g_hook = hook;
}

void runFileStepHook() {
    if (g_hook != nullptr) g_hook();
}
