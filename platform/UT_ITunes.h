#pragma once
#include "platform/UT_String.h"

// Hand-off of an exported movie to an outside media library. No such library can be
// reached on this platform: the check always answers false and the hand-off does nothing,
// so the export dialog tells the user that the player is missing.
[[nodiscard]] bool UT_IsITunesInstalled() noexcept;
void UT_AddToITunes(const UT_String& filePath) noexcept;
