/*
 * Chooses the sample source of a sound from its name's extension and its scratch path, and plugs
 * that choice into the scene model. Once MMX_InstallSoundDecoding has run, format queries go
 * through MMX_ReadSoundFormat and sample reads through an adapter that owns its source. Both get a
 * new source from MMX_CreateSoundDataIterator for each call, so they share no reading position.
 * They differ on failure: the format query answers with an empty result, while opening a reader
 * lets exceptions through.
 */
#include "sound/MMX_CreateSoundDataIterator.h"

#include "sound/MMX_QTSoundDataIterator.h"
#include "sound/MMX_ScratchSoundDataIterator.h"
#include "sound/MMX_SoundBufferRegistry.h"
#include "sound/MMX_SoundFormatTable.h"
#include "sound/MMX_SoundSupport.h"

#include "sound/MMX_SoundPlayers.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundDecoding.h"
#include "scene/MMX_SoundFormatReader.h"

#include "platform/QT_Exception.h"
#include "platform/QT_Initialize.h"

#include <utility>

namespace {

// A sample source as the scene model reads it for wave forms.
class CreatedSoundSampleReader final : public MMX_SoundSampleReader {
public:
    explicit CreatedSoundSampleReader(std::unique_ptr<MMX_SoundDataIterator> source) : m_source(std::move(source)) {}

    MMX_SoundFormatInfo GetSourceFormat() override {
        MMX_SoundFormatInfo info;
        info.sampleRate = static_cast<std::int32_t>(m_source->GetSourceRate());
        info.bitsPerSample = static_cast<std::int16_t>(m_source->GetSourceBits());
        info.channels = static_cast<std::int16_t>(m_source->GetSourceChannels());
        info.length = m_source->GetSourceLength();
        info.duration = m_source->GetLengthSeconds();
        return info;
    }
    void SetFormat(std::uint32_t rate, std::int32_t bits, std::uint32_t channels) override {
        (void)m_source->SetFormat(rate, bits, channels);
    }
    std::uint32_t GetLength() override { return m_source->GetLength(); }
    bool Read(void* buffer, std::uint32_t& count) override { return m_source->Read(buffer, count); }

private:
    // Not null: openCreatedSoundSampleReader returns before building the adapter when there is no
    // source, so the methods use it unchecked.
    std::unique_ptr<MMX_SoundDataIterator> m_source;
};

std::unique_ptr<MMX_SoundSampleReader> openCreatedSoundSampleReader(MMX_SoundData& sound) {
    std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(&sound);
    if (!source) return nullptr;
    return std::make_unique<CreatedSoundSampleReader>(std::move(source));
}

}  // namespace

std::unique_ptr<MMX_SoundDataIterator> MMX_CreateSoundDataIterator(MMX_SoundData* sound) {
    if (sound == nullptr) return nullptr;
    const UT_String& name = sound->GetName();
    const std::size_t dot = name.rfind(u'.');
    // "voice.take.wav" gives "wav"; "voice" and ".wav" count as having no extension.
    const UT_String extension = dot == UT_String::npos || dot == 0 ? UT_String() : name.substr(dot + 1);
    if (!MMX_IsSoundExtension(extension)) return nullptr;
    // Only a QT_Exception leads on to the decoder below; any other exception from the scratch
    // source leaves the function.
    if (sound->GetScratchPath().IsSet()) {
        try {
            return std::make_unique<MMX_ScratchSoundDataIterator>(*sound);
        } catch (const QT_Exception&) {
            // The scratch file is gone: the sound's own bytes are decoded instead.
        }
    }
    // Reached only when the scratch file is not used, so a sound read from scratch does not need
    // the media layer started here.
    if (const int started = QT_InitializeOnce(); started != 0) throw QT_Exception(started);
    return std::make_unique<MMX_QTSoundDataIterator>(*sound);
}

std::optional<MMX_SoundFormatInfo> MMX_ReadSoundFormat(MMX_SoundData& sound) {
    try {
        const std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(&sound);
        // The rate divides the length below, so a source with rate 0 counts as unreadable.
        if (!source || source->GetRate() == 0) return std::nullopt;
        MMX_SoundFormatInfo info;
        info.sampleRate = static_cast<std::int32_t>(source->GetSourceRate());
        info.bitsPerSample = static_cast<std::int16_t>(source->GetSourceBits());
        info.channels = static_cast<std::int16_t>(source->GetSourceChannels());
        info.length = source->GetSourceLength();
        // Length and rate are both taken from the source's current format, so their quotient is in
        // seconds: 44100 frames at 22050 Hz give 2.0.
        info.duration = static_cast<float>(source->GetLength()) / static_cast<float>(source->GetRate());
        return info;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void MMX_InstallSoundDecoding() {
    (void)MMX_SetSoundFormatReader(&MMX_ReadSoundFormat);
    (void)MMX_SetSoundDecoding({&openCreatedSoundSampleReader, &MMX_ReportSoundError});
    (void)MMX_SetComputeAllWaveFormsHandler(&MMX_RebuildAllWaveForms);
}

void MMX_UninstallSoundDecoding() {
    (void)MMX_SetSoundFormatReader({});
    (void)MMX_SetSoundDecoding({});
    (void)MMX_SetComputeAllWaveFormsHandler({});
}
