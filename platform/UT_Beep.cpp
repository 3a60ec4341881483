#include "platform/UT_Beep.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<std::int32_t> g_beeps{0};
std::mutex g_soundMutex;
std::function<void()>& sound() {
    static std::function<void()> installed;
    return installed;
}

}  // namespace

void UT_Beep() {
    ++g_beeps;
    std::function<void()> play;
    {
        const std::lock_guard<std::mutex> lock(g_soundMutex);
        play = sound();
    }
    if (play) play();
}

void UT_SetBeepSound(std::function<void()> play) {
    const std::lock_guard<std::mutex> lock(g_soundMutex);
    sound() = std::move(play);
}

std::int32_t UT_GetBeepCount() { return g_beeps.load(); }
void UT_ResetBeepCount() { g_beeps = 0; }
