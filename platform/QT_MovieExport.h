#pragma once
#include "platform/QT_AtomContainer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Movie writing of the media layer over the media libraries (FFmpeg): a writer that pulls
// pictures and sound from two sources into a movie file or an image sequence, and the
// movie-export components built on it, each chosen by a four-character subtype and driven by
// a settings container. Their library headers stay in QT_MovieExport.cpp.

// A four-character code, first character most significant ('MooV').
[[nodiscard]] constexpr std::uint32_t QT_FourCC(const char (&code)[5]) noexcept {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// One picture a video source hands over: 32-bit pixels of bytes A, R, G, B, rows of rowBytes
// bytes, top row first. The pixels stay the source's until its next call.
struct QT_MovieVideoSample {
    const std::uint8_t* pixels = nullptr;
    std::int32_t rowBytes = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// One block of sound a sound source hands over: 16-bit signed little-endian stereo frames at
// 44100 Hz. The samples stay the source's until its next call.
struct QT_MovieSoundSample {
    const std::uint8_t* samples = nullptr;
    std::int32_t frameCount = 0;
};

// A source answers a request for the time (in its time scale): 0, -39 at its end, or an
// error code of the media layer.
using QT_MovieVideoProc = std::function<std::int32_t(std::int32_t time, QT_MovieVideoSample& sample)>;
using QT_MovieSoundProc = std::function<std::int32_t(std::int32_t time, QT_MovieSoundSample& sample)>;
// The progress of a writing: message 0 at the start, 1 with the fraction done (16.16 fixed,
// 0 to 65536) after each picture, 2 at the end. A non-zero answer to 1 stops the writing
// with that code (-128 for the user's cancel).
using QT_MovieProgressProc = std::function<std::int32_t(std::int32_t message, std::int32_t fraction)>;

// A source as the writer pulls it: its time scale, its duration in that scale, its callback.
struct QT_MovieSource {
    std::int32_t timeScale = 0;
    std::int64_t duration = 0;
    std::function<std::int32_t(std::int32_t, QT_MovieVideoSample&)> video;
    std::function<std::int32_t(std::int32_t, QT_MovieSoundSample&)> sound;
};

// What a movie is written as.
struct QT_MovieWriterFormat {
    enum class Container { QuickTime, Avi, DvStream, Mpeg4, ImageSequence };
    // An AVI's pictures are Motion JPEG: every AVI player reads it, and it encodes a 640 x 480
    // picture in milliseconds, where Cinepak, the codec its settings name, takes about a second.
    enum class Video { Animation, MotionJpeg, DvVideo, Png, H264 };
    enum class Sound { None, PcmBigEndian, PcmLittleEndian, Aac };

    Container container = Container::QuickTime;
    Video video = Video::Animation;
    Sound sound = Sound::None;
    std::int32_t depth = 24;          // 24 drops the alpha, 32 keeps it (Animation and Png)
    std::int32_t width = 0;           // 0: the source's; a different shape is fitted with black bars
    std::int32_t height = 0;
    std::int32_t rateNumerator = 0;   // pictures per second; 0: one picture per source sample
    std::int32_t rateDenominator = 1;
    std::int32_t keyFrameInterval = 0;  // 0: the encoder's choice
    std::int32_t spatialQuality = 512;  // 0 (least) to 1024 (lossless)
    std::int32_t soundRate = 44100;
};

// Writes a movie: every picture of the video source's duration at the format's rate (picture
// n is the source's picture at time n / rate, so a different rate takes pictures by time),
// and the sound source's samples up to its duration. The file is written under a temporary
// name beside the path and renamed onto it when complete; on any failure or a stop, what was
// written is removed and the old file stays. An image sequence writes path's stem followed
// by a 4-digit number from 0001 and path's extension, one PNG per picture. Throws
// QT_Exception with the media layer's code (or the progress's answer).
void QT_WriteMovie(const std::filesystem::path& path, const QT_MovieWriterFormat& format, const QT_MovieSource& video,
                   const QT_MovieSource* sound, const QT_MovieProgressProc& progress);

// The name of picture index (0-based) of an image sequence written to path.
[[nodiscard]] std::filesystem::path QT_ImageSequenceFileName(const std::filesystem::path& path, std::int32_t index);

// A movie-export component of the layer: the kind of file it writes (its subtype), its
// settings container and its sources. Settings atoms (values big-endian):
//   'vide' / 'sptl' 14 bytes: codec type, codec component, depth (2), spatial quality
//   'vide' / 'tprl' 12 bytes: temporal quality, frame rate (16.16), key-frame interval
//   'vide' / 'wdth', 'hegt' 4 bytes each: output size (16.16; 0 is the source's)
//   'soun' / 'ssrt' 4 bytes: sound sample rate (16.16); 'soun' / 'sscc' 2 bytes: channels
//   'enso' 1 byte: sound exported (components that write sound)
class QT_MovieExportComponent {
public:
    static constexpr std::uint32_t kType = QT_FourCC("spit");
    static constexpr std::uint32_t kExportsFromProcedures = 0x8000;
    static constexpr std::uint32_t kHasSettingsDialog = 0x20;
    static constexpr std::int32_t kUserCanceled = -128;

    // A registered component.
    struct Description {
        std::uint32_t type = kType;
        std::uint32_t subtype = 0;
        std::uint32_t manufacturer = 0;
        std::uint32_t flags = 0;
        std::string name;
    };

    // The registered components in their fixed order: 'MooV', 'VfW ', 'dvc!', 'grex', 'M4V '.
    [[nodiscard]] static std::vector<Description> List();
    // The source kinds ('src#') of the subtype's component: 'vide' and, when it writes sound,
    // 'soun'; empty for no component.
    [[nodiscard]] static std::vector<std::uint32_t> GetSourceKinds(std::uint32_t subtype);
    // The first component of the subtype whose flags match under the mask, opened with its
    // default settings; throws QT_Exception (kNullResult) when there is none.
    [[nodiscard]] static std::unique_ptr<QT_MovieExportComponent> Open(std::uint32_t subtype,
                                                                       std::uint32_t flags = kExportsFromProcedures,
                                                                       std::uint32_t flagsMask = kExportsFromProcedures);

    ~QT_MovieExportComponent();
    QT_MovieExportComponent(const QT_MovieExportComponent&) = delete;
    QT_MovieExportComponent& operator=(const QT_MovieExportComponent&) = delete;

    [[nodiscard]] const Description& GetDescription() const noexcept { return m_description; }
    [[nodiscard]] std::uint32_t GetSubtype() const noexcept { return m_description.subtype; }
    // The file-name extension as a four-character code, blank-padded ("mov ").
    [[nodiscard]] std::uint32_t GetFileExtension() const noexcept;

    // 0, or the layer's error code.
    [[nodiscard]] std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer& settings) const;
    // Takes a copy of the settings; -50 for settings without a 'vide' atom.
    [[nodiscard]] std::int32_t SetSettingsFromAtomContainer(const QT_AtomContainer& settings);

    // Sources of kind 'vide' or 'soun'; throws QT_Exception (-50) for a kind the component
    // does not take.
    void AddDataSource(std::uint32_t kind, QT_MovieSource source);
    void SetProgressProc(QT_MovieProgressProc progress) { m_progress = std::move(progress); }

    // Writes the sources to the file with the current settings (QT_WriteMovie). Throws
    // QT_Exception; -50 without a video source.
    void ExportToFile(const std::filesystem::path& path);
    // The writer's format the current settings give.
    [[nodiscard]] QT_MovieWriterFormat GetWriterFormat() const;

private:
    explicit QT_MovieExportComponent(Description description);

    Description m_description;
    QT_AtomContainer m_settings;
    std::unique_ptr<QT_MovieSource> m_video;
    std::unique_ptr<QT_MovieSource> m_sound;
    QT_MovieProgressProc m_progress;
};
