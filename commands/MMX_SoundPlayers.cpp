/*
 * Keeps one program-wide stop handler in a function-local static, created on first use, so it can
 * be installed even during static initialisation.
 */
#include "commands/MMX_SoundPlayers.h"

#include <utility>

namespace {

MMX_StopAllSoundPlayersHandler& handler() {
    static MMX_StopAllSoundPlayersHandler installed;
    return installed;
}

}  // namespace

void MMX_StopAllSoundPlayers() {
    if (const MMX_StopAllSoundPlayersHandler& stop = handler()) stop();
}

MMX_StopAllSoundPlayersHandler MMX_SetStopAllSoundPlayersHandler(MMX_StopAllSoundPlayersHandler replacement) {
    return std::exchange(handler(), std::move(replacement));
}
