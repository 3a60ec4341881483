#pragma once
#include "bitmap/BM_Bitmap.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// An 8-bit grey image (a mask or coverage image, mostly zeros) kept in run-length form: the
// rows of bytesPerRow decoded bytes are encoded one after another (BM_RleRowCodec.h) in the
// same cacheable buffer as any pixel memory, with rowOffsets pointing at each; attached
// records follow the encoded rows. It reports the grey format code and is told apart from a
// grey pixel map by its type. Every row of a bitmap that holds data decodes to exactly
// bytesPerRow bytes, and bytesPerRow is at least the width: data that does not is refused.
class BM_RLECompressedGray8Bitmap : public BM_Bitmap {
public:
    static constexpr std::uint16_t kFormat = BM_PixelGray8::kFormat;
    static constexpr std::int32_t kRowAlignment = 4;

    // Empty: no buffer object, no rows.
    BM_RLECompressedGray8Bitmap();
    // Wraps encoded rows (then any records; size bytes in all) of a width x height image whose
    // decoded rows are bytesPerRow bytes: the width rounded up to a multiple of 4 unless given.
    // With owns the memory (from new[]) becomes the bitmap's; otherwise it stays the caller's,
    // never freed and never stored out. Damaged data (a row that runs past the end or whose
    // runs overshoot the row, a negative size, rows shorter than the width) leaves the bitmap
    // empty (IsValid false) and frees owned memory.
    BM_RLECompressedGray8Bitmap(std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                                bool owns);
    BM_RLECompressedGray8Bitmap(std::uint8_t* data, std::int32_t size, std::int32_t width, std::int32_t height,
                                std::int32_t bytesPerRow, bool owns);
    // The run-length form of map (empty when Encode refuses it).
    explicit BM_RLECompressedGray8Bitmap(const BM_PixelMap<BM_PixelGray8>& map);

    [[nodiscard]] std::uint16_t GetFormat() const override { return kFormat; }
    // A copy of the encoded rows and the records; null when the data cannot be reloaded.
    [[nodiscard]] std::unique_ptr<BM_Bitmap> Clone() const override;

    // Replaces the content with the run-length form of map: every row of the map's own row
    // length, padding bytes included; the map's records are not carried over. False, with
    // this bitmap unchanged, when the map's pixels cannot be had in memory, its rows do not
    // fit its memory, or the encoding would not fit in 32 bits.
    [[nodiscard]] bool Encode(const BM_PixelMap<BM_PixelGray8>& map);
    // Makes map a width x height grey map (new memory by the row rule) holding the decoded
    // image and copies of this bitmap's records. False, with map unchanged, when this bitmap's
    // data cannot be reloaded or a row does not decode to exactly bytesPerRow bytes.
    [[nodiscard]] bool DecodeInto(BM_PixelMap<BM_PixelGray8>& map) const;
    // Empty again: sizes 0, no rows, the holder without a buffer object.
    void Reset();

    // Whether the data handed to the last constructor or Encode was taken.
    [[nodiscard]] bool IsValid() const noexcept { return m_valid; }
    [[nodiscard]] std::int32_t GetBytesPerRow() const noexcept { return m_bytesPerRow; }
    // Byte offset of each row's encoding from the start of the buffer.
    [[nodiscard]] std::span<const std::uint32_t> GetRowOffsets() const noexcept { return m_rowOffsets; }

private:
    // Finds where each row's encoding starts and the encoded rows end; false for damaged data.
    [[nodiscard]] bool ScanRows();

    std::int32_t m_bytesPerRow = 0;
    std::vector<std::uint32_t> m_rowOffsets;
    bool m_valid = true;
};
