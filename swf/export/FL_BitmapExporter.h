#pragma once
#include <cstdint>
#include <map>
#include <vector>

class BM_UncompressedBitmap;
class flaMovie;

// Encodes the map as a JPEG file in memory at quality 0..100 (clamped); the alpha of a 32-bit
// map is not written. False for an empty map, pixels that cannot be had or a failed encode.
[[nodiscard]] bool FL_EncodeJpeg(const BM_UncompressedBitmap& map, int quality, std::vector<std::uint8_t>& bytes);

// The body of a JPEG bitmap without alpha: the empty marker pair FF D9 FF D8 that readers skip,
// then the JPEG stream, given its own start and end markers when the encoded bytes lack them.
[[nodiscard]] std::vector<std::uint8_t> FL_MakeJpeg2Payload(const std::vector<std::uint8_t>& jpeg);
// The body of a JPEG bitmap with alpha: the stream's length (uint32, little-endian), the JPEG
// stream (markers as for FL_MakeJpeg2Payload) and the zlib-compressed alpha plane.
[[nodiscard]] std::vector<std::uint8_t> FL_MakeJpeg3Payload(const std::vector<std::uint8_t>& jpeg,
                                                            const std::vector<std::uint8_t>& compressedAlpha);

// Premultiplies a colour byte by its pixel's alpha as the JPEG-with-alpha bitmaps store it.
[[nodiscard]] constexpr std::uint8_t FL_PremultiplyByte(std::uint8_t colour, std::uint8_t alpha) noexcept {
    return static_cast<std::uint8_t>((colour * (alpha + 1) + 128) >> 8);
}

// Writes the pixel maps of one Flash export as JPEG bitmap characters of the movie: 32-bit maps
// widened to a multiple of 4 pixels, premultiplied and given their alpha plane; each map once.
// Lives for one export; the characters belong to the movie.
class FL_BitmapExporter {
public:
    FL_BitmapExporter(flaMovie& movie, int jpegQuality);

    // The character id of the map (1 or more; its earlier id when seen before), or -1 when the
    // map could not be encoded. reportCategory: the size-report category the bytes go to.
    std::int32_t AddBitmapCharacter(const BM_UncompressedBitmap& pixelMap, std::int32_t reportCategory);

private:
    flaMovie& m_movie;
    int m_jpegQuality = 75;
    std::map<const BM_UncompressedBitmap*, std::int32_t> m_bitmapIds;
};
