#pragma once
#include "sound/MMX_TrackSource.h"

#include "scene/AS_RenderRange.h"
#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>
#include <vector>

class MMX_BitmapExporter;
class MMX_FrameRenderPool;
class MMX_QuickTimeCanvas;
class MMX_SoundTrackDataIterator;
class SR_BitMapRenderer;
class VL_View;

// The description of the video samples: uncompressed pixels of the canvas's world, rows of
// rowBytes bytes, top row first. Native byte order.
struct MMX_ImageDescription {
    std::int32_t descriptionSize = sizeof(MMX_ImageDescription);
    std::uint32_t codecType = MMX_FourCC("raw ");
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t depth = 0;
    std::int32_t rowBytes = 0;
    std::int32_t dataSize = 0;
};

// The description of the sound samples, 36 bytes in native byte order: 16-bit signed
// little-endian stereo ("sowt") at 44100 Hz (16.16 fixed).
struct MMX_SoundDescription {
    std::int32_t descSize = 36;
    std::uint32_t dataFormat = MMX_FourCC("sowt");
    std::int32_t reserved1 = 0;
    std::int16_t reserved2 = 0;
    std::int16_t dataRefIndex = 0;
    std::int16_t version = 0;
    std::int16_t revlevel = 0;
    std::uint32_t vendor = 0;
    std::int16_t numChannels = 2;
    std::int16_t sampleSize = 16;
    std::int16_t compressionId = 0;
    std::int16_t packetSize = 0;
    std::uint32_t sampleRate = 44100u << 16;
};
static_assert(sizeof(MMX_SoundDescription) == 36);

// The picture track of a movie export: sample i (time i * 100 in the scale frame rate * 100)
// is export frame i of the range, rendered on request into the canvas's graphics world, whose
// pixels are handed over as they are. The rendering objects are made on the first request.
// With more than one render thread, the frames are rendered ahead on a pool of workers, each
// with its canvas, renderer and exporter, and handed over in the order asked for: the same
// pixels as on the calling thread. The scene must not change while the frames are rendered
// (the export holds the program); a range over several scenes renders on the calling thread.
class MMX_VideoTrackSource : public MMX_TrackSource {
public:
    static constexpr std::int32_t kSampleDuration = 100;

    // The view (none: the exporter's own) is the caller's.
    MMX_VideoTrackSource(MMX_MovieExportComponent* component, std::int32_t width, std::int32_t height,
                         std::int32_t depth, const AS_RenderRange& range, VL_View* view);
    ~MMX_VideoTrackSource() override;

    // "dura" (MMX_TimeRecord), "ucfg" (a byte), "wdth" and "hegt" (16.16 fixed), else the
    // component's "vide" setting of the code.
    [[nodiscard]] std::int32_t GetProperty(std::uint32_t code, void* value) override;
    [[nodiscard]] std::int32_t GetData(MMX_ExportGetDataParams& params) override;

    // Null with render threads: each worker has its own canvas.
    [[nodiscard]] MMX_QuickTimeCanvas* GetCanvas() const noexcept { return m_canvas.get(); }
    // The threads the frames are rendered on, before the first request: 1 (the default) renders
    // on the calling thread. Frames drawn through a drawing view given by the caller, which the
    // workers would share, stay on the calling thread.
    void SetRenderThreads(std::int32_t count) noexcept { m_renderThreads = count < 1 ? 1 : count; }
    [[nodiscard]] std::int32_t GetRenderThreads() const noexcept { return m_renderThreads; }
    [[nodiscard]] std::int32_t GetFrameRate() const;

private:
    std::int32_t m_width;
    std::int32_t m_height;
    std::int32_t m_depth;
    AS_RenderRange m_range;
    VL_View* m_view;
    std::unique_ptr<MMX_QuickTimeCanvas> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
    std::unique_ptr<MMX_BitmapExporter> m_exporter;
    std::unique_ptr<MMX_FrameRenderPool> m_pool;
    QT_Handle m_description;
    std::int32_t m_renderThreads = 1;
};

// The sound track of a movie export: the tracks mixed at 44100 Hz, 16-bit stereo, handed over
// in blocks of up to 256 sample frames up to the announced duration, (N + 1) frames of the
// frame rate F. The mixer is sought only when a request does not follow the previous one.
class MMX_AudioTrackSource : public MMX_TrackSource {
public:
    static constexpr std::uint32_t kRate = 44100;
    static constexpr std::uint32_t kBlockFrames = 256;

    // N is the export's last frame (its frame count - 1). Throws QT_Exception ("nilp") when the
    // description cannot be had, and the mixer's exceptions.
    MMX_AudioTrackSource(MMX_MovieExportComponent* component, const MMX_SoundTrackList& tracks,
                         std::int32_t lastFrame, std::int32_t frameRate);
    ~MMX_AudioTrackSource() override;

    // "dura" (MMX_TimeRecord), "ucfg" (a byte), else the component's "soun" setting.
    [[nodiscard]] std::int32_t GetProperty(std::uint32_t code, void* value) override;
    [[nodiscard]] std::int32_t GetData(MMX_ExportGetDataParams& params) override;

    // Sample frames of the announced duration.
    [[nodiscard]] std::int64_t GetDurationSamples() const noexcept;
    [[nodiscard]] std::uint32_t GetNextSample() const noexcept { return m_nextSample; }
    [[nodiscard]] std::int32_t GetSeekCount() const noexcept { return m_seeks; }

private:
    std::unique_ptr<MMX_SoundTrackDataIterator> m_mixer;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_nextSample = 0;
    QT_Handle m_description;
    std::int32_t m_lastFrame;
    std::int32_t m_frameRate;
    std::int32_t m_seeks = 0;
};
