#pragma once
#include "swf/flaBitsJpegBase.h"

class flaMovie;

// DefineBits: JPEG image data completed by the movie's shared JPEG tables.
class flaBitsJpeg : public flaBitsJpegBase {
public:
    static constexpr std::uint16_t kHeader = 0x01BF;

    explicit flaBitsJpeg(const flaMovie* movie) : m_movie(movie) {}

    void Write(flaDump& dump) override;
    // The tables without their end marker, then the data without its start marker, in the
    // view's own storage. No JPEG without tables or with fewer than 2 data bytes.
    [[nodiscard]] bool GetJpeg(flaJpegView& view) const override;

private:
    const flaMovie* m_movie = nullptr;  // not owned
};

// DefineBitsJPEG2: a complete JPEG stream, possibly after an empty marker pair.
class flaBitsJpeg2 : public flaBitsJpegBase {
public:
    static constexpr std::uint16_t kHeader = 0x057F;

    flaBitsJpeg2() = default;
    flaBitsJpeg2(std::int32_t sizeCategory, std::vector<std::uint8_t> data)
        : flaBitsJpegBase(sizeCategory, std::move(data)) {}

    void Write(flaDump& dump) override;
    [[nodiscard]] bool GetJpeg(flaJpegView& view) const override;
};

// DefineBitsJPEG3: a uint32 alpha offset a, a bytes of JPEG stream, the zlib-compressed alpha.
class flaBitsJpeg3 : public flaBitsJpegBase {
public:
    static constexpr std::uint16_t kHeader = 0x08FF;

    flaBitsJpeg3() = default;
    flaBitsJpeg3(std::int32_t sizeCategory, std::vector<std::uint8_t> data)
        : flaBitsJpegBase(sizeCategory, std::move(data)) {}

    void Write(flaDump& dump) override;
    // An offset beyond the data gives the rest as JPEG and no alpha.
    [[nodiscard]] bool GetJpeg(flaJpegView& view) const override;
};
