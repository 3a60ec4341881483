#pragma once
#include <functional>

// Stopping every playing sound, as the commands that move sounds need it. The sound
// playback layer installs what stops and deletes its players; until one is installed
// nothing plays and stopping does nothing.
using MMX_StopAllSoundPlayersHandler = std::function<void()>;

void MMX_StopAllSoundPlayers();
// Installs the handler (an empty one: nothing to stop); the handler it replaces.
MMX_StopAllSoundPlayersHandler MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundPlayersHandler handler);
