#include "sound/MMX_SoundBufferRegistry.h"

#include "scene/MMX_SoundBuffer.h"

#include <algorithm>

MMX_SoundBuffer* MMX_FindSoundBufferBySoundName(const UT_String& name) {
    for (MMX_SoundBuffer* buffer : MMX_SoundBuffer::GetRegistry())
        if (buffer->GetSoundName() == name) return buffer;
    return nullptr;
}

void MMX_CollectSoundNames(std::vector<UT_String>& names) {
    names.clear();
    for (const MMX_SoundBuffer* buffer : MMX_SoundBuffer::GetRegistry())
        if (buffer->GetSound() != nullptr) names.push_back(buffer->GetSoundName());
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
}

void MMX_RebuildAllWaveForms(UT_Progress* progress) {
    // By position in the living list: a report shown meanwhile may let buffers come and go,
    // and a pointer taken before it could outlive its buffer.
    const std::vector<MMX_SoundBuffer*>& buffers = MMX_SoundBuffer::GetRegistry();
    for (std::size_t i = 0; i < buffers.size(); ++i) (void)buffers[i]->BuildWaveForm(progress);
}
