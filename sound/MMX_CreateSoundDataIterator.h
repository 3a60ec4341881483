#pragma once
#include "sound/MMX_SoundDataIterator.h"

#include "scene/MMX_SoundFormatInfo.h"

#include <memory>
#include <optional>

class MMX_SoundData;

// A new source for the sound, owned by the caller; null for no sound and for a name whose
// extension (after a last "." that is not its first character) names no sound kind. A set
// scratch path is read when it can be; otherwise the bytes are decoded. The decoding
// source's QT_Exception passes to the caller (-43: no bytes; kNullResult: no sound stream);
// QT_Exception with the media layer's code when it cannot start.
[[nodiscard]] std::unique_ptr<MMX_SoundDataIterator> MMX_CreateSoundDataIterator(MMX_SoundData* sound);

// What the sound's source reports at its own format: rate, bits, channels, length in its own
// frames and duration; none when no source can read it.
[[nodiscard]] std::optional<MMX_SoundFormatInfo> MMX_ReadSoundFormat(MMX_SoundData& sound);

// Makes MMX_ReadSoundFormat the way sounds learn their format, MMX_CreateSoundDataIterator the
// way the scene model decodes them, MMX_ReportSoundError its report and MMX_RebuildAllWaveForms
// what MMX_ComputeAllWaveForms runs (start-up); and takes them away.
void MMX_InstallSoundDecoding();
void MMX_UninstallSoundDecoding();
