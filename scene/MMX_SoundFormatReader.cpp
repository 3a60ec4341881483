/*
 * Holds the process-wide format reader in a function-local static that starts empty; setting
 * exchanges it, so a caller can put the returned one back.
 */
#include "scene/MMX_SoundFormatReader.h"

#include <utility>

namespace {

MMX_SoundFormatReader& installedSoundFormatReader() {
    static MMX_SoundFormatReader installed;
    return installed;
}

}  // namespace

MMX_SoundFormatReader MMX_SetSoundFormatReader(MMX_SoundFormatReader reader) {
    return std::exchange(installedSoundFormatReader(), std::move(reader));
}

const MMX_SoundFormatReader& MMX_GetSoundFormatReader() { return installedSoundFormatReader(); }
