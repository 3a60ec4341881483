#pragma once
#include <cstdint>

class flaDump;

// A JPEG bitmap of an SWF movie (DefineBits, DefineBitsJPEG2 or 3). The id is -1 until the
// movie assigns one. Owned by its movie.
class flaBitsJpegBase {
public:
    flaBitsJpegBase() = default;
    flaBitsJpegBase(const flaBitsJpegBase&) = delete;
    flaBitsJpegBase& operator=(const flaBitsJpegBase&) = delete;
    virtual ~flaBitsJpegBase() = default;

    virtual void Write(flaDump& dump) = 0;

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeCategory = 0;
};
