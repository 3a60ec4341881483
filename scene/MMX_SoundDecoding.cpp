/*
 * Keeps the one installed decoding in a function-local static that starts empty on first use;
 * installing swaps it and returns the previous one.
 */
#include "scene/MMX_SoundDecoding.h"

#include <utility>

namespace {

MMX_SoundDecoding& installedSoundDecoding() {
    static MMX_SoundDecoding installed;
    return installed;
}

}  // namespace

MMX_SoundDecoding MMX_SetSoundDecoding(MMX_SoundDecoding decoding) {
    return std::exchange(installedSoundDecoding(), std::move(decoding));
}

const MMX_SoundDecoding& MMX_GetSoundDecoding() { return installedSoundDecoding(); }
