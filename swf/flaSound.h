#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class MMX_SoundData;
class flaDump;
class flaRead;

// The bytes of one sound's data or of one frame's stream block; an MP3 stream block also
// carries its sample count and seek samples. Owned by its sound or frame.
struct flaSoundBuffer {
    [[nodiscard]] std::int32_t GetLength() const noexcept { return static_cast<std::int32_t>(bytes.size()); }

    std::vector<std::uint8_t> bytes;
    std::uint16_t mp3SampleCount = 0;
    std::int16_t mp3SeekSamples = 0;
};

// A sound of an SWF movie: an event sound (DefineSound, started by StartSound records) or the
// movie's stream sound (a stream head whose blocks live in the frames). The id is -1 until the
// movie assigns one; the definition goes out once. Owned by its movie.
class flaSound {
public:
    enum Format : std::int32_t { kUncompressed = 0, kAdpcm = 1, kMp3 = 2 };
    static constexpr std::int32_t kMp3SampleCount = 2147483647;

    flaSound() = default;
    // An export sound made from a sound file of the program: holds one reference to it.
    explicit flaSound(MMX_SoundData* soundData);
    flaSound(const flaSound&) = delete;
    flaSound& operator=(const flaSound&) = delete;
    virtual ~flaSound();

    // The DefineSound tag; nothing once the sound was written.
    virtual void Write(flaDump& dump);
    void WriteOnce(flaDump& dump);

    // A DefineSound body from the sound id on.
    void ReadDefineSound(flaRead& in);
    // A SoundStreamHead or SoundStreamHead2 body: the sound becomes a stream sound.
    void ReadStreamHead(flaRead& in);
    // A SoundStreamBlock body of this stream sound.
    [[nodiscard]] std::unique_ptr<flaSoundBuffer> ReadBlock(flaRead& in) const;
    // Takes an MP3 file of the sound data over unchanged; false for a wave or AIFF file, a
    // file without a valid MPEG audio frame, or a sound without bytes.
    bool LoadFromSoundData();

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }
    [[nodiscard]] bool IsUsable() const noexcept { return m_usable != 0; }
    [[nodiscard]] bool IsStream() const noexcept { return m_stream != 0; }
    [[nodiscard]] std::uint8_t GetPlaybackByte() const noexcept { return m_playback; }

    [[nodiscard]] std::int32_t GetFormat() const noexcept { return m_format; }
    void SetFormat(std::int32_t format) noexcept { m_format = format; }
    [[nodiscard]] std::int32_t GetChannels() const noexcept { return m_channels; }
    void SetChannels(std::int32_t channels) noexcept { m_channels = channels; }
    [[nodiscard]] std::int32_t GetRate() const noexcept { return m_rate; }
    void SetRate(std::int32_t rate) noexcept { m_rate = rate; }
    [[nodiscard]] std::int32_t GetBits() const noexcept { return m_bits; }
    void SetBits(std::int32_t bits) noexcept { m_bits = bits; }
    [[nodiscard]] std::int64_t GetSampleCount() const noexcept { return m_sampleCount; }
    void SetSampleCount(std::int64_t count) noexcept { m_sampleCount = count; }
    [[nodiscard]] const flaSoundBuffer& GetData() const noexcept { return m_data; }
    [[nodiscard]] const std::uint8_t* GetDataBytes() const noexcept { return m_data.bytes.data(); }
    [[nodiscard]] std::int32_t GetDataLength() const noexcept { return m_data.GetLength(); }
    void SetData(std::span<const std::uint8_t> bytes) { m_data.bytes.assign(bytes.begin(), bytes.end()); }
    // For an MP3 stream sound: the sample count and seek samples written before the data.
    void SetMp3Fields(std::uint16_t sampleCount, std::int16_t seekSamples) noexcept {
        m_data.mp3SampleCount = sampleCount;
        m_data.mp3SeekSamples = seekSamples;
    }

    // The SWF rate code (0..3) of a sample rate: up to 8250 → 0, up to 16537 → 1, up to 33075 → 2.
    [[nodiscard]] static int RateCode(std::int32_t rate) noexcept;
    // The sample rate of a rate code (5500, 11025, 22050, 44100).
    [[nodiscard]] static std::int32_t RateOfCode(int code) noexcept;

private:
    void ReadFormatBits(flaRead& in);

    std::int32_t m_id = -1;
    std::int32_t m_sizeCategory = 0;
    MMX_SoundData* m_soundData = nullptr;  // one counted reference
    std::uint8_t m_usable = 0;
    bool m_written = false;
    std::int32_t m_format = kUncompressed;
    std::int32_t m_channels = 1;
    std::int32_t m_rate = 5500;
    std::int32_t m_bits = 16;
    std::int64_t m_sampleCount = 0;
    flaSoundBuffer m_data;
    std::uint8_t m_stream = 0;
    std::uint8_t m_playback = 0;
};
