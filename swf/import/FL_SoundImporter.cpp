// Sound elements of an imported movie.
//
// A sound element is reused for a new sound when its last clip ends before the sound starts.
// The stream sound starts wherever a frame holds a stream block and the frame before holds none;
// its file gathers the blocks of that frame and of the frames after it up to the first frame
// without one. An event sound becomes one file, found in the cache when it starts again. Sound
// files are named from the import's name and a counter that advances for every sound tried,
// usable or not. The files go through the project's sound bank: an AIFF file with the bytes of
// a sound already in the bank is that sound; an MP3 file is always a new sound.
#include "swf/import/FL_SoundImporter.h"

#include "swf/FL_AdpcmCodec.h"
#include "swf/flaFrame.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/flaSound.h"
#include "swf/flaSoundStart.h"

#include "sound/MMX_SoundFileWriter.h"

#include "commands/DC_CreateLevelCommand.h"

#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/MMX_SoundBufferSettings.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

constexpr char kFlaStringTable[] = "FL_Strings";
constexpr double kFlaPointRate = 44100.0;     // in and out points and envelope positions
constexpr float kFlaEnvelopeLevel = 32767.0f;  // a level of full loudness
constexpr int kFlaNellymoser16k = 4;            // the format codes the names below stand for
constexpr int kFlaNellymoser8k = 5;
constexpr int kFlaNellymoser = 6;
constexpr int kFlaSpeex = 11;
constexpr std::size_t kFlaMp3SeekBytes = 2;  // SeekSamples before an event sound's MP3 frames

UT_String flaFormatName(std::int32_t format) {
    switch (format) {
    case kFlaNellymoser16k:
    case kFlaNellymoser8k:
    case kFlaNellymoser:
        return u"Nellymoser";
    case kFlaSpeex:
        return u"Speex";
    default:
        return UT_FormatWString(u"%d", format);
    }
}

// Uncompressed sound bytes as 16-bit little-endian samples: 8-bit samples are unsigned.
std::vector<std::int16_t> flaPcmSamples(const std::vector<std::uint8_t>& bytes, int bits) {
    std::vector<std::int16_t> samples;
    if (bits == 8) {
        samples.reserve(bytes.size());
        for (const std::uint8_t b : bytes) samples.push_back(static_cast<std::int16_t>((b - 128) * 256));
        return samples;
    }
    samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

}  // namespace

FL_SoundImporter::FL_SoundImporter(CDopeSheetObj& scene, const UT_String& name, const flaMovie& movie)
    : m_scene(scene), m_name(name), m_movie(movie) {}

FL_SoundImporter::~FL_SoundImporter() = default;

void FL_SoundImporter::ConvertFrame(const flaFrame& frame, int index) {
    const flaSound* stream = m_movie.GetStreamSound();
    if (stream != nullptr && frame.GetStreamBlock() != nullptr) {
        const flaFrame* previous = index > 0 ? m_movie.GetFrame(index - 1) : nullptr;
        if (previous == nullptr || previous->GetStreamBlock() == nullptr) (void)PlaceSound(*stream, index);
    }
    for (const flaSoundStart& start : frame.GetSoundStarts()) {
        const flaSound* sound = m_movie.FindSound(start.soundId);
        if (sound == nullptr) continue;
        const std::int32_t level = PlaceSound(*sound, index);
        if (level != -1) ApplyStartSettings(level, start, index);
    }
}

void FL_SoundImporter::CollectLevelIds(std::vector<std::int32_t>& ids) const {
    ids.insert(ids.end(), m_soundLevels.begin(), m_soundLevels.end());
}

std::int32_t FL_SoundImporter::FreeSoundLevel(int index) {
    for (const std::int32_t id : m_soundLevels) {
        const auto* level = dynamic_cast<const AS_SoundLevel*>(m_scene.GetLevel(id));
        if (level != nullptr && level->GetLastExposedFrame() < index) return id;
    }
    std::vector<std::int32_t> ids;
    std::vector<std::int32_t> contentIds;
    if (DC_CreateLevels(m_scene, 1, m_name, kDC_SoundLevelKind, 0, ids, contentIds) == nullptr || ids.size() != 1)
        return -1;
    m_soundLevels.push_back(ids.front());
    return ids.front();
}

std::int32_t FL_SoundImporter::PlaceSound(const flaSound& sound, int index) {
    MMX_SoundData* data = SoundDataOf(sound, index);
    if (data == nullptr) return -1;  // no element is made for a sound that cannot be had
    const std::int32_t levelId = FreeSoundLevel(index);
    auto* level = levelId != -1 ? dynamic_cast<AS_SoundLevel*>(m_scene.GetLevel(levelId)) : nullptr;
    if (level == nullptr || level->AddClip(data, index) <= 0) return -1;
    return levelId;
}

MMX_SoundData* FL_SoundImporter::SoundDataOf(const flaSound& sound, int index) {
    if (const auto cached = m_cache.find(&sound); cached != m_cache.end()) return cached->second.Get();
    std::vector<const std::vector<std::uint8_t>*> blocks;
    if (sound.IsStream()) {
        for (int i = index; i < m_movie.GetFrameCount(); ++i) {
            const flaSoundBuffer* block = m_movie.GetFrame(i)->GetStreamBlock();
            if (block == nullptr) break;
            blocks.push_back(&block->bytes);
        }
    } else {
        blocks.push_back(&sound.GetData().bytes);
    }
    UT_SharePtr<MMX_SoundData> data;
    try {
        data = MakeSoundData(sound, blocks);
    } catch (const std::bad_alloc&) {
        data = nullptr;
    } catch (const std::length_error&) {
        data = nullptr;
    }
    if (data == nullptr) return nullptr;
    if (!sound.IsStream()) m_cache.emplace(&sound, data);
    return data.Get();
}

UT_SharePtr<MMX_SoundData> FL_SoundImporter::MakeSoundData(
    const flaSound& sound, const std::vector<const std::vector<std::uint8_t>*>& blocks) {
    const UT_String fileName =
        UT_FormatWString(UT_GetLocalizedString("IDS_FL_MOVIE_FORMAT", kFlaStringTable), m_name, m_counter);
    ++m_counter;
    AS_SoundBank* bank = GetCurrentSoundBank();
    const std::int32_t format = sound.GetFormat();
    if (format != flaSound::kMp3 && format != flaSound::kAdpcm && format != flaSound::kUncompressed) {
        NoteSkipped(format);
        return nullptr;
    }
    if (bank == nullptr) return nullptr;
    const int channels = std::clamp(sound.GetChannels(), 1, 2);
    if (format == flaSound::kMp3) {
        std::vector<std::uint8_t> bytes;
        for (const std::vector<std::uint8_t>* block : blocks) {
            const std::size_t skip = sound.IsStream() ? 0 : std::min(kFlaMp3SeekBytes, block->size());
            bytes.insert(bytes.end(), block->begin() + static_cast<std::ptrdiff_t>(skip), block->end());
        }
        if (bytes.empty()) return nullptr;
        UT_String name = fileName;
        name += u".mp3";
        bank->MakeUniqueName(name);
        UT_SharePtr<MMX_SoundData> data(new MMX_SoundData());
        if (!data->SetBytes(bytes, name)) return nullptr;
        bank->Add(data.Get());
        return data;
    }
    std::vector<std::int16_t> samples;
    if (format == flaSound::kAdpcm) {
        if (sound.IsStream()) {
            for (const std::vector<std::uint8_t>* block : blocks) {
                flaSoundBuffer buffer;
                buffer.bytes = *block;
                FL_AppendAdpcmStreamBlock(buffer, channels, samples);
            }
        } else {
            samples = FL_DecodeAdpcmSound(sound);
        }
    } else {
        for (const std::vector<std::uint8_t>* block : blocks) {
            const std::vector<std::int16_t> part = flaPcmSamples(*block, sound.GetBits());
            samples.insert(samples.end(), part.begin(), part.end());
        }
        if (!sound.IsStream())  // held to the declared count
            samples.resize(std::min<std::size_t>(samples.size(), static_cast<std::size_t>(std::max<std::int64_t>(sound.GetSampleCount(), 0)) * channels));
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    if (frames == 0) return nullptr;
    MMX_SoundFileWriter writer(true, sound.GetRate(), 16, channels);
    if (!writer.WriteSamples(samples.data(), frames)) return nullptr;
    std::size_t size = 0;
    const std::uint8_t* image = writer.FinishInMemory(size);
    if (image == nullptr || size == 0) return nullptr;
    UT_String name = fileName;
    name += u".aiff";
    return UT_SharePtr<MMX_SoundData>(bank->AddFromMemory(name, std::span(image, size)));
}

void FL_SoundImporter::ApplyStartSettings(std::int32_t levelId, const flaSoundStart& start, int index) {
    auto* level = dynamic_cast<AS_SoundLevel*>(m_scene.GetLevel(levelId));
    if (level == nullptr) return;
    MMX_SoundBufferSettings settings;
    level->GetClipParamsAt(index, settings);
    if (start.hasLoops) settings.loopCount = start.loopCount;
    if (start.hasInPoint) settings.startTime = static_cast<float>(start.inPoint / kFlaPointRate);
    if (start.hasOutPoint) settings.stopTime = static_cast<float>(start.outPoint / kFlaPointRate);
    const double length = std::ceil(AS_GetFrameRate() * (static_cast<double>(settings.stopTime) - settings.startTime));
    const double end = index + std::max(settings.loopCount, 0) * length;
    if (end < settings.stopFrame) settings.stopFrame = static_cast<std::int32_t>(end);
    if (start.hasEnvelope)
        for (int p = 0; p < std::min<int>(start.envelopeCount, flaSoundStart::kMaxEnvelopePoints); ++p)
            settings.envelope.push_back({static_cast<float>(start.envelope[p].position / kFlaPointRate),
                                         start.envelope[p].leftLevel / kFlaEnvelopeLevel,
                                         start.envelope[p].rightLevel / kFlaEnvelopeLevel});
    (void)level->SetClipParamsAt(index, settings);
}

void FL_SoundImporter::NoteSkipped(std::int32_t format) {
    const UT_String name = flaFormatName(format);
    if (std::find(m_skipped.begin(), m_skipped.end(), name) == m_skipped.end()) m_skipped.push_back(name);
}
