#pragma once
#include <cstdint>
#include <functional>

// The system beep. The widget layer installs the sound (the application's beep); without an
// installed sound it is silent, as in tests. Every beep is counted either way.
void UT_Beep();
// Installs the sound; an empty function makes beeps silent again.
void UT_SetBeepSound(std::function<void()> sound);
// Beeps since start-up (or the last reset).
[[nodiscard]] std::int32_t UT_GetBeepCount();
void UT_ResetBeepCount();
