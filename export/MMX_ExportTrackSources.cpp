#include "export/MMX_ExportTrackSources.h"

#include "export/MMX_BitmapExporter.h"
#include "export/MMX_QuickTimeCanvas.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "render/software/SR_BitMapRenderer.h"

#include "scene/CAnimationSetObj.h"

#include "platform/QT_Exception.h"
#include "platform/QT_GWorld.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t kDurationCode = MMX_FourCC("dura");
constexpr std::uint32_t kUseConfiguredSettings = MMX_FourCC("ucfg");
constexpr std::uint32_t kWidthCode = MMX_FourCC("wdth");
constexpr std::uint32_t kHeightCode = MMX_FourCC("hegt");
constexpr std::uint32_t kVideoType = MMX_FourCC("vide");
constexpr std::uint32_t kSoundType = MMX_FourCC("soun");
constexpr std::int32_t kRenderDepth = 32;
constexpr std::int32_t kExportMixBits = 16;
constexpr std::uint32_t kExportMixChannels = 2;
constexpr std::uint32_t kExportFrameBytes = 4;  // 16-bit stereo
constexpr int kExportFixedShift = 16;          // 16.16 fixed values

void writeTime(void* value, std::int64_t time, std::int32_t scale) {
    const MMX_TimeRecord record{time, scale, nullptr};
    std::memcpy(value, &record, sizeof record);
}

void writeYes(void* value) {
    const std::uint8_t yes = 1;
    std::memcpy(value, &yes, 1);
}

}  // namespace

// ---- Video.

MMX_VideoTrackSource::MMX_VideoTrackSource(MMX_MovieExportComponent* component, std::int32_t width,
                                           std::int32_t height, std::int32_t depth, const AS_RenderRange& range,
                                           VL_View* view)
    : MMX_TrackSource(component), m_width(width), m_height(height), m_depth(depth), m_range(range), m_view(view) {}

MMX_VideoTrackSource::~MMX_VideoTrackSource() {
    m_exporter.reset();
    m_renderer.reset();
    m_canvas.reset();
}

std::int32_t MMX_VideoTrackSource::GetFrameRate() const {
    const CAnimationSetObj* project = m_range.GetAnimationSet();
    return project != nullptr ? project->GetFrameRate() : 0;
}

std::int32_t MMX_VideoTrackSource::GetProperty(std::uint32_t code, void* value) {
    if (value == nullptr) return kParamError;
    try {
        switch (code) {
        case kDurationCode:
            writeTime(value, static_cast<std::int64_t>(m_range.CountFrames()) * kSampleDuration - 1,
                      GetFrameRate() * kSampleDuration);
            return kNoError;
        case kUseConfiguredSettings:
            writeYes(value);
            return kNoError;
        case kWidthCode:
        case kHeightCode: {
            const std::int32_t fixed = (code == kWidthCode ? m_width : m_height) * (1 << kExportFixedShift);
            std::memcpy(value, &fixed, sizeof fixed);
            return kNoError;
        }
        default:
            return CopySetting(kVideoType, code, value);
        }
    } catch (const QT_Exception& error) {
        return error.GetCode();
    } catch (...) {
        return kMemoryFull;
    }
}

std::int32_t MMX_VideoTrackSource::GetData(MMX_ExportGetDataParams& params) {
    try {
        params.trackId = GetTrackId();
        if (!m_exporter) {
            auto canvas = std::make_unique<MMX_QuickTimeCanvas>();
            if (!canvas->SetSize(m_width, m_height, kRenderDepth) || canvas->GetWorld() == nullptr) return kMemoryFull;
            canvas->SetViewport(0, 0, m_width, m_height);
            m_canvas = std::move(canvas);
            m_renderer = std::make_unique<SR_BitMapRenderer>(true, true, true, true, true, true, true);
            m_exporter = std::make_unique<MMX_BitmapExporter>(m_renderer.get(), m_canvas.get(), m_range, m_view);
            m_renderer->SetStraightAlpha(m_depth == kRenderDepth);
            const QT_GWorld& world = *m_canvas->GetWorld();
            MMX_ImageDescription description;
            description.width = static_cast<std::int16_t>(m_width);
            description.height = static_cast<std::int16_t>(m_height);
            description.depth = static_cast<std::int16_t>(world.GetPixelSize());
            description.rowBytes = static_cast<std::int32_t>(world.GetRowBytes());
            description.dataSize = description.rowBytes * m_height;
            m_description.FromBytes(&description, sizeof description);
        }
        const std::int32_t index = params.requestedTime / kSampleDuration;
        if (!m_exporter->RenderFrame(index)) return kEndOfFile;
        MMX_ImageDescription description;
        std::memcpy(&description, m_description.GetBytes(), sizeof description);
        params.actualTime = index * kSampleDuration;
        params.dataPtr = m_canvas->GetWorld()->GetRowAddress(0);
        params.dataSize = description.dataSize;
        params.desc = m_description.Get();
        params.descType = kVideoType;
        params.descSeed = 1;
        params.actualSampleCount = 1;
        params.durationPerSample = kSampleDuration;
        params.sampleFlags = 0;
        return kNoError;
    } catch (const QT_Exception& error) {
        return error.GetCode();
    } catch (...) {
        return kMemoryFull;
    }
}

// ---- Sound.

MMX_AudioTrackSource::MMX_AudioTrackSource(MMX_MovieExportComponent* component, const MMX_SoundTrackList& tracks,
                                           std::int32_t lastFrame, std::int32_t frameRate)
    : MMX_TrackSource(component),
      m_mixer(std::make_unique<MMX_SoundTrackDataIterator>(true, kRate, kExportMixBits, kExportMixChannels, frameRate)),
      m_buffer(kBlockFrames * kExportFrameBytes),
      m_lastFrame(lastFrame),
      m_frameRate(frameRate) {
    m_mixer->AddTracks(tracks);
    (void)m_mixer->SetFormat(kRate, kExportMixBits, kExportMixChannels);
    try {
        const MMX_SoundDescription description;
        m_description.FromBytes(&description, sizeof description);
    } catch (const QT_Exception&) {
        throw QT_Exception(QT_Exception::kNullResult);
    }
}

MMX_AudioTrackSource::~MMX_AudioTrackSource() = default;

std::int64_t MMX_AudioTrackSource::GetDurationSamples() const noexcept {
    if (m_frameRate <= 0) return 0;
    return (static_cast<std::int64_t>(m_lastFrame) + 1) * kRate / m_frameRate;
}

std::int32_t MMX_AudioTrackSource::GetProperty(std::uint32_t code, void* value) {
    if (value == nullptr) return kParamError;
    try {
        switch (code) {
        case kDurationCode:
            writeTime(value, GetDurationSamples(), static_cast<std::int32_t>(kRate));
            return kNoError;
        case kUseConfiguredSettings:
            writeYes(value);
            return kNoError;
        default:
            return CopySetting(kSoundType, code, value);
        }
    } catch (const QT_Exception& error) {
        return error.GetCode();
    } catch (...) {
        return kMemoryFull;
    }
}

std::int32_t MMX_AudioTrackSource::GetData(MMX_ExportGetDataParams& params) {
    try {
        const std::int64_t time = params.requestedTime;
        // Served up to the duration announced: the last frame's sound included.
        if (time < 0 || time >= m_mixer->GetLength() ||
            time * m_frameRate >= (static_cast<std::int64_t>(m_lastFrame) + 1) * params.sourceTimeScale)
            return kEndOfFile;
        params.trackId = GetTrackId();
        const auto sample = static_cast<std::uint32_t>(time);
        if (sample != m_nextSample) {
            m_mixer->Seek(sample);
            m_nextSample = sample;
            ++m_seeks;
        }
        auto count = static_cast<std::uint32_t>(
            std::min<std::int64_t>(kBlockFrames, std::max<std::int64_t>(GetDurationSamples() - time, 0)));
        if (count == 0 || !m_mixer->Read(m_buffer.data(), count) || count == 0) return kEndOfFile;
        m_nextSample += count;
        params.actualTime = params.requestedTime;
        params.dataPtr = m_buffer.data();
        params.dataSize = static_cast<std::int32_t>(count * kExportFrameBytes);
        params.desc = m_description.Get();
        params.descType = kSoundType;
        params.descSeed = 1;
        params.actualSampleCount = static_cast<std::int32_t>(count);
        params.durationPerSample = 1;
        params.sampleFlags = 0;
        return kNoError;
    } catch (const QT_Exception& error) {
        return error.GetCode();
    } catch (...) {
        return kMemoryFull;
    }
}
