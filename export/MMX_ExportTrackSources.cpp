/*
 * Feeds a movie-export component with pictures and sound on request. The component asks
 * GetProperty for durations, sizes and settings, and GetData for the sample at a given time. The
 * video source builds its drawing objects at the first GetData, either one exporter or a pool of
 * render workers, and serves one frame per call. The audio source mixes blocks of 16-bit stereo
 * and seeks only when a request does not follow on from the last. Both hand out pointers to memory
 * they keep, and both turn exceptions into error codes before returning to the component.
 */
#include "export/MMX_ExportTrackSources.h"

#include "export/MMX_BitmapExporter.h"
#include "export/MMX_FrameRenderPool.h"
#include "export/MMX_QuickTimeCanvas.h"
#include "sound/MMX_SoundTrackDataIterator.h"

#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/QT_Exception.h"
#include "platform/QT_GWorld.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kDurationCode = MMX_FourCC("dura");
constexpr std::uint32_t kUseConfiguredSettings = MMX_FourCC("ucfg");
constexpr std::uint32_t kWidthCode = MMX_FourCC("wdth");
constexpr std::uint32_t kHeightCode = MMX_FourCC("hegt");
constexpr std::uint32_t kVideoType = MMX_FourCC("vide");
constexpr std::uint32_t kSoundType = MMX_FourCC("soun");
// Frames are drawn at this depth whatever depth the source was given; the source's own depth
// decides only whether the alpha is straight.
constexpr std::int32_t kRenderDepth = 32;
constexpr std::int32_t kExportMixBits = 16;
constexpr std::uint32_t kExportMixChannels = 2;
// Two channels of 2 bytes each. It sizes the mix buffer and the byte counts, so it has to change
// together with the bits and channels above.
constexpr std::uint32_t kExportFrameBytes = 4;  // 16-bit stereo
constexpr int kExportFixedShift = 16;          // 16.16 fixed values

// The value is the caller's untyped buffer and must have room for a whole time record. Copying
// bytes avoids assuming that it is aligned.
void writeTime(void* value, std::int64_t time, std::int32_t scale) {
    const MMX_TimeRecord record{time, scale, nullptr};
    std::memcpy(value, &record, sizeof record);
}

void writeYes(void* value) {
    const std::uint8_t yes = 1;
    std::memcpy(value, &yes, 1);
}

// The movie canvas, set to the size.
std::unique_ptr<MMX_QuickTimeCanvas> makeCanvas(std::int32_t width, std::int32_t height) {
    auto canvas = std::make_unique<MMX_QuickTimeCanvas>();
    // A null result covers both a refused size and a canvas without pixels; GetData reports it as
    // kMemoryFull.
    if (!canvas->SetSize(width, height, kRenderDepth) || canvas->GetWorld() == nullptr) return nullptr;
    canvas->SetViewport(0, 0, width, height);
    return canvas;
}

// True when every piece of the range shows the same scene: the colour lookups of a scene's
// palettes keep the choices of the scene asked for last, so workers rendering different
// scenes at once would change them under each other.
bool showsOneScene(const AS_RenderRange& range) {
    AS_RenderRange walk(range);
    AS_CellIterator cells;
    const CDopeSheetObj* first = nullptr;
    while (walk.NextPart(cells)) {
        if (first == nullptr) first = cells.GetScene();
        else if (cells.GetScene() != first) return false;
    }
    // A range without any piece counts as not showing one scene, so no pool is made for it.
    return first != nullptr;
}

// A render worker's objects: its canvas, its renderer and its exporter over the range.
class PoolRenderer : public MMX_FrameRenderPool::Renderer {
public:
    PoolRenderer(std::unique_ptr<MMX_QuickTimeCanvas> canvas, const AS_RenderRange& range, VL_View* view,
                 bool straightAlpha)
        : m_canvas(std::move(canvas)),
          m_renderer(std::make_unique<SR_BitMapRenderer>(true, true, true, true, true, true, true)),
          m_exporter(std::make_unique<MMX_BitmapExporter>(m_renderer.get(), m_canvas.get(), range, view)) {
        // The renderer's alpha mode is set once here, before the first Render, and holds for all
        // frames of this worker.
        m_renderer->SetStraightAlpha(straightAlpha);
    }

    bool Render(std::int32_t index) override { return m_exporter->RenderFrame(index); }
    // Points at the canvas itself, so the next Render on this worker overwrites what the pointer
    // shows.
    const std::uint8_t* GetPixels() const override {
        return m_canvas->GetWorld()->GetRowAddress(0);
    }
    std::size_t GetPixelBytes() const override {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        m_canvas->GetViewport(x, y, width, height);
        // Counts whole rows with any padding: rows of 2560 bytes and a height of 480 give
        // 1,228,800 bytes.
        return static_cast<std::size_t>(m_canvas->GetWorld()->GetRowBytes()) * static_cast<std::size_t>(height);
    }

private:
    // The order of these members matters: the exporter keeps plain pointers to the renderer and
    // canvas, so it is built last and, as members are destroyed in reverse, goes first.
    std::unique_ptr<MMX_QuickTimeCanvas> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_BitmapExporter> m_exporter;
};

}  // namespace

// ---- Video.

MMX_VideoTrackSource::MMX_VideoTrackSource(MMX_MovieExportComponent* component, std::int32_t width,
                                           std::int32_t height, std::int32_t depth, const AS_RenderRange& range,
                                           VL_View* view)
    : MMX_TrackSource(component), m_width(width), m_height(height), m_depth(depth), m_range(range), m_view(view) {}

// The pool goes first, with its workers' objects; then the exporter, which points at the renderer
// and canvas released after it.
MMX_VideoTrackSource::~MMX_VideoTrackSource() {
    m_pool.reset();
    m_exporter.reset();
    m_renderer.reset();
    m_canvas.reset();
}

std::int32_t MMX_VideoTrackSource::GetFrameRate() const {
    const CAnimationSetObj* project = m_range.GetAnimationSet();
    // Without a project the rate is 0.
    return project != nullptr ? project->GetFrameRate() : 0;
}

std::int32_t MMX_VideoTrackSource::GetProperty(std::uint32_t code, void* value) {
    if (value == nullptr) return kParamError;
    try {
        switch (code) {
        case kDurationCode:
            // The time scale is rate times kSampleDuration, so one frame lasts kSampleDuration
            // units. The duration ends one unit short: for 48 frames the last time is 48 *
            // kSampleDuration - 1, which GetData divides down to index 47, the last frame. The
            // count is widened to 64 bits before multiplying.
            writeTime(value, static_cast<std::int64_t>(m_range.CountFrames()) * kSampleDuration - 1,
                      GetFrameRate() * kSampleDuration);
            return kNoError;
        case kUseConfiguredSettings:
            writeYes(value);
            return kNoError;
        case kWidthCode:
        case kHeightCode: {
            // Sizes are answered as 16.16 fixed values: 640 becomes 640 * 65536 = 41943040. A size
            // above 32767 would not fit.
            const std::int32_t fixed = (code == kWidthCode ? m_width : m_height) * (1 << kExportFixedShift);
            std::memcpy(value, &fixed, sizeof fixed);
            return kNoError;
        }
        default:
            // Codes not answered above are looked up by the base class under this track's media
            // type.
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
        // Runs at the first request and again after one that failed before an exporter or pool was
        // stored.
        if (!m_exporter && !m_pool) {
            // Workers draw at the same time, so they must not share the caller's view. Pooling
            // therefore needs either no view or camera mode, where each exporter makes its own.
            const bool pooled =
                m_renderThreads > 1 && (m_view == nullptr || m_range.IsCameraMode()) && showsOneScene(m_range);
            std::unique_ptr<MMX_QuickTimeCanvas> canvas = makeCanvas(m_width, m_height);
            if (!canvas) return kMemoryFull;
            // Moving the unique_ptr below passes on ownership but does not move the canvas, so
            // this reference still serves when the description is filled in.
            const QT_GWorld& world = *canvas->GetWorld();
            if (pooled) {
                // The workers' objects are made here, on the calling thread.
                std::vector<std::unique_ptr<MMX_FrameRenderPool::Renderer>> renderers;
                for (std::int32_t i = 0; i < m_renderThreads; ++i) {
                    // The first worker takes the canvas made above; the others get one each, of
                    // the same size.
                    std::unique_ptr<MMX_QuickTimeCanvas> own = i == 0 ? std::move(canvas) : makeCanvas(m_width, m_height);
                    if (!own) return kMemoryFull;
                    renderers.push_back(std::make_unique<PoolRenderer>(std::move(own), m_range, m_view, m_depth == kRenderDepth));
                }
                // The first frame asked for is drawn once here, before any worker starts: what
                // the scene fills in on first use and reads afterwards (the palettes' colour
                // index and the scene's colour choices, sampled paths, display objects) is
                // filled on this thread.
                const std::int32_t first = params.requestedTime / kSampleDuration;
                // A first frame outside the range ends the track here, before a pool exists.
                if (!renderers.front()->Render(first)) return kEndOfFile;
                m_pool = std::make_unique<MMX_FrameRenderPool>(std::move(renderers));
            } else {
                m_canvas = std::move(canvas);
                m_renderer = std::make_unique<SR_BitMapRenderer>(true, true, true, true, true, true, true);
                m_exporter = std::make_unique<MMX_BitmapExporter>(m_renderer.get(), m_canvas.get(), m_range, m_view);
                m_renderer->SetStraightAlpha(m_depth == kRenderDepth);
            }
            MMX_ImageDescription description;
            description.width = static_cast<std::int16_t>(m_width);
            description.height = static_cast<std::int16_t>(m_height);
            // The description tells the component how to read the pixels, so depth and row length
            // come from the canvas world rather than from m_depth.
            description.depth = static_cast<std::int16_t>(world.GetPixelSize());
            description.rowBytes = static_cast<std::int32_t>(world.GetRowBytes());
            description.dataSize = description.rowBytes * m_height;
            m_description.FromBytes(&description, sizeof description);
        }
        // A time inside a frame rounds down to that frame: 2 * kSampleDuration + 1 gives index 2.
        const std::int32_t index = params.requestedTime / kSampleDuration;
        MMX_ImageDescription description;
        std::memcpy(&description, m_description.GetBytes(), sizeof description);
        if (m_pool) {
            const std::uint8_t* pixels = nullptr;
            std::size_t bytes = 0;
            const MMX_FrameRenderPool::Result result = m_pool->GetFrame(index, pixels, bytes);
            if (result == MMX_FrameRenderPool::Result::kNoFrame) return kEndOfFile;
            // The component is told to read dataSize bytes, so a shorter buffer from a worker
            // counts as a failure.
            if (result == MMX_FrameRenderPool::Result::kFailed ||
                bytes < static_cast<std::size_t>(description.dataSize))
                return kMemoryFull;
            params.dataPtr = pixels;
        } else {
            if (!m_exporter->RenderFrame(index)) return kEndOfFile;
            // This is the canvas's own memory, so the pixels last only until the next frame is
            // drawn.
            params.dataPtr = m_canvas->GetWorld()->GetRowAddress(0);
        }
        // Reports the start of the frame, which may lie before the time asked for.
        params.actualTime = index * kSampleDuration;
        params.dataSize = description.dataSize;
        params.desc = m_description.Get();
        params.descType = kVideoType;
        // The seed stays the same because one description holds for all frames.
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
        // The default description is sent as it is, so its defaults have to agree with the rate,
        // bits and channels given to the mixer.
        const MMX_SoundDescription description;
        m_description.FromBytes(&description, sizeof description);
    } catch (const QT_Exception&) {
        // Whatever code the failure carried, the caller sees kNullResult.
        throw QT_Exception(QT_Exception::kNullResult);
    }
}

MMX_AudioTrackSource::~MMX_AudioTrackSource() = default;

// The length of frames 0 to m_lastFrame in samples, rounded down. With last frame 23 at 24 frames
// a second it is 24 * kRate / 24 = kRate, one second. A rate of zero or less gives 0 and avoids
// the division.
std::int64_t MMX_AudioTrackSource::GetDurationSamples() const noexcept {
    if (m_frameRate <= 0) return 0;
    return (static_cast<std::int64_t>(m_lastFrame) + 1) * kRate / m_frameRate;
}

std::int32_t MMX_AudioTrackSource::GetProperty(std::uint32_t code, void* value) {
    if (value == nullptr) return kParamError;
    try {
        switch (code) {
        case kDurationCode:
            // With kRate as the time scale, one unit of time is one sample, which is why GetData
            // uses the requested time as a sample position.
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
        // Requests that follow on from each other read straight through the mixer; a jump in
        // either direction repositions it first and is counted in m_seeks.
        if (sample != m_nextSample) {
            m_mixer->Seek(sample);
            m_nextSample = sample;
            ++m_seeks;
        }
        // The last block is cut to what is left of the announced duration: with 100 samples
        // remaining and a larger block size, 100 are asked for. The inner maximum keeps a position
        // past the end from turning into a huge unsigned count.
        auto count = static_cast<std::uint32_t>(
            std::min<std::int64_t>(kBlockFrames, std::max<std::int64_t>(GetDurationSamples() - time, 0)));
        // The count is tested before the read, so that an empty block is not asked for, and again
        // after it, so that an empty result ends the track.
        if (count == 0 || !m_mixer->Read(m_buffer.data(), count) || count == 0) return kEndOfFile;
        // Advances by the samples delivered, so the next request in sequence needs no seek.
        m_nextSample += count;
        params.actualTime = params.requestedTime;
        // The one buffer is refilled by the next call, so the component has to use a block before
        // asking for another.
        params.dataPtr = m_buffer.data();
        params.dataSize = static_cast<std::int32_t>(count * kExportFrameBytes);
        params.desc = m_description.Get();
        params.descType = kSoundType;
        params.descSeed = 1;
        params.actualSampleCount = static_cast<std::int32_t>(count);
        // One sample lasts one unit of the announced time scale.
        params.durationPerSample = 1;
        params.sampleFlags = 0;
        return kNoError;
    } catch (const QT_Exception& error) {
        return error.GetCode();
    } catch (...) {
        return kMemoryFull;
    }
}
