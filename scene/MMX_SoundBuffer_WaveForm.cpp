// Building a sound's wave form by decoding it. The sound is read through the installed
// decoding at 1500 Hz, 16-bit stereo (a mono sound comes out with equal channels), in blocks of
// 32768 frames; each frame's four bytes are left low, left high, right low, right high, and the
// entry keeps the two high bytes, that is each sample shifted right by 8 with its sign. The
// table is built aside and handed to the sound only when the whole sound was read, so a cancel
// or an error leaves the sound as it was. The first build after a project was opened may find
// the table in its ".wff" file and decodes nothing but the format then.
#include "scene/MMX_SoundBuffer.h"

#include "scene/MMX_SoundDecoding.h"

#include "platform/QT_Exception.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_Progress.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t kWaveFormBlockFrames = 32768;
constexpr std::int32_t kWaveFormBits = 16;
constexpr std::uint32_t kWaveFormChannels = 2;
constexpr std::size_t kWaveFormFrameBytes = 4;  // two 16-bit samples
constexpr const char* kWaveFormStringTable = "MMX_Strings";

void reportWaveFormFailure(const UT_String& name, std::int32_t code) {
    const MMX_SoundDecoding& decoding = MMX_GetSoundDecoding();
    if (decoding.report) decoding.report(name, code);
}

}  // namespace

bool MMX_SoundBuffer::BuildWaveForm(UT_Progress* progress) {
    if (!m_sound) return false;
    try {
        return DecodeWaveForm(progress);
    } catch (const QT_Exception& error) {
        reportWaveFormFailure(m_sound->GetName(), error.GetCode());
    } catch (const std::exception&) {
        reportWaveFormFailure(m_sound->GetName(), 0);
    } catch (...) {
    }
    return false;
}

bool MMX_SoundBuffer::DecodeWaveForm(UT_Progress* progress) {
    MMX_SoundData& sound = *m_sound;
    const bool hadWaveForm = sound.LoadWaveForm() != nullptr;
    if (hadWaveForm && sound.IsFormatKnown()) return true;
    const MMX_SoundDecoding& decoding = MMX_GetSoundDecoding();
    if (!decoding.open) return false;
    const std::unique_ptr<MMX_SoundSampleReader> source = decoding.open(sound);
    if (!source) return false;
    if (!sound.IsFormatKnown()) sound.SetFormatInfo(source->GetSourceFormat());
    if (hadWaveForm) return true;

    source->SetFormat(MMX_SoundData::kWaveFormRate, kWaveFormBits, kWaveFormChannels);
    const std::uint32_t length = source->GetLength();
    auto waveForm = std::make_unique<MMX_SoundData::WaveForm>();
    waveForm->reserve(length);
    std::vector<std::uint8_t> block(static_cast<std::size_t>(kWaveFormBlockFrames) * kWaveFormFrameBytes);
    if (progress != nullptr) {
        progress->SetText(UT_GetLocalizedString("IDS_MMX_WAVE_FORM_SAMPLING", kWaveFormStringTable));
        const std::uint32_t blocks = length / kWaveFormBlockFrames + (length % kWaveFormBlockFrames != 0 ? 1 : 0);
        progress->SetRange(0, static_cast<int>(blocks), 1);
        progress->SetValue(0);
    }
    std::uint32_t count = kWaveFormBlockFrames;
    while (source->Read(block.data(), count)) {
        const std::size_t filled = waveForm->size();
        waveForm->resize(filled + count);
        MMX_WaveFormEntry* entry = waveForm->data() + filled;
        const std::uint8_t* frame = block.data();
        for (std::uint32_t i = 0; i < count; ++i, frame += kWaveFormFrameBytes, ++entry)
            *entry = {static_cast<std::int8_t>(frame[1]), static_cast<std::int8_t>(frame[3])};
        if (progress != nullptr) {
            progress->Step();
            if (progress->WasCanceled()) return false;
        }
        count = kWaveFormBlockFrames;
    }
    sound.SetWaveForm(std::move(waveForm));
    return true;
}
