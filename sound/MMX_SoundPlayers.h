#pragma once
#include <functional>

// Stopping every playing sound, as the commands that move sounds need it. The sound
// playback layer installs what stops and deletes its players; until one is installed
// nothing plays and stopping does nothing.
using MMX_StopAllSoundPlayersHandler = std::function<void()>;

void MMX_StopAllSoundPlayers();
// Installs the handler (an empty one: nothing to stop); the handler it replaces.
MMX_StopAllSoundPlayersHandler MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundPlayersHandler handler);

class UT_Progress;

// Building the wave form of every loaded sound, reporting to the progress (may be null), as
// the exposure sheet needs it before it shows thumbnails. The sound layer installs it; until
// then nothing is built.
using MMX_ComputeAllWaveFormsHandler = std::function<void(UT_Progress*)>;

void MMX_ComputeAllWaveForms(UT_Progress* progress);
MMX_ComputeAllWaveFormsHandler MMX_SetComputeAllWaveFormsHandler(MMX_ComputeAllWaveFormsHandler handler);
