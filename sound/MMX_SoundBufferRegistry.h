#pragma once
#include "platform/UT_String.h"

#include <vector>

class MMX_SoundBuffer;
class UT_Progress;

// Operations over every living sound buffer (MMX_SoundBuffer::GetRegistry), in order of
// construction. GUI thread only.

// The first buffer whose sound has the name; null when none has.
[[nodiscard]] MMX_SoundBuffer* MMX_FindSoundBufferBySoundName(const UT_String& name);
// The distinct names of the buffers' sounds, in ascending order of their UTF-16 code units;
// buffers without a sound give no name.
void MMX_CollectSoundNames(std::vector<UT_String>& names);
// Builds the wave form of every buffer's sound (MMX_SoundBuffer::BuildWaveForm), all with the
// one progress (may be null).
void MMX_RebuildAllWaveForms(UT_Progress* progress);
