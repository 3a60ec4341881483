// Hands arbitrary bytes to the import of a JPEG bitmap character: the first byte picks the tag
// (DefineBitsJPEG2 when even, DefineBitsJPEG3 when odd) and the rest is the tag's body after
// the id. Whatever the bytes, the import gives a pixel
// map or null, and allocates no image larger than the stream can describe.
#include "swf/flaBitsJpeg.h"
#include "swf/flaMovie.h"
#include "swf/flaRead.h"
#include "swf/import/FL_ImportBitmap.h"

#include "bitmap/BM_UncompressedBitmap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::vector<std::uint8_t> body(data + 1, data + size);
    flaMovie movie;
    std::unique_ptr<flaBitsJpegBase> bitmap;
    if (data[0] & 1)
        bitmap = std::make_unique<flaBitsJpeg3>(0, std::move(body));
    else
        bitmap = std::make_unique<flaBitsJpeg2>(0, std::move(body));
    const std::int32_t id = movie.AddJpeg(std::move(bitmap));
    const std::unique_ptr<BM_UncompressedBitmap> map = FL_ImportBitmapPixelMap(movie, id);
    if (map != nullptr && (map->GetWidth() <= 0 || map->GetHeight() <= 0)) __builtin_trap();
    return 0;
}
