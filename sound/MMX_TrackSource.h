#pragma once
#include "platform/QT_Handle.h"

#include <cstdint>

class QT_AtomContainer;

// A four-character code of the media layer, first character most significant ("dura").
[[nodiscard]] constexpr std::uint32_t MMX_FourCC(const char (&code)[5]) noexcept {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// A time of a track: value units of 1 / scale seconds; the time base is always none here.
struct MMX_TimeRecord {
    std::int64_t value = 0;
    std::int32_t scale = 0;
    const void* base = nullptr;
};

// One sample request of a movie export and the source's answer. The exporter fills the
// track id's place, the source time scale, the requested time and the requested count; the
// source fills the rest. The data stays the source's and is valid until its next request.
struct MMX_ExportGetDataParams {
    std::int32_t recordSize = sizeof(MMX_ExportGetDataParams);
    std::int32_t trackId = 0;
    std::int32_t sourceTimeScale = 0;
    std::int32_t requestedTime = 0;
    std::int32_t actualTime = 0;
    const void* dataPtr = nullptr;
    std::int32_t dataSize = 0;
    QT_RawHandle desc = nullptr;  // the source's
    std::uint32_t descType = 0;
    std::int32_t descSeed = 0;
    std::int32_t requestedSampleCount = 0;
    std::int32_t actualSampleCount = 0;
    std::int32_t durationPerSample = 0;
    std::int32_t sampleFlags = 0;
};

// The movie-export component a source serves: it keeps the export settings.
class MMX_MovieExportComponent {
public:
    MMX_MovieExportComponent() = default;
    MMX_MovieExportComponent(const MMX_MovieExportComponent&) = delete;
    MMX_MovieExportComponent& operator=(const MMX_MovieExportComponent&) = delete;
    virtual ~MMX_MovieExportComponent() = default;

    // The current settings ("vide" and "soun" atoms with their setting atoms, values
    // big-endian); 0 or the media layer's error code.
    [[nodiscard]] virtual std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer& settings) = 0;
};

// A source of one track of a movie export, pulled by the exporter: it answers property
// queries and sample requests with the media layer's codes. The component is not owned; the
// exporter writes the track id after adding the source.
class MMX_TrackSource {
public:
    static constexpr std::int32_t kNoError = 0;
    static constexpr std::int32_t kEndOfFile = -39;
    static constexpr std::int32_t kParamError = -50;
    static constexpr std::int32_t kMemoryFull = -108;

    explicit MMX_TrackSource(MMX_MovieExportComponent* component) noexcept : m_component(component) {}
    MMX_TrackSource(const MMX_TrackSource&) = delete;
    MMX_TrackSource& operator=(const MMX_TrackSource&) = delete;
    virtual ~MMX_TrackSource() = default;

    // Writes the property of the code into value (of the size the code has); 0 or an error.
    [[nodiscard]] virtual std::int32_t GetProperty(std::uint32_t code, void* value) = 0;
    [[nodiscard]] virtual std::int32_t GetData(MMX_ExportGetDataParams& params) = 0;

    void SetTrackId(std::int32_t id) noexcept { m_trackId = id; }
    [[nodiscard]] std::int32_t GetTrackId() const noexcept { return m_trackId; }
    [[nodiscard]] MMX_MovieExportComponent* GetComponent() const noexcept { return m_component; }

protected:
    // A setting of the component's "trackType" atom as the code asks it, turned from big-endian
    // into this machine's order; handle codes get a new handle of the atom's bytes, which the
    // caller frees. -50 for a missing atom or a code of no kind given.
    [[nodiscard]] std::int32_t CopySetting(std::uint32_t trackType, std::uint32_t code, void* value) const;

private:
    MMX_MovieExportComponent* m_component;
    std::int32_t m_trackId = 0;
};
