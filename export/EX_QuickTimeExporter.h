#pragma once
#include "export/EX_ExporterBase.h"

#include "scene/AS_RenderRange.h"
#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>

class EX_MovieExportComponent;
class MMX_AudioTrackSource;
class MMX_VideoTrackSource;
class QT_AtomContainer;

// Writes a render range as a movie through a movie-export component of the media layer: a
// QuickTime movie ('MooV'), an AVI movie ('VfW '), a DV stream ('dvc!'), an image sequence
// ('grex') or the movie for a portable player or a video site ('M4V ', fitted into 640 by
// 480). The component pulls the frames, rendered by the software renderer, from a video
// source and the mixed sound of the range from an audio source. Setup saves the settings it
// used under "ExportQuickTime".
class EX_QuickTimeExporter : public EX_ExporterBase {
public:
    static constexpr std::int32_t kPortableWidth = 640;
    static constexpr std::int32_t kPortableHeight = 480;

    EX_QuickTimeExporter();
    ~EX_QuickTimeExporter() override;

    // One format per movie-export component that takes a video source and has one of the
    // five subtypes, in the media layer's order.
    void GetFormats(std::vector<EX_FormatInfo>& formats) const override;
    [[nodiscard]] std::int32_t GetShareCapabilities() const override { return kForPortablePlayer | kForVideoSite; }
    // The format id is the component's subtype. False, after the "IDS_QUICKTIME_PLAYBACK_ERROR"
    // warning, when the component cannot be opened or fed.
    [[nodiscard]] bool Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) override;
    // Writes the movie under a temporary name and puts it in place of the output when it is
    // complete, then shows "IDS_EXPORT_SUCCESSFULLY_SAVED" (for the portable player, flags bit
    // 1, where a music library is installed: adds the movie to it and shows
    // "IDS_EXPORT_ADD_TO_ITUNES"). A cancel returns false silently and an encoder failure after
    // the "IDS_QUICKTIME_PLAYBACK_ERROR" warning; neither leaves a file. The messages are not
    // used.
    [[nodiscard]] bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) override;

    // The box fitted into 640 by 480 for a portable player: a box at least that wide or high
    // stays as it is, a smaller one grows to the limit its shape reaches first.
    static void FitMovieBox(std::int32_t& width, std::int32_t& height);
    // The default settings for the subtype at the frame rate and camera size: the frame rate of
    // 'tprl' (16.16), with Cinepak the temporal quality 512 and a key frame every 2 x rate;
    // 'wdth' and 'hegt'; 'sptl' as 'cvid', 'avc1' or 'rle ' by subtype, depth 24, quality
    // 1024. Missing atoms are left out; failures stop quietly.
    static void ApplyDefaultSettings(QT_AtomContainer& settings, std::uint32_t subtype, std::int32_t frameRate,
                                     std::int32_t cameraWidth, std::int32_t cameraHeight);

    [[nodiscard]] EX_MovieExportComponent* GetComponent() const noexcept { return m_component.get(); }
    [[nodiscard]] bool ExportsSound() const noexcept { return m_exportSound; }

private:
    void OpenExporter(std::uint32_t subtype);
    void ConfigureSettings();
    void Close() noexcept;

    std::unique_ptr<EX_MovieExportComponent> m_component;
    std::uint32_t m_subtype = 0;
    UT_String m_outputPath;
    AS_RenderRange m_range;
    VL_View* m_view = nullptr;  // the caller's; outlives the export
    MMX_SoundTrackList m_tracks;
    bool m_takesVideo = false;
    bool m_takesSound = false;
    bool m_exportSound = false;
    std::unique_ptr<MMX_VideoTrackSource> m_video;
    std::unique_ptr<MMX_AudioTrackSource> m_audio;
};
