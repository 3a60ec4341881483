#pragma once
#include <cstdint>
#include <vector>

class flaDump;
class flaRead;

// A complete JPEG stream handed out by a JPEG bitmap, with the JPEG3 alpha bytes (zlib
// compressed). When owned, the bytes live in the view's own storage; otherwise they point into
// the bitmap and stay valid while it lives.
struct flaJpegView {
    std::int32_t jpegLength = 0;
    bool owned = false;
    const std::uint8_t* jpeg = nullptr;
    const std::uint8_t* alpha = nullptr;
    std::int32_t alphaLength = 0;
    std::vector<std::uint8_t> storage;
};

// A JPEG bitmap of an SWF movie (DefineBits, DefineBitsJPEG2 or 3) kept as its tag body after
// the id. The id is -1 until the movie assigns one. Owned by its movie.
class flaBitsJpegBase {
public:
    flaBitsJpegBase() = default;
    // Takes the bytes of a tag body after the id.
    flaBitsJpegBase(std::int32_t sizeCategory, std::vector<std::uint8_t> data);
    flaBitsJpegBase(const flaBitsJpegBase&) = delete;
    flaBitsJpegBase& operator=(const flaBitsJpegBase&) = delete;
    virtual ~flaBitsJpegBase() = default;

    virtual void Write(flaDump& dump) = 0;
    // The complete JPEG stream; false when the bitmap holds none.
    [[nodiscard]] virtual bool GetJpeg(flaJpegView& view) const;

    // The id and the rest of the tag.
    void Read(flaRead& in);

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    [[nodiscard]] std::int32_t GetSizeCategory() const noexcept { return m_sizeCategory; }
    void SetSizeCategory(std::int32_t category) noexcept { m_sizeCategory = category; }
    [[nodiscard]] std::int32_t GetLength() const noexcept { return static_cast<std::int32_t>(m_data.size()); }
    [[nodiscard]] const std::vector<std::uint8_t>& GetData() const noexcept { return m_data; }

protected:
    // Long header of the tag (code × 64 + 63), length + 2, the id and the data.
    void WriteTag(flaDump& dump, std::uint16_t header) const;

    std::vector<std::uint8_t> m_data;

private:
    std::int32_t m_id = -1;
    std::int32_t m_sizeCategory = 0;
};
