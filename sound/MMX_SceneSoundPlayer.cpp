/*
 * Makes scene sound players through one replaceable factory shared by the whole program.
 */
#include "sound/MMX_SceneSoundPlayer.h"

#include <utility>

namespace {

// Built on first use, so it is ready even for a caller that runs during static initialisation.
MMX_SceneSoundPlayerFactory& sceneSoundFactory() {
    static MMX_SceneSoundPlayerFactory installed;
    return installed;
}

}  // namespace

std::unique_ptr<MMX_SceneSoundPlayer> MMX_CreateSceneSoundPlayer(const AS_CellIterator& cells, std::int32_t frameRate,
                                                                 MMX_SceneSoundMode mode) {
    const MMX_SceneSoundPlayerFactory& make = sceneSoundFactory();
    if (!make) return nullptr;
    return make(cells, frameRate, mode);
}

MMX_SceneSoundPlayerFactory MMX_SetSceneSoundPlayerFactory(MMX_SceneSoundPlayerFactory replacement) {
    // The old factory is handed back so the caller can restore it later.
    return std::exchange(sceneSoundFactory(), std::move(replacement));
}
