/*
 * Turns the scene's sounds into a mixed stream, cut into one block per frame, and into event
 * sounds, stored once and started by a record in a frame. CollectStreamTracks gathers the tracks
 * of a range and remembers their clips, WriteStreamBlocks mixes them, and ExportSoundLevelFrame
 * passes over the remembered clips, so collecting has to come before both. Event sounds stay MP3
 * where that works and are otherwise decoded and coded as ADPCM.
 */
#include "swf/export/FL_SoundExporter.h"

#include "swf/export/FL_SizeReporter.h"
#include "swf/FL_AdpcmCodec.h"
#include "swf/flaFrame.h"
#include "swf/flaMovie.h"
#include "swf/flaSound.h"
#include "swf/flaSoundStart.h"

#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_MediaObj.h"
#include "scene/AS_SoundClip.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_SoundPart.h"
#include "scene/AS_ViewPosition.h"
#include "scene/CAnimationSetObj.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Envelope levels are written on this scale: 1.0 is full volume.
constexpr double kFlaEnvelopeFull = 32767.0;
// The stop bit among the record's four sync bits (two reserved, stop, no-multiple).
constexpr std::uint8_t kFlaStopSync = 2;

// Truncates to a whole sample and clamps before the cast, because converting a double outside the
// target's range is undefined in C++. Negative times give 0.
std::uint32_t FlaRecordSamples(double seconds) {
    const double samples = std::trunc(seconds * FL_SoundExporter::kRecordRate);
    return static_cast<std::uint32_t>(
        std::clamp(samples, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
}

// Half volume gives 0.5 x 32767 = 16383.5, written as 16383. Levels above full volume pass until
// the 16-bit limit, about twice full.
std::uint16_t FlaEnvelopeLevel(double level) {
    return static_cast<std::uint16_t>(std::clamp(std::trunc(level * kFlaEnvelopeFull), 0.0, 65535.0));
}

}  // namespace

// The upper two limits lie midway between neighbouring results: 16000 goes to 11025, 24000 and
// 32000 go to 22050, and 48000 goes to 44100.
std::int32_t FL_ChooseSwfSampleRate(std::int32_t rate) noexcept {
    if (rate <= 8250) return 5500;
    if (rate <= 16537) return 11025;
    if (rate <= 33075) return 22050;
    return 44100;
}

bool FL_IsMp3Sound(const MMX_SoundData& sound) { return UT_ToLower(sound.GetExtension()) == u"mp3"; }

// Null makes FL_MakeSoundCharacter fall back on ADPCM, so a failure here does not yet lose the
// sound.
std::unique_ptr<flaSound> FL_MakeMp3SoundCharacter(MMX_SoundData& sound) {
    auto character = std::make_unique<flaSound>(&sound);
    // A rate the format has no code for would play at the wrong speed: such frames are coded
    // anew rather than written as a broken character.
    if (!character->LoadFromSoundData() || !character->IsUsable() || character->GetSampleCount() <= 0) return nullptr;
    return character;
}

// Decodes the whole sound into memory as 16-bit samples at a rate chosen for the movie, then codes
// it as a single block. Null when the format cannot be found, no samples come out or a standard
// exception is thrown; the last is printed and not passed on.
std::unique_ptr<flaSound> FL_MakeAdpcmSoundCharacter(MMX_SoundData& sound) {
    try {
        MMX_SoundFormatInfo info;
        // The format held by the sound is tried first; reading it anew is the second try, also
        // made when the held rate is not positive.
        if (!sound.EnsureFormatInfo() || !sound.GetFormatInfo(info) || info.sampleRate <= 0) {
            const std::optional<MMX_SoundFormatInfo> read = MMX_ReadSoundFormat(sound);
            if (!read || read->sampleRate <= 0) return nullptr;
            info = *read;
        }
        std::unique_ptr<MMX_SoundDataIterator> source = MMX_CreateSoundDataIterator(&sound);
        if (!source) return nullptr;
        const std::int32_t rate = FL_ChooseSwfSampleRate(info.sampleRate);
        const std::int32_t channels = std::clamp<std::int32_t>(info.channels, 1, 2);
        (void)source->SetFormat(static_cast<std::uint32_t>(rate), 16, static_cast<std::uint32_t>(channels));
        std::vector<std::int16_t> samples;
        std::vector<std::int16_t> block(static_cast<std::size_t>(FL_SoundExporter::kReadFrames) * channels);
        std::uint32_t count = FL_SoundExporter::kReadFrames;
        // count goes in as the room in the block and comes back as the frames read, so it is set
        // again before the next read. A frame has one sample per channel, hence the products with
        // channels.
        while (source->Read(block.data(), count) && count > 0) {
            samples.insert(samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count * channels));
            count = FL_SoundExporter::kReadFrames;
        }
        const auto frames = static_cast<std::int64_t>(samples.size()) / channels;
        // The encoder takes a 32-bit frame count, so a longer sound is refused before the casts
        // below.
        if (frames == 0 || frames > std::numeric_limits<std::int32_t>::max()) return nullptr;
        auto character = std::make_unique<flaSound>(&sound);
        character->SetFormat(flaSound::kAdpcm);
        character->SetRate(rate);
        character->SetBits(16);
        character->SetChannels(channels);
        character->SetSampleCount(frames);
        flaSoundBuffer data;
        FL_EncodeAdpcmBlock(static_cast<std::int32_t>(frames), channels, samples.data(),
                            static_cast<std::int32_t>(frames), data);
        character->SetData(data.bytes);
        return character;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Cannot read the sound for the Flash movie: %s\n", error.what());
        return nullptr;
    }
}

std::unique_ptr<flaSound> FL_MakeSoundCharacter(MMX_SoundData& sound) {
    if (FL_IsMp3Sound(sound))
        if (std::unique_ptr<flaSound> mp3 = FL_MakeMp3SoundCharacter(sound)) return mp3;
    return FL_MakeAdpcmSoundCharacter(sound);
}

// Builds the record that starts an event sound: in and out points in record samples, the loop
// count when it is not 1, and the volume as an envelope.
flaSoundStart FL_MakeSoundStart(std::int32_t soundId, const MMX_SoundBufferSettings& params, std::int32_t frameRate) {
    flaSoundStart start;
    start.soundId = soundId;
    const double inPoint = params.startTime;
    if (params.startTime != 0.0f) start.SetInPoint(FlaRecordSamples(inPoint));
    const double rate = std::max(frameRate, 1);
    // The clip's length in frames sets the default end: frames 12 to 60 at 24 per second from an
    // in point of 0.5 s end at 48 / 24 + 0.5 = 2.5 s.
    double out = (params.stopFrame - params.startFrame) / rate + inPoint;
    // A positive stop time can only shorten a sound played once. With any other loop count it
    // replaces the default end, since it marks the end of the repeated part and not of the clip.
    if (params.stopTime > 0.0f) out = params.loopCount == 1 ? std::min(out, static_cast<double>(params.stopTime))
                                                            : static_cast<double>(params.stopTime);
    start.SetOutPoint(FlaRecordSamples(out));
    if (params.loopCount != 1)
        start.SetLoopCount(static_cast<std::uint16_t>(std::clamp(params.loopCount, 0, 65535)));
    const double volume = params.volume;
    // Volume is carried by the envelope: a flat one of a single point when the clip has none,
    // otherwise a factor on both levels of its points. Full volume without an envelope needs no
    // record.
    if (params.envelope.empty()) {
        if (params.volume != 1.0f) {
            start.hasEnvelope = true;
            start.AddEnvelopePoint({0, FlaEnvelopeLevel(volume), FlaEnvelopeLevel(volume)});
        }
    } else {
        start.hasEnvelope = true;
        for (const MMX_EnvelopePoint& point : params.envelope)
            start.AddEnvelopePoint({FlaRecordSamples(point[0]), FlaEnvelopeLevel(point[1] * volume),
                                    FlaEnvelopeLevel(point[2] * volume)});
    }
    return start;
}

FL_SoundExporter::FL_SoundExporter(FL_MovieBuilder& builder, flaMovie& movie, FL_SizeReporter& reporter)
    : m_builder(builder), m_movie(movie), m_reporter(reporter) {}

FL_SoundExporter::~FL_SoundExporter() = default;

// ---- The stream.

void FL_SoundExporter::CollectStreamTracks(const AS_CellIterator& cells, std::int32_t frameOffset,
                                           bool includeMedia) {
    const std::int32_t rangeFirst = cells.IsSelectionEmpty() ? 0 : cells.GetSelectionStartCell().frame;
    // Set by the first range collected and kept for later ones: it is the origin of the stream's
    // frame numbers.
    if (m_firstFrame < 0) m_firstFrame = rangeFirst;
    // The selection is widened on a copy, so the caller's iterator keeps its range.
    AS_CellIterator all(cells);
    (void)all.SelectAll(true);
    const AS_CompositionOrder* order = all.GetCompositionOrder();
    if (order == nullptr) return;

    // The clips of sound levels that are not streamed stay event sounds.
    std::set<const AS_SoundClip*> eventClips;
    const std::int32_t kind = all.GetSelectionViewKind();
    for (std::int32_t column = 0; column < order->GetViewCount(kind); ++column) {
        const auto* sound = dynamic_cast<const AS_SoundLevel*>(order->GetViewLevel(AS_ViewPosition{kind, column}));
        if (sound == nullptr || sound->IsSoundSelected()) continue;
        for (const AS_SoundClip& clip : sound->GetClips()) eventClips.insert(&clip);
    }
    AS_SoundPartList parts;
    AS_MediaObj::CollectSceneSoundParts(all, false, includeMedia, parts, 0);
    // Stream frame e is scene frame m_firstFrame + e; this range starts at movie frame frameOffset.
    const std::int32_t shift = m_firstFrame + frameOffset - rangeFirst;
    for (const AS_SoundPart& part : parts.GetParts()) {
        if (part.clip == nullptr || eventClips.count(part.clip) != 0 || part.clip->GetSound() == nullptr) continue;
        m_streamTracks.push_back(MMX_SoundTrack{shift, part.offset, part.firstFrame, part.lastFrame, part.clip->GetSound()});
        // ExportSoundLevelFrame looks clips up here; without this entry the clip would sound both
        // in the stream and as an event.
        m_streamClips.insert(part.clip);
    }
}

bool FL_SoundExporter::IsStreamTrack(const AS_SoundClip& clip) const { return m_streamClips.count(&clip) != 0; }

bool FL_SoundExporter::IsStreamTrack(const AS_SoundLevel& level) const {
    return std::ranges::any_of(level.GetClips(), [&](const AS_SoundClip& clip) { return IsStreamTrack(clip); });
}

void FL_SoundExporter::WriteStreamBlocks(std::int32_t frameCount) {
    if (m_streamTracks.empty() || frameCount <= 0) return;
    const std::int32_t frameRate = std::max(m_movie.GetFrameRate(), 1);
    // Integer division, so the blocks share one nominal length, which the movie is told once.
    const std::int32_t s = kStreamRate / frameRate;
    m_movie.SetStreamSampleCount(static_cast<std::uint16_t>(s));
    // The frames have to exist before blocks can be hung on them.
    if (m_movie.GetFrameCount() < frameCount) m_movie.AddFrames(frameCount - m_movie.GetFrameCount());
    const std::int32_t first = std::max(m_firstFrame, 0);
    try {
        MMX_SoundTrackDataIterator mixer(false, kStreamRate, 16, 2, frameRate);
        mixer.AddTracks(m_streamTracks);
        mixer.SetEndFrame(first + frameCount);
        (void)mixer.SetFormat(kStreamRate, 16, 2);
        mixer.SeekToFrame(first);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(s) * 2);
        // Frames with sound advance one at a time; on silence the loop jumps to the next track
        // start and leaves the frames between without a block.
        for (std::int32_t e = 0; e < frameCount;) {
            // A read stops at the mixer's frame boundaries, which need not fall on ours.
            std::uint32_t got = 0;
            while (got < static_cast<std::uint32_t>(s)) {
                std::uint32_t count = static_cast<std::uint32_t>(s) - got;
                if (!mixer.Read(samples.data() + static_cast<std::size_t>(got) * 2, count) || count == 0) break;
                got += count;
            }
            if (got > 0) {
                auto block = std::make_unique<flaSoundBuffer>();
                // The last read of a sound can give fewer samples than a full block, so the
                // encoder gets both the block length and the count read.
                FL_EncodeAdpcmBlock(s, 2, samples.data(), static_cast<std::int32_t>(got), *block);
                if (flaFrame* frame = m_movie.GetFrame(e)) frame->SetStreamBlock(std::move(block));
                ++e;
                continue;
            }
            std::int32_t next = 0;
            // No further track start means the rest of the movie is silent.
            if (!mixer.FindNextTrackStart(next)) break;
            // Never back: a key frame that gave no sound is passed.
            e = std::max(e + 1, next - first);
            if (e >= frameCount) break;
            mixer.SeekToFrame(first + e);
        }
    } catch (const std::exception& error) {
        // Blocks already hung on frames stay, and the export goes on without the rest.
        std::fprintf(stderr, "Cannot mix the stream sound of the Flash movie: %s\n", error.what());
    }
}

// ---- Event sounds.

flaSound* FL_SoundExporter::FindOrMakeCharacter(MMX_SoundData& sound, std::int32_t levelCategory) {
    // One character per sound object, however many clips use it. Failures are stored as null too,
    // so a sound that cannot be read is not tried again.
    if (const auto found = m_characters.find(&sound); found != m_characters.end()) return found->second;
    std::unique_ptr<flaSound> made = FL_MakeSoundCharacter(sound);
    flaSound* character = made.release();
    if (character != nullptr) {
        // The category goes under the level that used the sound first; later levels share the
        // character and add none.
        character->SetSizeCategory(m_reporter.AddCategory(sound.GetName(), levelCategory));
        (void)m_movie.AddSound(character);  // the movie takes it over
    }
    m_characters[&sound] = character;
    return character;
}

// Does its work on two frames of a clip: the first gets the start record, and the last may get a
// stop record. Streamed clips and sounds that gave no character are passed over.
void FL_SoundExporter::ExportSoundLevelFrame(flaFrame& frame, std::int32_t frameNumber, AS_SoundLevel& level,
                                             std::int32_t levelCategory) {
    std::int32_t startFrame = 0;
    std::int32_t lastFrame = 0;
    if (!level.GetClipRange(frameNumber, startFrame, lastFrame)) return;
    const AS_SoundClip* clip = level.FindClipAt(frameNumber);
    if (clip == nullptr || IsStreamTrack(*clip)) return;
    UT_SharePtr<MMX_SoundData> sound = level.GetSoundDataAt(frameNumber);
    if (!sound) return;
    flaSound* character = FindOrMakeCharacter(*sound, levelCategory);
    if (character == nullptr) return;

    MMX_SoundBufferSettings params;
    level.GetClipParamsAt(frameNumber, params);
    const std::int32_t frameRate = AS_GetFrameRate();
    if (frameNumber == startFrame) {
        // The record refers to the sound by id, so the character has to be in the movie by now.
        frame.AddSoundStart(FL_MakeSoundStart(character->GetId(), params, frameRate));
    } else if (frameNumber == lastFrame && params.loopCount != 1) {
        // Looped playing time in frames: 2 s played 3 times at 24 per second is 144. Started at
        // frame 10 it would run to 154, so a clip whose last frame is 57 gets a stop there.
        const double played = static_cast<double>(frameRate) * (params.stopTime - params.startTime) * params.loopCount;
        const auto n = static_cast<std::int64_t>(std::trunc(played));
        if (lastFrame < startFrame + n) {
            flaSoundStart stop;
            stop.soundId = character->GetId();
            stop.syncBits = kFlaStopSync;
            frame.AddSoundStart(stop);
        }
    }
}
