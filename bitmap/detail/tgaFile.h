#pragma once
#include "bitmap/BM_UncompressedBitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

// TGA images (the published Truevision format), in the one variant this program writes:
// an 18-byte header, no image id, no colour map, uncompressed true colour (image type 2) of
// 24 bits (B, G, R) or 32 bits (B, G, R, A with 8 alpha bits), rows from the bottom up, no
// row padding, and the TGA 2.0 footer ("TRUEVISION-XFILE"), which some readers require.
// Optionally a developer area sits between the pixels and the footer; readers that do not
// know it skip it. All numbers little-endian. A header holds sides of at most 65535 pixels.
namespace bitmap_detail {

inline constexpr std::int32_t kTgaMaxSide = 65535;

// Where written bytes go; counts them.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    [[nodiscard]] bool Write(const void* bytes, std::size_t count) {
        if (!Put(bytes, count)) return false;
        m_written += count;
        return true;
    }
    [[nodiscard]] std::uint64_t GetWritten() const noexcept { return m_written; }

protected:
    [[nodiscard]] virtual bool Put(const void* bytes, std::size_t count) = 0;

private:
    std::uint64_t m_written = 0;
};

class FileSink final : public ByteSink {
public:
    explicit FileSink(std::FILE* file) noexcept : m_file(file) {}

private:
    bool Put(const void* bytes, std::size_t count) override {
        return count == 0 || std::fwrite(bytes, 1, count, m_file) == count;
    }
    std::FILE* m_file;
};

class VectorSink final : public ByteSink {
public:
    explicit VectorSink(std::vector<std::uint8_t>& out) noexcept : m_out(out) {}

private:
    bool Put(const void* bytes, std::size_t count) override {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        m_out.insert(m_out.end(), first, first + count);
        return true;
    }
    std::vector<std::uint8_t>& m_out;
};

// The header and pixels of a map whose pixel memory is data, 32 bits when its format has alpha and 24
// otherwise. A map wider or higher than kTgaMaxSide is written as an empty 0 x 0 picture
// when emptyWhenTooLarge is set; otherwise it is refused. False on a write error or a format
// that cannot be read.
[[nodiscard]] bool writeTgaPicture(ByteSink& sink, const BM_UncompressedBitmap& map, const std::uint8_t* data,
                                   bool emptyWhenTooLarge);
// A picture of 0 x 0 pixels, for data that has no picture.
[[nodiscard]] bool writeEmptyTgaPicture(ByteSink& sink);
// The end of a file after its picture: the footer alone.
[[nodiscard]] bool writeTgaFooter(ByteSink& sink);
// The end of a file after its picture: a developer area with one field (tag, the bytes of the
// pieces one after another), its directory and the footer.
[[nodiscard]] bool writeTgaDeveloperField(ByteSink& sink, std::uint16_t tag,
                                          std::span<const std::span<const std::uint8_t>> pieces);

struct TgaInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bitsPerPixel = 0;         // 24 or 32
    bool topRowFirst = false;
    std::uint64_t pixelOffset = 0;
};
struct TgaField {
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

// The header of the open file when it is of the variant above (either row order) and the
// pixels lie inside fileSize bytes; none otherwise.
[[nodiscard]] std::optional<TgaInfo> readTgaInfo(std::FILE* file, std::uint64_t fileSize);
// Reads row y (0 is the top row) of width * bitsPerPixel / 8 bytes into out.
[[nodiscard]] bool readTgaRow(std::FILE* file, const TgaInfo& info, std::int32_t y, std::uint8_t* out);
// The developer field with the tag, when the file has a valid footer and directory and the
// field lies inside the file.
[[nodiscard]] std::optional<TgaField> findTgaDeveloperField(std::FILE* file, std::uint64_t fileSize,
                                                            std::uint16_t tag);

}  // namespace bitmap_detail
