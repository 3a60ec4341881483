/*
 * Holds one unowned service pointer, null until an installer sets it; installing returns the
 * previous one for restoring.
 */
#include "sound/MMX_SoundService.h"

#include <utility>

namespace {

MMX_SoundService*& installedSoundService() {
    static MMX_SoundService* service = nullptr;
    return service;
}

}  // namespace

MMX_SoundService* MMX_GetSoundService() noexcept { return installedSoundService(); }

MMX_SoundService* MMX_InstallSoundService(MMX_SoundService* service) noexcept {
    return std::exchange(installedSoundService(), service);
}
