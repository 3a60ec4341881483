/*
 * Forwards two requests to handlers kept in function-local statics, which exist from their first
 * use on; each setter swaps in a new handler and returns the old one, so that a caller can put it
 * back.
 */
#include "sound/MMX_SoundPlayers.h"

#include <utility>

namespace {

MMX_StopAllSoundPlayersHandler& handler() {
    static MMX_StopAllSoundPlayersHandler installed;
    return installed;
}

MMX_ComputeAllWaveFormsHandler& waveFormHandler() {
    static MMX_ComputeAllWaveFormsHandler installed;
    return installed;
}

}  // namespace

void MMX_StopAllSoundPlayers() {
    // An empty std::function would throw when called, hence the test.
    if (const MMX_StopAllSoundPlayersHandler& stop = handler()) stop();
}

MMX_StopAllSoundPlayersHandler MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundPlayersHandler replacement) {
    return std::exchange(handler(), std::move(replacement));
}

void MMX_ComputeAllWaveForms(UT_Progress* progress) {
    if (const MMX_ComputeAllWaveFormsHandler& compute = waveFormHandler()) compute(progress);
}

MMX_ComputeAllWaveFormsHandler MMX_SetComputeAllWaveFormsHandler(MMX_ComputeAllWaveFormsHandler replacement) {
    return std::exchange(waveFormHandler(), std::move(replacement));
}
