#include "sound/MMX_CreateSoundDataIterator.h"

#include "sound/MMX_QTSoundDataIterator.h"
#include "sound/MMX_ScratchSoundDataIterator.h"
#include "sound/MMX_SoundFormatTable.h"

#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatReader.h"

#include "platform/QT_Exception.h"
#include "platform/QT_Initialize.h"

std::unique_ptr<MMX_SoundDataIterator> MMX_CreateSoundDataIterator(MMX_SoundData* sound) {
    if (sound == nullptr) return nullptr;
    const UT_String& name = sound->GetName();
    const std::size_t dot = name.rfind(u'.');
    const UT_String extension = dot == UT_String::npos || dot == 0 ? UT_String() : name.substr(dot + 1);
    if (!MMX_IsSoundExtension(extension)) return nullptr;
    if (sound->GetScratchPath().IsSet()) {
        try {
            return std::make_unique<MMX_ScratchSoundDataIterator>(*sound);
        } catch (const QT_Exception&) {
            // The scratch file is gone: the sound's own bytes are decoded instead.
        }
    }
    if (const int started = QT_InitializeOnce(); started != 0) throw QT_Exception(started);
    return std::make_unique<MMX_QTSoundDataIterator>(*sound);
}

std::optional<MMX_SoundFormatInfo> MMX_ReadSoundFormat(MMX_SoundData& sound) {
    try {
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(&sound);
        if (!source || source->GetRate() == 0) return std::nullopt;
        MMX_SoundFormatInfo info;
        info.sampleRate = static_cast<std::int32_t>(source->GetSourceRate());
        info.bitsPerSample = static_cast<std::int16_t>(source->GetSourceBits());
        info.channels = static_cast<std::int16_t>(source->GetSourceChannels());
        info.length = source->GetSourceLength();
        info.duration = static_cast<float>(source->GetLength()) / static_cast<float>(source->GetRate());
        return info;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void MMX_InstallSoundDecoding() { (void)MMX_SetSoundFormatReader(&MMX_ReadSoundFormat); }

void MMX_UninstallSoundDecoding() { (void)MMX_SetSoundFormatReader({}); }
