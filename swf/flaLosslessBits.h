#pragma once
#include <cstdint>

class flaDump;

// A lossless bitmap of an SWF movie (DefineBitsLossless or DefineBitsLossless2). The id is
// -1 until the movie assigns one. Owned by its movie.
class flaLosslessBits {
public:
    flaLosslessBits() = default;
    flaLosslessBits(const flaLosslessBits&) = delete;
    flaLosslessBits& operator=(const flaLosslessBits&) = delete;
    virtual ~flaLosslessBits() = default;

    virtual void Write(flaDump& dump) = 0;

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }

private:
    std::int32_t m_id = -1;
};
